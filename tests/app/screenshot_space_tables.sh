#!/usr/bin/env bash
# Writes docs/space-largest-files.png, docs/space-by-type.png and docs/space-by-age.png, and
# each on the dark theme (-dark.png), on the offscreen platform with settings of its own. Not
# part of the test suite. Usage: tests/app/screenshot_space_tables.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target app_space_tables_screenshots -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" LANG=C.UTF-8 "$build/tests/app/app_space_tables_screenshots" docs
echo "Wrote docs/space-*.png"
