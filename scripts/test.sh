#!/usr/bin/env bash
# Builds everything and runs every test: unit, ui, e2e and the fuzz smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)"
