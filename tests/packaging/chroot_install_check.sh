#!/usr/bin/env bash
# Installs the Debian package with apt-get into a fresh, throwaway Debian 12
# system (debootstrap, run as root, network needed), converts the demo game
# with the installed command line, removes the package and checks that
# nothing of it is left. Slow (it downloads a system and the desktop
# libraries), so it is run by hand rather than by ctest:
#   tests/packaging/chroot_install_check.sh path/to/cobaltrix_*.deb [mirror]
set -euo pipefail
deb=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
root=$(mktemp -d /var/tmp/cobaltrix-chroot.XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
cleanup() {
  for m in proc dev/pts dev; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

in_root apt-get update -qq
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")" >/dev/null
in_root sh -c 'mkdir -p /tmp/run && cd /tmp/run && cobaltrix-cli' > "$root/tmp/log.txt" 2>&1 ||
  { cat "$root/tmp/log.txt"; fail "the installed command line did not convert the demo game"; }
ls "$root"/tmp/run/*_new.jar >/dev/null || fail "no converted demo game"
in_root cobaltrix-kzip /? >/dev/null || fail "cobaltrix-kzip"
in_root man -w cobaltrix-cli >/dev/null 2>&1 || in_root test -f /usr/share/man/man1/cobaltrix-cli.1.gz || fail "man page"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq cobaltrix' > "$root/tmp/remove.txt" 2>&1 ||
  { cat "$root/tmp/remove.txt"; fail "removing"; }
grep -i "not empty" "$root/tmp/remove.txt" && fail "removal left folders behind"
left=$(cd "$root" && find usr -path '*cobaltrix*' | grep -v '^usr/share/doc' || true)
[ -z "$left" ] || fail "left after removal: $left"
echo "installed with apt-get, converted the demo game, removed cleanly"
