#!/usr/bin/env bash
# Writes docs/rings*.png and docs/treemap*.png (light and dark, first size and maximised) and
# docs/pie-many-small-files.png on the offscreen platform (a 1280 x 800 screen), with settings
# of its own. Not part of the test suite. Usage: tests/app/screenshot_chart_views.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target app_chart_views_screenshots -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM="offscreen:configfile=tests/app/screen-1280x800.json" HOME="$work" \
    XDG_CONFIG_HOME="$work/config" "$build/tests/app/app_chart_views_screenshots" docs
