#!/usr/bin/env bash
# Times cobaltrix-cli over a collection of games one archive at a time
# (-j 1) and N at a time (-j N), alternating the two, and prints the best
# wall time of each and their ratio. A figure to read, not a test.
#
#   tools/bench/bench_jobs.sh [-b build/bin] [-r runs] [-j N] [-p packer] [game.jar ...]
#
# Without archives it takes every .jar of the shared corpus beside the
# repository. Settings come from an empty private store (the defaults).
# The games, the outputs and the work folders live under TEMP (default: a
# private folder in /dev/shm when there is one, so the disk of a busy
# machine does not set the pace). The load average is printed before and
# after: on a shared machine the figures are only as good as it is quiet.
# The processor time of the last run of each kind is shown too: divided by
# the number of cores it is the least wall time any -j can reach.
# A third kind, -j 1 with one packer thread, is the fully sequential run:
# plain -j 1 already packs on every core, so it is the baseline that shows
# what running archives side by side gains on its own.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin="$here/../../build/bin"
runs=5
jobs=2
packer=kzip
while getopts "b:r:j:p:" opt; do
  case $opt in
    b) bin=$OPTARG ;;
    r) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    p) packer=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -x "$bin/cobaltrix-cli" ] || { echo "build first (no $bin/cobaltrix-cli)" >&2; exit 2; }
[ $# -gt 0 ] || set -- "$here"/../../../shared/corpus/*.jar

base=${TEMP:-$([ -d /dev/shm ] && echo /dev/shm || echo /tmp)}
work=$(mktemp -d "$base/cobaltrix-jobs-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TEMP="$work/temp" COBALTRIX_REGISTRY_ROOT="$work/registry"
mkdir -p "$TEMP" "$work/games"
cp "$@" "$work/games/"

# One run; prints its wall time and its processor time (all processes).
once() {
  rm -rf "$work/games/Cobaltrix_out"
  /usr/bin/time -f "%e %U %S" -o "$work/time" \
    "$bin/cobaltrix-cli" --packer "$packer" -j "$@" "$work/games"/*.jar >/dev/null 2>&1 || true
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}
best() { printf '%s\n' "$@" | sort -g | head -1; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $# archives; packer $packer"
one=(); many=(); serial=(); cpu1=0; cpun=0; cpus=0
for ((r = 0; r < runs; r++)); do
  read -r wall cpus < <(once 1 --packer-threads 1); serial+=("$wall")
  read -r wall cpu1 < <(once 1); one+=("$wall")
  read -r wall cpun < <(once "$jobs"); many+=("$wall")
done
bs=$(best "${serial[@]}"); b1=$(best "${one[@]}"); bn=$(best "${many[@]}")
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
printf -- '-j 1, one packer thread: best %.2f s of %s (processor time %s s)\n' "$bs" "${serial[*]}" "$cpus"
printf -- '-j 1: best %.2f s of %s (processor time %s s)\n' "$b1" "${one[*]}" "$cpu1"
printf -- '-j %s: best %.2f s of %s (processor time %s s)\n' "$jobs" "$bn" "${many[*]}" "$cpun"
printf 'ratio to the sequential run: %.2f\n' "$(echo "$bs / $bn" | bc -l)"
printf 'ratio to -j 1: %.2f; the processor time spread over %s cores would take %.2f s\n' \
  "$(echo "$b1 / $bn" | bc -l)" "$(nproc)" "$(echo "$cpun / $(nproc)" | bc -l)"
