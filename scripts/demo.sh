#!/usr/bin/env bash
# Starts a local demo FTP site (a generated sample tree served on 127.0.0.1) and Orvanta with
# the site details filled in for it. Uses settings of its own; yours are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/demo-site.sh
echo "Demo site: 127.0.0.1:$port (anonymous login). Press \"Open site\" in the dialog."
XDG_CONFIG_HOME="$work/config" build/app/orvanta
