# Runs two haulroad processes one after the other on one save file: what the first run wrote
# must be there for the second. Called by CTest with -DHAULROAD=... -DDIR=...; the save lives
# in a folder of this run's own, so copies of the suite side by side do not share it.
execute_process(COMMAND mktemp -d --tmpdir haulroad-restart-XXXXXX OUTPUT_VARIABLE work
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR work STREQUAL "")
  message(FATAL_ERROR "cannot make a temporary folder")
endif()
set(SAVE ${work}/progress.db)
foreach(run first second)
  execute_process(COMMAND ${HAULROAD} --script ${DIR}/restart_${run}.hrs --save ${SAVE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${run} run:\n${output}")
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "the ${run} run failed (exit ${result})")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
