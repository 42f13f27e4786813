#!/usr/bin/env bash
# Starts a local demo FTP site (a generated sample tree served on 127.0.0.1) and Orvanta with
# the site details filled in for it. Uses settings of its own; yours are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
/usr/bin/python3 bench/make_site.py "$work/site" --folders 60 --files 900 --seed 3 >/dev/null
/usr/bin/python3 tests/support/pyftpd_server.py "$work/site" >"$work/port" 2>/dev/null &
server=$!
until [ -s "$work/port" ]; do sleep 0.1; done
port=$(awk '{print $2}' "$work/port")

mkdir -p "$work/config/Keldor"
cat >"$work/config/Keldor/orvanta.json" <<JSON
{"Host": "127.0.0.1:$port", "User": "anonymous", "Root": "/", "Units": 2}
JSON
echo "Demo site: 127.0.0.1:$port (anonymous login). Press \"Open site\" in the dialog."
XDG_CONFIG_HOME="$work/config" build/app/orvanta
