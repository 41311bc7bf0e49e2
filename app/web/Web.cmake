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

# The page: the same scene renderer and drawing code as the desktop, into an RGBA image the canvas
# shows, with stb_truetype's text (app/web/RgbaImage, app/web/StbFonts).
set(ONELINE_SITE ${CMAKE_BINARY_DIR}/site)
set(ONELINE_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB web_front CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/*.cpp)
# BandWorkers only for the draw context's member type: the web starts no helper threads.
set(web_draw SceneRenderer DrawContext FrameChanges Painter LineDrawer StrokeBuilder SpriteLibrary SpanRasterizer TextCache
  BandWorkers)
list(TRANSFORM web_draw PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/app/draw/)
list(TRANSFORM web_draw APPEND .cpp)
# The sounds are rendered in the page from the same recipes as the desktop's files (app/synth).
add_executable(oneline-web ${web_front} ${web_draw} ${CMAKE_CURRENT_SOURCE_DIR}/app/synth/ClipSynth.cpp)
target_link_libraries(oneline-web PRIVATE oneline_web_core)
# The data the page loads: compact levels and settings, the fonts cut to the characters the game shows.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ONELINE_PYFTSUBSET pyftsubset REQUIRED)
set(ONELINE_WEB_DATA ${CMAKE_BINARY_DIR}/data)
file(GLOB_RECURSE web_levels CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/levels/*.json)
add_custom_command(OUTPUT ${ONELINE_WEB_DATA}/settings.json
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/app/web/pack-data.py ${CMAKE_CURRENT_SOURCE_DIR}
    ${ONELINE_FONT_DIR} ${ONELINE_WEB_DATA}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/pack-data.py ${web_levels} ${CMAKE_CURRENT_SOURCE_DIR}/settings.json
  COMMENT "Packing the page's data in ${ONELINE_WEB_DATA}")
add_custom_target(oneline_web_data DEPENDS ${ONELINE_WEB_DATA}/settings.json)
add_dependencies(oneline-web oneline_web_data)
set(web_data "SHELL:--preload-file ${ONELINE_WEB_DATA}@/data")
target_link_options(oneline-web PRIVATE ${web_data}
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/app/web/site/pre.js"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS)
set_property(TARGET oneline-web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/web/site/pre.js ${ONELINE_WEB_DATA}/settings.json)
set_target_properties(oneline-web PROPERTIES OUTPUT_NAME oneline SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ONELINE_SITE})

# The page's other files, and the service worker named after a digest of this build.
add_custom_command(TARGET oneline-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/app/web -DSITE=${ONELINE_SITE}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/app/web/MakeSite.cmake
  COMMENT "Assembling the page in ${ONELINE_SITE}")
