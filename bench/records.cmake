# Building, saving and opening models of many specific buildings or specific utilities; its own
# main removes the files it saved.
add_executable(bench_records records_bench.cpp)
target_link_libraries(bench_records PRIVATE groundelcal pellarcore benchmark::benchmark)
target_include_directories(bench_records PRIVATE ${CMAKE_SOURCE_DIR}) # the report benchmark's model
set_target_properties(bench_records PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_records)
