#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the house style, the suite, then the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)

# Rendering tests need a display: start a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
      export DISPLAY=":${n}"
      sleep 1
      break
    fi
  done
fi

# No session bus here: without an address libdbus (SDL's video start-up) forks a dbus-launch, and a fork in a
# threaded sanitizer build can hang in the child's allocator. A dead address makes it give up at once.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/starwright-tests}"

echo "== style"
mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp')
if [ ${#sources[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${sources[@]}"
fi

# Line tables are all the suite's builds need (sanitizer reports and backtraces name file and line); full
# debug information costs compile time, most of the link time and gigabytes of disk.
echo "== build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_DEBUG_INFO=lines

echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== build (sanitizers)"
# -Og for the game's code: its whole-game tests run three to four times faster for an eighth more compile time.
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_BENCH=OFF -DSW_DEBUG_INFO=lines \
  -DSW_CODE_OPTIMIZE=-Og

echo "== tests (sanitizers)"
# ctest starts the longest tests first when it knows their times; on a first run the normal suite's
# times stand in, so that no long test is left to run alone at the end.
if [ ! -f build-asan/Testing/Temporary/CTestCostData.txt ] && [ -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p build-asan/Testing/Temporary
  cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
fi
# Whole worlds played by the bot (label "long") take too long here; tools/soak.py is their sanitizer run.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE long
