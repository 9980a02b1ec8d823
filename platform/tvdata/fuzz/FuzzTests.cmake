# CTest registration of the data-file fuzz targets (label fuzz): build tests build them in a
# clang folder of their own, the others run each target for a bounded time (the layer's
# binary and JSON readers, and the model-file module reader). Without clang the tests
# report themselves skipped.
set(tvdata_fuzz_dir ${CMAKE_BINARY_DIR}/fuzz-tvdata)
set(tvdata_fuzz_script ${CMAKE_CURRENT_LIST_DIR}/run-fuzz)
add_test(NAME tvdata_fuzz_build COMMAND ${tvdata_fuzz_script} build ${tvdata_fuzz_dir})
set_tests_properties(tvdata_fuzz_build PROPERTIES
  LABELS fuzz SKIP_RETURN_CODE 77 TIMEOUT 900 FIXTURES_SETUP tvdata_fuzz)
foreach(form binary json)
  add_test(NAME tvdata_fuzz_${form} COMMAND ${tvdata_fuzz_script} ${form} ${tvdata_fuzz_dir} 30)
  set_tests_properties(tvdata_fuzz_${form} PROPERTIES
    LABELS fuzz SKIP_RETURN_CODE 77 TIMEOUT 300 FIXTURES_REQUIRED tvdata_fuzz)
endforeach()
# The module reader compiles the whole model with the sanitizers: a build of its own, which
# takes longer, in the same folder.
add_test(NAME tvdata_fuzz_module_build COMMAND ${tvdata_fuzz_script} build-module ${tvdata_fuzz_dir})
set_tests_properties(tvdata_fuzz_module_build PROPERTIES
  LABELS fuzz SKIP_RETURN_CODE 77 TIMEOUT 3600 FIXTURES_REQUIRED tvdata_fuzz FIXTURES_SETUP tvdata_fuzz_module)
add_test(NAME tvdata_fuzz_module COMMAND ${tvdata_fuzz_script} module ${tvdata_fuzz_dir} 30)
set_tests_properties(tvdata_fuzz_module PROPERTIES
  LABELS fuzz SKIP_RETURN_CODE 77 TIMEOUT 300 FIXTURES_REQUIRED "tvdata_fuzz;tvdata_fuzz_module")
