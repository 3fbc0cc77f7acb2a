#!/usr/bin/env bash
# Times the test command as a fresh clone on a 2-core machine sees it: a new clone of HEAD, no ccache,
# ./test.sh pinned to two cores, the seconds at which each of its steps began, then the total wall and CPU
# time (the CPU does not depend on the machine's load). scripts/time-build.sh [CORES]  (default "0,1").
# The clone and its two build folders (about 8 GB) are under build-time/ and removed at the end; the
# builds' .ninja_log and the suites' test times are kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-0,1}
out=$PWD/build-time
rm -rf "$out"
mkdir -p "$out"
git clone -q . "$out/clone"
git -C "$out/clone" checkout -q "$(git rev-parse HEAD)"
export CCACHE_DISABLE=1
unset DISPLAY
start=$(date +%s)
status=0
TIMEFORMAT="total: %0R s wall, %0U s user + %0S s system"
{ time (cd "$out/clone" && taskset -c "$cores" ./test.sh); } 2>&1 |
  while IFS= read -r line; do printf '%5d %s\n' $(($(date +%s) - start)) "$line"; done >"$out/test.log" || status=$?
grep -E '^ *[0-9]+ (== |total: |[0-9]+% tests passed)' "$out/test.log" || true
for b in build build-asan; do
  cp "$out/clone/$b/.ninja_log" "$out/$b.ninja_log" 2>/dev/null || true
  cp "$out/clone/$b/Testing/Temporary/CTestCostData.txt" "$out/$b.test-times" 2>/dev/null || true
done
rm -rf "$out/clone"
exit $status
