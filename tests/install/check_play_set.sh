#!/usr/bin/env bash
# check_play_set.sh SOURCE_DIR [CMAKE]
# `make play` installs only the play set of scripts/install-deps.sh: that set must hold no
# test, fuzz or packaging tool, and the project must configure and offer the two programs
# without the test libraries (as on a machine that ran only `install-deps.sh play`).
set -euo pipefail
src=$(cd "$1" && pwd)
cmake=${2:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
deps="$src/scripts/install-deps.sh"

bash "$deps" --list play >"$tmp/play"
bash "$deps" --list test >"$tmp/test"
bash "$deps" --list >"$tmp/all"
for p in libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb help2man lintian appstream clang; do
  ! grep -qx "$p" "$tmp/play" || fail "the play set installs $p"
done
for p in libsdl2-dev libgmp-dev libcli11-dev fonts-wqy-microhei cmake ninja-build; do
  grep -qx "$p" "$tmp/play" || fail "the play set lacks $p"
done
for p in libgtest-dev libbenchmark-dev xvfb help2man appstream; do
  grep -qx "$p" "$tmp/test" || fail "the test set lacks $p"
done
# Each set is part of everything, and no argument is everything.
for set in play test; do
  bash "$deps" --list "$set" | while read -r p; do grep -qx "$p" "$tmp/all" || fail "$p of $set is not in everything"; done
done
grep -qx clang "$tmp/all" || fail "everything lacks clang"
if bash "$deps" --list bogus 2>"$tmp/err"; then fail "an unknown set was accepted"; fi
grep -q 'unknown set "bogus"' "$tmp/err" || fail "unknown set message: $(cat "$tmp/err")"

# Configure as on a machine without the test libraries.
"$cmake" -S "$src" -B "$tmp/build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$tmp/configure.log" 2>&1 ||
  { tail -20 "$tmp/configure.log" >&2; fail "the project does not configure without the test libraries"; }
grep -q "building the game and the tools only" "$tmp/configure.log" || fail "configure does not say the tests are left out"
! grep -q "CMake Warning" "$tmp/configure.log" || fail "configure warns: $(grep -A3 'CMake Warning' "$tmp/configure.log")"
ninja="$tmp/build/build.ninja"
grep -q '^build pawlor: ' "$ninja" && grep -q '^build pawlor-tools: ' "$ninja" || fail "no pawlor or pawlor-tools to build"
! grep -q '^build tests/test_\|^build bench/bench_' "$ninja" || fail "tests or benchmarks are configured without their libraries"
echo "play set ok"
