#!/usr/bin/env bash
# Installs the Debian packages Pawlor needs, by set:
#   install-deps.sh play   building and playing: toolchain, libraries, fonts
#   install-deps.sh test   play, and what the test suite and the benchmarks need (with the
#                          install and packaging checks)
#   install-deps.sh web    the web edition's set: Debian's emscripten, the host tools that
#                          generate and subset its inputs, chromium for the browser tests, and
#                          a deb-src entry so that scripts/build-web-deps.sh can fetch the
#                          libraries' source packages
#   install-deps.sh        everything but web: test, and clang with libFuzzer (make fuzz,
#                          whose targets live in the test tree)
# `install-deps.sh --list [SET]` prints the set's packages, one a line, and installs nothing.
# Idempotent: when everything is present it does nothing (not even apt-get update).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

PLAY=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # libraries
  libgmp-dev libssl-dev openssl libsqlite3-dev nlohmann-json3-dev libplist-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fontconfig fonts-wqy-microhei fonts-dejavu-core
  libfmt-dev libspdlog-dev libcli11-dev
)
TEST=(
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3
  xvfb xauth
  # the balance lab's fan-out (README, tests/shell/sim_lab_test.sh)
  parallel
  # installation, man pages, the software-centre entry and the Debian package
  help2man librsvg2-bin desktop-file-utils appstream dpkg-dev fakeroot lintian man-db file
)
FUZZ=(
  # fuzzing (make fuzz): clang with libFuzzer
  clang libclang-rt-14-dev
)

WEB=(
  emscripten tcl dpkg-dev fonttools chromium python3
  fonts-dejavu-core fonts-wqy-microhei
)

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
case "${1:-all}" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${TEST[@]}") ;;
  web) PACKAGES=("${WEB[@]}") ;;
  all) PACKAGES=("${PLAY[@]}" "${TEST[@]}" "${FUZZ[@]}") ;;
  *)
    echo "install-deps: unknown set \"$1\" (play, test, web, or none for everything)" >&2
    exit 2
    ;;
esac
if [ "$list" = 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

if [ "${1:-}" = "web" ]; then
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
