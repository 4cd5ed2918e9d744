#!/usr/bin/env bash
# Installs, builds and runs every test, then the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs" --timeout 300

# Each test program once more, whole: all its tests in one process, three
# times in random orders, so no test leans on running alone, first or once.
ctest --preset whole -j "$jobs" --timeout 1800

# Every benchmark once in its short form: one that fails, crashes or leaves
# a process running fails the run.
ctest --preset bench -j "$jobs" --timeout 600 --no-tests=error

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" --target sanitize_tests
ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --preset sanitize -L sanitize -j "$jobs" --timeout 600

# The serving stress tests under the thread sanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target tsan_tests
ctest --preset tsan -R 'StressTest\.' -j "$jobs" --timeout 600

# Fuzz targets of the parsers of outside input, each for a bounded time.
cmake --preset fuzz >/dev/null
if [ -n "$(ctest --preset fuzz -N -L fuzz | grep 'Test *#')" ]; then
  cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
  ctest --preset fuzz -L fuzz -j "$jobs"
fi
