#!/usr/bin/env bash
# Builds the Windows dependencies that Debian has only as source with mingw-w64,
# each into its own prefix of the cache, named by its Debian source version, so
# it is built once and reused until that version changes.
#   windows/build-deps.sh [--wx-background] [--no-wx] [PACKAGE...]
# --print-prefixes prints the prefixes as shell assignments (dep_<package>=).
# Needs windows/setup.sh first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${COBALTRIX_MINGW_CACHE:-$HOME/.cache/cobaltrix-mingw}
host=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64.cmake
jobs=${COBALTRIX_JOBS:-2}
mkdir -p "$cache/src" "$cache/log"

log() { echo "build-deps: $*" >&2; }

# Debian source version of a package, from the bookworm suite when it has one
# (the security suite's sources are not served).
source_version() {
  local pkg=$1 source
  for source in "$pkg/bookworm" "$pkg"; do
    apt-get source --print-uris -qq "$source" 2>/dev/null |
      sed -n "s/^'[^']*' ${pkg}_\([^ ]*\)\.dsc .*/\1/p" | grep . && return 0
  done
  log "no source package $pkg (is the deb-src entry there? run windows/setup.sh)"
  return 1
}

# Unpacks a source package into a fresh folder and prints that folder.
unpack_source() {
  local pkg=$1 version=$2 dest="$cache/src/$1-$2"
  rm -rf "$dest" && mkdir -p "$dest"
  (cd "$dest" && { apt-get source -qq "$pkg=$version" >/dev/null 2>&1 ||
                   apt-get source -qq "$pkg/bookworm" >/dev/null; })
  find "$dest" -mindepth 1 -maxdepth 1 -type d | head -n1
}

prefix_of() { echo "$cache/$1-$(source_version "$1")"; }

# Runs build_<name> once per version; the stamp marks a complete prefix. A
# lock per package lets two runs share the cache.
ensure() {
  local pkg=$1 fn=$2 version prefix src
  version=$(source_version "$pkg")
  prefix="$cache/$pkg-$version"
  [ -f "$prefix/.complete" ] && return 0
  exec {lock}>"$cache/.lock-$pkg"
  flock "$lock"
  if [ -f "$prefix/.complete" ]; then exec {lock}>&-; return 0; fi
  log "building $pkg $version (log: $cache/log/$pkg.log)"
  rm -rf "$prefix"
  src=$(unpack_source "$pkg" "$version")
  local started=$SECONDS rc
  # set -e holds inside the build step only outside a condition.
  set +e
  ( set -e; "$fn" "$src" "$prefix" ) >"$cache/log/$pkg.log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    log "$pkg failed; last lines of its log:"
    tail -n 30 "$cache/log/$pkg.log" >&2
    return 1
  fi
  touch "$prefix/.complete"
  rm -rf "$cache/src/$pkg-$version"
  exec {lock}>&-
  log "$pkg done in $((SECONDS - started)) s"
}

cmake_build() {  # src prefix [cmake options...]
  local src=$1 prefix=$2; shift 2
  cmake -S "$src" -B "$src/_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$src/_build" -j"$jobs"
  cmake --install "$src/_build"
}

build_libpng() {
  cmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF
}

build_wx() {
  local src=$1 prefix=$2 png
  png=$(prefix_of libpng1.6)
  mkdir -p "$src/_build" && cd "$src/_build"
  # Only the core, base and adv libraries are used; the rest would double the
  # build time. Debian's source drops the bundled zlib and libpng.
  ../configure --host=$host --prefix="$prefix" \
    CC=$host-gcc-posix CXX=$host-g++-posix \
    CPPFLAGS="-I$png/include" LDFLAGS="-L$png/lib" \
    --with-msw --disable-shared --disable-tests \
    --with-zlib=sys --with-libpng=sys --with-regex=builtin \
    --without-libjpeg --without-libtiff --without-liblzma --without-expat \
    --without-opengl --disable-xrc --disable-html \
    --disable-aui --disable-ribbon --disable-propgrid --disable-richtext \
    --disable-stc --disable-webview --disable-mediactrl --disable-webrequest
  make -j"$jobs"
  make install
}

build_libdeflate() {
  # For mingw its makefile names the static library libdeflatestatic.lib.
  make -C "$1" -j"$jobs" CC=$host-gcc-posix AR=$host-ar DISABLE_SHARED=1 \
    libdeflatestatic.lib
  mkdir -p "$2/lib" "$2/include"
  cp "$1/libdeflatestatic.lib" "$2/lib/libdeflate.a"
  cp "$1/libdeflate.h" "$2/include/"
}

build_zopfli() {
  cmake_build "$1" "$2" -DZOPFLI_BUILD_SHARED=OFF
  # The packer uses zopfli's inner headers, installed as Debian's package does.
  mkdir -p "$2/include/zopfli"
  cp "$1"/src/zopfli/*.h "$2/include/zopfli/"
}

build_googletest() {
  cmake_build "$1" "$2" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

build_unzip() {
  # Win32 makefile of UnZip 6.0, 64-bit: no assembler, no CPU flags. The
  # unpacked source carries Debian's patches already.
  cd "$1"
  make -f win32/Makefile.gcc CC=$host-gcc-posix AR=$host-ar RC=$host-windres \
    NOASM=1 CC_CPU_OPT= LOCAL_UNZIP="-include windows.h" unzip.exe
  mkdir -p "$2/bin" && cp unzip.exe "$2/bin/"
  $host-strip "$2/bin/unzip.exe"
}

build_7zip() {
  cd "$1/CPP/7zip/Bundles/Alone"
  make -f makefile.gcc -j"$jobs" IS_MINGW=1 IS_X64=1 \
    CC=$host-gcc-posix CXX=$host-g++-posix RC=$host-windres
  mkdir -p "$2/bin" && cp "$(find . -name 7za.exe | head -n1)" "$2/bin/"
  $host-strip "$2/bin/7za.exe"
}

declare -A builders=([libpng1.6]=build_libpng [wxwidgets3.2]=build_wx [libdeflate]=build_libdeflate
  [zopfli]=build_zopfli [googletest]=build_googletest [unzip]=build_unzip [7zip]=build_7zip)
with_wx=1; wx_background=0; print=0; only=()
for a in "$@"; do
  case $a in
    --no-wx) with_wx=0 ;;
    --wx-background) wx_background=1 ;;
    --print-prefixes) print=1 ;;
    -*) echo "usage: $0 [--wx-background|--no-wx] [--print-prefixes] [PACKAGE...]" >&2; exit 2 ;;
    *) [ -n "${builders[$a]:-}" ] || { echo "build-deps: unknown package $a" >&2; exit 2; }
       only+=("$a") ;;
  esac
done
if [ $print -eq 1 ]; then
  for pkg in "${!builders[@]}"; do
    echo "dep_$(echo "$pkg" | tr -c 'a-z0-9\n' _)=$(prefix_of "$pkg")"
  done
  exit 0
fi

if [ ${#only[@]} -eq 0 ]; then
  # wxWidgets (with libpng, which only it needs) takes longest: in the
  # background it builds beside the others.
  if [ $with_wx -eq 1 ]; then
    ensure libpng1.6 build_libpng
    if [ $wx_background -eq 1 ]; then
      ( ensure wxwidgets3.2 build_wx ) &
    else
      ensure wxwidgets3.2 build_wx
    fi
  fi
  only=(libdeflate zopfli googletest unzip 7zip)
fi
for pkg in "${only[@]}"; do ensure "$pkg" "${builders[$pkg]}"; done
wait
