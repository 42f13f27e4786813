#!/usr/bin/env bash
# Writes docs/scan-progress.png, docs/scan-estimate.png and docs/history.png under Xvfb, with
# settings and kept scans of its own. Not part of the test suite.
# Usage: tests/app/screenshot_progress.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target app_progress_screenshots -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TZ=UTC \
    xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/tests/app/app_progress_screenshots" docs
echo "Wrote docs/scan-progress.png, docs/scan-estimate.png and docs/history.png"
