#!/usr/bin/env bash
# Builds bench_space_tables and prints how long the space tables take for a subtree of a
# million entries. Usage: bench/space_tables.sh [BUILD_DIR] [FOLDERS] [FILES_PER_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_space_tables -j2 >/dev/null
"$build/tests/app/bench_space_tables" "${2:-1000}" "${3:-1000}" 5
