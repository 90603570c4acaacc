# The host-side Java: the bridge class the game's native code binds to (HostBridge, with the native entry
# point for the host's answers) and, for tests, a desktop stand-in for the Android activity.
find_package(Java 17 COMPONENTS Development)
if(NOT Java_FOUND)
  message(STATUS "No javac: the host bridge's Java side and its tests are not built")
  return()
endif()
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -Xlint:all -Werror)

add_jar(ricochet_host
  SOURCES ${CMAKE_SOURCE_DIR}/java/src/ricochet/host/HostBridge.java
          ${CMAKE_SOURCE_DIR}/java/src/ricochet/host/HostServices.java
          ${CMAKE_SOURCE_DIR}/java/src/ricochet/host/PrivacyConsent.java
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
add_jar(ricochet_host_test
  SOURCES ${CMAKE_SOURCE_DIR}/java/test/ricochet/host/TestActivity.java
          ${CMAKE_SOURCE_DIR}/java/test/ricochet/host/HostServicesTest.java
          ${CMAKE_SOURCE_DIR}/java/test/ricochet/host/UiThreadActivity.java
  INCLUDE_JARS ricochet_host
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)

get_target_property(RICOCHET_HOST_JAR ricochet_host JAR_FILE)
get_target_property(RICOCHET_HOST_TEST_JAR ricochet_host_test JAR_FILE)
# The desktop JniHost's default class path, and the libjvm it loads when it starts a JVM (dlopen, so that
# programs that never start one do not map it).
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/host/JniHost.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS RICOCHET_HOST_JAR="${RICOCHET_HOST_JAR}" RICOCHET_LIBJVM="${JAVA_JVM_LIBRARY}")
add_dependencies(platform ricochet_host)
