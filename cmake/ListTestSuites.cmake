# Writes the test suites of a GoogleTest program to a file that CTest reads: run after each link of the program, with
# -DPROGRAM=<program> -DOUTPUT=<file>. The file sets QUORIFY_TEST_SUITES to the suites' names, in the program's order.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listed ERROR_VARIABLE errors
  RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${rc}):\n${errors}${listed}")
endif()
# A suite's line starts at the margin and ends its name with a dot (a typed suite's comment follows); its tests'
# lines are indented.
string(REGEX MATCHALL "(^|\n)[^ \n][^ \n]*\\." heads "${listed}")
set(suites)
foreach(head IN LISTS heads)
  string(STRIP "${head}" head)
  string(REGEX REPLACE "\\.$" "" suite "${head}")
  list(APPEND suites "${suite}")
endforeach()
if(NOT suites)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} lists no test suite")
endif()
file(WRITE ${OUTPUT} "set(QUORIFY_TEST_SUITES [==[${suites}]==])\n")
