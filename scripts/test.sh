#!/usr/bin/env bash
# Installs, builds and runs every test, then the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

# Runs ctest; when tests fail, ends with what each failed test said about
# its failure, so that the last lines of the run show why.
run_tests() {
  local build=$1
  shift
  if ctest "$@"; then return 0; fi
  local log="$build/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 1
  echo "--- why the failed tests failed ---"
  # The lines around each failure, or, where none matched (a test program
  # that ended badly after its tests passed), the output's last lines.
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; kept = ""; lines = 0; left = 0; n = 0; out = 0 }
    /^<end of output>$/ { out = 0 }
    out { last[n % 6] = $0; n++ }
    /^Output:$/ { out = 1; getline }
    /: Failure$|==[0-9]+== ?ERROR: |runtime error:|^SUMMARY: / { left = 4 }
    left > 0 && lines < 8 { kept = kept "  " $0 "\n"; lines++; left-- }
    /^Test Failed/ {
      if (kept == "") for (i = (n > 6 ? n - 6 : 0); i < n; i++) kept = kept "  " last[i % 6] "\n"
      printf "%s\n%s", name, kept
    }
  ' "$log"
  return 1
}

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
run_tests build/default --preset default -j "$jobs" --timeout 300

# Each test program once more, whole: all its tests in one process, three
# times in random orders, so no test leans on running alone, first or once.
run_tests build/default --preset whole -j "$jobs" --timeout 1800

# Every benchmark once in its short form: one that fails, crashes or leaves
# a process running fails the run.
run_tests build/default --preset bench -j "$jobs" --timeout 600 --no-tests=error

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" --target sanitize_tests
ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_tests build/sanitize --preset sanitize -L sanitize -j "$jobs" --timeout 600

# The serving stress tests under the thread sanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target tsan_tests
run_tests build/tsan --preset tsan -R 'StressTest\.' -j "$jobs" --timeout 600

# Fuzz targets of the parsers of outside input, each for a bounded time.
cmake --preset fuzz >/dev/null
if [ -n "$(ctest --preset fuzz -N -L fuzz | grep 'Test *#')" ]; then
  cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
  run_tests build/fuzz --preset fuzz -L fuzz -j "$jobs"
fi
