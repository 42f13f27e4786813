#!/usr/bin/env bash
# Runs the tests under the sanitizers. "asan": the whole project built with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, and the whole ctest suite under them, leaks
# included. "tsan": the scan tests built with ThreadSanitizer into build-tsan/, and the tests
# that list on several threads run under it. No argument: both. Fails on any report.
set -euo pipefail
cd "$(dirname "$0")/.."
support="$PWD/tests/support"
phases=("${@:-asan tsan}")
read -r -a phases <<<"${phases[*]}"

# The sanitizers' settings apply while building too: gtest_discover_tests runs each test
# binary once to list its cases.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for phase in "${phases[@]}"; do
    case "$phase" in
    asan)
        # Only third-party leaks are suppressed, each for a reason given in lsan.supp.
        export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
        export LSAN_OPTIONS="suppressions=$support/lsan.supp:print_suppressions=0"
        flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
        cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
            -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
        cmake --build build-asan -j2
        # The packaging checks look at files and the Debian package, not at running code, and
        # packing the sanitized binaries takes longer than their bound.
        (cd build-asan && ctest --output-on-failure --timeout 600 -j2 -E '^packaging_')
        ;;
    tsan)
        # QtCore is not built with ThreadSanitizer: tsan.supp names what it cannot see in it.
        export TSAN_OPTIONS="suppressions=$support/tsan.supp:second_deadlock_stack=1:history_size=4"
        flags="-fsanitize=thread -fno-omit-frame-pointer"
        cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
            -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
        cmake --build build-tsan -j2 --target scan_tests
        # The pool's workers, Stop from another thread, and the scripted servers' stalls.
        build-tsan/tests/scan/scan_tests --gtest_filter='ParallelScan*:*Stop*'
        ;;
    *)
        echo "usage: $0 [asan] [tsan]" >&2
        exit 2
        ;;
    esac
done
