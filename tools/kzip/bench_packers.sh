#!/usr/bin/env bash
# Packs the unpacked trees of real game archives with cobaltrix-kzip and with
# the usual ZIP packers, in one run, and prints each one's total archive
# size, wall time and processor time, then cobaltrix-kzip's figures as
# ratios: to 7za -mx9 and advzip -z -4, its worst tree against 7za, and its
# speed-up from one thread to the default (one per core). A figure to
# read, not a test.
#
#   tools/kzip/bench_packers.sh [-k path/to/cobaltrix-kzip] [-s] [-d trees] [game.jar ...]
#
# Without archives it takes every .jar of the shared corpus beside the
# repository; -d takes every sub-folder of `trees` as a game tree instead.
# -s skips advzip -4, which takes seconds to tens of seconds per archive.
# Run it under nice -n 19 on a shared machine; the packers take turns tree
# by tree, so the ratios hold better than the absolute times.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kzip=""
skip_slow=0
tree_folder=""
while getopts "k:sd:" opt; do
  case $opt in
    k) kzip=$OPTARG ;;
    s) skip_slow=1 ;;
    d) tree_folder=$(cd "$OPTARG" && pwd) ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ -z "$kzip" ]; then
  for candidate in "$here/../../build/bin/cobaltrix-kzip" "$(command -v cobaltrix-kzip || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then kzip=$candidate; break; fi
  done
fi
[ -n "$kzip" ] && [ -x "$kzip" ] || { echo "cobaltrix-kzip not found; pass -k" >&2; exit 2; }
kzip=$(cd "$(dirname "$kzip")" && pwd)/$(basename "$kzip")
for tool in 7za zip advzip unzip; do
  command -v $tool >/dev/null || { echo "$tool is not installed (setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-packers-XXXXXX")
trap 'rm -rf "$work"' EXIT
trees=()
if [ -n "$tree_folder" ]; then
  tree_root=$tree_folder
  for dir in "$tree_root"/*/; do trees+=("$(basename "$dir")"); done
else
  jars=("$@")
  [ ${#jars[@]} -gt 0 ] || jars=("$here"/../../../shared/corpus/*.jar)
  tree_root=$work/trees
  mkdir -p "$tree_root"
  for jar in "${jars[@]}"; do
    name=$(basename "$jar" .jar)
    if unzip -qq -o "$jar" -d "$tree_root/$name" >/dev/null 2>&1; then
      trees+=("$name")
    else
      echo "skipped (does not unpack): $jar" >&2
    fi
  done
fi
[ ${#trees[@]} -gt 0 ] || { echo "no game trees" >&2; exit 2; }
raw=$(find -L "${trees[@]/#/$tree_root/}" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
echo "${#trees[@]} game trees, $(find -L "${trees[@]/#/$tree_root/}" -type f | wc -l) files, $raw bytes unpacked"

# pack_NAME: packs the current folder (a game tree) into the archive $1.
pack_kzip()   { "$kzip" /r /y /rn "$1" '*' >/dev/null; }
pack_kzip1()  { "$kzip" /r /y /rn /t1 "$1" '*' >/dev/null; }
pack_7za()    { 7za a -tzip -mx9 -y -r -- "$1" '*' >/dev/null; }
pack_zip()    { zip -q -r -9 -X "$1" .; }
pack_advzip3() { zip -q -r -9 -X "$1" . && advzip -q -z -3 "$1"; }
pack_advzip4() { zip -q -r -9 -X "$1" . && advzip -q -z -4 "$1"; }

packers=(kzip kzip1 7za zip advzip3)
labels=("cobaltrix-kzip" "  ... /t1" "7za -mx9" "zip -9 -X" "advzip -z -3")
if [ $skip_slow -eq 0 ]; then packers+=(advzip4); labels+=("advzip -z -4"); fi
declare -A wall cpu tree_wall
for name in "${packers[@]}"; do wall[$name]=0; cpu[$name]=0; mkdir -p "$work/out/$name"; done

# Tree by tree, every packer in turn, so that a change in the machine's
# load (it is shared) falls on all of them alike.
ticks=$(getconf CLK_TCK)
for tree in "${trees[@]}"; do
  for name in "${packers[@]}"; do
    start=$(date +%s.%N)
    cpu0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    (cd "$tree_root/$tree" && "pack_$name" "$work/out/$name/$tree.zip")
    cpu1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    end=$(date +%s.%N)
    tree_wall[$name]=$(echo "$end - $start" | bc)
    wall[$name]=$(echo "${wall[$name]} + ${tree_wall[$name]}" | bc)
    cpu[$name]=$(echo "${cpu[$name]} + ($cpu1 - $cpu0) / $ticks" | bc -l)
  done
  ratio=$(echo "${tree_wall[kzip]} / ${tree_wall[7za]}" | bc -l)
  if [ -z "${worst:-}" ] || [ "$(echo "$ratio > $worst" | bc)" = 1 ]; then
    worst=$ratio; worst_tree=$tree
  fi
done

results=()
for i in "${!packers[@]}"; do
  name=${packers[$i]}
  bytes=$(cat "$work/out/$name"/*.zip | wc -c)
  bad=0
  for f in "$work/out/$name"/*.zip; do unzip -tqq "$f" >/dev/null 2>&1 || bad=$((bad + 1)); done
  results+=("$(printf '%-16s %12s %9.2f %9.2f %6s' "${labels[$i]}" "$bytes" "${wall[$name]}" "${cpu[$name]}" "$bad")")
done

printf '%-16s %12s %9s %9s %6s\n' "packer" "total bytes" "wall s" "cpu s" "bad"
printf '%s\n' "${results[@]}"
echo "(advzip rows include the zip -9 -X run they recompress; cpu s counts all"
echo " child processes; bad = archives that unzip -t rejects)"

total() { cat "$work/out/$1"/*.zip | wc -c; }
ratio() { printf '%.3f' "$(echo "$1 / $2" | bc -l)"; }
for tree in "${trees[@]}"; do
  cmp -s "$work/out/kzip/$tree.zip" "$work/out/kzip1/$tree.zip" ||
    echo "DIFFERS: $tree packs differently with one thread" >&2
done
echo
echo "cobaltrix-kzip against 7za -mx9: bytes $(ratio "$(total kzip)" "$(total 7za)")," \
  "wall $(ratio "${wall[kzip]}" "${wall[7za]}"), cpu $(ratio "${cpu[kzip]}" "${cpu[7za]}")"
if [ $skip_slow -eq 0 ]; then
  echo "cobaltrix-kzip against advzip -z -4: bytes $(ratio "$(total kzip)" "$(total advzip4)")," \
    "wall $(ratio "${wall[kzip]}" "${wall[advzip4]}")"
fi
echo "worst tree against 7za: $(printf '%.2f' "$worst") ($worst_tree)"
echo "one thread to the default: $(ratio "${wall[kzip1]}" "${wall[kzip]}") times as fast"
