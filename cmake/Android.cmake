# The phone's native library, libmain.so, which SDL's activity loads and whose SDL_main (app/AndroidMain.cpp)
# runs the game. Everything else of the desktop build (the command-line program, tests, benchmarks, Java
# through javac) is left out: Gradle compiles the Java, and the tests run on the desktop.
include(${CMAKE_SOURCE_DIR}/cmake/WindowAppSources.cmake)
add_library(main SHARED
  ${CMAKE_SOURCE_DIR}/app/AndroidMain.cpp
  ${CMAKE_SOURCE_DIR}/app/AssetUnpacker.cpp
  ${RICOCHET_WINDOW_APP_SOURCES})
target_include_directories(main PRIVATE ${CMAKE_SOURCE_DIR}/app/include)
target_link_libraries(main PRIVATE game ricochet_deps)
ricochet_warnings(main)
