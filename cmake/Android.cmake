# The phone's native library, libmain.so, which SDL's activity loads and whose SDL_main (app/AndroidMain.cpp)
# runs the game. Everything else of the desktop build (the command-line program, tests, benchmarks, Java
# through javac) is left out: Gradle compiles the Java, and the tests run on the desktop.
add_library(main SHARED
  ${CMAKE_SOURCE_DIR}/app/AndroidMain.cpp
  ${CMAKE_SOURCE_DIR}/app/AssetUnpacker.cpp
  ${CMAKE_SOURCE_DIR}/app/GameWindow.cpp
  ${CMAKE_SOURCE_DIR}/app/ProgramSetup.cpp
  # What the window session reaches: recordings and replays, the state report and the scene watcher.
  ${CMAKE_SOURCE_DIR}/app/Scenario.cpp
  ${CMAKE_SOURCE_DIR}/app/ScenarioPlayback.cpp
  ${CMAKE_SOURCE_DIR}/app/ScenarioRunner.cpp
  ${CMAKE_SOURCE_DIR}/app/SceneWatcher.cpp
  ${CMAKE_SOURCE_DIR}/app/ScratchFolder.cpp
  ${CMAKE_SOURCE_DIR}/app/SessionRecorder.cpp
  ${CMAKE_SOURCE_DIR}/app/StateReport.cpp
  ${CMAKE_SOURCE_DIR}/app/TraceParts.cpp
  ${CMAKE_SOURCE_DIR}/app/WatchedValue.cpp
  ${CMAKE_SOURCE_DIR}/app/WindowRendererChoice.cpp
  ${CMAKE_SOURCE_DIR}/app/WindowSession.cpp)
target_include_directories(main PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(main PRIVATE game ricochet_deps)
ricochet_warnings(main)
