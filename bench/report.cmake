groundel_add_benchmark(bench_report SOURCES report_bench.cpp LIBS groundelreport)
# The all-results report of a large analysed model: time and peak memory per size, each size
# in a process of its own.
add_executable(bench_report_all report_all_bench.cpp)
target_link_libraries(bench_report_all PRIVATE groundelreport groundelcal)
set_target_properties(bench_report_all PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_report_all)
