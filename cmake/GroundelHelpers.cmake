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

# groundel_add_folder_library(<name> [INCLUDE_ROOT <dir>] [LIBS <public targets...>]
#                             [PRIVATE_LIBS <targets...>] [TEST_LIBS <targets...>])
# A shared library made of every .cpp below the current folder except tests/, fuzz/ and
# tools/, so that several people can add files to one library without editing its build file.
# Headers sit beside their sources and are included from INCLUDE_ROOT (default: the parent
# of the current folder), as "<folder>/<sub>/<File>.h".
# tests/**/*.cpp (but tests/gui/ and tests/data/) become <name>_tests; tests/gui/*.cpp become
# <name>_gui_tests, labelled gui.
function(groundel_add_folder_library name)
  cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    get_filename_component(ARG_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/(tests|fuzz|tools)/")
  if(NOT srcs)
    return() # a library folder joins the build with its first source file
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER tests EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/tests/(gui|data)/")
  if(tests)
    groundel_add_tests(${name}_tests SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS})
  endif()
  file(GLOB gui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/*.cpp)
  if(gui_tests)
    groundel_add_tests(${name}_gui_tests SOURCES ${gui_tests} LIBS ${name} ${ARG_TEST_LIBS} LABELS gui)
  endif()
endfunction()
