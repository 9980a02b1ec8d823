groundel_add_benchmark(bench_report SOURCES report_bench.cpp LIBS groundelreportcore)
# The all-results report of a large analysed model: time and peak memory per size, each size
# in a process of its own.
add_executable(bench_report_all report_all_bench.cpp)
target_link_libraries(bench_report_all PRIVATE groundelreportcore groundelcal groundel_testsupport)
target_compile_definitions(bench_report_all PRIVATE GROUNDEL_EXAMPLES="${CMAKE_SOURCE_DIR}/examples")
set_target_properties(bench_report_all PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_report_all)
# The same report through its window (needs a display: run it under Xvfb).
if(TARGET groundelappgui)
  add_executable(bench_report_window report_window_bench.cpp)
  target_link_libraries(bench_report_window PRIVATE groundelappgui groundel_testsupport groundel_examples)
  target_compile_definitions(bench_report_window PRIVATE
    GROUNDEL_BENCH_MODEL="${CMAKE_SOURCE_DIR}/examples/station-box.gnd")
  set_target_properties(bench_report_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_dependencies(groundel_benchmarks bench_report_window)
endif()
