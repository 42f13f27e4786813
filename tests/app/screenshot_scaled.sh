#!/usr/bin/env bash
# Writes docs/window-scaled.png: the whole of a 1280 x 800 Xvfb screen at QT_SCALE_FACTOR=2,
# with the window where it opens at its first start. Not part of the test suite.
# Usage: tests/app/screenshot_scaled.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target app_window_screenshots -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_SCALE_FACTOR=2 HOME="$work" XDG_CONFIG_HOME="$work/config" \
    xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/tests/app/app_window_screenshots" "$work"
cp "$work/window-on-screen.png" docs/window-scaled.png
echo "Wrote docs/window-scaled.png"
