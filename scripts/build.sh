#!/usr/bin/env bash
# Configures (once) and builds one build folder: scripts/build.sh DIR [extra cmake args...]
set -euo pipefail
dir=$1
shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir"
