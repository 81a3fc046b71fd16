get_filename_component(_dir ${DB} DIRECTORY)
file(MAKE_DIRECTORY ${_dir})
file(REMOVE ${DB})
execute_process(COMMAND ${CREATEDB} ${DB} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "dravune-createdb failed (${_rc})")
endif()
# The tests' databases write without waiting for the disk at each commit
# (forced writes off; every copy of this one inherits it): what a test checks
# is the same, and on a busy disk those waits were most of the test run. A
# store's database, and every one the tests build themselves, keeps them on.
execute_process(COMMAND gfix -user SYSDBA -write async ${DB} RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gfix could not turn forced writes off (${_rc}): ${_err}")
endif()
