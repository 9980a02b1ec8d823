# Helper functions shared by every library folder.

# groundel_add_tests(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one GoogleTest program from a library's tests/ folder and registers each of its
# tests with CTest, carrying the given labels (gui tests run under Xvfb, bus tests on a
# private D-Bus session).
function(groundel_add_tests name)
  if(NOT GROUNDEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(props)
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    DISCOVERY_TIMEOUT 60
    ${props})
endfunction()
