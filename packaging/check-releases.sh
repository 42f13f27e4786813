#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Software centres list the releases of the metainfo file: they must be the ChangeLog's
# versions in the same order (newest first), the newest being the version being built.
# usage: check-releases.sh CHANGELOG METAINFO PROJECT_VERSION
set -eu
versions=$(grep -E '^[0-9]+(\.[0-9]+)+ ' "$1" | cut -d' ' -f1)
releases=$(grep -o '<release version="[^"]*"' "$2" | cut -d'"' -f2)
if [ "$versions" != "$releases" ]; then
    printf 'ChangeLog versions:\n%s\nmetainfo releases:\n%s\n' "$versions" "$releases"
    exit 1
fi
newest=$(printf '%s\n' "$versions" | head -n 1)
if [ "$newest" != "$3" ]; then
    echo "the newest release is $newest, the project version $3"
    exit 1
fi
