#!/usr/bin/env bash
# Builds bench_window_memory and prints the window's resident memory after opening a saved scan
# of a million entries and after each of ten refreshes, then the same for a site scanned and
# refreshed, and orvanta-scan's peak reading the same saved scan (offscreen, settings and kept
# scans of its own). Usage: bench/window_memory.sh [BUILD_DIR] [REFRESHES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
refreshes=${2:-10}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_window_memory orvanta-scan -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data"
program="$build/tests/app/bench_window_memory"
"$program" write "$work/site.json"
echo "== the window: a saved scan opened, then refreshed =="
"$program" saved "$work/site.json" "$refreshes"
echo "== the window: the site scanned, then refreshed =="
"$program" site "$refreshes"
echo "== orvanta-scan -f on the same saved scan =="
/usr/bin/time -f "peak %M kB" "$build/cli/orvanta-scan" -f "$work/site.json" >/dev/null
