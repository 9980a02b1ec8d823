# The damage sections of the CSV results export of a large analysed model: time and peak memory
# per size, each size in a process of its own.
add_executable(bench_csv_damage csv_damage_bench.cpp)
target_link_libraries(bench_csv_damage PRIVATE groundelexportcore groundelreportcore groundelcal groundel_testsupport)
set_target_properties(bench_csv_damage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(groundel_benchmarks bench_csv_damage)
