# Runs one scenario headless on a fresh data directory, removed afterwards.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${FURROW} --headless --data-dir ${DATA} --seed 1 --scenario ${SCENARIO}
  RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${DATA})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCENARIO} exited with ${rc}")
endif()
