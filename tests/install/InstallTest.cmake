# Installs the build into a temporary staging folder and plays the first level (and Continue) with
# the installed game, which must find its levels, settings and sounds under <prefix>/share/oneline.
# Expects BINARY_DIR, SOURCE_DIR and WORK_DIR.
set(stage ${WORK_DIR}/stage)
set(prefix /usr)
set(root ${stage}${prefix})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
unset(ENV{DESTDIR})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

foreach(f bin/oneline bin/oneline-levels share/oneline/settings.json share/oneline/levels/catalogue.json
    share/oneline/sounds/click.wav share/applications/oneline.desktop
    share/icons/hicolor/256x256/apps/oneline.png)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "not installed: ${prefix}/${f}")
  endif()
endforeach()

file(READ ${root}/share/applications/oneline.desktop entry)
foreach(line "Exec=oneline" "Icon=oneline" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks '${line}'")
  endif()
endforeach()

execute_process(COMMAND ${root}/bin/oneline-levels validate ${root}/share/oneline/levels/catalogue.json
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed catalogue does not validate:\n${out}\n${err}")
endif()

# Run from a folder with nothing of ours in it, so only the installed data can be found.
execute_process(COMMAND ${root}/bin/oneline --headless --scene 1 --script ${SOURCE_DIR}/docs/examples/first-level.json
    --consent accept --data-dir ${WORK_DIR}/data --state ${WORK_DIR}/state.json --screenshot-dir ${WORK_DIR}/shots
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}\n${err}")
endif()
foreach(expected "shipped data: ${root}/share/oneline (installed)"
    "levels from ${root}/share/oneline/levels/catalogue.json")
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not log '${expected}':\n${out}\n${err}")
  endif()
endforeach()
file(READ ${WORK_DIR}/state.json state)
string(JSON level GET "${state}" prefs OneLineLevelNumber)
string(JSON text GET "${state}" levelText)
if(NOT level EQUAL 2 OR NOT text STREQUAL "Level 2")
  message(FATAL_ERROR "the installed game did not move on to level 2: ${state}")
endif()
file(READ ${WORK_DIR}/data/events.jsonl events)
string(FIND "${events}" [[{"event":"LevelProgression","params":{"LevelComplete":"Level 1"},"sdk":"app_metrics"}]] at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game logged no completion of level 1:\n${events}")
endif()
file(READ ${root}/share/oneline/sounds/click.wav wav LIMIT 4 HEX)
if(NOT wav STREQUAL "52494646")
  message(FATAL_ERROR "the installed click.wav is not a WAV file")
endif()
message(STATUS "installed into ${root}; level 1 completed with the installed data")
