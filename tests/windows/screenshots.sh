#!/usr/bin/env bash
# The desktop program under wine on a virtual display, as a user meets it: a
# game named on its command line (in a folder with blanks and Chinese
# characters) is converted at once; then the system menu's About item, the
# settings sheet's seven pages and the key-code dialog are opened in turn.
# Each window is saved as a picture. Fails when the program does not start, a
# window does not appear, or the converted archive is missing or broken.
#   screenshots.sh COBALTRIX_EXE WINDOW_DRIVER_EXE GAME_JAR WORK_FOLDER
# Pictures go to WORK_FOLDER/screenshots. The display is :57 unless
# COBALTRIX_SCREEN_DISPLAY names another; an X server already there is used.
set -uo pipefail
program=$(realpath "$1") driver=$(realpath "$2") game=$3 work=$(realpath -m "$4")
wine_run=$(cd "$(dirname "$0")/../../windows" && pwd)/wine-run.sh
wine=/usr/lib/wine
[ -f "$game" ] || { echo "no game at $game: skipped"; exit 77; }

export LC_ALL=C.UTF-8
export DISPLAY=${COBALTRIX_SCREEN_DISPLAY:-:57}
export WINEPREFIX=$work/wine WINEDEBUG=-all
shots=$work/screenshots
games="$work/games/游戏 目录"
rm -rf "$shots" "$work/games" && mkdir -p "$shots" "$games"
cp "$game" "$games/" && chmod u+w "$games"/*
name=$(basename "$game" .jar)

xvfb=
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
fi
stop_all() {
    timeout 30 "$wine/wineserver" -k >/dev/null 2>&1
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}
trap stop_all EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# The driver's output without the console's carriage returns.
drive() { "$wine_run" "$driver" "$@" | tr -d '\r'; }

# All windows share one virtual desktop the size of the screen, drawn by
# wine with Windows' own captions and menus. The setting takes effect in a
# freshly started wine.
drive list >/dev/null
timeout 60 "$wine_run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
timeout 60 "$wine_run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
    /d 1024x768 /f >/dev/null
timeout 30 "$wine/wineserver" -k >/dev/null 2>&1
rm -f "$WINEPREFIX/.server-pid"

# Saves the screen area of the window whose title starts with $1 as $2.png,
# widened by $3 pixels below and right (for an open menu).
shoot() {
    local rect x y w h
    rect=$(drive wait "$1" 20) || { fail "no window \"$1\" for $2"; return 1; }
    sleep 0.7
    read -r x y w h <<<"$rect"
    ((x < 0)) && x=0
    ((y < 0)) && y=0
    import -window root -crop "$((w + ${3:-0}))x$((h + ${3:-0}))+$x+$y" +repage "$shots/$2.png" ||
        fail "could not save $2"
}

# The main window: started with the game's name relative to its folder.
main="Cobaltrix Makes A Game"
(cd "$games" && exec "$wine_run" "$program" "$name.jar") >"$work/program.log" 2>&1 &
runner=$!
if ! drive wait "$main" 60 >/dev/null; then
    fail "the main window did not appear"
    drive list
    exit 1
fi
for _ in $(seq 600); do [ -f "$games/${name}_new.jad" ] && break; sleep 0.2; done
[ -f "$games/${name}_new.jar" ] || fail "no converted archive"
unzip -tq "$games/${name}_new.jar" >/dev/null || fail "the converted archive does not test sound"
sleep 1
shoot "$main" main_after_run
# The log (id 1000) reads in order: each group of lines went in where the
# last one ended, and the path of the game arrived whole.
log=$(drive text "$main" 1000)
grep -qF "游戏 目录\\${name}.jar" <<<"$log" || fail "the log lacks the game's path"
grep -A2 -xF "重新生成jar文件..." <<<"$log" | tail -n1 | grep -qxF "转换完成。请使用以下文件:" ||
    fail "the log's lines are out of order"
[ "$(grep . <<<"$log" | tail -n1)" = "一共处理了 1 个文件，成功 1 个" ] ||
    fail "the log does not end with the summary"

# Minimised: the window shows its big icon; restored for what follows.
drive syscommand "$main" $((0xF020))
sleep 1
import -window root "$shots/main_minimised.png"
drive syscommand "$main" $((0xF120))
sleep 1

# The About item is the last one of the system menu.
drive sysmenu "$main"
if drive menu 10; then
    shoot "$main" main_system_menu 200
    drive keys up return
    shoot "About Cobaltrix" about
else
    fail "the system menu did not open"
fi
drive close "About Cobaltrix"
drive gone "About Cobaltrix" 10 || fail "the About box did not close"

# The settings sheet (Config, id 1001), each page in tab order.
sheet="Cobaltrix Properties"
drive click "$main" 1001
pages=(key_codes screen font filter misc1 misc2 about)
if drive wait "$sheet" 20 >/dev/null; then
    for i in "${!pages[@]}"; do
        drive page "$sheet" "$i" || { fail "page $i did not open"; drive list "$sheet"; }
        shoot "$sheet" "settings_$((i + 1))_${pages[i]}"
    done
    # The key-code dialog, from its button (id 1033) on the first page.
    drive page "$sheet" 0
    drive click "$sheet" 1033
    shoot "KeyCode Config" key_code_dialog
    drive close "KeyCode Config"
    drive gone "KeyCode Config" 10 || fail "the key-code dialog did not close"
    drive close "$sheet"
    drive gone "$sheet" 10 || fail "the settings sheet did not close"
else
    fail "the settings sheet did not appear"
fi

drive close "$main"
for _ in $(seq 100); do kill -0 $runner 2>/dev/null || break; sleep 0.2; done
if kill -0 $runner 2>/dev/null; then
    fail "the program did not end"
    kill $runner
fi
wait $runner || fail "the program ended with status $?"

ls "$shots"
[ $failures -eq 0 ] && echo "all windows shown"
exit $((failures > 0))
