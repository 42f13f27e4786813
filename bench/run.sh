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
# pure-ftpd comes with the test packages (scripts/install-deps.sh), kept from starting a service.
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing for the benchmark: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/unpack-packages.sh bench/unpacked.txt

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j2 --target orvanta-scan >/dev/null
exec /usr/bin/python3 bench/bench.py build-bench/cli/orvanta-scan "$@"
