#!/usr/bin/env bash
# Builds the Debian package with CPack, checks it with lintian (no errors,
# no warnings) and unpacks it into a staging root, from which the command
# line converts the demo game.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack"
deb=$(ls "$work"/pkg/cobaltrix_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in unzip p7zip-full libwxgtk3.2 libwxbase3.2 libdeflate libzopfli; do
  echo "$depends" | grep "$needed" >/dev/null || fail "Depends lacks $needed: $depends"
done
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian"

dpkg-deb -x "$deb" "$work/root"
export COBALTRIX_REGISTRY_ROOT="$work/registry" TEMP="$work/temp"
mkdir -p "$work/temp" "$work/run"
cd "$work/run"
"$work/root/usr/bin/cobaltrix-cli" > log.txt 2>&1 || { cat log.txt; fail "the packaged command line did not convert the demo"; }
ls ./*_new.jar >/dev/null 2>&1 || fail "no converted demo"
echo "package: $(basename "$deb"); Depends: $depends"
