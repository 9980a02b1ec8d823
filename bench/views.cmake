# The views of a large analysed model: the plan's contour tracing and the 3D view's grid arrays.
groundel_add_benchmark(bench_views SOURCES views_bench.cpp LIBS groundelplan vistanecore groundel_examples)
