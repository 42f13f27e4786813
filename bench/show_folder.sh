#!/usr/bin/env bash
# Builds bench_show_folder and prints how long the main window takes to show one folder of
# many entries (offscreen, settings of its own). Usage: bench/show_folder.sh [BUILD_DIR] [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
entries=${2:-100000}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_show_folder -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config" \
    "$build/tests/app/bench_show_folder" "$entries" 5
