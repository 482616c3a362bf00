#!/usr/bin/env bash
# Installs every package that building, running and testing Cobaltrix needs,
# on Debian 12. Idempotent: quiet and quick when everything is there.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  cmake g++ make clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  # the injected Java classes and the demo game are built from source
  openjdk-17-jdk-headless proguard-cli
  # archivers run as child processes, and the packer's libraries
  unzip zip p7zip-full libdeflate-dev zlib1g-dev libzopfli-dev advancecomp
  # the pinyin table is generated from the Unihan readings
  unicode-data bzip2
  # the desktop program and its tests under a virtual display
  libwxgtk3.2-dev libgtk-3-dev pkg-config xvfb xdotool fonts-noto-cjk imagemagick
  # the benchmark scripts
  bc linux-perf time
  # the Debian package and its checks
  dpkg-dev lintian desktop-file-utils man-db
  # a throwaway Debian system for installing and removing the package
  debootstrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
