# The analysis run on a large model; its own main measures memory before the timings.
add_executable(bench_solver solver_bench.cpp)
target_link_libraries(bench_solver PRIVATE groundelcal OpenMP::OpenMP_CXX benchmark::benchmark)
set_target_properties(bench_solver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_solver)
