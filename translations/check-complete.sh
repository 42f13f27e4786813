#!/usr/bin/env bash
# Fails when a text the user sees lacks its German translation, or when the translation file
# lags behind the sources (a text added or changed since it was last brought up to date).
# Usage: check-complete.sh LUPDATE TS_FILE SOURCE_FOLDER...
set -euo pipefail
lupdate=$1 ts=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The source language's file holds only the plural forms of the texts with a count.
only=()
update="cmake --build build --target update_translations"
if [[ $ts == *_en.ts ]]; then
    only=(-pluralonly)
    update="lupdate -no-obsolete -locations none -pluralonly $* -ts $ts"
fi
cp "$ts" "$work/current.ts"
"$lupdate" -silent -no-obsolete -locations none "${only[@]}" "$@" -ts "$work/current.ts"
if ! cmp -s "$ts" "$work/current.ts"; then
    echo "$ts is out of date; run: $update"
    diff "$ts" "$work/current.ts" | head -40
    exit 1
fi
if grep -B3 'type="unfinished"' "$ts"; then
    echo "$ts has texts without a translation (above)"
    exit 1
fi
