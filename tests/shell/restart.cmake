# Runs two haulroad processes one after the other on one save file: what the first run wrote
# must be there for the second. Called by CTest with -DHAULROAD=... -DSAVE=... -DDIR=...
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
foreach(run first second)
  execute_process(COMMAND ${HAULROAD} --script ${DIR}/restart_${run}.hrs --save ${SAVE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${run} run:\n${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (exit ${result})")
  endif()
endforeach()
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
