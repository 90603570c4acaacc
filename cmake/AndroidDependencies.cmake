# The Android build's libraries, built from their source trees with the NDK: the phone has no Debian packages.
# RICOCHET_ANDROID_DEPS names the folder that holds them, one subfolder each (docs/android.md lists the exact
# releases, matching the Debian versions the desktop build uses):
#   SDL2/ SDL2_image/ SDL2_ttf/ SDL2_mixer/ box2d/ sqlite/ (the amalgamation) json/ (nlohmann) tweeny/ libunibreak/
# The result is the same private `ricochet_deps` target the desktop build defines, so platform/ and app/ build
# unchanged. fontconfig, CLI11, GoogleTest and Google Benchmark are desktop-only and not needed here.
if(NOT RICOCHET_ANDROID_DEPS OR NOT IS_DIRECTORY "${RICOCHET_ANDROID_DEPS}")
  message(FATAL_ERROR "Set RICOCHET_ANDROID_DEPS to the folder of the unpacked dependency sources (docs/android.md)")
endif()
foreach(dep SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d sqlite json tweeny libunibreak)
  if(NOT IS_DIRECTORY "${RICOCHET_ANDROID_DEPS}/${dep}")
    message(FATAL_ERROR "${RICOCHET_ANDROID_DEPS}/${dep} is missing (docs/android.md says what goes there)")
  endif()
endforeach()

find_package(Threads REQUIRED)

# Every shared library of the APK (libSDL2.so, libmain.so) is linked for 16 KB memory pages, which Android 15
# devices may use and stores require of apps targeting API 35; a library aligned for 4 KB pages does not load
# there. Set before the libraries below are added, so it reaches each of them.
add_link_options("-Wl,-z,max-page-size=16384")

# SDL itself is a shared library: SDL's activity loads libSDL2.so by name before libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${RICOCHET_ANDROID_DEPS}/SDL2 ${CMAKE_BINARY_DIR}/deps/SDL2)

# The satellite libraries are linked into libmain.so, each with its own vendored codecs.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_SVG ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_PNG ON CACHE BOOL "" FORCE)
add_subdirectory(${RICOCHET_ANDROID_DEPS}/SDL2_image ${CMAKE_BINARY_DIR}/deps/SDL2_image)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${RICOCHET_ANDROID_DEPS}/SDL2_ttf ${CMAKE_BINARY_DIR}/deps/SDL2_ttf)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
# The game's sounds are WAV (and OGG): the other codecs stay out of the APK.
foreach(codec FLAC MOD MIDI OPUS MP3)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${RICOCHET_ANDROID_DEPS}/SDL2_mixer ${CMAKE_BINARY_DIR}/deps/SDL2_mixer)

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory(${RICOCHET_ANDROID_DEPS}/box2d ${CMAKE_BINARY_DIR}/deps/box2d)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

add_library(ricochet_sqlite STATIC ${RICOCHET_ANDROID_DEPS}/sqlite/sqlite3.c)
target_include_directories(ricochet_sqlite PUBLIC ${RICOCHET_ANDROID_DEPS}/sqlite)
# The same choices Debian's build makes that the settings store relies on (WAL, the defensive flag).
target_compile_definitions(ricochet_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION)

# Line breaking (FontLibrary's LineBreaker): three C files, no configure step.
add_library(ricochet_unibreak STATIC ${RICOCHET_ANDROID_DEPS}/libunibreak/src/linebreak.c
  ${RICOCHET_ANDROID_DEPS}/libunibreak/src/linebreakdata.c ${RICOCHET_ANDROID_DEPS}/libunibreak/src/linebreakdef.c)
target_include_directories(ricochet_unibreak PUBLIC ${RICOCHET_ANDROID_DEPS}/libunibreak/src)

add_library(ricochet_deps INTERFACE)
target_link_libraries(ricochet_deps INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer box2d::box2d ricochet_sqlite
  ricochet_unibreak Threads::Threads android log ${CMAKE_DL_LIBS})
target_include_directories(ricochet_deps INTERFACE
  ${RICOCHET_ANDROID_DEPS}/json/single_include ${RICOCHET_ANDROID_DEPS}/tweeny/include)
