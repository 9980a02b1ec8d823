# Building, saving and opening models of many specific buildings or specific utilities; its own
# main removes the files it saved.
add_executable(bench_records records_bench.cpp)
target_link_libraries(bench_records PRIVATE groundelcal pellarcore benchmark::benchmark)
set_target_properties(bench_records PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_records)
