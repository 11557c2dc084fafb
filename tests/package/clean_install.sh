#!/usr/bin/env bash
# The Debian package on a clean Debian 12: a fresh system made with mmdebstrap, the package
# installed into it with apt (which must find every dependency the package names), the program
# started as a user of that system through its menu entry's Exec line, "Start with computer"
# switched on in the settings window, the package upgraded and the program started through the
# autostart entry, then the package purged. Afterwards nothing of the
# program may be left outside the user's own folders.
# Usage: tests/package/clean_install.sh PACKAGE.deb        Needs root and Debian's mirror.
# The X server, window manager and tray host run outside the new system; the program reaches
# them through the X socket folder bound into it.
set -uo pipefail

deb=$(realpath "${1:?usage: clean_install.sh PACKAGE.deb}") || exit 1
# The e2e steps want a program to name; this run starts the installed one itself.
export TIKO_BIN=/usr/bin/tiko-mer
. "$(dirname "$0")/../e2e/lib.sh"
E2E_NAME=clean-install

[ "$(id -u)" -eq 0 ] || fail "making and entering a system needs root"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/setup installs it)"

ROOT="$E2E_DIR/system"
MOUNTS=()
unmount_all() {
    local i
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount -l "${MOUNTS[i]}" 2>/dev/null
    done
    MOUNTS=()
    # The run's folder is removed at the end: never while it still reaches into this machine's
    # own /dev, /proc or X sockets.
    if findmnt --list --noheadings --output TARGET | grep -qF "$ROOT"; then
        e2e_log "still mounted inside $ROOT; leaving $E2E_DIR in place"
        E2E_DIR=
    fi
}
# lib.sh's own clean-up ends the run with the status it finds; the mounts go first, and the
# status is handed on.
trap 'status=$?; unmount_all; (exit $status); e2e_cleanup' EXIT

bind() {
    mkdir -p "$ROOT$1"
    mount --bind "$1" "$ROOT$1" || fail "could not bind $1 into the new system"
    MOUNTS+=("$ROOT$1")
}

in_root() { chroot "$ROOT" "$@"; }

# Every path of the system but the ones any package manager run or any user changes.
system_files() {
    (cd "$ROOT" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
        -o -path ./tmp -o -path ./home -o -path ./root -o -path ./var/lib/dpkg \
        -o -path ./var/lib/apt -o -path ./var/cache -o -path ./var/log \) -prune -o -print |
        LC_ALL=C sort)
}

started=$SECONDS
e2e_log "making a Debian 12 system"
mmdebstrap --variant=apt --include=passwd --quiet bookworm "$ROOT" http://deb.debian.org/debian \
    >"$E2E_DIR/mmdebstrap.out" 2>&1 || fail "mmdebstrap failed"
e2e_log "made in $((SECONDS - started)) s"
bind /proc
bind /dev
bind /dev/pts
bind /tmp/.X11-unix
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
in_root useradd --create-home --shell /bin/sh tester || fail "could not add the user"
user_id=$(in_root id -u tester)
mkdir -p "$ROOT/run/user/$user_id" && in_root chown tester:tester "/run/user/$user_id" &&
    chmod 700 "$ROOT/run/user/$user_id"
system_files >"$E2E_DIR/before.txt"

cp "$deb" "$ROOT/tmp/package.deb"
# mmdebstrap leaves no package lists behind.
in_root apt-get update >"$E2E_DIR/apt-update.out" 2>&1 || fail "apt could not read the mirror"
in_root apt-get install --yes --no-install-recommends /tmp/package.deb \
    >"$E2E_DIR/apt-install.out" 2>&1 || fail "apt could not install the package"
e2e_log "installed with its dependencies in $((SECONDS - started)) s"
in_root dpkg -L tiko-mer >"$E2E_DIR/package-files.txt" || fail "dpkg does not know the package"

entry="$ROOT/usr/share/applications/com.tiko.mer.desktop"
[ -f "$entry" ] || fail "the package has no menu entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -1)
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
[[ "$exec_line" == *%* ]] && fail "the menu entry's Exec line holds a field code: $exec_line"

home=/home/tester
APP_LOG="$ROOT$home/.local/state/com.tiko.mer/logs/Tiko Mer.log"
start_x with-tray
# start_session EXEC: the user's session as a display manager makes it (the display, a runtime
# folder, the PATH of a login shell, and nothing else) running an Exec line, which without field
# codes and with at most a quoted path the shell reads as the desktop does.
start_session() {
    e2e_log "starting the Exec line $1"
    chroot --userspec=tester:tester "$ROOT" env -i HOME=$home USER=tester LOGNAME=tester \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="/run/user/$user_id" \
        /bin/sh -c "exec $1" >>"$E2E_DIR/app.out" 2>&1 &
    APP_PID=$!
    e2e_track "$APP_PID"
}
start_session "$exec_line"
wait_until 15 overlay_window || fail "the installed program showed no overlay"
wait_until 10 tray_icon_centre || fail "the installed program's icon did not dock in the tray"

# "Start with computer" is the first switch of the General section.
open_settings
xdotool key --delay 80 Tab Tab space
autostart="$ROOT$home/.config/autostart/com.tiko.mer.desktop"
wait_until 5 test -f "$autostart" || fail "\"Start with computer\" wrote no autostart entry"
grep -qx 'Exec="/usr/bin/tiko-mer"' "$autostart" ||
    fail "the autostart entry does not start the installed program: $(grep Exec "$autostart")"
desktop-file-validate "$autostart" >"$E2E_DIR/autostart-validate.out" 2>&1 ||
    fail "the autostart entry is not a valid desktop entry: $(cat "$E2E_DIR/autostart-validate.out")"
close_settings
quit_app

# An upgrade replaces the program under the user's entry, which must go on starting it: the same
# package under a higher version, then a start from the autostart entry's Exec line.
dpkg-deb --raw-extract "$deb" "$E2E_DIR/upgrade" || fail "could not unpack the package"
sed -i 's/^Version: .*/&+1/' "$E2E_DIR/upgrade/DEBIAN/control"
dpkg-deb --root-owner-group --build "$E2E_DIR/upgrade" "$ROOT/tmp/upgrade.deb" \
    >"$E2E_DIR/dpkg-deb.out" 2>&1 || fail "could not pack the upgrade"
in_root apt-get install --yes --no-install-recommends /tmp/upgrade.deb \
    >"$E2E_DIR/apt-upgrade.out" 2>&1 || fail "apt could not upgrade the package"
in_root dpkg-query --show --showformat='${Version}' tiko-mer | grep -q '+1$' ||
    fail "the upgrade was not installed"
autostart_exec=$(sed -n 's/^Exec=//p' "$autostart")
start_session "$autostart_exec"
wait_until 15 overlay_window || fail "the autostart entry's Exec line showed no overlay after the upgrade"
wait_until 10 tray_icon_centre || fail "the upgraded program's icon did not dock in the tray"
quit_app

in_root apt-get purge --yes tiko-mer >"$E2E_DIR/apt-purge.out" 2>&1 ||
    fail "apt could not remove the package"
in_root apt-get autoremove --purge --yes >"$E2E_DIR/apt-autoremove.out" 2>&1 ||
    fail "apt could not remove the dependencies"
system_files >"$E2E_DIR/after.txt"
left=$(LC_ALL=C comm -13 "$E2E_DIR/before.txt" "$E2E_DIR/after.txt")
[ -z "$left" ] || fail "left behind after purging the package:
$left"
[ -f "$autostart" ] || fail "purging the package removed the user's own autostart entry"
e2e_log "purged, nothing left, in $((SECONDS - started)) s"
e2e_done
