# The app/ sources the game in a window needs beside its entry point, shared by the phone's library
# (cmake/Android.cmake) and the browser's program (cmake/Web.cmake): the window session and what it reaches
# (recordings and replays, the state report, the scene watcher, scratch folders, the one error line).
set(RICOCHET_WINDOW_APP_SOURCES
  ${CMAKE_SOURCE_DIR}/app/ErrorOutput.cpp
  ${CMAKE_SOURCE_DIR}/app/GameWindow.cpp
  ${CMAKE_SOURCE_DIR}/app/ProgramSetup.cpp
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
