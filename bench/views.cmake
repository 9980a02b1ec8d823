# The views of a large analysed model: the plan's contour tracing and the 3D view's grid arrays.
groundel_add_benchmark(bench_views SOURCES views_bench.cpp LIBS groundelplancore vistanecore groundel_examples)
# The same views through their windows: the longest hold of the window's thread per step (needs
# a display: run it under Xvfb).
if(TARGET groundelappgui)
  add_executable(bench_views_window views_window_bench.cpp)
  target_link_libraries(bench_views_window PRIVATE groundelappgui groundel_examples)
  target_compile_definitions(bench_views_window PRIVATE
    GROUNDEL_BENCH_MODEL="${CMAKE_SOURCE_DIR}/examples/station-box.gnd")
  set_target_properties(bench_views_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_dependencies(groundel_benchmarks bench_views_window)
endif()
