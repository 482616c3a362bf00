#!/bin/bash
# Runs a program of the Windows build under wine, in the build's own wine
# prefix, bounded in time. The first call starts a lasting wine server and
# boots the prefix with its output on /dev/null: wine's background programs
# started by a test would otherwise hold the test's output open, and the
# caller would wait for them forever. A new prefix gets its fonts linked.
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
  # Wine's own faces (Tahoma; Marlett draws the caption buttons) are found
  # in the prefix's font folder. They lack Chinese characters, so each face
  # the windows use links to an installed Chinese font (fonts-wqy-microhei).
  if [ ! -f "$WINEPREFIX/.fonts-linked" ]; then
    linked=1
    fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts" && cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || linked=0
    for face in Tahoma "Microsoft Sans Serif" "Segoe UI"; do
      timeout 60 "$wine/wine64" reg add \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f \
        </dev/null >/dev/null 2>&1 9>&- || linked=0
    done
    # Text drawn through Uniscribe (edit controls) falls back to SimSun for
    # Chinese characters, as on a Chinese system: let that name find the
    # same font.
    timeout 60 "$wine/wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v SimSun /d 'WenQuanYi Micro Hei' /f </dev/null >/dev/null 2>&1 9>&- || linked=0
    [ $linked -eq 1 ] && touch "$WINEPREFIX/.fonts-linked"
  fi
} 9>"$WINEPREFIX/.server-lock"

exec timeout -k 10 "${COBALTRIX_WINE_TIMEOUT:-600}" "$wine/wine64" "$@"
