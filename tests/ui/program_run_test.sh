#!/bin/bash
# The desktop program as a user starts it: an archive on its command line is
# converted at once, Ctrl+click opens the whole log, Esc closes the window;
# two archives ask first. Run under a virtual display (xvfb-run).
# Usage: program_run_test.sh COBALTRIX DEMO_JAR SCREENSHOT_DIR
set -u
program=$1 demo=$2 shots=$3
root=$(mktemp -d /tmp/cobaltrix-program-XXXXXX)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/games" "$root/temp" "$root/registry" "$root/bin" "$shots"
export TEMP=$root/temp COBALTRIX_REGISTRY_ROOT=$root/registry GSETTINGS_BACKEND=memory
# The desktop's "open" keeps a copy of what it was asked to open.
cat > "$root/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >> "$root/opened.txt"
[ -f "\$1" ] && cp "\$1" "$root/opened-file"
exit 0
SCRIPT
chmod +x "$root/bin/xdg-open"
export PATH=$root/bin:$PATH
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until `command` succeeds, for at most $1 tenths of a second.
wait_for() {
    local tenths=$1; shift
    for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
    return 1
}
main_window() { xdotool search --name "^Cobaltrix Makes" 2>/dev/null | head -1; }
has_output() { ls "$root/games" | grep -q '_new\.jar$'; }
# Sends a key to the window under the pointer (no window manager runs here).
key_to() { xdotool mousemove --window "$1" "$2" "$3" && sleep 0.3 && xdotool key "$4"; }
ends() { wait_for 150 bash -c "! kill -0 $1 2>/dev/null"; }

# One archive, named relative to the current folder: converted without a
# question.
cp "$demo" "$root/games/魔法王国.jar"
(cd "$root" && exec "$program" "games/魔法王国.jar") &
pid=$!
wait_for 300 has_output || fail "no converted archive appeared"
sleep 0.5
window=$(main_window)
[ -n "$window" ] || fail "the main window is not there"
import -window root "$shots/program_after_run.png"
# Ctrl+click on a free spot left of the log writes and opens the info log.
xdotool mousemove --window "$window" 40 330 keydown ctrl click 1 keyup ctrl
wait_for 50 test -f "$root/opened-file" || fail "Ctrl+click opened nothing"
grep -q "$TEMP/Tarnlock/CobaltrixInfoLog.txt" "$root/opened.txt" || fail "the info log was not opened"
grep -q "一共处理了 1 个文件，成功 1 个" "$root/opened-file" || fail "the info log lacks the summary"
grep -q $'\r\r' "$root/opened-file" && fail "the info log has doubled carriage returns"
# The About item sits in the context menu of the window's free area.
xdotool mousemove --window "$window" 40 330 click 3
sleep 0.5
xdotool mousemove_relative 20 10 click 1
wait_for 100 bash -c 'xdotool search --name "^About Cobaltrix$" >/dev/null 2>&1' ||
    fail "the context menu did not open the About box"
about=$(xdotool search --name "^About Cobaltrix$" 2>/dev/null | head -1)
sleep 0.5
import -window root "$shots/program_about.png"
[ -n "$about" ] && key_to "$about" 20 20 Escape
wait_for 50 bash -c '! xdotool search --name "^About Cobaltrix$" >/dev/null 2>&1' ||
    fail "Esc did not close the About box"
key_to "$window" 300 300 Escape
ends $pid || { fail "Esc did not close the window"; kill $pid; }
wait $pid; status=$?
[ $status -eq 0 ] || fail "exit status $status"
[ -e "$TEMP/Tarnlock" ] && fail "the work folder is left behind"

# Two archives: the question comes first; Esc on it means No.
rm -f "$root"/games/*_new* "$root"/games/*.jad
cp "$demo" "$root/games/second.jar"
"$program" "$root/games/魔法王国.jar" "$root/games/second.jar" &
pid=$!
wait_for 300 bash -c 'xdotool search --name "^Warning$" >/dev/null 2>&1' || fail "no question for two archives"
question=$(xdotool search --name "^Warning$" 2>/dev/null | head -1)
sleep 0.5
import -window root "$shots/program_cmd_prompt.png"
[ -n "$question" ] && key_to "$question" 20 20 Escape
sleep 1
has_output && fail "converted although the question was answered No"
window=$(main_window)
[ -n "$window" ] && key_to "$window" 300 300 Escape
ends $pid || { fail "the window did not close"; kill $pid; }
wait $pid

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
