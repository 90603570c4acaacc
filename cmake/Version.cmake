# `ricochet --version`: the project's version, and the commit when built from a git checkout. Both are written
# at configure time into one small header that only app/main.cpp includes, so a new commit costs a reconfigure
# (CMake watches the checkout's HEAD and branch) and one file's compile, never a rebuild.
set(RICOCHET_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE git_status
                  OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(git_status EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE git_status
                    OUTPUT_VARIABLE RICOCHET_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(RICOCHET_COMMIT "")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE git_ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(watched "${git_dir}/HEAD" "${git_dir}/${git_ref}" "${git_dir}/packed-refs")
      if(EXISTS "${watched}" AND NOT IS_DIRECTORY "${watched}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${watched}")
      endif()
    endforeach()
  endif()
endif()
configure_file(${CMAKE_SOURCE_DIR}/app/BuildVersion.h.in ${CMAKE_BINARY_DIR}/generated/app/BuildVersion.h @ONLY)
target_include_directories(ricochet PRIVATE ${CMAKE_BINARY_DIR}/generated)
