# Helper functions shared by every library folder.

# Test programs compile with light flags: optimising and describing them fully doubles their
# compile time and finds nothing the library's own flags do not. Debug builds keep -O0.
set(GROUNDEL_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1 -g1>)
# The sanitizer build compiles them unoptimised: the instrumented gtest bodies cost clang two and
# a half times as long at -O1, the code under test is the libraries', and the sanitizers see more
# of the test code's own faults at -O0.
if(GROUNDEL_SANITIZE)
  set(GROUNDEL_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O0 -g1>)
endif()

# The program's own window, table, report and view code compiles as lightly in the build the
# tests run on (RelWithDebInfo): wxWidgets-heavy files take a third longer at -O2 -g and run no
# test measurably faster. The numerics keep -O2; Release, which is shipped and benchmarked,
# keeps its own flags.
# One expression a flag: add_compile_options splits an expression that holds a space.
set(GROUNDEL_LIGHT_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)

# Unity builds: each target compiles as batches of its sources, so the headers, templates and
# inline functions they share are parsed and instantiated once a batch instead of once a file.
# The batch is the unit an edit recompiles; the sizes keep one batch well under a minute of CPU
# (8 files at -O2 -g cost 15-30 s; at the light flags, 12 files cost about the same).
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${GROUNDEL_UNITY_BATCH_SIZE})
if(GROUNDEL_UNITY)
  # GCC takes a source included by a unity file for a header, and warns of every test fixture
  # in an anonymous namespace as if a header defined it.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# groundel_unity(<target> [LIGHT] [BATCH <files per batch>])
