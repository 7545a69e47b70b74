#!/usr/bin/env bash
# Installs the npm packages of third_party/npm (fonts, design tokens, the colour oracle) into
# build/npm/node_modules from the registry by name, exactly as the lock file pins them. Skipped
# when the installed lock file matches.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=build/npm
mkdir -p "$dest"
if [ -f "$dest/node_modules/.package-lock.json" ] && cmp -s third_party/npm/package-lock.json "$dest/package-lock.json"; then
  exit 0
fi
cp third_party/npm/package.json third_party/npm/package-lock.json third_party/npm/.npmrc "$dest/"
(cd "$dest" && npm ci --no-audit --no-fund --ignore-scripts)
