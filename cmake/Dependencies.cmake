# Every library comes from a Debian package; nothing is downloaded.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
endif()
if(RICOCHET_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(RICOCHET_BUILD_JNI)
  # FindJNI does not look through /usr/bin/javac's alternatives link, and this machine has more than one JDK
  # under /usr/lib/jvm: point it at the JDK that javac belongs to (openjdk-17) unless JAVA_HOME says otherwise.
  if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
    find_program(RICOCHET_JAVAC javac)
    if(RICOCHET_JAVAC)
      file(REAL_PATH "${RICOCHET_JAVAC}" _javac_real)
      cmake_path(GET _javac_real PARENT_PATH _javac_bin)
      cmake_path(GET _javac_bin PARENT_PATH _java_home)
      set(JAVA_HOME "${_java_home}" CACHE PATH "JDK used for JNI and javac")
    endif()
  endif()
  # Only libjvm and jni.h: the headless JDK is enough (no AWT).
  find_package(JNI REQUIRED COMPONENTS JVM)
endif()
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Where text may break into lines (UAX #14), for FontLibrary's line breaker.
pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
find_path(TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny REQUIRED)

# One interface target for the third-party libraries, linked PRIVATE by platform and app so that game code
# cannot reach their headers by accident.
add_library(ricochet_deps INTERFACE)
target_link_libraries(ricochet_deps INTERFACE
  SDL2::SDL2 box2d::box2d nlohmann_json::nlohmann_json SQLite::SQLite3 CLI11::CLI11
  PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER PkgConfig::FONTCONFIG PkgConfig::UNIBREAK
  Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(ricochet_deps INTERFACE ${TWEENY_INCLUDE_DIR})
if(RICOCHET_BUILD_JNI)
  target_link_libraries(ricochet_deps INTERFACE JNI::JNI)
endif()
