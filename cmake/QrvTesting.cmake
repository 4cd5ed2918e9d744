# qrv_add_test(<name> SOURCES ... [LIBS ...] [SANITIZE] [INSTALLS] [ALONE] [WHOLE_SHARDS n])
# One GoogleTest executable per target; SANITIZE also runs it in the sanitizer build.
# INSTALLS: its tests run programs from the installed tree (qrv_test_installs).
# ALONE: its tests time what passes through pseudo-terminals, whose relay a
# fully loaded machine holds up for seconds; they run while nothing else does.
# Each test runs in a process of its own; "<name>.whole" (label "whole")
# runs the program with all its tests in one process, three times over in
# random orders, so a test that leans on what another left, or on running
# once, fails there. WHOLE_SHARDS n splits that run into n processes, each
# with its share of the tests, for a program whose run would otherwise
# outlast the others by far.
function(qrv_add_test name)
  cmake_parse_arguments(T "SANITIZE;INSTALLS;ALONE" "WHOLE_SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestHome.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Nothing a test run keeps lands below the user's home.
  target_compile_definitions(${name} PRIVATE QRV_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # One label only: discovered tests take a single property value.
  set(label unit)
  if(T_SANITIZE)
    set(label sanitize)
    set_property(GLOBAL APPEND PROPERTY QRV_SANITIZE_TESTS ${name})
  endif()
  set(fixture "")
  if(T_INSTALLS)
    qrv_test_installs(${name})
    set(fixture FIXTURES_REQUIRED qrv_installed_tree)
  endif()
  set(alone "")
  if(T_ALONE)
    set(alone RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    PROPERTIES LABELS ${label} ${fixture} ${alone}
    DISCOVERY_TIMEOUT 60)
  if(NOT T_WHOLE_SHARDS)
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle --gtest_repeat=3)
    set_tests_properties(${name}.whole PROPERTIES LABELS whole ${fixture} ${alone})
    return()
  endif()
  math(EXPR last "${T_WHOLE_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.whole.${shard} COMMAND ${name} --gtest_shuffle --gtest_repeat=3)
    set_tests_properties(${name}.whole.${shard} PROPERTIES LABELS whole ${fixture} ${alone}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_WHOLE_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# A program that runs programs from the tree the program folder's install
# rule makes of this build (support/InstalledTree.h).
function(qrv_test_installs name)
  add_dependencies(${name}
    ${QRV_INSTALLED_PROGRAMS} ${QRV_PROGRAM_FOLDER_TARGETS} ${QRV_INSTALLED_LIBRARIES} qrv_script_package)
  target_compile_definitions(${name} PRIVATE
    QRV_CMAKE="${CMAKE_COMMAND}"
    QRV_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QRV_PROGRAM_FOLDER_INSTALL_SCRIPT="${CMAKE_BINARY_DIR}/cmake/program-folder/cmake_install.cmake"
    QRV_PROGRAM_FOLDER_DESTINATION="${QRV_PROGRAM_FOLDER_DESTINATION}")
endfunction()
