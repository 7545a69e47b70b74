#!/usr/bin/env bash
# Builds the client and starts it; arguments are passed to build/bin/zarn. Without an address it
# runs the app packed into its asset bundle: the gallery of examples/gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec build/bin/zarn "$@"
