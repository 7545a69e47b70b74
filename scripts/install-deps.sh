#!/usr/bin/env bash
# Installs everything the client, its tests, benchmarks and fuzzers need, from Debian packages by
# name. Safe to run again: packages that are already present are skipped.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev
  qt6-websockets-dev qt6-svg-dev qt6-tools-dev-tools
  qml6-module-qtquick qml6-module-qtquick-templates qml6-module-qtquick-controls
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qtqml-workerscript qml6-module-qtqml
  libqt6svg6 qt6-qpa-plugins
  # libraries
  nlohmann-json3-dev libsimdjson-dev libmd4c-dev libzip-dev libpython3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # a real X server, alone and under a window manager, a private session bus and pointer input
  # for the window tests; xcb for the window states and hints Qt has no API for
  xvfb x11-utils openbox libxcb1-dev dbus-daemon dbus-bin xdotool
  # the screen-reader bridge of a real session and a client to drive it (AT-SPI over D-Bus)
  at-spi2-core python3-gi gir1.2-atspi-2.0
  # reference peer and fonts (DejaVu Sans Mono is the "monospace" of code blocks)
  python3 python3-websockets python3-certifi fonts-roboto fonts-dejavu-core
  # icon tables and fonts generated at build time
  python3-fonttools python3-brotli
)

# The machine image ships Node.js with its own npm; only fall back to Debian's when npm is absent.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
