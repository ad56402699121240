# One libFuzzer program per target of FuzzTargets.cpp (the names of its table), all under the
# custom target "fuzzers".
set(FUZZ_TARGETS record import script command-line achievements picture-size)
add_custom_target(fuzzers)
foreach(target IN LISTS FUZZ_TARGETS)
  add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/libfuzzer/FuzzMain.cpp
                                ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzTargets.cpp)
  target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(fuzz_${target} PRIVATE GOSTOP_FUZZ_TARGET="${target}")
  target_link_libraries(fuzz_${target} PRIVATE gostop_core)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_${target})
endforeach()
