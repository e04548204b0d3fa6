# Writes one add_test per GoogleTest suite of PROGRAM into OUTPUT (run by yvo_add_suites).
execute_process(COMMAND ${PROGRAM} --gtest_list_tests WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE _list RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${_result})")
endif()
string(REPLACE "\n" ";" _lines "${_list}")
set(_out "")
foreach(_line IN LISTS _lines)
  # Suite lines start in the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = ...".
  if(_line MATCHES "^([^ #][^ ]*)\\.")
    set(_suite ${CMAKE_MATCH_1})
    set(_test "${PREFIX}.${_suite}")
    string(APPEND _out "add_test([=[${_test}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${_suite}.*]=])\n")
    string(APPEND _out "set_tests_properties([=[${_test}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]")
    if(LABEL)
      string(APPEND _out " LABELS ${LABEL}")
    endif()
    # The software rasteriser's worker threads are still alive when the leak checker stops the
    # test at exit, and its tracer has crashed on them: the tests' own drawing runs on one thread.
    if(LABEL STREQUAL "display")
      string(APPEND _out " ENVIRONMENT LP_NUM_THREADS=0")
    endif()
    string(APPEND _out ")\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${_out}")
