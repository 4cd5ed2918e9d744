# qrv_add_fuzz(<name> SOURCES ... [LIBS ...] [SEEDS <dir>])
# A libFuzzer target over a parser of outside input. Built only in the
# `fuzz` preset (clang), where ctest runs it for QRV_FUZZ_SECONDS.
function(qrv_add_fuzz name)
  if(NOT QRV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY QRV_FUZZ_TARGETS ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(dirs ${corpus})
  if(F_SEEDS)
    list(APPEND dirs ${F_SEEDS})
  endif()
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${QRV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=1 ${dirs})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
