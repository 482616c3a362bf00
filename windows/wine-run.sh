#!/bin/bash
# Runs a program of the Windows build under wine, in the build's own wine
# prefix, bounded in time. The first call starts a lasting wine server and
# boots the prefix with its output on /dev/null: wine's background programs
# started by a test would otherwise hold the test's output open, and the
# caller would wait for them forever.
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:=$here/../build-win/wine}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
wine=/usr/lib/wine

mkdir -p "$WINEPREFIX"
{
  flock 9
  pid=$(cat "$WINEPREFIX/.server-pid" 2>/dev/null)
  if [ -z "$pid" ] || [[ "$(cat /proc/"$pid"/comm 2>/dev/null)" != wineserver* ]]; then
    setsid "$wine/wineserver" -f -p </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$WINEPREFIX/.server-pid"
    timeout 300 "$wine/wine64" wineboot -i </dev/null >/dev/null 2>&1 9>&-
  fi
} 9>"$WINEPREFIX/.server-lock"

exec timeout -k 10 "${COBALTRIX_WINE_TIMEOUT:-600}" "$wine/wine64" "$@"
