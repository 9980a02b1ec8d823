# Saving and opening a model whose displacement grid holds its results, in both file forms; its
# own main removes the files it saved.
add_executable(bench_file file_bench.cpp)
target_link_libraries(bench_file PRIVATE groundelcal pellarcore benchmark::benchmark)
set_target_properties(bench_file PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_file)
