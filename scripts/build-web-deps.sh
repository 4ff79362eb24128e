#!/usr/bin/env bash
# Builds the C libraries of the web edition for wasm32-emscripten from Debian source
# packages, with Debian's emscripten, into a prefix cached outside the checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pawlor-web/<key>/prefix
# The key is a digest of the pinned source versions, the emscripten version and this
# script, so a second run (and a second `make web`) finds the prefix and does nothing.
# Prints the prefix on standard output; progress goes to standard error.
#   JOBS=8 bash scripts/build-web-deps.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
JOBS=${JOBS:-8}

# Source packages, pinned. zlib's security update has been missing on the mirror (404)
# while the release's source was there, hence the release.
SOURCES=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libpng1.6=1.6.39-2+deb12u6
  zlib=1:1.2.13.dfsg-1
  sqlite3=3.40.1-2+deb12u2
  gmp=2:6.2.1+dfsg1-1.1
  mbedtls=2.28.3-1
  libplist=2.2.0-6
)

log() { echo "build-web-deps: $*" >&2; }

bash "$HERE/install-deps.sh" web >&2
export NODE_PATH=/usr/share/nodejs   # emscripten's JS tools need Debian's acorn

# sed reads to the end: with head, emcc could meet a closed pipe and fail the script.
emver=$(emcc --version | sed -n 1p)
key=$( { printf '%s\n' "${SOURCES[@]}" "$emver"; cat "$0"; } | sha256sum | cut -c1-16)
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/pawlor-web/$key
P=$CACHE/prefix
mkdir -p "$CACHE"
# Two builds at once (two checkouts) take turns: the second finds the first one's prefix.
exec 9>"$CACHE.lock"
flock 9
if [ -f "$CACHE/complete" ]; then
  echo "$P"
  exit 0
fi

log "building the prefix $P (once; about ten minutes)"
W=$CACHE/work
rm -rf "$W" "$P"
mkdir -p "$W/src" "$W/build" "$P/lib" "$P/include"
SRC=$W/src B=$W/build

( cd "$SRC"
  for p in "${SOURCES[@]}"; do
    log "apt-get source $p"
    apt-get source -qq "$p" >"$B/get-${p%%=*}.log" 2>&1 \
      || { cat "$B/get-${p%%=*}.log" >&2; exit 1; }
  done )
d() { local dir; dir=$(ls -d "$SRC"/$1*/ | head -1); echo "${dir%/}"; }
SDL=$(d libsdl2-2.); TTF=$(d libsdl2-ttf-); MIX=$(d libsdl2-mixer-); IMG=$(d libsdl2-image-)
FT=$(d freetype-); PNG=$(d libpng1.6-); ZL=$(d zlib-); SQ=$(d sqlite3-); GMP=$(d gmp-)
MB=$(d mbedtls-); PL=$(d libplist-)

CFLAGS_WEB="-O2"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P"
        -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB")
cm() {
  local name=$1 src=$2; shift 2
  log "$name"
  emcmake cmake -S "$src" -B "$B/$name" "${common[@]}" "$@" >"$B/$name.cfg.log" 2>&1 \
    || { tail -30 "$B/$name.cfg.log" >&2; exit 1; }
  cmake --build "$B/$name" -j "$JOBS" >"$B/$name.build.log" 2>&1 || { tail -30 "$B/$name.build.log" >&2; exit 1; }
  cmake --install "$B/$name" >/dev/null
}
# Compiles a list of C files into one static library of the prefix.
cc_lib() {
  local lib=$1; shift
  local out=$B/obj-$lib; mkdir -p "$out"
  local objs=() f o
  local flags=() files=()
  for f in "$@"; do case $f in -*) flags+=("$f") ;; *) files+=("$f") ;; esac; done
  for f in "${files[@]}"; do
    o=$out/$(basename "$f" .c).o
    emcc $CFLAGS_WEB "${flags[@]}" -c "$f" -o "$o" &
    objs+=("$o")
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  done
  wait
  rm -f "$P/lib/$lib"; emar rcs "$P/lib/$lib" "${objs[@]}"
}

cm sdl2 "$SDL" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

# zlib by hand: its CMakeLists names win32/zlib1.rc, which the dfsg tarball lacks.
log zlib
[ -f "$ZL/zconf.h" ] || cp "$ZL/zconf.h.included" "$ZL/zconf.h" 2>/dev/null || true
cc_lib libz.a -DHAVE_UNISTD_H -DHAVE_STDARG_H \
  "$ZL"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$ZL/zlib.h" "$ZL/zconf.h" "$P/include/"

Z=(-DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include")
cm png "$PNG" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${Z[@]}"
cm freetype "$FT" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
   -DFT_REQUIRE_ZLIB=ON "${Z[@]}"
cm ttf "$TTF" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$P/lib/cmake/SDL2"
cm mixer "$MIX" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
   -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
   -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$P/lib/cmake/SDL2"
cm image "$IMG" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF \
   -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON \
   -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2_DIR="$P/lib/cmake/SDL2" \
   -DPNG_PNG_INCLUDE_DIR="$P/include" -DPNG_LIBRARY="$P/lib/libpng16.a" "${Z[@]}"

# SQLite: the amalgamation is generated on the host (configure, then tclsh), compiled by emcc.
# One thread, no extension loading: the page has neither.
log sqlite3
mkdir -p "$B/sqlite"
( cd "$B/sqlite" && "$SQ/configure" >cfg.log 2>&1 && make -j "$JOBS" sqlite3.c >make.log 2>&1 ) \
  || { tail -30 "$B/sqlite/make.log" >&2; exit 1; }
cc_lib libsqlite3.a -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
  "$B/sqlite/sqlite3.c"
cp "$B/sqlite/sqlite3.h" "$B/sqlite/sqlite3ext.h" "$P/include/" 2>/dev/null || cp "$B/sqlite/sqlite3.h" "$P/include/"

# mini-gmp, from GMP's own source: the mpz/mpn calls the game makes, with 32-bit limbs.
log mini-gmp
mkdir -p "$P/include/minigmp"
cp "$GMP/mini-gmp/mini-gmp.h" "$P/include/minigmp/"
cc_lib libminigmp.a "$GMP/mini-gmp/mini-gmp.c"

# Mbed TLS: only the modules of the save cipher and the tracker's digests.
log mbedtls
cc_lib libmbedcrypto-min.a -I"$MB/include" \
  "$MB"/library/{des,md5,sha256,base64,platform_util,constant_time}.c
cp -r "$MB/include/mbedtls" "$P/include/"

# libplist: its C part, with the few facts its configure would find.
log libplist
mkdir -p "$B/plist"
printf '#define HAVE_STRNDUP 1\n#define HAVE_STRPTIME 1\n#define HAVE_TIMEGM 1\n#define HAVE_GMTIME_R 1\n#define HAVE_LOCALTIME_R 1\n' \
  >"$B/plist/config.h"
cc_lib libplist-2.0.a -I"$B/plist" -I"$PL/include" -I"$PL/src" -I"$PL/libcnary/include" \
  "$PL"/src/{base64,bplist,bytearray,hashtable,plist,ptrarray,time64,xplist}.c "$PL"/libcnary/{node,node_list}.c
cp -r "$PL/include/plist" "$P/include/"

printf '%s\n' "${SOURCES[@]}" "$emver" >"$P/VERSIONS"
rm -rf "$W"
touch "$CACHE/complete"
log "done"
echo "$P"
