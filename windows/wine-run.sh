#!/bin/sh
# Runs a program of the Windows build under wine, in the build's own wine
# prefix, bounded in time (a stuck wine process must never hang a test run).
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:=$here/../build-win/wine}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
exec timeout -k 10 "${COBALTRIX_WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
