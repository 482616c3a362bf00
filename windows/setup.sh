#!/usr/bin/env bash
# Installs what the Windows cross-build and its wine tests need, on Debian 12,
# and adds the deb-src entry that `apt-get source` needs. Idempotent.
set -euo pipefail

packages=(
  # the cross toolchain and zlib, as binary packages
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  # unpacking Debian's source packages
  dpkg-dev
  # building the dependencies and the project
  cmake make
  # running and testing the programs
  wine64 xvfb xdotool imagemagick fonts-wqy-microhei locales zip unzip
  # wine's own faces (Tahoma, and Marlett for the caption buttons)
  fonts-wine
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The source entries mirror the binary ones (deb822 file of the Debian image).
src_list=/etc/apt/sources.list.d/cobaltrix-deb-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  cat <<'SRC' | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  echo "windows/setup: installing ${missing[*]:-source lists}"
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
