# yvo_library(name folder): a static library of every source under the folder.
function(yvo_library name folder)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  # A program's entry point belongs to its program, not to the library.
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    # A library whose folders are still empty builds from one blank unit, so links stay valid.
    file(WRITE ${CMAKE_BINARY_DIR}/${name}_empty.cpp "")
    set(_sources ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Unity batches: on two cores the compiler's start and the shared headers cost more than the
  # sources themselves.
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX UNITY_BUILD ON
                                           UNITY_BUILD_BATCH_SIZE 16)
  yvo_optimise_sanitized(${name})
endfunction()

# yvo_reads_built_content(target): the test program runs over the built content, so it is
# linked once the content is made and checked (the window icon is the last file that step
# writes, and only then). Its sources still compile meanwhile: a target-level dependency would
# hold every one of them back until the content was done.
function(yvo_reads_built_content target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/icon.ico)
endfunction()

# yvo_optimise_sanitized(target): every test runs on these libraries, and the plays and content
# checks that run them longest take half the time at -O1; the sanitizers' reports still name
# their lines. Test sources stay unoptimised, which keeps them quick to build.
function(yvo_optimise_sanitized target)
  if(YVO_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# yvo_add_suites(target [label]): after each link, one CTest test per GoogleTest suite of the
# program. A suite runs as one process: starting a sanitized program costs far more than most
# cases, and a failing case still names itself in the output.
function(yvo_add_suites target)
  set(_label "${ARGN}")
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${_include}
            -D PREFIX=${target} -D LABEL=${_label} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/YvoListSuites.cmake
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# yvo_test_folder(folder): one test program per folder of tests/ and the folders under it.
# Files named *_display_test.cpp need a window and go into a second program labelled "display".
function(yvo_test_folder folder)
  string(REPLACE "/" "_" _name ${folder})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(_plain)
  set(_display)
  foreach(_f ${_all})
    if(_f MATCHES "_display_test\\.cpp$")
      list(APPEND _display ${_f})
    else()
      list(APPEND _plain ${_f})
    endif()
  endforeach()
  foreach(_kind plain display)
    if(NOT _${_kind})
      continue()
    endif()
    set(_target test_${_name})
    if(_kind STREQUAL "display")
      set(_target test_${_name}_display)
    endif()
    add_executable(${_target} ${_${_kind}})
    target_link_libraries(${_target} PRIVATE yvo_test_support ${ARGN} GTest::gtest
                          GTest::gtest_main GTest::gmock)
    target_precompile_headers(${_target} REUSE_FROM yvo_test_support)
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    if(_kind STREQUAL "display")
      yvo_add_suites(${_target} display)
    else()
      yvo_add_suites(${_target})
    endif()
  endforeach()
endfunction()
