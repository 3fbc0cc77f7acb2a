#!/usr/bin/env bash
# Times the two builds of ./test.sh as a fresh clone on a 2-core machine sees them: no ccache, two cores,
# each build folder new. scripts/time-build.sh [CORES]  (default "0,1"; folders under build-time/)
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-0,1}
export CCACHE_DISABLE=1
out=build-time
rm -rf "$out"
mkdir -p "$out"
run() {
  local dir=$out/$1
  shift
  # Wall time, then the CPU of every compiler and linker: the second does not depend on the machine's load.
  TIMEFORMAT="$(basename "$dir"): %0R s wall, %0U s user + %0S s system"
  time {
    taskset -c "$cores" cmake -S . -B "$dir" -G Ninja "$@" >"$dir.log" 2>&1
    taskset -c "$cores" cmake --build "$dir" -j 2 >>"$dir.log" 2>&1
  }
}
run rel -DCMAKE_BUILD_TYPE=RelWithDebInfo
run asan -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_BENCH=OFF
