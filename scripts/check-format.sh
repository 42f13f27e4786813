#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what .clang-format makes of it. In a git
# checkout the files git tracks are checked; in a tree without one (a release tarball) every
# C++ file outside the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print0
fi | xargs -0 clang-format --dry-run --Werror
