#!/usr/bin/env bash
# Ctrl+C at the console stops the Windows command line after the game being
# converted: wine hands SIGINT to the program as the console's Ctrl+C.
#   ctrl-c.sh WINDOWS_CLI GAMES_FOLDER WORK_FOLDER
set -uo pipefail
cli=$1 games=$2 work=$3
wine_run=$(cd "$(dirname "$0")/../../windows" && pwd)/wine-run.sh

shopt -s nullglob
jars=("$games"/*.jar)
[ ${#jars[@]} -gt 2 ] || { echo "fewer than three games in $games: skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
cp "${jars[@]}" "$work/"
cd "$work"

env -u TEMP "$wine_run" "$cli" *.jar > out.log 2> err.log &
runner=$!
# Interrupt once the first game is done.
for _ in $(seq 600); do
  compgen -G 'Cobaltrix_out/*_new.jar' >/dev/null && break
  sleep 0.2
done
program=$(pgrep -P "$runner" | head -n1)
[ -n "$program" ] || { echo "the program was not found running"; exit 1; }
kill -INT "$program"
wait "$runner"
status=$?

converted=$(compgen -G 'Cobaltrix_out/*_new.jar' | wc -l)
echo "exit $status, $converted of ${#jars[@]} games converted"
fail=0
[ $status -eq 1 ] || { echo "expected exit status 1"; fail=1; }
grep -q "Stopped: the remaining archives are not converted." err.log || { echo "no stop message"; fail=1; }
[ "$converted" -ge 1 ] && [ "$converted" -lt ${#jars[@]} ] || { echo "expected a partial run"; fail=1; }
# The summary still ends the log.
grep -q "一共处理了" out.log || { echo "no summary in the log"; fail=1; }
exit $fail
