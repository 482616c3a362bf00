#!/usr/bin/env bash
# Converts real game archives with cobaltrix-cli, once per packer, and
# compares each conversion's wall time with the same unzip and packer
# commands run bare on the same archive, so that the cost of our own work
# (class patching, helper injection, manifest, descriptors, process
# handling) shows as the difference. A figure to read, not a test.
#
#   tools/bench/bench_conversion.sh [-b build/bin] [-r runs] [game.jar ...]
#
# Without archives it takes every .jar of the shared corpus beside the
# repository. Settings come from an empty private store (the defaults).
# Each figure is the best of `runs` (default 5), which keeps a shared,
# noisy machine's hiccups out of the comparison. The bare commands are all
# the tool runs a conversion makes: unpack the game, extract the helper
# canvas (and the Nokia classes when the log says the game needs them)
# from the helper package, pack the tree, remove the tree. Where perf is
# available, the CPU time of cobaltrix-cli itself (without its children)
# is shown too: it is our own work without the file system's share, which
# on a disk-backed temporary folder dominates the removal of the tree.
# Set TEMP to choose the temporary folder (a tmpfs shows the code's cost).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin="$here/../../build/bin"
runs=5
while getopts "b:r:" opt; do
  case $opt in
    b) bin=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
bin=$(cd "$bin" && pwd)
package=$(cd "$bin/.." && pwd)/resources/java/nokia_enhanced.zip
[ -f "$package" ] || { echo "no helper package at $package" >&2; exit 2; }
[ -x "$bin/cobaltrix-cli" ] && [ -x "$bin/cobaltrix-kzip" ] || { echo "build first (no $bin/cobaltrix-cli)" >&2; exit 2; }
if [ $# -eq 0 ]; then
  set -- "$here"/../../../shared/corpus/*.jar
fi

work=$(mktemp -d)
export TEMP="${TEMP:-$work/temp}/cobaltrix-bench.$$" COBALTRIX_REGISTRY_ROOT="$work/registry"
mkdir -p "$TEMP" "$work/games"
trap 'rm -rf "$work" "$TEMP"' EXIT
have_perf=0
perf stat --no-inherit -e task-clock -x, -o /dev/null true 2>/dev/null && have_perf=1

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }

# One conversion; prints its wall time and leaves its log in $work/log.
convert_once() {
  rm -rf "$work/games"/*; cp "$1" "$work/games/$2"
  local t0 t1
  t0=$(now)
  "$bin/cobaltrix-cli" --packer "$3" "$work/games/$2" >"$work/log" 2>&1 || true
  t1=$(now)
  elapsed "$t0" "$t1"
}

# The CPU seconds of cobaltrix-cli alone in one conversion.
own_cpu_once() {
  rm -rf "$work/games"/*; cp "$1" "$work/games/$2"
  perf stat --no-inherit -e task-clock -x, -o "$work/perf" \
    "$bin/cobaltrix-cli" --packer "$3" "$work/games/$2" >/dev/null 2>&1 || true
  awk -F, '/task-clock/ { print $1 / 1000 }' "$work/perf"
}

# The same tool runs, bare; prints their wall time.
bare_once() {
  # In the same temporary folder as the conversion, so both meet the same file system.
  local bare="$TEMP/bare"
  rm -rf "$bare"; mkdir -p "$bare/tree"; cp "$package" "$bare/Tarnlockcom.zip"
  local t0 t1
  t0=$(now)
  unzip -qq -o "$work/games/$2" -d "$bare/tree" >/dev/null 2>&1 || true
  (cd "$bare/tree" && unzip -qq -o ../Tarnlockcom.zip 'com/zidodevudurududu/*' >/dev/null 2>&1) || true
  if [ "$4" = 1 ]; then
    (cd "$bare/tree" && unzip -qq -o ../Tarnlockcom.zip 'com/nokia/*' >/dev/null 2>&1) || true
  fi
  if [ "$3" = kzip ]; then
    (cd "$bare/tree" && "$bin/cobaltrix-kzip" /r /y ../out.jar '*' >/dev/null 2>&1)
  else
    (cd "$bare/tree" && 7za a -tzip -y -r -- ../out.jar '*' >/dev/null 2>&1)
  fi
  rm -rf "$bare/tree"
  t1=$(now)
  elapsed "$t0" "$t1"
}

printf '%-34s %7s %9s %9s %7s %9s %7s\n' "archive" "packer" "ours(s)" "bare(s)" "diff %" "ownCPU(s)" "cpu %"
for packer in kzip 7za; do
  total_ours=0; total_bare=0; total_cpu=0
  for jar in "$@"; do
    name=$(basename "$jar")
    ours=1000; bare=1000; cpu=1000
    for ((run = 0; run < runs; run++)); do
      ours=$(min "$ours" "$(convert_once "$jar" "$name" "$packer")")
      nokia=0; grep -q "Nokia API" "$work/log" && nokia=1
      bare=$(min "$bare" "$(bare_once "$jar" "$name" "$packer" "$nokia")")
      [ $have_perf = 1 ] && cpu=$(min "$cpu" "$(own_cpu_once "$jar" "$name" "$packer")")
    done
    [ $have_perf = 1 ] || cpu=0
    total_ours=$(echo "$total_ours + $ours" | bc -l); total_bare=$(echo "$total_bare + $bare" | bc -l)
    total_cpu=$(echo "$total_cpu + $cpu" | bc -l)
    printf '%-34s %7s %9.3f %9.3f %6.1f%% %9.4f %6.1f%%\n' "${name:0:34}" "$packer" "$ours" "$bare" \
      "$(echo "100 * ($ours - $bare) / $ours" | bc -l)" "$cpu" "$(echo "100 * $cpu / $ours" | bc -l)"
  done
  printf '%-34s %7s %9.3f %9.3f %6.1f%% %9.4f %6.1f%%\n\n' "TOTAL" "$packer" "$total_ours" "$total_bare" \
    "$(echo "100 * ($total_ours - $total_bare) / $total_ours" | bc -l)" "$total_cpu" \
    "$(echo "100 * $total_cpu / $total_ours" | bc -l)"
done
