#!/usr/bin/env bash
# Installs the build into a staging root with `cmake --install` and runs the
# installed programs from there: the command line converts the demo game
# from the data folder, the packer packs, and the desktop entry, icons and
# manual pages are where the desktop looks for them.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/root/usr"
for f in bin/cobaltrix bin/cobaltrix-cli bin/cobaltrix-kzip \
         share/applications/cobaltrix.desktop \
         share/man/man1/cobaltrix-cli.1.gz share/man/man1/cobaltrix-kzip.1.gz \
         share/doc/cobaltrix/copyright; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/cobaltrix.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  identify -format '%w %h %[channels]' "$icon" | grep "^$size $size srgba" >/dev/null || fail "icon $size is not ${size}px RGBA"
done
[ -z "$(find "$usr/bin" -mindepth 1 -type d)" ] || fail "folders inside bin/"
desktop-file-validate "$usr/share/applications/cobaltrix.desktop" || fail "desktop entry"
grep -q '^Exec=cobaltrix %F$' "$usr/share/applications/cobaltrix.desktop" || fail "Exec"
grep -q '^MimeType=.*application/x-java-archive;' "$usr/share/applications/cobaltrix.desktop" || fail "MimeType"
for page in cobaltrix-cli cobaltrix-kzip; do
  man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | grep . && fail "man page $page"
done

# The installed programs, with settings and temporary files kept private.
export COBALTRIX_REGISTRY_ROOT="$work/registry" TEMP="$work/temp"
mkdir -p "$work/temp" "$work/run"
cd "$work/run"
"$usr/bin/cobaltrix-cli" > log.txt 2>&1 || { cat log.txt; fail "the installed command line did not convert the demo"; }
ls ./*_new.jar >/dev/null 2>&1 || { cat log.txt; fail "no converted demo in the current folder"; }
[ -z "$(find "$usr/share/cobaltrix" -name "*_new*")" ] || fail "outputs written into the data folder"
unzip -tq ./*_new.jar >/dev/null || fail "the converted demo is no archive"
"$usr/bin/cobaltrix-cli" --help | grep -- "--print-settings" >/dev/null || fail "--help"
mkdir pack && echo hello > pack/a.txt
(cd pack && "$usr/bin/cobaltrix-kzip" /r /y ../packed.zip "*") >/dev/null || fail "kzip"
unzip -l packed.zip | grep a.txt >/dev/null || fail "packed.zip"
echo "installed programs work from the staging root"
