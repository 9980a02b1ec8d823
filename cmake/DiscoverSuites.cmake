# Run after a window-test program is built: lists its GoogleTest suites and writes one CTest
# test per suite into CTEST_FILE (read by ctest through TEST_INCLUDE_FILES), each started
# through TEST_LAUNCHER (a display and a session bus of its own), with the environment that the
# including file sets in GROUNDEL_TEST_ENVIRONMENT.
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot; case lines are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND content
      "add_test([=[${TEST_NAME}.${suite}]=] [==[${TEST_LAUNCHER}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${TEST_NAME}.${suite}]=] PROPERTIES LABELS [==[${TEST_LABELS}]==] WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
      "  ENVIRONMENT \"\${GROUNDEL_TEST_ENVIRONMENT}\")\n")
  endif()
endforeach()
# The whole program once more in one process, in an order of its own each run: what one
# suite leaves behind for the next (a window, a toolkit object that outlives its start) shows
# there and in no per-suite run. Started first, as it takes longest.
if(TEST_WHOLE)
  # Suites that once crashed in one process only (a toolkit renderer that outlived the
  # toolkit's first start): a quick check of that alone.
  string(APPEND content
    "add_test([=[${TEST_NAME}.SuitesInOneProcess]=] [==[${TEST_LAUNCHER}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=CSVExportCommand.*:ClassicToolBars.PlanAndInputTipsFollowTheDocument:View3DInputWindow.*:View3DInputHover.*]==])\n"
    "set_tests_properties([=[${TEST_NAME}.SuitesInOneProcess]=] PROPERTIES LABELS [==[${TEST_LABELS}]==] WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
    "  ENVIRONMENT \"\${GROUNDEL_TEST_ENVIRONMENT}\")\n")
  string(APPEND content
    "add_test([=[${TEST_NAME}.WholeShuffled]=] [==[${TEST_LAUNCHER}]==] [==[${TEST_EXECUTABLE}]==] --gtest_shuffle)\n"
    "set_tests_properties([=[${TEST_NAME}.WholeShuffled]=] PROPERTIES LABELS [==[${TEST_LABELS}]==] WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
    "  ENVIRONMENT \"\${GROUNDEL_TEST_ENVIRONMENT}\" COST 10000 TIMEOUT 3600)\n")
endif()
file(WRITE ${CTEST_FILE} "${content}")
