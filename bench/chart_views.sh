#!/usr/bin/env bash
# Builds bench_chart_views and prints how long each chart view takes from the scanned tree to
# pixels on a site of a million entries (offscreen, a 1280 x 800 screen, settings of its own).
# Usage: bench/chart_views.sh [BUILD_DIR] [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
entries=${2:-1000000}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_chart_views -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM="offscreen:configfile=tests/app/screen-1280x800.json" HOME="$work" \
    XDG_CONFIG_HOME="$work/config" "$build/tests/app/bench_chart_views" "$entries" 5
