#!/usr/bin/env bash
# check_install.sh BUILD_DIR [CMAKE [VERSION]]
# Installs BUILD_DIR with prefix /usr into a scratch DESTDIR, checks that every file lands
# where desktops, man and dpkg look for it, and runs the installed programs from / with a
# scratch home, so nothing of the source or build tree can help them. VERSION, the
# project's (and the package's) version, must be the one the programs report.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
build=$(cd "$1" && pwd)
cmake=${2:-cmake}
project_version=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! DESTDIR="$tmp/root" "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
fi
usr="$tmp/root/usr"

for program in pawlor pawlor-tools; do
  [ -f "$usr/bin/$program" ] && [ -x "$usr/bin/$program" ] || fail "bin/$program is not an installed program"
done

desktop="$usr/share/applications/pawlor.desktop"
[ -f "$desktop" ] || fail "share/applications/pawlor.desktop is missing"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "pawlor.desktop does not validate"
fi
grep -qx 'Exec=pawlor' "$desktop" || fail "pawlor.desktop does not start pawlor"
grep -qx 'Icon=pawlor' "$desktop" || fail "pawlor.desktop does not name the pawlor icon"

# Software centres find the game through its AppStream entry, which names the menu entry.
metainfo="$usr/share/metainfo/example.pawlor.Pawlor.metainfo.xml"
[ -f "$metainfo" ] || fail "share/metainfo/example.pawlor.Pawlor.metainfo.xml is missing"
command -v appstreamcli >/dev/null || fail "appstreamcli (package appstream) is missing: scripts/install-deps.sh test"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.txt" 2>&1 ||
  { cat "$tmp/appstream.txt" >&2; fail "the metainfo does not validate"; }
grep -q '<launchable type="desktop-id">pawlor.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch pawlor.desktop"
if [ -n "$project_version" ]; then
  grep -q "<release version=\"$project_version\"" "$metainfo" || fail "the metainfo has no release $project_version"
fi

icons="$usr/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/pawlor.svg" || fail "the scalable icon is missing"
for size in 48 128 256; do
  png="$icons/${size}x${size}/apps/pawlor.png"
  [ -f "$png" ] || fail "the ${size}px icon is missing"
  # PNG signature, then the IHDR width and height as big-endian 32-bit numbers.
  bytes=($(od -An -v -tu1 -N24 "$png"))
  [ "${bytes[1]} ${bytes[2]} ${bytes[3]}" = "80 78 71" ] || fail "$png is not a PNG"
  width=$(( (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19] ))
  height=$(( (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23] ))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}, not ${size}x${size}"
done

# Everything below runs where no relative path can reach the trees, with a home of its own.
cd /
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share"
unset PAWLOR_DATA_DIR
mkdir -p "$HOME"

# Each page renders, and names every option its program's --help lists (a stale page
# would miss a newer option).
for program in pawlor pawlor-tools; do
  page="$usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "share/man/man1/$program.1.gz is missing"
  MANWIDTH=80 man -l "$page" >"$tmp/$program.txt" 2>"$tmp/$program.err" || fail "man -l $program.1.gz failed"
  grep -q "^NAME" "$tmp/$program.txt" || fail "the $program page has no NAME section"
  grep -q "^       $program - " "$tmp/$program.txt" || fail "the $program page's NAME line is not its summary"
  zcat "$page" | sed 's/\\-/-/g' >"$tmp/$program.roff"
  "$usr/bin/$program" --help >"$tmp/$program.help"
  options=$(grep -o -- '--[a-z][a-z-]*' "$tmp/$program.help" | sort -u)
  [ -n "$options" ] || fail "$program --help lists no option"
  for option in $options; do
    grep -qF -- "$option" "$tmp/$program.roff" || fail "the $program page lacks $option of --help"
  done
  version=$("$usr/bin/$program" --version)
  [[ "$version" == "$program "* ]] || fail "$program --version says \"$version\""
  if [ -n "$project_version" ]; then
    [ "$version" = "$program $project_version" ] || fail "$program --version says \"$version\", the project is $project_version"
  fi
  grep -qF "${version#"$program "}" "$tmp/$program.txt" || fail "the $program page is not of version $version"
done
grep -q '^   tables' "$tmp/pawlor-tools.txt" || fail "the pawlor-tools page does not describe its commands"

"$usr/bin/pawlor-tools" tables list >"$tmp/tables.txt" || fail "installed pawlor-tools tables list failed"
grep -q '^GlobalTemplate [0-9]' "$tmp/tables.txt" || fail "pawlor-tools tables list shows no table: $(head -3 "$tmp/tables.txt")"

printf 'state\nquit\n' | "$usr/bin/pawlor" --headless --data-dir "$tmp/data" >"$tmp/console.txt" 2>"$tmp/console.err" \
  || { tail -20 "$tmp/console.err" >&2; fail "installed pawlor --headless failed"; }
[ "$(wc -l <"$tmp/console.txt")" = 2 ] || fail "expected two console answers, got: $(cat "$tmp/console.txt")"
head -1 "$tmp/console.txt" | grep -q '^{"ok":true,"record":{' || fail "state failed: $(head -c 300 "$tmp/console.txt")"
tail -1 "$tmp/console.txt" | grep -q '^{"ok":true' || fail "quit failed: $(tail -1 "$tmp/console.txt")"
[ -f "$tmp/data/pawlor.db" ] || fail "the installed game kept no store in its data dir"
[ ! -e "$HOME/.local/share/pawlor" ] || fail "the installed game wrote outside --data-dir"

# `make uninstall` takes back everything `make install` put in place.
sed "s|^|$tmp/root|" "$build/install_manifest.txt" >"$tmp/installed-files.txt"
bash "$scripts/uninstall.sh" "$tmp/installed-files.txt" >"$tmp/uninstall.log" 2>&1 ||
  { cat "$tmp/uninstall.log" >&2; fail "uninstall failed"; }
left=$(find "$tmp/root" -type f -o -type l)
[ -z "$left" ] || fail "uninstall left files behind: $left"
[ ! -e "$usr/share/doc/pawlor" ] || fail "uninstall left share/doc/pawlor"
[ -d "$usr/share/applications" ] || fail "uninstall removed a shared folder"
[ ! -e "$tmp/installed-files.txt" ] || fail "uninstall kept its list"
bash "$scripts/uninstall.sh" "$tmp/installed-files.txt" 2>"$tmp/again.err" && fail "a second uninstall succeeded"
grep -q "nothing was installed" "$tmp/again.err" || fail "a second uninstall says: $(cat "$tmp/again.err")"

echo "install layout ok"
