#!/usr/bin/env bash
# Converts every game of a folder with the native command line and with the
# Windows one under wine, the Windows copies and TEMP in folders whose names
# hold blanks and Chinese characters, and requires the same results: every
# entry name byte for byte, every entry's bytes, every descriptor.
#   compare-conversions.sh NATIVE_CLI WINDOWS_CLI GAMES_FOLDER WORK_FOLDER
set -uo pipefail
native=$1 windows=$2 games=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../windows/wine-run.sh

shopt -s nullglob
jars=("$games"/*.jar)
[ ${#jars[@]} -gt 0 ] || { echo "no games in $games: skipped"; exit 77; }

rm -rf "$work" && mkdir -p "$work/native" "$work/windows/张三 的游戏"
native_dir=$work/native windows_dir="$work/windows/张三 的游戏"
for jar in "${jars[@]}"; do
  cp "$jar" "$native_dir/" && cp "$jar" "$windows_dir/"
done
# A game whose entry names hold Chinese characters: in UTF-8, flagged as jar
# tools write them, and in GBK without the flag from a DOS-like system, as
# old Chinese packers wrote them; and names that differ only in case.
python3 - "$native_dir/中文条目.jar" <<'PY'
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMIDlet-1: 游戏, /图标.png, Main\r\n"
               "MIDlet-Name: 游戏\r\nMIDlet-Vendor: 张三\r\nMIDlet-Version: 1.0\r\n"
               "MicroEdition-Profile: MIDP-1.0\r\nMicroEdition-Configuration: CLDC-1.0\r\n")
    z.writestr("图标.png", b"\x89PNG\r\n\x1a\n")
    z.writestr("数据/关卡 1.dat", b"level")
    z.writestr("res/Map.dat", b"upper")
    z.writestr("Res/map.dat", b"lower")
    dos = zipfile.ZipInfo("gbk/XXXX.dat")
    dos.create_system = 0
    z.writestr(dos, b"gbk")
    # Entries the unarchiver makes read-only: by the DOS attribute and by
    # the Unix mode. The run must still patch, pack and remove them.
    locked = zipfile.ZipInfo("locked/dos.dat")
    locked.create_system, locked.external_attr = 0, 0x01
    z.writestr(locked, b"read-only (DOS)")
    locked = zipfile.ZipInfo("locked/unix.dat")
    locked.create_system, locked.external_attr = 3, 0o100444 << 16
    z.writestr(locked, b"read-only (Unix)")
# The placeholder becomes the GBK name in both headers; no length changes.
data = open(path, "rb").read().replace(b"gbk/XXXX.dat", "gbk/关卡.dat".encode("gbk"))
open(path, "wb").write(data)
PY
cp "$native_dir/中文条目.jar" "$windows_dir/"
cp "$native_dir/中文条目.jar" "$work/中文条目.jar"
# A read-only source archive: read, never changed.
chmod a-w "$native_dir/中文条目.jar" "$windows_dir/中文条目.jar"

export COBALTRIX_REGISTRY_ROOT=$work/registry TEMP=$work/temp
mkdir -p "$TEMP"
start=$SECONDS
(cd "$native_dir" && "$native" *.jar > ../native.log 2>&1)
echo "native: exit $?, $((SECONDS - start)) s"
# Default settings under wine too: no value left by another test.
"$wine_run" reg delete 'HKCU\Software\VellmoorsCobaltrix' /f >/dev/null 2>&1
# Wine takes TEMP from the registry, as Windows does: the program gets its
# own from cmd, so that the tests running beside this one keep theirs.
windows_temp="$work/windows/用户 临时"
mkdir -p "$windows_temp"
start=$SECONDS
(cd "$windows_dir" && env -u TEMP -u COBALTRIX_REGISTRY_ROOT "$wine_run" cmd /c \
   set "TEMP=$("$wine_run" winepath -w "$windows_temp")" "&&" \
   "$("$wine_run" winepath -w "$windows")" *.jar > ../windows.log 2>&1)
echo "windows: exit $?, $((SECONDS - start)) s"
# The games with names beyond ASCII and case twins once more under the
# Chinese code page (936), through which UnZip for Windows passes names.
cp936_dir="$work/windows-936/游戏 目录"
cp936_games=("$native_dir/中文条目.jar")
[ -f "$native_dir/raydac__Penalty_N3410.jar" ] && cp936_games+=("$native_dir/raydac__Penalty_N3410.jar")
mkdir -p "$cp936_dir" "$work/locale" && cp "${cp936_games[@]}" "$cp936_dir/"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" >/dev/null 2>&1
(cd "$cp936_dir" && env -u TEMP -u COBALTRIX_REGISTRY_ROOT LOCPATH="$work/locale" \
   LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$wine_run" cmd /c \
   set "TEMP=$("$wine_run" winepath -w "$windows_temp")" "&&" \
   "$("$wine_run" winepath -w "$windows")" *.jar > ../windows.log 2>&1)
echo "windows, code page 936: exit $?"
# A run in which a game failed keeps the tools' output beside WorkFolder.
if [ -f "$windows_temp/Tarnlock_tools.log" ]; then
  echo "tools' output of the failed Windows run:"
  tail -n 40 "$windows_temp/Tarnlock_tools.log"
fi

# Outputs known to differ (known-gaps.txt): reported apart, never hidden.
declare -A known=() gap_seen=()
while read -r base reason; do
  [ -n "$base" ] && [ "${base:0:1}" != "#" ] && known[$base]=$reason
done < "$here/known-gaps.txt"
failures=0
# Every source archive as it was, and nothing of the run left in TEMP.
for jar in "${jars[@]}" "$work/中文条目.jar"; do
  cmp -s "$jar" "$windows_dir/${jar##*/}" || { echo "CHANGED source: ${jar##*/}"; failures=$((failures + 1)); }
done
left=$(find "$windows_temp" -mindepth 1 | head -n 5)
[ -z "$left" ] || { echo "LEFT in TEMP: $left"; failures=$((failures + 1)); }
report() {  # made file, message
  local base=${1##*/}
  base=${base%%[*}; base=${base%_new.ja?}
  if [ -n "${known[$base]:-}" ]; then
    gap_seen[$base]=1
  else
    echo "$2"
    failures=$((failures + 1))
  fi
}
compare() {  # made file, what, native file, windows file
  cmp -s "$3" "$4" || report "$1" "DIFFERENT $2"
}
compare_outputs() {  # Windows games folder; reads the made files' paths, NUL-ended
  local windows_games=$1 made other
  while IFS= read -r -d '' made; do
    other="$windows_games/$made"
    if [ ! -f "$other" ]; then
      report "$made" "MISSING under Windows: $made"; continue
    fi
    case $made in
      *.jar)
        # Entry names exactly as stored, then each entry's bytes.
        compare "$made" "$made (entry names)" <(unzip -Z1 "$native_dir/$made") <(unzip -Z1 "$other")
        while IFS= read -r entry; do
          compare "$made" "$made: $entry" <(unzip -p "$native_dir/$made" "$entry" 2>/dev/null) \
                                  <(unzip -p "$other" "$entry" 2>/dev/null)
        done < <(unzip -Z1 "$native_dir/$made" | sed 's/[][*?\\]/\\&/g')
        ;;
      *) compare "$made" "$made" "$native_dir/$made" "$other" ;;
    esac
  done
}
made_files() {  # folder: what a run made there
  (cd "$1" && find . -type f \( -name '*_new.jar' -o ! -name '*.jar' \) -print0 | sort -z)
}
compare_outputs "$windows_dir" < <(made_files "$native_dir")
compare_outputs "$cp936_dir" < <(made_files "$cp936_dir")
made=$(find "$cp936_dir" -name '*_new.jar' | wc -l)
[ "$made" -eq ${#cp936_games[@]} ] || { echo "code page 936: $made of ${#cp936_games[@]} games converted"; failures=$((failures + 1)); }
# The Chinese game's entry names come back byte for byte on both systems.
raw_names() {  # archive: each entry name as stored, in hex
  python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.orig_filename.encode("utf-8" if i.flag_bits & 0x800 else "cp437").hex())' "$1"
}
for side in "$native_dir" "$windows_dir"; do
  lost=$(comm -23 <(raw_names "$native_dir/中文条目.jar" | sort) \
                  <(raw_names "$side/Cobaltrix_out/ZWTM_new.jar" 2>/dev/null | sort))
  [ -z "$lost" ] || { echo "entry names changed in $side: $lost"; failures=$((failures + 1)); }
done
made=$(cd "$native_dir" && find . -name '*_new.jar' | wc -l)
[ "$made" -gt 0 ] || { echo "the native run made nothing to compare"; failures=$((failures + 1)); }
extra=$(comm -13 <(cd "$native_dir" && find . -type f | sort) <(cd "$windows_dir" && find . -type f | sort))
[ -z "$extra" ] || { echo "ONLY under Windows: $extra"; failures=$((failures + 1)); }
# The two logs line for line, each with its games' folder taken out of the
# paths and Windows' separators written as '/'; wine's own notes left out.
python3 - "$work/native.log" "$native_dir" "$work/windows/windows.log" \
  "$("$wine_run" winepath -w "$windows_dir")" <<'PY' || failures=$((failures + 1))
import difflib, sys
def lines(path, folder, separator):
    text = open(path, encoding="utf-8", errors="replace").read().replace("\r", "")
    text = text.replace(folder + separator, "").replace(folder, "").replace(separator, "/")
    return [line for line in text.split("\n") if not line.startswith("wine: ")]
native = lines(sys.argv[1], sys.argv[2], "/")
windows = lines(sys.argv[3], sys.argv[4], "\\")
diff = list(difflib.unified_diff(native, windows, "native log", "Windows log", n=1, lineterm=""))
print("\n".join(diff[:40]))
sys.exit(1 if diff else 0)
PY
for base in "${!known[@]}"; do
  if [ -n "${gap_seen[$base]:-}" ]; then
    echo "KNOWN GAP $base: ${known[$base]}"
  else
    echo "FIXED $base: it matches now; take it off known-gaps.txt"
    failures=$((failures + 1))
  fi
done
echo "$failures differences"
[ $failures -eq 0 ]
