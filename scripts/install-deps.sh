#!/usr/bin/env bash
# Installs every Debian package Pawlor needs to build, test and run.
# Idempotent: when everything is present it does nothing (not even apt-get update).
set -euo pipefail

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
  # the balance lab's fan-out (README, tests/shell/sim_lab_test.sh)
  parallel
  # installation, man pages and the Debian package
  help2man librsvg2-bin desktop-file-utils dpkg-dev fakeroot lintian man-db file
  # fuzzing (make fuzz): clang with libFuzzer
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done" >&2
