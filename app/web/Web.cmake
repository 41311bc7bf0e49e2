# The browser build (em++ from Debian's emscripten): the engine, sdk, game and scenes layers and the
# web front end, compiled to one wasm module with the game's data packed beside it. No SDL, no SQLite,
# no threads. Configure it with `emcmake cmake` (scripts/web does).

# Header-only libraries from the host's /usr/include, linked into a folder of their own so the
# host's C library headers stay out of the wasm build.
set(ONELINE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${ONELINE_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup-web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${ONELINE_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

# clang 14 finds coroutines under std::experimental and says so once per use; it also flags
# constants that only some builds use, which g++ does not.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-unused-const-variable)
add_link_options(-fexceptions)

set(web_dirs engine sdk board flow presentation ads services scenes)
set(web_src)
foreach(dir ${web_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND web_src ${found})
endforeach()
# SQLite and curl are the desktop's: the desktop front ends install those stores and that fetch
# (engine::StoreServices, sdk::DocumentFetcher), the page installs its own (app/web/BrowserStores,
# app/web/BrowserDocumentFetcher), so nothing the page runs is left out here.
list(FILTER web_src EXCLUDE REGEX "/engine/Sqlite[A-Za-z]*\\.cpp$")
list(FILTER web_src EXCLUDE REGEX "/sdk/remote_config/CurlDocumentFetcher\\.cpp$")
add_library(oneline_web_core STATIC ${web_src})
target_include_directories(oneline_web_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ONELINE_WEB_INCLUDE})
target_include_directories(oneline_web_core SYSTEM PUBLIC ${ONELINE_WEB_INCLUDE})

# The game's sounds, synthesized by the same tool as on the desktop, run under node.
add_executable(oneline-synth ${CMAKE_CURRENT_SOURCE_DIR}/tools/synth/main.cpp)
# Synchronous start: node 20 has a fetch that cannot read the module from a file path.
target_link_options(oneline-synth PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
set(ONELINE_SOUND_DIR ${CMAKE_BINARY_DIR}/sounds)
# Called through node directly: the toolchain's emulator line passes a flag current node rejects.
find_program(ONELINE_NODE node REQUIRED)
add_custom_command(OUTPUT ${ONELINE_SOUND_DIR}/click.wav
  COMMAND ${ONELINE_NODE} $<TARGET_FILE:oneline-synth> ${ONELINE_SOUND_DIR}
  DEPENDS oneline-synth
  COMMENT "Synthesizing the game's sounds")
add_custom_target(oneline_sounds DEPENDS ${ONELINE_SOUND_DIR}/click.wav)

# The page: the same scene renderer and drawing code as the desktop, over an RGBA image of ours and
# stb_truetype text instead of SDL (app/web/portable holds the plain types that code passes around).
set(ONELINE_SITE ${CMAKE_BINARY_DIR}/site)
set(ONELINE_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB web_front CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/*.cpp)
# BandWorkers only for the draw context's member type: the web starts no helper threads.
set(web_draw SceneRenderer DrawContext FrameChanges Painter LineDrawer StrokeBuilder SpriteLibrary SpanRasterizer BandWorkers)
list(TRANSFORM web_draw PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/app/draw/)
list(TRANSFORM web_draw APPEND .cpp)
add_executable(oneline-web ${web_front} ${web_draw})
target_include_directories(oneline-web BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/web/portable)
target_link_libraries(oneline-web PRIVATE oneline_web_core)
add_dependencies(oneline-web oneline_sounds)
set(web_data
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/levels@/data/levels"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/settings.json@/data/settings.json"
  "SHELL:--preload-file ${ONELINE_SOUND_DIR}@/data/sounds"
  "SHELL:--preload-file ${ONELINE_FONT_DIR}/DejaVuSans.ttf@/data/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${ONELINE_FONT_DIR}/DejaVuSans-Bold.ttf@/data/fonts/DejaVuSans-Bold.ttf")
target_link_options(oneline-web PRIVATE ${web_data}
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/app/web/site/pre.js"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS)
set_property(TARGET oneline-web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/web/site/pre.js ${ONELINE_SOUND_DIR}/click.wav)
set_target_properties(oneline-web PROPERTIES OUTPUT_NAME oneline SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ONELINE_SITE})

# The page's other files, and the service worker named after a digest of this build.
add_custom_command(TARGET oneline-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/app/web -DSITE=${ONELINE_SITE}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/app/web/MakeSite.cmake
  COMMENT "Assembling the page in ${ONELINE_SITE}")
# The browser's draw context and text cache leave the renderer fields of the shared headers unused.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/web/WebDrawContext.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/web/WebTextCache.cpp PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
