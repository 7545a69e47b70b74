#!/usr/bin/env bash
# Builds the client and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit, ui and end-to-end tests there with leak detection on. Any
# memory error, undefined behaviour or leak fails its test. Slow: not part of the CI run.
#   bash scripts/sanitize.sh            # build and run everything
#   bash scripts/sanitize.sh -R Menu    # further ctest arguments select tests
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${ZARN_JOBS:-$(nproc)}"
bash scripts/npm-deps.sh
# The fuzzers have their own sanitized tree; this one leaves them out.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SANITIZE=ON \
  -DZARN_BENCH=OFF -DZARN_CLANGXX=OFF
cmake --build build-asan --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan -L '^(unit|ui|e2e)$' --output-on-failure --timeout 1200 -j "$jobs" "$@"
