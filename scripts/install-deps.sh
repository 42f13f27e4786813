#!/usr/bin/env bash
# Installs the Debian packages listed in deps/*.txt that are not installed yet, and unpacks the
# servers of deps/unpacked.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
strip() { sed 's/#.*//' "$@" | tr -s ' \t' '\n' | grep -v '^$' | sort -u; }
mapfile -t wanted < <(ls deps/*.txt | grep -v '/unpacked.txt$' | xargs cat | strip)
missing=()
for pkg in "${wanted[@]}"; do
    # "package|/path": the package, unless another one has put that file there already.
    [[ $pkg == *'|/'* && -e ${pkg#*|} ]] && continue
    pkg=${pkg%%|*}
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # The tests start FTP servers of their own on loopback: a packaged server (pure-ftpd) must
    # not start a service listening on every address. policy-rc.d is Debian's switch for that.
    policy=/usr/sbin/policy-rc.d
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy"
        chmod 755 "$policy"
        trap 'rm -f "$policy"' EXIT
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    if [[ " ${missing[*]} " == *" pure-ftpd "* ]] && [ -d /run/systemd/system ]; then
        systemctl disable --now pure-ftpd >/dev/null 2>&1 || true
    fi
fi

# Servers that cannot be installed beside the others run from their unpacked packages.
scripts/unpack-packages.sh deps/unpacked.txt
