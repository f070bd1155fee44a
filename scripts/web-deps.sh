#!/usr/bin/env bash
# Builds the C libraries the browser build links, as static WebAssembly libraries, with Debian's
# emscripten from Debian's own source packages (emscripten's ports download their sources and
# cannot be used here). The result is a prefix outside the checkout, keyed by the source package
# versions, the compiler and this script: a second run finds it and only prints its path.
#
#   scripts/web-deps.sh            build or reuse the prefix, then print NUXA_WEB_PREFIX=<dir>
#   scripts/web-deps.sh --check    the same, then run the smoke program in headless Chromium
#
# NUXA_WEB_DEPS=DIR puts the prefix in DIR instead of the cache folder.
# The header-only libraries (nlohmann-json, CLI11, tweeny) come from the host's /usr/include.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
self="$here/$(basename "${BASH_SOURCE[0]}")"
check=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
  esac
done

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/nuxa-star/web-deps"
jobs=$(nproc)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

apt_get() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# The Debian source packages; each is unpacked into src/<package> of the work folder.
sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer pixman cairo
  sqlite3 openssl utf8proc)

install_tools() {
  local packages=(emscripten dpkg-dev build-essential cmake make pkg-config python3 xz-utils tcl
    chromium fonts-dejavu-core)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends --no-remove "${missing[@]}" >/dev/null
}

# Adds deb-src entries mirroring the configured Debian deb entries (same mirror, suites,
# components and keys), so `apt-get source` works.
add_deb_src() {
  local codename list=/etc/apt/sources.list.d/nuxa-star-src
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local tmp
  tmp=$(mktemp -d)
  # deb822 files: copy each enabled "deb" stanza of this release as a "deb-src" one.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in "$list".sources) continue ;; esac
    awk -v codename="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; suites = ""; enabled = 1; out = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^[ \t]*#/) continue
          if (tolower(line) ~ /^types:/) { types = line; continue }
          if (tolower(line) ~ /^suites:/) suites = line
          if (tolower(line) ~ /^enabled:[ \t]*no/) enabled = 0
          out = out line "\n"
        }
        if (enabled && types ~ /[: \t]deb([ \t]|$)/ && suites ~ ("[: \t]" codename "([ \t-]|$)"))
          printf "Types: deb-src\n%s\n", out
      }' "$f" >> "$tmp/src.sources"
  done
  # One-line files.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    case "$f" in "$list".list) continue ;; esac
    sed -nE "s/^[[:space:]]*deb([[:space:]]+.*[[:space:]]$codename([-[:space:]].*)?)$/deb-src\1/p" \
      "$f" >> "$tmp/src.list"
  done
  if [ -s "$tmp/src.sources" ]; then $sudo cp "$tmp/src.sources" "$list.sources"; fi
  if [ -s "$tmp/src.list" ]; then $sudo cp "$tmp/src.list" "$list.list"; fi
  rm -rf "$tmp"
  if [ ! -e "$list.sources" ] && [ ! -e "$list.list" ]; then
    echo "web-deps: found no Debian '$codename' entry in the apt sources to add deb-src for" >&2
    exit 1
  fi
  apt_get update -qq
}

