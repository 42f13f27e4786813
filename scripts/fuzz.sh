#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into build-fuzz/ with clang and runs each on a copy of
# its seed corpus for FUZZ_SECONDS (60) seconds; fails on the first crash, leak or broken check.
# What a target finds is left in build-fuzz/findings/; the repository's corpus is not grown.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_FUZZ=ON \
    >/dev/null
cmake --build build-fuzz -j2 --target fuzz_listing fuzz_replies fuzz_sftp fuzz_dav fuzz_s3 fuzz_savedscan \
    fuzz_site

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
for name in listing replies sftp dav s3 savedscan site; do
    cp -r "fuzz/corpus/$name" "$work/$name"
    echo "fuzz_$name: ${seconds} s"
    # QCollator reads the locale; a fixed one keeps a finding reproducible.
    LC_ALL=C.UTF-8 build-fuzz/fuzz/fuzz_$name -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
        "$work/$name" 2>"$work/$name.log" || {
        tail -n 60 "$work/$name.log"
        echo "fuzz_$name failed: the input is in build-fuzz/findings/" >&2
        exit 1
    }
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$name.log" || true
done
