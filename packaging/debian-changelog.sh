#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the ChangeLog in the form Debian keeps a package's changelog: an entry per version,
# "* " bullets wrapped at 80 columns, and a trailer line with the maintainer and the release's
# date, taken from the metainfo file (check-releases.sh keeps both listing the same versions).
# A version still "(unreleased)" goes to the distribution UNRELEASED.
# usage: debian-changelog.sh CHANGELOG METAINFO PACKAGE MAINTAINER OUTPUT
set -eu
dates=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$2" |
    while read -r version date; do
        echo "$version|$(LC_ALL=C date -u -R -d "$date")"
    done)
awk -v package="$3" -v maintainer="$4" -v dates="$dates" '
function flush(    words, n, i, line) {
    if (bullet == "") return
    n = split(bullet, words, " ")
    line = "  *"
    for (i = 1; i <= n; ++i) {
        if (length(line) + 1 + length(words[i]) > 80) {
            print line
            line = "   "
        }
        line = line " " words[i]
    }
    print line
    bullet = ""
}
function trailer() {
    if (version == "") return
    flush()
    if (!(version in dateOf)) {
        print "no release date for " version " in the metainfo file" > "/dev/stderr"
        exit 1
    }
    print ""
    print " -- " maintainer "  " dateOf[version]
}
BEGIN {
    n = split(dates, pairs, "\n")
    for (i = 1; i <= n; ++i) {
        split(pairs[i], pair, "|")
        dateOf[pair[1]] = pair[2]
    }
}
/^[0-9]+(\.[0-9]+)+ / {
    trailer()
    if (version != "") print ""
    version = $1
    print package " (" version ") " ($2 == "(unreleased)" ? "UNRELEASED" : "unstable") \
          "; urgency=medium"
    print ""
    next
}
/^\t\* / { flush(); sub(/^\t\* /, ""); bullet = $0; next }
/^\t  / { sub(/^\t +/, ""); bullet = bullet " " $0; next }
END { trailer() }
' "$1" >"$5"