# Prints "package version..." for each source package: the versions apt knows, newest first.
# Some mirrors lack the files of a listed version, so fetching tries them in this order.
source_versions() {
  local out pkg
  out=$(apt-cache showsrc "${sources[@]}" 2>/dev/null) || return 1
  for pkg in "${sources[@]}"; do
    local vs=() v i j t
    mapfile -t vs < <(printf '%s\n' "$out" | awk -v p="$pkg" '/^Package:/ { cur = $2 }
      /^Version:/ && cur == p { print $2 }' | sort -u)
    [ ${#vs[@]} -gt 0 ] || return 1
    for ((i = 0; i < ${#vs[@]}; i++)); do
      for ((j = i + 1; j < ${#vs[@]}; j++)); do
        if dpkg --compare-versions "${vs[j]}" gt "${vs[i]}"; then t=${vs[i]}; vs[i]=${vs[j]}; vs[j]=$t; fi
      done
    done
    echo "$pkg ${vs[*]}"
  done
}

install_tools
if ! versions=$(source_versions); then
  add_deb_src
  versions=$(source_versions) || { echo "web-deps: apt knows no source for ${sources[*]}" >&2; exit 1; }
fi

tool_versions=$(dpkg-query -W -f='${Package} ${Version}\n' emscripten clang-14 lld-14 binaryen)
patches="$here/web-patches"
key=$( { printf '%s\n' "$versions" "$tool_versions"; cat "$self" "$patches"/*.patch; } | sha256sum |
  cut -c1-16)
prefix="${NUXA_WEB_DEPS:-$cache_root/$key}"
work="$cache_root/work"
stamps="$prefix/.stamps"

export NODE_PATH=/usr/share/nodejs
# emscripten's wrappers run "python3" from PATH; a version manager's shim there costs a second
# for every compiler call of every configure check.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
# Only the prefix's pkg-config files, never the host's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
# emconfigure replaces both with emscripten's own folders and this one.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cflags="-O2"

log_of() { echo "$work/logs/$1.log"; }

# Runs build_<lib> once per prefix, logging to the work folder; a failed build shows its log's end.
# A library's stamp holds the versions and its own build steps, so that with a fixed NUXA_WEB_DEPS
# only what changed is built again.
step() {
  local lib=$1 start=$SECONDS libkey
  libkey=$( { printf '%s\n' "$versions" "$tool_versions" "$cflags"; declare -f "build_$lib" cmake_lib \
    cc_many write_pc; cat "$patches/$lib"-*.patch 2>/dev/null || true; } | sha256sum | cut -c1-16)
  [ "$(cat "$stamps/$lib" 2>/dev/null)" = "$libkey" ] && return 0
  echo "web-deps: building $lib"
  # In the background so that set -e holds inside the build function.
  ( set -e; "build_$lib" ) > "$(log_of "$lib")" 2>&1 &
  if ! wait $!; then
    echo "web-deps: building $lib failed; the end of $(log_of "$lib"):" >&2
    tail -n 40 "$(log_of "$lib")" >&2
    return 1
  fi
  echo "$libkey" > "$stamps/$lib"
  echo "web-deps: $lib done in $((SECONDS - start)) s"
}

# The unpacked source folder of a Debian source package.
src_of() { echo "$work/src/$1"; }

# Fetches and unpacks each source package into src/<package>, taking the newest version whose
# files the mirror has. Where only the Debian diff is missing, the upstream tarball is used.
fetch_sources() {
  mkdir -p "$work/src" "$work/dl"
  local pkg avail ver dl dir orig
  while read -r pkg avail; do
    dir=$(src_of "$pkg")
    [ "$(cat "$dir/.fetched-from" 2>/dev/null)" = "$avail" ] && continue
    rm -rf "$dir"
    for ver in $avail; do
      dl="$work/dl/$pkg-$ver"
      mkdir -p "$dl"
      (cd "$dl" && apt-get source --download-only -qq "$pkg=$ver") > "$dl/log" 2>&1 || true
      orig=$(ls "$dl"/*.orig.tar.* "$dl"/*[0-9].tar.* 2>/dev/null | grep -v -e '\.asc$' -e '\.orig-' | head -n 1 || true)
      [ -n "$orig" ] || continue
      if ! { ls "$dl"/*.dsc > /dev/null 2>&1 && dpkg-source -x "$dl"/*.dsc "$dir" > "$dl/unpack.log" 2>&1; }; then
        rm -rf "$dir"
        mkdir -p "$dir"
        tar -xf "$orig" -C "$dir" --strip-components=1
      fi
      echo "$ver" > "$dir/.version"
      break
    done
    if [ ! -e "$dir/.version" ]; then
      echo "web-deps: could not fetch the source of $pkg (tried $avail)" >&2
      exit 1
    fi
    echo "$avail" > "$dir/.fetched-from"
    echo "web-deps: $pkg $(cat "$dir/.version")"
  done <<< "$versions"
}

# Compiles C files in parallel into DIR: cc_many DIR FLAGS... -- FILES...
cc_many() {
  local out=$1; shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f=$0 o=$1; shift; emcc "$@" -c "$f" -o "$o/$(basename "$f" .c).o"' {} "$out" "${flags[@]}"
}

write_pc() { # name version cflags libs [requires]
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for the browser build
Version: $2
Requires: ${5:-}
Cflags: $3
Libs: $4
EOF
}

# emscripten's CMake toolchain file asks emcc for its version in every configure check unless
# the versions are already set; this one sets them first.
write_toolchain() {
  local v clang
  v=$(emcc -v 2>&1)
  clang=$(printf '%s\n' "$v" | sed -nE 's/.*clang version ([0-9.]+).*/\1/p' | head -n 1)
  mkdir -p "$work"
  cat > "$work/toolchain.cmake" <<EOF
set(CMAKE_C_COMPILER_VERSION "$clang")
set(CMAKE_CXX_COMPILER_VERSION "$clang")
set(EMSCRIPTEN_VERSION "$(printf '%s\n' "$v" | sed -nE 's/^emcc \(.*\) ([0-9.]+).*/\1/p')")
include("$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake")
EOF
}

cmake_lib() { # source-dir build-name cmake-args...
  local s=$1 b="$work/build/$2"; shift 2
  rm -rf "$b"
  emcmake cmake -S "$s" -B "$b" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "$@"
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

build_zlib() {
  # zlib's CMake file in Debian wants a Windows resource it does not ship: compile it directly.
  local s b="$work/build/zlib"
  s=$(src_of zlib)
  rm -rf "$b"
  cc_many "$b" $cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$s"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libz.a" "$b"/*.o
  cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
  local v
  v=$(sed -nE 's/^#define ZLIB_VERSION "([^"]*)".*/\1/p' "$s/zlib.h")
  write_pc zlib "$v" "-I\${includedir}" "-L\${libdir} -lz"
}

build_libpng() {
  # The prebuilt configuration is libpng's default one; compiling the sources directly skips a
  # configure run.
  local s b="$work/build/libpng"
  s=$(src_of libpng1.6)
  rm -rf "$b"
  mkdir -p "$b/inc"
  cp "$s/scripts/pnglibconf.h.prebuilt" "$b/inc/pnglibconf.h"
  cc_many "$b" $cflags -I"$b/inc" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$s"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  mkdir -p "$prefix/lib" "$prefix/include/libpng16"
  emar rcs "$prefix/lib/libpng16.a" "$b"/*.o
  ln -sf libpng16.a "$prefix/lib/libpng.a"
  cp "$s/png.h" "$s/pngconf.h" "$b/inc/pnglibconf.h" "$prefix/include/libpng16/"
  cp "$s/png.h" "$s/pngconf.h" "$b/inc/pnglibconf.h" "$prefix/include/"
  local v
  v=$(sed -nE 's/^#define PNG_LIBPNG_VER_STRING "([^"]*)".*/\1/p' "$s/png.h")
  write_pc libpng16 "$v" "-I\${includedir}/libpng16" "-L\${libdir} -lpng16" zlib
  write_pc libpng "$v" "-I\${includedir}/libpng16" "-L\${libdir} -lpng16" zlib
}

build_freetype() {
  # Without the shared zlib freetype compiles in its own copy, whose symbols clash with it.
  cmake_lib "$(src_of freetype)" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

build_sdl2() {
  cmake_lib "$(src_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  sdl2_link_js_helpers
}

# SDL's audio code calls two of emscripten's JavaScript helpers, which a link leaves out unless
# asked for (emscripten's own SDL port asks for them): whatever links SDL2 asks for them too.
# A list file keeps the "$" in their names away from make and the shell.
sdl2_link_js_helpers() {
  local funcs="$prefix/lib/SDL2-js-library-funcs.txt" option
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' > "$funcs"
  option="-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$funcs"
  cat >> "$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<EOF

if(TARGET SDL2::SDL2-static)
  set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS "$option")
endif()
EOF
  sed -i "s|^Libs:.*|& $option|" "$prefix/lib/pkgconfig/sdl2.pc"
}

build_sdl2_ttf() {
  cmake_lib "$(src_of libsdl2-ttf)" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
}

build_sdl2_image() {
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_lib "$(src_of libsdl2-image)" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON "${off[@]}"
}

build_sdl2_mixer() {
  local off=() f
  for f in CMD FLAC MOD MP3 MIDI OPUS VORBIS; do off+=("-DSDL2MIXER_$f=OFF"); done
  cmake_lib "$(src_of libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON "${off[@]}"
}

build_pixman() {
  local s b="$work/build/pixman"
  s=$(src_of pixman)
  rm -rf "$b"
  mkdir -p "$b"
  cd "$b"
  emconfigure "$s/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-dependency-tracking --disable-openmp \
    --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
    --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt \
    --disable-mips-dspr2 --disable-gcc-inline-asm --disable-timers --disable-gtk --disable-libpng \
    CFLAGS="$cflags"
  emmake make -C pixman -j"$jobs"
  make -C pixman install
  make install-pkgconfigDATA
}

build_cairo() {
  local s b="$work/build/cairo"
  s=$(src_of cairo)
  rm -rf "$b"
  mkdir -p "$b"
  if [ ! -e "$s/.patched" ]; then
    patch -p1 -d "$s" < "$patches/cairo-spline-callbacks.patch"
    touch "$s/.patched"
  fi
  # cairo 1.16's config.sub predates the wasm32-emscripten host; pixman's knows it.
  cp "$(src_of pixman)/config.sub" "$s/build/config.sub"
  cd "$b"
  # Cross-compiling, configure cannot run its float layout probe: wasm is little-endian. Without
  # threads cairo needs no locks (CAIRO_NO_MUTEX).
  emconfigure "$s/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-dependency-tracking \
    --enable-png --enable-ft --disable-fc --without-x --disable-xlib --disable-xlib-xrender \
    --disable-xcb --disable-xlib-xcb --disable-xcb-shm --disable-qt --disable-quartz \
    --disable-quartz-font --disable-quartz-image --disable-win32 --disable-win32-font --disable-os2 \
    --disable-beos --disable-drm --disable-gallium --disable-gl --disable-glesv2 --disable-glesv3 \
    --disable-cogl --disable-directfb --disable-vg --disable-egl --disable-glx --disable-wgl \
    --disable-script --disable-ps --disable-pdf --disable-svg --disable-test-surfaces \
    --disable-tee --disable-xml --disable-pthread --disable-gobject --disable-full-testing \
    --disable-trace --disable-interpreter --disable-symbol-lookup --disable-valgrind \
    ax_cv_c_float_words_bigendian=no CFLAGS="$cflags -DCAIRO_NO_MUTEX=1 -w" \
    pixman_CFLAGS="-I$prefix/include/pixman-1" pixman_LIBS="-L$prefix/lib -lpixman-1" \
    png_CFLAGS="-I$prefix/include/libpng16" png_LIBS="-L$prefix/lib -lpng16 -lz" \
    FREETYPE_CFLAGS="-I$prefix/include/freetype2" FREETYPE_LIBS="-L$prefix/lib -lfreetype"
  # Debian's patches leave the autotools inputs newer than their outputs: do not regenerate.
  local keep=(ACLOCAL=true AUTOMAKE=true AUTOCONF=true AUTOHEADER=true)
  emmake make -C src -j"$jobs" "${keep[@]}"
  make -C src install "${keep[@]}"
}

build_sqlite() {
  # The amalgamation is generated from Debian's full source tree with the host compiler.
  local s b="$work/build/sqlite"
  s=$(src_of sqlite3)
  rm -rf "$b"
  mkdir -p "$b"
  make -C "$b" -f "$s/Makefile.linux-gcc" TOP="$s" BCC="cc -O1" TCC=cc OPTS= NAWK=awk sqlite3.c
  emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$s/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$b/sqlite3.h" "$prefix/include/"
  write_pc sqlite3 "$(cat "$s/VERSION")" "-I\${includedir}" "-L\${libdir} -lsqlite3"
}

build_openssl() {
  # The game hashes (MD5, SHA-256) and draws random bytes; the rest is left out to keep the build
  # short.
  local options=(no-asm no-threads no-shared no-dso no-engine no-async no-afalgeng no-ui-console
    no-tests no-comp no-ct no-cms no-ocsp no-ts no-srp no-sm2 no-sm3 no-sm4 no-idea no-seed
    no-camellia no-aria no-bf no-cast no-rc2 no-rc4 no-rc5 no-mdc2 no-whirlpool no-rmd160 no-md4
    no-siphash no-scrypt no-ocb no-siv no-gost no-legacy no-padlockeng no-capieng no-uplink no-ec
    no-dh no-dsa no-des no-cmp no-sock no-chacha no-poly1305 no-blake2 no-dgram no-rfc3779
    no-multiblock)
  local s b="$work/build/openssl"
  s=$(src_of openssl)
  rm -rf "$b"
  mkdir -p "$b"
  cd "$b"
  CC=emcc AR=emar RANLIB=emranlib perl "$s/Configure" linux-generic32 "${options[@]}" \
    --prefix="$prefix" --libdir=lib $cflags
  make -j"$jobs" build_generated
  make -j"$jobs" libcrypto.a
  mkdir -p "$prefix/lib" "$prefix/include/openssl"
  cp libcrypto.a "$prefix/lib/"
  cp "$s"/include/openssl/*.h include/openssl/*.h "$prefix/include/openssl/"
  local v
  v=$(sed -nE 's/^#[[:space:]]*define OPENSSL_FULL_VERSION_STR "([^"]*)".*/\1/p' include/openssl/opensslv.h)
  write_pc libcrypto "$v" "-I\${includedir}" "-L\${libdir} -lcrypto"
}

build_utf8proc() {
  local s b="$work/build/utf8proc"
  s=$(src_of utf8proc)
  rm -rf "$b"
  cc_many "$b" $cflags -DUTF8PROC_STATIC -- "$s/utf8proc.c"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libutf8proc.a" "$b/utf8proc.o"
  cp "$s/utf8proc.h" "$prefix/include/"
  local v
  v=$(sed -nE 's/^#define UTF8PROC_VERSION_(MAJOR|MINOR|PATCH) ([0-9]+).*/\2/p' "$s/utf8proc.h" | paste -sd.)
  write_pc libutf8proc "$v" "-I\${includedir} -DUTF8PROC_STATIC" "-L\${libdir} -lutf8proc"
}

# The prefix holds static libraries only, so each pkg-config file names everything its library
# needs in Requires and Libs: consumers then link correctly without --static.
flatten_pc() {
  local f
  for f in "$prefix"/lib/pkgconfig/*.pc; do
    awk '
      { line[NR] = $0 }
      /^Requires\.private:/ { rp = rp " " substr($0, 19) }
      /^Libs\.private:/ { lp = lp " " substr($0, 15) }
      END {
        for (i = 1; i <= NR; i++) {
          if (line[i] ~ /^(Requires|Libs)\.private:/) continue
          if (line[i] ~ /^Requires:/) { print line[i] rp; rp = "" }
          else if (line[i] ~ /^Libs:/) { print line[i] lp; lp = "" }
          else print line[i]
        }
        if (rp != "") print "Requires:" rp
      }' "$f" > "$f.tmp"
    mv "$f.tmp" "$f"
  done
}

# Builds the smoke program against the prefix with CMake, the way the game finds its libraries,
# and runs it in headless Chromium: every library must report ok.
smoke_check() {
  local b="$work/build/smoke" profile status=0
  rm -rf "$b"
  mkdir -p "$b"
  {
    emcmake cmake -S "$here/web-smoke" -B "$b" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DSMOKE_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf &&
      cmake --build "$b" -j"$jobs"
  } > "$(log_of smoke)" 2>&1 || {
    echo "web-deps: the smoke program did not build; the end of $(log_of smoke):" >&2
    tail -n 30 "$(log_of smoke)" >&2
    return 1
  }
  cp "$here/web-smoke/index.html" "$b/"
  profile=$(mktemp -d)
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  timeout 120 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" \
    --virtual-time-budget=20000 --dump-dom "file://$b/index.html" > "$b/dom.html" \
    2> "$b/chromium.log" || status=$?
  rm -rf "$profile"
  sed -n '/<pre id="result">/,/<\/pre>/p' "$b/dom.html" | sed -e 's/<[^>]*>//g' -e '/^$/d' \
    -e 's/^/web-deps smoke: /'
  if [ $status -ne 0 ] || ! grep -qE '^[0-9]+ passed, 0 failed' "$b/dom.html"; then
    echo "web-deps: the smoke program failed in Chromium (exit $status); see $b" >&2
    return 1
  fi
}

# The steps are called only where a failure stops the script: bash ignores set -e inside a
# function whose status is tested.
drawing_libraries() {
  step zlib
  step libpng
  step freetype
  step pixman
  step cairo
}

data_libraries() {
  step utf8proc
  step sqlite
  step openssl
}

build_all() {
  local start=$SECONDS
  fetch_sources
  echo "web-deps: sources ready in $((SECONDS - start)) s"
  write_toolchain
  # The configure runs of SDL2 and cairo check one thing after another for minutes on one core:
  # three lanes keep every core busy.
  step sdl2 &
  local lanes=($!) ok=1 lane
  drawing_libraries &
  lanes+=($!)
  data_libraries &
  lanes+=($!)
  for lane in "${lanes[@]}"; do wait "$lane" || ok=0; done
  [ $ok -eq 1 ] || exit 1
  step sdl2_ttf
  step sdl2_image
  step sdl2_mixer
  flatten_pc
  smoke_check
  echo "$key" > "$stamps/all"
  rm -rf "$work/build"
}

mkdir -p "$cache_root" "$stamps" "$work/logs"
# One build at a time per cache: a second caller waits, then finds the prefix ready.
exec 9> "$cache_root/.lock"
flock 9
if [ "$(cat "$stamps/all" 2>/dev/null)" != "$key" ]; then
  start=$SECONDS
  build_all
  echo "web-deps: built in $((SECONDS - start)) s"
elif [ $check -eq 1 ]; then
  write_toolchain
  smoke_check
fi
echo "NUXA_WEB_PREFIX=$prefix"
