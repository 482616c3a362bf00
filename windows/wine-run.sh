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
# This prefix's server works in a folder named after the prefix's device and
# inode. One found there is used, whoever started it: a check for a server of
# its own would boot the prefix again beside running tests at every call.
key="/server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
server_running() {
  local p
  for p in $(pgrep wineserver); do
    [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == *"$key" ]] && return 0
  done
  return 1
}
{
  flock 9
  if ! server_running; then
    setsid "$wine/wineserver" -f -p </dev/null >/dev/null 2>&1 9>&- &
    timeout 300 "$wine/wine64" wineboot -i </dev/null >/dev/null 2>&1 9>&-
  fi
} 9>"$WINEPREFIX/.server-lock"

exec timeout -k 10 "${COBALTRIX_WINE_TIMEOUT:-600}" "$wine/wine64" "$@"
