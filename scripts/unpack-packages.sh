#!/usr/bin/env bash
# Unpacks the Debian packages named in a list file into /opt/orvanta-test-servers/<package>,
# without installing them: Debian's FTP servers conflict with each other, and the tests and the
# benchmark run several of them from where they are unpacked.
# Usage: scripts/unpack-packages.sh LIST
set -euo pipefail
unpacked=/opt/orvanta-test-servers
updated=
for pkg in $(sed 's/#.*//' "$1" | tr -s ' \t' '\n' | grep -v '^$'); do
    [ -d "$unpacked/$pkg" ] && continue
    [ -n "$updated" ] || apt-get update -qq
    updated=1
    download=$(mktemp -d)
    (cd "$download" && apt-get download -qq "$pkg" 2>/dev/null)
    mkdir -p "$unpacked"
    rm -rf "$unpacked/$pkg.partial"
    dpkg -x "$download"/"$pkg"_*.deb "$unpacked/$pkg.partial"
    mv "$unpacked/$pkg.partial" "$unpacked/$pkg"
    rm -rf "$download"
done
