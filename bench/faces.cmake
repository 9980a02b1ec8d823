# A drawing's 3D faces made into a surface and cut, as the geometry import does: a drawing file
# (the small one whose array insert once took seconds and a gigabyte) and array inserts written
# in memory.
groundel_add_benchmark(bench_faces SOURCES faces_bench.cpp LIBS pellarcore tvdata)
target_compile_definitions(bench_faces PRIVATE
  GROUNDEL_BENCH_FACES_DXF="${CMAKE_SOURCE_DIR}/fuzz/tests/data/faces/hostile-faces-1.dxf")
