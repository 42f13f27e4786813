#!/usr/bin/env bash
# Writes docs/main-window.png: Orvanta under Xvfb after a scan of the demo site (the sample
# tree of scripts/demo.sh on loopback), with settings of its own. Not part of the test suite.
# Usage: tests/app/screenshot_main_window.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
output=${2:-docs/main-window.png}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$build" "$output"
fi

work=$(mktemp -d)
trap 'kill "$server" "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/demo-site.sh
XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_RUNTIME_DIR="$work" "$build/app/orvanta" &
app=$!

# Press "Open site" in the dialog the window opens at start. There is no window manager to
# give the dialog the focus, so it is given here.
dialog=$(xdotool search --sync --name "Please enter FTP site details" | head -1)
xdotool windowfocus --sync "$dialog"
xdotool key Return
window=$(xdotool search --sync --name "Keldor's Orvanta - 127.0.0.1" | head -1)
# The scan of the demo site takes well under a second; the busy cursor is gone by then.
sleep 3
import -window "$window" "$output"
echo "Wrote $output"
