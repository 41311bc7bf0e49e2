# Runs one docs example with the README's command line: GAME, SCRIPT and WORK (a folder of its own,
# emptied first) are given with -D.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${GAME} --headless --script ${SCRIPT} --scene 1 --consent accept --data-dir ${WORK}/data --screenshot-dir ${WORK}
          --state ${WORK}/state.json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
if(NOT EXISTS ${WORK}/state.json)
  message(FATAL_ERROR "${SCRIPT}: no state written")
endif()
