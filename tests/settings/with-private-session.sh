#!/bin/sh
# Runs a test inside a D-Bus session of its own, with a temporary home, and with "--keyring"
# first also a fresh, unlocked gnome-keyring. The environment is set before the bus starts, so
# every daemon the bus starts on demand keeps its files in the temporary home too: the user's
# own keyring is never touched.
set -eu
keyring=no
if [ "${1-}" = --keyring ]; then
    keyring=yes
    shift
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
    if [ "$0" = yes ]; then
        printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    fi
    exec "$@"' "$keyring" "$@"
