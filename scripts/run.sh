#!/usr/bin/env bash
# Builds the client and starts it; arguments are passed to build/bin/zarn.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec build/bin/zarn "$@"