# LIGHT: the target compiles with the light flags and takes the larger batches. A target whose
# files cost more each (the heaviest numerics) names a smaller BATCH.
function(groundel_unity target)
  cmake_parse_arguments(ARG "LIGHT" "BATCH" "" ${ARGN})
  if(NOT GROUNDEL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  if(NOT ARG_BATCH AND ARG_LIGHT)
    set(ARG_BATCH ${GROUNDEL_UNITY_LIGHT_BATCH_SIZE})
  endif()
  if(ARG_BATCH)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
  endif()
endfunction()

# groundel_export_includes(<target> <include root> [<folder>])
# A library is seen by its dependants through a folder that holds only the library itself:
# <build>/include/<target>/<path of the library below the root> links to the source folder
# (the current one unless named). So "#include "<lib>/..."" of a library one does not link
# fails to compile, and the layers stay as the link lines say.
function(groundel_export_includes target root)
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  endif()
  file(RELATIVE_PATH rel ${root} ${folder})
  set(exported ${CMAKE_BINARY_DIR}/include/${target})
  # A link left by an earlier layout where a folder now stands would lead the writes below
  # into the sources: it goes first.
  string(REPLACE "/" ";" parts ${rel})
  list(POP_BACK parts)
  set(path ${exported})
  foreach(part IN LISTS parts)
    set(path ${path}/${part})
    if(IS_SYMLINK ${path})
      file(REMOVE ${path})
    endif()
  endforeach()
  get_filename_component(parent ${exported}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${exported}/${rel})
  file(CREATE_LINK ${folder} ${exported}/${rel} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${exported})
  else()
    target_include_directories(${target} PUBLIC ${exported})
  endif()
endfunction()

# The standard library and fmt, which nearly every file includes.
set(GROUNDEL_PCH_COMMON
  <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
  <set> <sstream> <stdexcept> <string> <string_view> <utility> <vector> <fmt/format.h>)

# The wxWidgets headers a window file includes.
set(GROUNDEL_PCH_WX <wx/wx.h> <wx/aui/aui.h> <wx/docview.h> <wx/grid.h> <wx/propgrid/propgrid.h>)

# groundel_precompile(<target> [HEADERS <headers...>])
# The common headers plus the library's own heavy ones, parsed once per target instead of once
# per file. A library whose own headers are exactly the wxWidgets ones shares one precompiled
# header with every other such library: each would otherwise build the same quarter-gigabyte
# file again.
function(groundel_precompile target)
  if(NOT GROUNDEL_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  if(ARG_HEADERS STREQUAL GROUNDEL_PCH_WX AND TARGET groundel_wxgui)
    if(NOT TARGET groundel_wx_pch_host)
      add_library(groundel_wx_pch_host SHARED ${CMAKE_SOURCE_DIR}/cmake/pch_host_library.cpp)
      target_link_libraries(groundel_wx_pch_host PRIVATE groundel_wxgui fmt::fmt)
      # A header precompiled with <host>_EXPORTS defined is refused by every other library; one
      # without it takes their own <library>_EXPORTS, which no header here reads.
      set_target_properties(groundel_wx_pch_host PROPERTIES DEFINE_SYMBOL "")
      # Every library that reuses this header is a window library, compiled with these flags.
      target_compile_options(groundel_wx_pch_host PRIVATE ${GROUNDEL_LIGHT_COMPILE_OPTIONS})
      target_precompile_headers(groundel_wx_pch_host PRIVATE ${GROUNDEL_PCH_COMMON} ${GROUNDEL_PCH_WX})
    endif()
    target_precompile_headers(${target} REUSE_FROM groundel_wx_pch_host)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${GROUNDEL_PCH_COMMON} ${ARG_HEADERS})
endfunction()

# All test programs share one precompiled header (GoogleTest, GoogleMock, the standard library
# and fmt), built once by a small host program with the same flags as every test program; those
# that include wxWidgets share a second one that holds its headers too.
function(groundel_test_pch_host host)
  if(TARGET ${host} OR NOT GROUNDEL_PCH)
    return()
  endif()
  add_executable(${host} ${CMAKE_SOURCE_DIR}/cmake/pch_host.cpp)
  target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock fmt::fmt)
  target_compile_options(${host} PRIVATE ${GROUNDEL_TEST_COMPILE_OPTIONS})
  set(headers <gtest/gtest.h> <gmock/gmock.h> ${GROUNDEL_PCH_COMMON})
  if(host STREQUAL "groundel_wx_test_pch_host")
    target_link_libraries(${host} PRIVATE groundel_wxgui)
    list(APPEND headers ${GROUNDEL_PCH_WX})
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# groundel_test_paths(<test program> <NAME> <value> [<NAME> <value>...])
# The folders and programs a test program reads, each a `const char*` macro NAME in a header
# "TestPaths.h" of its own, included only by the files that use them. The header names the
# values and a generated source file of their own holds them: values that differ from one
# checkout to the next, in a header or on the compile line, would make every file that reads
# them miss the shared compiler cache in each new clone. The source file stays out of unity
# batches and precompiled headers for the same reason, so it alone is compiled again.
function(groundel_test_paths target)
  set(header "// Generated by CMake: where this test program finds its data.\n#pragma once\n\n")
  set(source "// Generated by CMake: where this test program finds its data.\n")
  string(APPEND header "namespace GroundelTestPaths\n{\n")
  string(APPEND source "namespace GroundelTestPaths\n{\n")
  set(macros "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name value)
    string(APPEND header "extern const char* const ${name};\n")
    string(APPEND source "extern const char* const ${name};\nconst char* const ${name} = R\"path(${value})path\";\n")
    string(APPEND macros "#define ${name} (::GroundelTestPaths::${name})\n")
  endwhile()
  string(APPEND header "}\n\n${macros}")
  string(APPEND source "}\n")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
  file(GENERATE OUTPUT ${dir}/TestPaths.h CONTENT "${header}")
  file(GENERATE OUTPUT ${dir}/TestPaths.cpp CONTENT "${source}")
  target_include_directories(${target} PRIVATE ${dir})
  target_sources(${target} PRIVATE ${dir}/TestPaths.cpp)
  set_source_files_properties(${dir}/TestPaths.cpp TARGET_DIRECTORY ${target}
    PROPERTIES GENERATED TRUE SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The main of the window-test programs (cmake/WindowTestMain.cpp), built once.
function(groundel_window_test_main)
  if(TARGET groundel_window_test_main)
    return()
  endif()
  add_library(groundel_window_test_main STATIC ${CMAKE_SOURCE_DIR}/cmake/WindowTestMain.cpp)
  target_link_libraries(groundel_window_test_main PUBLIC GTest::gtest PRIVATE groundel_wxgui)
  target_compile_options(groundel_window_test_main PRIVATE ${GROUNDEL_TEST_COMPILE_OPTIONS})
endfunction()

# groundel_test_environment()
# Gives every test of the current folder the environment the build asks for
# (GROUNDEL_TEST_ENVIRONMENT: the sanitizers' options in a sanitizer build), once the folder is
# read to its end, so that tests added after the call get it too. Window-test suites, found
# only after their program is built, take it in groundel_discover_suites.
function(groundel_test_environment)
  get_property(done DIRECTORY PROPERTY GROUNDEL_TEST_ENVIRONMENT_SET)
  if(done OR NOT GROUNDEL_TEST_ENVIRONMENT)
    return()
  endif()
  set_property(DIRECTORY PROPERTY GROUNDEL_TEST_ENVIRONMENT_SET TRUE)
  cmake_language(DEFER CALL _groundel_apply_test_environment)
endfunction()

function(_groundel_apply_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${GROUNDEL_TEST_ENVIRONMENT})
  endif()
endfunction()

# groundel_add_tests(<name> [WX] SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                    [UNITY_BATCH <files per batch>])
# Builds one GoogleTest program from a library's tests/ folder and registers it with CTest,
# the headless ones also as parts of the target headless_tests (the top CMakeLists.txt),
# carrying the given labels (gui: window tests, each suite on a display and session bus of its own).
# WX: the program includes wxWidgets, and reuses the precompiled header that holds it.
# A process start costs more than most cases take (0.2-0.3 s of loading and relocating the
# libraries, against milliseconds a case), so a headless program is one CTest test that runs
# all its cases (its --gtest_filter picks some). Window tests are registered one per suite:
# each suite starts the toolkit on a display of its own, and the suites run side by side.
function(groundel_add_tests name)
  if(NOT GROUNDEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WX" "UNITY_BATCH" "SOURCES;LIBS;LABELS" ${ARGN})
  groundel_test_environment()
  add_executable(${name} ${ARG_SOURCES})
  groundel_unity(${name} LIGHT BATCH ${ARG_UNITY_BATCH})
  # Window tests start from a main of their own, which turns every wx assertion into a failure.
  set(test_main GTest::gtest_main)
  if("gui" IN_LIST ARG_LABELS)
    groundel_window_test_main()
    set(test_main groundel_window_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${test_main} fmt::fmt)
  target_compile_options(${name} PRIVATE ${GROUNDEL_TEST_COMPILE_OPTIONS})
  if(GROUNDEL_PCH AND "OpenMP::OpenMP_CXX" IN_LIST ARG_LIBS)
    # OpenMP code cannot use a header precompiled without it: a header of its own.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${GROUNDEL_PCH_COMMON})
  elseif(GROUNDEL_PCH)
    set(host groundel_test_pch_host)
    if(ARG_WX AND TARGET groundel_wxgui)
      set(host groundel_wx_test_pch_host)
    endif()
    groundel_test_pch_host(${host})
    target_precompile_headers(${name} REUSE_FROM ${host})
  endif()
  if("gui" IN_LIST ARG_LABELS)
    groundel_discover_suites(${name} "${ARG_LABELS}")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY GROUNDEL_HEADLESS_TEST_PROGRAMS ${name})
  # A program of tests gathered from several folders' tests/ runs in the folder above them.
  set(working ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  if(NOT IS_DIRECTORY ${working})
    set(working ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${working})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# groundel_discover_suites(<window-test program> <labels>)
# Registers one CTest test per GoogleTest suite of the program (<program>.<Suite>), found after
# each build by listing the program's tests, the way gtest_discover_tests finds cases. Each
# suite starts on a display and a session bus of its own (cmake/RunOnOwnDisplay.sh), so the
# suites run side by side. The program's own window tests also run whole, shuffled, in one
# process (<program>.WholeShuffled).
function(groundel_discover_suites name labels)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
      -D TEST_NAME=${name}
      -D TEST_LABELS=${labels}
      -D TEST_LAUNCHER=${CMAKE_SOURCE_DIR}/cmake/RunOnOwnDisplay.sh
      -D TEST_WHOLE=$<STREQUAL:${name},groundel_gui_tests>
      -D TEST_WORKING_DIR=${CMAKE_CURRENT_SOURCE_DIR}/tests
      -D CTEST_FILE=${ctest_file}
      -P ${CMAKE_SOURCE_DIR}/cmake/DiscoverSuites.cmake
    VERBATIM)
  # Until the program is built there is nothing to list; ctest then reports it as not built.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  # The suites' lines read the environment from this variable.
  file(WRITE ${include_file}
    "set(GROUNDEL_TEST_ENVIRONMENT [==[${GROUNDEL_TEST_ENVIRONMENT}]==])\n"
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\n"
    "  set_tests_properties([=[${name}_NOT_BUILT]=] PROPERTIES LABELS [==[${labels}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The libraries below every window that have no window half, so that their names need not say
# their layer; every other library says it: "<...>core" builds without the GUI.
set(GROUNDEL_WINDOWLESS_LIBRARIES tarvexsectionprofiles tvnumeric tvutil tvdata groundelcal)

# groundel_add_folder_library(<name> [GUI] [INCLUDE_ROOT <dir>] [FOLDERS <subfolders...>]
#                             [LIBS <public targets...>] [PRIVATE_LIBS <targets...>]
#                             [TEST_LIBS <targets...>] [TESTS <test program prefix>]
#                             [PCH <headers...>] [UNITY_BATCH <n>] [TEST_UNITY_BATCH <n>])
# A shared library made of every .cpp below the current folder except tests/, fuzz/, tools/
# and a core/ folder inside it (the window-free half, a library of its own), so that several people can add files to one library without editing its build file.
# FOLDERS: the library is made of these subfolders of the current folder instead, each with
# its own tests/ (one library over several topics).
# The name says the layer: a library without GUI ends in "core" (unless it is one of
# GROUNDEL_WINDOWLESS_LIBRARIES), a GUI one does not, and the program's own window libraries
# are named groundel<topic>gui. The list of libraries checked to stay free of the GUI is read
# from the names (groundel_gui_free_libraries).
# Headers sit beside their sources and are included as "<folder>/<sub>/<File>.h", the folder
# named from INCLUDE_ROOT (default: the parent of the current folder). GUI libraries (GUI) are
# built on the wxWidgets toolkit, precompile its headers and compile with the light flags.
# tests/**/*.cpp become <name>_tests; tests/gui/**/*.cpp become <name>_gui_tests, labelled gui.
# UNITY_BATCH and TEST_UNITY_BATCH set the unity batch sizes of the library and its tests.
function(groundel_add_folder_library name)
  cmake_parse_arguments(ARG "GUI" "INCLUDE_ROOT;UNITY_BATCH;TEST_UNITY_BATCH;TESTS" "LIBS;PRIVATE_LIBS;TEST_LIBS;PCH;SKIP;FOLDERS" ${ARGN})
  if(ARG_GUI AND name MATCHES "core$")
    message(FATAL_ERROR "${name} builds on the GUI, but its name ends in core, which says it builds without")
  elseif(ARG_GUI AND name MATCHES "^groundel" AND NOT name MATCHES "gui$")
    message(FATAL_ERROR "${name}: a window library of the program is named groundel<topic>gui")
  elseif(NOT ARG_GUI AND NOT name MATCHES "core$" AND NOT name IN_LIST GROUNDEL_WINDOWLESS_LIBRARIES)
    message(FATAL_ERROR "${name} builds without the GUI: its name ends in core, so that the check of window-free libraries finds it")
  endif()
  if(ARG_GUI)
    list(APPEND ARG_LIBS groundel_wxgui)
    list(APPEND ARG_PCH ${GROUNDEL_PCH_WX})
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    get_filename_component(ARG_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  set(roots ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDERS)
    list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE roots)
  endif()
  set(srcs)
  set(tests)
  set(gui_tests)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp)
    list(FILTER found EXCLUDE REGEX "${root}/(tests|fuzz|tools|core)/")
    list(APPEND srcs ${found})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/tests/*.cpp)
    list(FILTER found EXCLUDE REGEX "${root}/tests/(gui|data)/")
    list(APPEND tests ${found})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/tests/gui/*.cpp)
    list(APPEND gui_tests ${found})
  endforeach()
  # A SKIP subfolder's sources belong to another library that lists them itself.
  foreach(skip IN LISTS ARG_SKIP)
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${skip}/")
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no source files in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} SHARED ${srcs})
  set(light)
  if(ARG_GUI)
    set(light LIGHT)
  endif()
  groundel_unity(${name} ${light} BATCH ${ARG_UNITY_BATCH})
  groundel_export_includes(${name} ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_GUI)
    target_compile_options(${name} PRIVATE ${GROUNDEL_LIGHT_COMPILE_OPTIONS})
  endif()
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  list(LENGTH srcs count)
  if(count GREATER 8 OR ARG_PCH)
    groundel_precompile(${name} HEADERS ${ARG_PCH})
  endif()

  # The test programs are named after the library unless TESTS names them (a name the test
  # entries kept when their library was renamed).
  if(NOT ARG_TESTS)
    set(ARG_TESTS ${name})
  endif()
  set(wx)
  if(ARG_GUI)
    set(wx WX)
  endif()
  if(tests)
    groundel_add_tests(${ARG_TESTS}_tests ${wx} SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS}
      UNITY_BATCH ${ARG_TEST_UNITY_BATCH})
  endif()
  if(gui_tests)
    groundel_add_tests(${ARG_TESTS}_gui_tests ${wx} SOURCES ${gui_tests} LIBS ${name} ${ARG_TEST_LIBS} LABELS gui)
  endif()
endfunction()

# groundel_gui_free_libraries(<variable>)
# The libraries that build without the GUI, read from their names: every library of the build
# whose name ends in "core", and GROUNDEL_WINDOWLESS_LIBRARIES.
function(groundel_gui_free_libraries variable)
  set(found)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(sub DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${sub})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(target MATCHES "core$" AND type MATCHES "^(SHARED|STATIC|MODULE)_LIBRARY$")
        list(APPEND found ${target})
      endif()
    endforeach()
  endwhile()
  set(${variable} ${GROUNDEL_WINDOWLESS_LIBRARIES} ${found} PARENT_SCOPE)
endfunction()

# The targets that are the GUI: the toolkit's windows and OpenGL.
set(GROUNDEL_GUI_TARGETS groundel_wxgui groundel_wxgl OpenGL::GL OpenGL::GLU OpenGL::OpenGL OpenGL::GLX
  OpenGL::EGL GLEW::GLEW GLEW::glew)

# groundel_check_gui_free(<targets...>)
# Stops the configuration when one of the targets reaches a GUI target through its link lines,
# naming the chain. The linker drops a library that nothing uses (--as-needed, except in a
# sanitizer build), so a stray GUI library on a link line shows in the built files only once
# code uses it; the link lines say it at once, and alike in every build.
function(groundel_check_gui_free)
  foreach(start IN LISTS ARGN)
    set(queue ${start})
    set(seen ${start})
    set(from_${start} "")
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(type ${current} TYPE)
      set(deps)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${current} LINK_LIBRARIES)
        if(own)
          list(APPEND deps ${own})
        endif()
      endif()
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND deps ${interface})
      endif()
      foreach(dep IN LISTS deps)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
        string(REGEX REPLACE "::@.*$" "" dep "${dep}")
        if(dep MATCHES "\\$<" OR NOT TARGET ${dep} OR dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        set(from_${dep} ${current})
        if(dep IN_LIST GROUNDEL_GUI_TARGETS)
          set(chain ${dep})
          set(at ${current})
          while(at)
            list(PREPEND chain ${at})
            set(at ${from_${at}})
          endwhile()
          list(JOIN chain " -> " text)
          message(FATAL_ERROR "${start} must link no GUI, but its link lines reach it: ${text}")
        endif()
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
  endforeach()
endfunction()
