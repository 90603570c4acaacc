# The host bridge's tests against a real JVM. A process can start only one JVM, and the JVM does things the
# rest of the suite must not see (its own signal handlers, memory it never frees), so they get a program of
# their own.

# docs/host-contract.md is made from the contract table; the suite fails when the page is stale.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME HostContractPageIsCurrent
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/host-contract check-doc
            ${CMAKE_SOURCE_DIR}/docs/host-contract.md)
endif()

if(NOT TARGET ricochet_host_test)
  return()
endif()
# scripts/check-android fails on planted faults (a host method missing from the activity, a missing keep rule,
# ...) in temporary copies of the Android project, and passes on the tree.
if(Python3_FOUND)
  add_test(NAME CheckAndroidCatchesPlantedFaults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/android/check_android_plants.py)
  set_tests_properties(CheckAndroidCatchesPlantedFaults PROPERTIES TIMEOUT 600)
endif()
# The phone host's per-method behaviour (plain Java, no Android), on the desktop JVM.
add_test(NAME HostServicesJavaTest
  COMMAND ${Java_JAVA_EXECUTABLE} -cp "${RICOCHET_HOST_JAR}:${RICOCHET_HOST_TEST_JAR}" ricochet.host.HostServicesTest)

file(GLOB HOST_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/host/jni/*.cpp)
add_executable(ricochet_jni_tests ${HOST_JNI_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
target_include_directories(ricochet_jni_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ricochet_jni_tests PRIVATE game publisher platform ricochet_deps GTest::gtest GTest::gtest_main)
ricochet_warnings(ricochet_jni_tests)
target_compile_definitions(ricochet_jni_tests PRIVATE
  RICOCHET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  RICOCHET_JNI_CLASSPATH="${RICOCHET_HOST_JAR}:${RICOCHET_HOST_TEST_JAR}")
add_dependencies(ricochet_jni_tests ricochet_host ricochet_host_test)
# The JVM uses SIGSEGV on purpose (safepoints, null checks) and never frees its heap: under the sanitizers
# these tests need ASan to leave SIGSEGV to the JVM and to skip the leak check.
gtest_discover_tests(ricochet_jni_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
