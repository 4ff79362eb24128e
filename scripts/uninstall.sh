#!/usr/bin/env bash
# uninstall.sh LIST: removes the files `make install` listed in LIST (one path a line, DESTDIR
# included), then LIST itself. Folders are removed only when they are Pawlor's own
# (share/doc/pawlor) and left empty; shared ones (share/applications, the icon theme) stay.
set -euo pipefail
list=${1:?usage: uninstall.sh LIST}
if [ ! -f "$list" ]; then
  echo "uninstall: $list is missing: nothing was installed from this build folder (make install writes it)" >&2
  exit 1
fi
# CMake writes its manifest without a final line break: the last line counts too.
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    echo "uninstall: removed $file"
  fi
  dir=$(dirname -- "$file")
  if [ "$(basename -- "$dir")" = pawlor ] && [ -d "$dir" ]; then
    rmdir --ignore-fail-on-non-empty -- "$dir"
  fi
done <"$list"
rm -f -- "$list"
