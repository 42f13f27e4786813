#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A dock on X11 puts a window under the desktop entry whose StartupWMClass is the window's
# class: orvanta is started on a virtual screen, with settings of its own, and the class of
# its first window is read and compared.
# usage: check-wm-class.sh DESKTOP_ENTRY ORVANTA_PROGRAM
set -eu
work=$(mktemp -d)
xvfb= orvanta=
cleanup() {
    [ -z "$orvanta" ] || kill "$orvanta" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait
    rm -rf "$work"
}
trap cleanup EXIT

expected=$(sed -n 's/^StartupWMClass=//p' "$1")
[ -n "$expected" ] || { echo "the desktop entry names no StartupWMClass"; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")
env HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$2" >"$work/log" 2>&1 &
orvanta=$!
window=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --pid "$orvanta" |
    head -n 1) || { cat "$work/log"; echo "orvanta showed no window"; exit 1; }
# WM_CLASS(STRING) = "instance", "class"
class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
if [ "$class" != "$expected" ]; then
    echo "the window's class is '$class', the desktop entry's StartupWMClass '$expected'"
    exit 1
fi
