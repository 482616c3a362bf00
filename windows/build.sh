#!/usr/bin/env bash
# The Windows package, cross-built on Debian 12:
#   windows/build.sh [--test] [--no-gui]
# installs what it needs, builds the dependencies once into the cache
# (~/.cache/cobaltrix-mingw), the build-time programs natively (build-win/host),
# the programs with mingw-w64 (build-win/cross), and writes
# dist/cobaltrix-<version>-win64.zip. --test also runs the test suites under
# wine; --no-gui leaves out the desktop program (and wxWidgets, whose first
# build takes a quarter of an hour).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
run_tests=0 gui=ON
for a in "$@"; do
  case $a in
    --test) run_tests=1 ;;
    --gui) gui=ON ;;
    --no-gui) gui=OFF ;;
    *) echo "usage: $0 [--test] [--no-gui]" >&2; exit 2 ;;
  esac
done

./setup.sh
windows/setup.sh
windows/build-deps.sh $([ $gui = ON ] || echo --no-wx)
eval "$(windows/build-deps.sh --print-prefixes)"

# The build-time programs run here, so they are built for this machine; so
# is the command line that the Windows conversions are compared with.
cmake -S . -B build-win/host -DCOBALTRIX_BUILD_GUI=OFF -DCOBALTRIX_BUILD_TESTS=OFF \
  -DCOBALTRIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-win/host -j2 --target make_pinyin_table cobaltrix_classcheck \
  cobaltrix_templatetable cobaltrix_make_icons cobaltrix-cli cobaltrix-kzip

wine_prefix=$root/build-win/wine
cmake -S . -B build-win/cross -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  "-DCOBALTRIX_MINGW_PREFIXES=$dep_libpng1_6;$dep_wxwidgets3_2;$dep_libdeflate;$dep_zopfli;$dep_googletest" \
  -DwxWidgets_CONFIG_EXECUTABLE="$dep_wxwidgets3_2/bin/wx-config" \
  -DCOBALTRIX_HOST_TOOLS="$root/build-win/host/host-tools.cmake" \
  -DCOBALTRIX_UNZIP_EXE="$dep_unzip/bin/unzip.exe" -DCOBALTRIX_7ZA_EXE="$dep_7zip/bin/7za.exe" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/windows/wine-run.sh" \
  -DCOBALTRIX_BUILD_GUI=$gui -DCOBALTRIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-win/cross -j2

version=$(sed -n 's/^project(Cobaltrix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=cobaltrix-$version-win64
stage=build-win/dist/$name
rm -rf "$stage" && mkdir -p "$stage" dist
# The front ends carry the archivers; the packer also stands alone.
for exe in cobaltrix.exe cobaltrix-cli.exe cobaltrix-kzip.exe; do
  [ -f "build-win/cross/bin/$exe" ] || continue
  # A desktop program left from an earlier build stays out of a --no-gui package.
  [ $gui = ON ] || [ $exe != cobaltrix.exe ] || continue
  x86_64-w64-mingw32-strip -o "$stage/$exe" "build-win/cross/bin/$exe"
done
cp -r build-win/cross/bin/demo "$stage/"
cp windows/README.txt "$stage/"
rm -f "dist/$name.zip"
(cd build-win/dist && zip -qr "$root/dist/$name.zip" "$name")
echo "windows/build: dist/$name.zip"

if [ $run_tests -eq 1 ]; then
  # A running wine server and a booted prefix keep each test at a fraction of
  # a second, and no wine process is left holding ctest's output open.
  export WINEPREFIX=$wine_prefix WINEDEBUG=-all
  timeout 120 /usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
  timeout 300 windows/wine-run.sh wineboot -i >/dev/null 2>&1
  status=0
  timeout 2400 ctest --test-dir build-win/cross --output-on-failure -j2 || status=$?
  timeout 60 /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  exit $status
fi
