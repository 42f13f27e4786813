#!/usr/bin/env bash
# Writes docs/window-long-name.png, docs/window-deep-folder.png, docs/window-unreadable.png,
# docs/window-maximised.png, docs/window-dark.png, docs/window-password-notice.png,
# docs/window-failed-login.png, docs/dialogs/site-details-offered-again.png, docs/window-quota-30.png,
# -85.png, -97.png, docs/window-hard-link.png and docs/dialogs/allowed-space-server.png on the
# offscreen platform (a 1280 x 800 screen), with settings of its own. Not part of the test suite.
# Usage: tests/app/screenshot_window_states.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target app_window_screenshots -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM="offscreen:configfile=tests/app/screen-1280x800.json" HOME="$work" \
    XDG_CONFIG_HOME="$work/config" "$build/tests/app/app_window_screenshots" docs
echo "Wrote docs/window-*.png"
