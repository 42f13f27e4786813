#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry offers orvanta for exactly the URL schemes it opens: those of the table
# kSchemes in site/SiteUrl.cpp, which every site text is read with, but for http and https:
# web links are a browser's to open, and orvanta reads them only as a WebDAV site typed in.
# usage: check-schemes.sh DESKTOP_ENTRY SITE_URL_CPP
set -eu
offered=$(sed -n 's/^MimeType=//p' "$1" | tr ';' '\n' | sed -n 's|^x-scheme-handler/||p' | sort)
opened=$(grep -o '{"[a-z0-9+.-]*", TSiteProtocol::' "$2" | cut -d'"' -f2 | grep -vx 'https\{0,1\}' | sort)
[ -n "$opened" ] || { echo "no scheme table found in $2"; exit 1; }
if [ "$offered" != "$opened" ]; then
    printf 'the desktop entry offers:\n%s\nthe program opens:\n%s\n' "$offered" "$opened"
    exit 1
fi
