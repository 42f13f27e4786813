#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
# Warnings are kept at zero: here they fail the build.
scripts/build.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
(cd build && ctest --output-on-failure --timeout 300 -j2)
# A minute of fuzzing for each of the parsers that read what a server sends.
scripts/fuzz.sh
