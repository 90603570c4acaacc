# The layer guard: a folder of stand-in headers put first on the game and publisher libraries' include path.
# The libraries the platform wraps are private to it, but Debian installs several of them where every compile
# looks (/usr/include), so without the guard a game file could still include <box2d/box2d.h> and compile. Each
# stand-in is an #error naming the layer to go through, so the compiler itself refuses the include.
set(RICOCHET_LAYER_GUARD ${CMAKE_BINARY_DIR}/layer-guard)

# _ricochet_guard(NAME WAY): a stand-in for <NAME> whose error says to go through WAY.
function(_ricochet_guard name way)
  file(CONFIGURE OUTPUT ${RICOCHET_LAYER_GUARD}/${name} CONTENT
       "#error \"<${name}> is not for game/ or publisher/ code: ${way}\"\n" @ONLY)
endfunction()

# Families of headers, as folders under the compiler's own include directories: (folder, the way through).
set(_platform_way "the third-party libraries are the platform's, reached through the platform/ headers")
set(_families
  "box2d|${_platform_way} (platform/physics)"
  "SDL2|${_platform_way}"
  "nlohmann|${_platform_way} (platform/core/Value.h)"
  "tweeny|${_platform_way} (platform/fx)"
  "fontconfig|${_platform_way} (platform/render)"
  "CLI|the command line is the program's (app/)")
foreach(family IN LISTS _families)
  string(REPLACE "|" ";" family "${family}")
  list(GET family 0 folder)
  list(GET family 1 way)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(IS_DIRECTORY "${dir}/${folder}")
      file(GLOB_RECURSE headers RELATIVE "${dir}" "${dir}/${folder}/*")
      foreach(header IN LISTS headers)
        _ricochet_guard("${header}" "${way}")
      endforeach()
    endif()
  endforeach()
  # The family's usual entry header, even where the library is not installed (the phone's, the browser's).
  _ricochet_guard("${folder}/${folder}.h" "${way}")
endforeach()
_ricochet_guard("box2d/box2d.h" "${_platform_way} (platform/physics)")
_ricochet_guard("nlohmann/json.hpp" "${_platform_way} (platform/core/Value.h)")
_ricochet_guard("CLI/CLI.hpp" "the command line is the program's (app/)")
_ricochet_guard("fontconfig/fontconfig.h" "${_platform_way} (platform/render)")

# Headers included by their bare names (SDL's through its own include folder, SQLite, JNI, libunibreak).
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  file(GLOB sdl_headers RELATIVE "${dir}/SDL2" "${dir}/SDL2/SDL*.h")
  foreach(header IN LISTS sdl_headers)
    _ricochet_guard("${header}" "${_platform_way}")
  endforeach()
endforeach()
foreach(header SDL.h SDL_main.h SDL_mixer.h SDL_image.h SDL_ttf.h SDL_system.h)
  _ricochet_guard("${header}" "${_platform_way}")
endforeach()
_ricochet_guard("tweeny.h" "${_platform_way} (platform/fx)")
foreach(header sqlite3.h sqlite3ext.h)
  _ricochet_guard("${header}" "${_platform_way} (platform/store)")
endforeach()
foreach(header jni.h jni_md.h)
  _ricochet_guard("${header}" "${_platform_way} (platform/host)")
endforeach()
foreach(header linebreak.h linebreakdef.h)
  _ricochet_guard("${header}" "${_platform_way} (platform/render)")
endforeach()

# ricochet_layer_guard(TARGET): the guard first on TARGET's own include path (not passed on to its users).
function(ricochet_layer_guard target)
  target_include_directories(${target} BEFORE PRIVATE ${RICOCHET_LAYER_GUARD})
endfunction()
