# Each area is a shared library. Linked statically, every test program
# carried a copy of the areas' objects and their debug information (80 MB a
# program, linked anew for each of more than a hundred); shared, the areas
# are linked once and a test program holds its own code alone.
option(DRAVUNE_SHARED_LIBS "Build each area as a shared library" ON)

# One library per area; sources are picked up from the area's folder so that
# adding a unit needs no edit here.
function(dravune_area_library name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*/*.cpp ${dir}/*/*.h)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(_sources)
    file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*/*.cpp ${dir}/*/*.h)
    if(DRAVUNE_SHARED_LIBS)
      add_library(${name} SHARED ${_all})
    else()
      add_library(${name} STATIC ${_all})
    endif()
    target_include_directories(${name} PUBLIC ${dir})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir})
  endif()
endfunction()

# Each tst_*.cpp under a test folder becomes one test executable.
# Tests that use the database get the pristine database built by the fixture.
function(dravune_area_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  # Tests sit in the rooms of their area, as the sources do.
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/tst_*.cpp)
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    set(_target ${area}_${_name})
    add_executable(${_target} ${_src})
    target_link_libraries(${_target} PRIVATE ${ARG_LIBS} dravune_testsupport Qt6::Test)
    # The area's fixtures sit at its root, beside its rooms.
    target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${area}/${_name} COMMAND ${_target})
    set_tests_properties(${area}/${_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DRAVUNE_PRISTINE_DB=${DRAVUNE_PRISTINE_DB};DRAVUNE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;DRAVUNE_BIN_DIR=${CMAKE_BINARY_DIR}/src"
      FIXTURES_REQUIRED pristine_db
      TIMEOUT 300)
    if(_name MATCHES "_server$")
      set_tests_properties(${area}/${_name} PROPERTIES FIXTURES_REQUIRED "pristine_db;fb_server" RESOURCE_LOCK fb_server)
    endif()
  endforeach()
endfunction()

# Links an area library whether or not it has sources yet.
function(dravune_link name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
