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
  if(DRAVUNE_PCH)
    dravune_pch_target(${area}_test_pch LIBS ${ARG_LIBS} dravune_testsupport Qt6::Test HEADERS ${DRAVUNE_TEST_PCH_HEADERS})
    set_property(DIRECTORY PROPERTY DRAVUNE_TEST_PCH ${area}_test_pch)
  endif()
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
      # The server's tests run one at a time and are among the longest: they
      # go first, so that the others fill the time beside them rather than
      # leaving them to run alone at the end.
      set_tests_properties(${area}/${_name} PROPERTIES FIXTURES_REQUIRED "pristine_db;fb_server" RESOURCE_LOCK fb_server
        COST 1000)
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

# Precompiled headers. Nearly every unit includes the same Qt and standard
# headers, and parsing them was most of each unit's compile time; they are
# compiled once per build and reused by every target. The project's own
# headers stay out: they change and move often, and parse quickly.
# A build through ccache goes without: a precompiled header is never the same
# twice, so each unit that uses it would miss the cache in every new build
# folder, where without it the units of another checkout are found there.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(_pch_default OFF)
else()
  set(_pch_default ON)
endif()
option(DRAVUNE_PCH "Precompile the Qt and standard headers every unit shares" ${_pch_default})
set(DRAVUNE_PCH_HEADERS
  <algorithm> <cmath> <functional> <memory> <optional> <vector>
  <QApplication> <QComboBox> <QDate> <QDateTime> <QDialog> <QDir> <QFile>
  <QFileInfo> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHash>
  <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QPainter>
  <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton> <QRegularExpression>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString> <QStringList>
  <QTableView> <QTextDocument> <QTextStream> <QTimer> <QToolButton> <QVariant>
  <QVBoxLayout>)
# The tests' headers on top. Qt's test library defines the test's folders as
# macros its headers look at, so a folder's tests share one of their own.
set(DRAVUNE_TEST_PCH_HEADERS ${DRAVUNE_PCH_HEADERS}
  <QTest> <QSignalSpy> <QTemporaryDir>)

# A target of nothing but a precompiled header, for others to reuse; it takes
# its flags from LIBS, as the targets that reuse it do.
function(dravune_pch_target name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${_empty} CONTENT "// The precompiled header is this target's only product.\n")
  add_library(${name} OBJECT ${_empty})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Every target of DIR and the folders below it that compiles C++ reuses a
# precompiled header: its folder's test header where the folder has one,
# else the one of the sources. Called once every target exists, so that a
# new program or library needs no edit to get it.
function(dravune_reuse_pch dir)
  get_property(_pch DIRECTORY ${dir} PROPERTY DRAVUNE_TEST_PCH)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_bindir DIRECTORY ${dir} PROPERTY BINARY_DIR)
  if(NOT _pch)
    set(_pch dravune_pch)
  endif()
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(_auto ${_t} AUTOMOC)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT _own AND NOT _reuse)
      set_target_properties(${_t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${_pch})
      if(_auto AND _type STREQUAL "EXECUTABLE")
        # A test's classes are moc'ed into its own file; the target's moc
        # unit is empty and would only pay for loading the header.
        set_source_files_properties(${_bindir}/${_t}_autogen/mocs_compilation.cpp
          DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    dravune_reuse_pch(${_d})
  endforeach()
endfunction()
