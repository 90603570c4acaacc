# The browser's program: build/web/ricochet.html, .js, .wasm and .data (the assets and the font, packed), made
# by scripts/web with Debian's emscripten. app/WebMain.cpp runs the same window session as the desktop, one
# frame per browser frame; app/web/ holds the page, the JavaScript host and the persisted settings folder's
# set-up. The command-line program, tests and benchmarks stay desktop-only.
set(RICOCHET_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The font packed with the web assets (the one the desktop's layouts are made with)")
if(NOT EXISTS "${RICOCHET_WEB_FONT}")
  message(FATAL_ERROR "RICOCHET_WEB_FONT: ${RICOCHET_WEB_FONT} does not exist (Debian's fonts-wqy-microhei)")
endif()

include(${CMAKE_SOURCE_DIR}/cmake/WindowAppSources.cmake)
add_executable(ricochet
  ${CMAKE_SOURCE_DIR}/app/WebMain.cpp
  ${CMAKE_SOURCE_DIR}/app/WebHost.cpp
  ${RICOCHET_WINDOW_APP_SOURCES})
target_include_directories(ricochet PRIVATE ${CMAKE_SOURCE_DIR}/app/include)
target_link_libraries(ricochet PRIVATE game ricochet_deps)
ricochet_warnings(ricochet)
set_target_properties(ricochet PROPERTIES SUFFIX ".html")

set(_web ${CMAKE_SOURCE_DIR}/app/web)
target_link_options(ricochet PRIVATE
  -pthread
  # The threads the game starts (the scene loader, the sprite rasteriser's workers, the audio opener) are
  # taken from workers made before main runs: the page's main thread never waits for a worker to load.
  -sPTHREAD_POOL_SIZE=8
  -sINITIAL_MEMORY=268435456
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=1
  -sFULL_ES2=1
  -sEXIT_RUNTIME=0
  # The page as written (Debian's emscripten would minify it with htmlmin, which it does not depend on).
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_ricochet_host_reply,_ricochet_web_state,_ricochet_web_watch,_ricochet_web_object_point,_ricochet_web_world_point,_ricochet_web_frame_times,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString
  -lidbfs.js
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--js-library ${_web}/library.js"
  "SHELL:--shell-file ${_web}/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${RICOCHET_WEB_FONT}@/fonts/game.ttf")
set_property(TARGET ricochet APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js ${_web}/library.js ${_web}/shell.html)
