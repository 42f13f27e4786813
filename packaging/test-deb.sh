#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree, checks its control data and file list, runs
# lintian on it, unpacks it into a scratch root and runs both programs from there.
# usage: test-deb.sh BUILD_DIR PROJECT_VERSION
set -eu
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

# -B keeps the package and CPack's staging out of the build tree.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/*.deb)

info=$(dpkg-deb --info "$deb")
echo "$info"
echo "$info" | grep -qx " Package: orvanta" || fail "wrong package name"
echo "$info" | grep -qx " Version: $version" || fail "not version $version"
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libcurl4 libssh-4 libqt6keychain1 qt6-qpa-plugins; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "no dependency on $package"
done

dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/files"
for file in \
    ./usr/bin/orvanta \
    ./usr/bin/orvanta-scan \
    ./usr/share/applications/org.orvanta.Orvanta.desktop \
    ./usr/share/metainfo/org.orvanta.Orvanta.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.orvanta.Orvanta.svg \
    ./usr/share/icons/hicolor/128x128/apps/org.orvanta.Orvanta.png \
    ./usr/share/bash-completion/completions/orvanta \
    ./usr/share/bash-completion/completions/orvanta-scan \
    ./usr/share/zsh/vendor-completions/_orvanta \
    ./usr/share/zsh/vendor-completions/_orvanta-scan \
    ./usr/share/man/man1/orvanta.1.gz \
    ./usr/share/man/man1/orvanta-scan.1.gz \
    ./usr/share/doc/orvanta/copyright \
    ./usr/share/doc/orvanta/changelog.gz; do
    grep -qx "$file" "$work/files" || fail "$file is not in the package"
done
# Only the installation belongs in the package: no test program, no build tree, no /usr/local.
if grep -v -e '^\./usr/bin/orvanta\(-scan\)\?$' -e '^\./usr/share/' -e '/$' "$work/files"; then
    fail "files outside the installation"
fi

# CMake joins a list with ";": one in the description is a list that slipped into it.
if dpkg-deb --field "$deb" Description | grep -q ';'; then
    fail "list separators in the description"
fi
# Debian's own checks of the package; an error or a warning fails, a hint (I:) is shown.
lintian --info --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

dpkg-deb -x "$deb" "$work/root"
for program in orvanta orvanta-scan; do
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/$program" --version)
    [ "$said" = "$program $version" ] || fail "$program --version said: $said"
    if readelf -S "$work/root/usr/bin/$program" | grep -q '\.debug_info'; then
        fail "$program is not stripped"
    fi
done
zcat "$work/root/usr/share/man/man1/orvanta-scan.1.gz" | grep -q -- 'max\\-depth' ||
    fail "the man page of orvanta-scan does not describe its options"
# The sections of man-pages(7), in its order; the description is --help's alone, once.
sections='NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"'
for program in orvanta orvanta-scan; do
    page=$(zcat "$work/root/usr/share/man/man1/$program.1.gz")
    said=$(echo "$page" | sed -n 's/^\.SH //p' | tr '\n' ' ')
    [ "$said" = "$sections " ] || fail "the sections of $program(1) are $said"
    if echo "$page" | sed -n '/^\.SH DESCRIPTION/,/^\.SH/p' | grep -q '^\.PP'; then
        fail "the description of $program(1) has more than one paragraph"
    fi
done
