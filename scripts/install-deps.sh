#!/usr/bin/env bash
# Installs every Debian package Pawlor needs to build, test and run.
# `install-deps.sh web` installs the web edition's set instead: Debian's emscripten, the
# host tools that generate and subset its inputs, chromium for the browser tests, and a
# deb-src entry so that scripts/build-web-deps.sh can fetch the libraries' source packages.
# Idempotent: when everything is present it does nothing (not even apt-get update).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # libraries
  libgmp-dev libssl-dev openssl libsqlite3-dev nlohmann-json3-dev libplist-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fontconfig fonts-wqy-microhei fonts-dejavu-core
  libfmt-dev libspdlog-dev libcli11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3
  xvfb xauth
  # installation, man pages and the Debian package
  help2man librsvg2-bin desktop-file-utils dpkg-dev fakeroot lintian man-db file
  # fuzzing (make fuzz): clang with libFuzzer
  clang libclang-rt-14-dev
)

WEB_PACKAGES=(
  emscripten tcl dpkg-dev fonttools chromium python3
  fonts-dejavu-core fonts-wqy-microhei
)

if [ "${1:-}" = "web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
  # node and npm: any install serves (Debian's, or one already on the machine).
  if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(nodejs npm); fi
  # Source packages of the same archive as the binary ones.
  src_list=/etc/apt/sources.list.d/pawlor-web-src.sources
  if [ ! -f "$src_list" ] && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list.d/ \
     && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
    else  # the one-line format
      grep '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' | $SUDO tee "${src_list%.sources}.list" >/dev/null
    fi
    $SUDO apt-get update -qq
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done" >&2
