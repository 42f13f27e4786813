#!/usr/bin/env bash
# Installs what the benchmark needs, builds orvanta-scan into build-bench/ and runs bench.py.
# Usage (as root): bash bench/run.sh [--quick | --memory] [more bench.py options]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" != 0 ]; then
    echo "bench/run.sh needs root: it runs pure-ftpd and builds network namespaces" >&2
    exit 1
fi

scripts/install-deps.sh

mapfile -t wanted < <(sed 's/#.*//' bench/requirements-apt.txt | tr -s ' \t' '\n' | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing for the benchmark: ${missing[*]}"
    # The benchmark starts its own pure-ftpd on loopback; the packaged service must not start
    # and listen on every address. policy-rc.d is Debian's switch for that during an install.
    policy=/usr/sbin/policy-rc.d
    made_policy=""
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy"
        chmod 755 "$policy"
        made_policy=yes
        trap 'rm -f "$policy"' EXIT
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    if [ -n "$made_policy" ]; then
        rm -f "$policy"
        trap - EXIT
    fi
    if [[ " ${missing[*]} " == *" pure-ftpd "* ]] && [ -d /run/systemd/system ]; then
        systemctl disable --now pure-ftpd >/dev/null 2>&1 || true
    fi
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j2 --target orvanta-scan >/dev/null
exec /usr/bin/python3 bench/bench.py build-bench/scan/orvanta-scan "$@"
