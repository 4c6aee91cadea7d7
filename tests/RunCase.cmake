# Runs trivex on cases/CASE.DXF (with the options in CASE.ARGS, if any) in a
# scratch folder and compares what it wrote with the expected files:
# CASE.INC (the output file), CASE.OUT (standard output), CASE.ERR (standard
# error) and CASE.STATUS (exit status, 0 when absent).
set(dir ${WORK}/${CASE})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(COPY ${CASES}/${CASE}.DXF DESTINATION ${dir})
set(args "")
if(EXISTS ${CASES}/${CASE}.ARGS)
  file(READ ${CASES}/${CASE}.ARGS args)
  string(STRIP "${args}" args)
  separate_arguments(args UNIX_COMMAND "${args}")
endif()
execute_process(COMMAND ${TRIVEX} ${CASE}.DXF ${CASE}.INC ${args}
  WORKING_DIRECTORY ${dir}
  INPUT_FILE /dev/null
  OUTPUT_FILE ${dir}/stdout ERROR_FILE ${dir}/stderr
  RESULT_VARIABLE status TIMEOUT 60)
set(expected_status 0)
if(EXISTS ${CASES}/${CASE}.STATUS)
  file(READ ${CASES}/${CASE}.STATUS expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()
if(NOT "${status}" STREQUAL "${expected_status}")
  file(READ ${dir}/stderr err)
  message(FATAL_ERROR "${CASE}: exit status ${status}, expected ${expected_status}\n${err}")
endif()
foreach(pair "INC;${CASE}.INC" "OUT;stdout" "ERR;stderr")
  list(GET pair 0 ext)
  list(GET pair 1 got)
  if(EXISTS ${CASES}/${CASE}.${ext})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CASES}/${CASE}.${ext} ${dir}/${got}
      RESULT_VARIABLE differ)
    if(differ)
      execute_process(COMMAND diff -a ${CASES}/${CASE}.${ext} ${dir}/${got} OUTPUT_VARIABLE d)
      message(FATAL_ERROR "${CASE}: ${got} differs from ${CASE}.${ext}\n${d}")
    endif()
  endif()
endforeach()
