# The browser build's libraries, built for WebAssembly by scripts/web from Debian's own source packages (the
# releases the desktop build takes from Debian's binary packages). RICOCHET_WEB_DEPS lists their install
# prefixes, one per package (docs/web.md). The result is the same private `ricochet_deps` target the desktop
# build defines, so platform/ and app/ build unchanged. fontconfig, CLI11, GoogleTest and Google Benchmark are
# desktop-only and not needed here.
if(NOT RICOCHET_WEB_DEPS)
  message(FATAL_ERROR "Set RICOCHET_WEB_DEPS to the libraries' install prefixes (scripts/web does)")
endif()

find_package(Threads REQUIRED)

# ricochet_web_find(VAR FILE): the first prefix of RICOCHET_WEB_DEPS holding FILE, as <prefix>/FILE.
function(ricochet_web_find var file)
  foreach(prefix IN LISTS RICOCHET_WEB_DEPS)
    if(EXISTS "${prefix}/${file}")
      set(${var} "${prefix}/${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${file} is in none of RICOCHET_WEB_DEPS (run scripts/web)")
endfunction()

add_library(ricochet_deps INTERFACE)
# Static libraries, in the order the linker needs them (a library before those it calls).
foreach(lib SDL2_image SDL2_ttf freetype SDL2_mixer SDL2 box2d sqlite3 unibreak)
  ricochet_web_find(path "lib/lib${lib}.a")
  target_link_libraries(ricochet_deps INTERFACE "${path}")
endforeach()
# Each package's include folder, and SDL's and its satellites' own (include/SDL2), since their headers are
# included as <SDL.h> and <SDL_mixer.h>, as on the desktop. They come before emscripten's own SDL 1 headers.
foreach(prefix IN LISTS RICOCHET_WEB_DEPS)
  target_include_directories(ricochet_deps INTERFACE "${prefix}/include")
  if(IS_DIRECTORY "${prefix}/include/SDL2")
    target_include_directories(ricochet_deps INTERFACE "${prefix}/include/SDL2")
  endif()
endforeach()
target_link_libraries(ricochet_deps INTERFACE Threads::Threads)
# Standard headers emscripten 3.1.6's libc++ lacks (each file says why it is there), for every target: the
# game's own headers include them too.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")
