#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that has an unlocked gnome-keyring Secret
# Service, with a throw-away home folder. Every process it starts is ended by its id.
# Usage: with_secret_service.sh COMMAND [ARG...]
set -uo pipefail
home=$(mktemp -d)
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- bash -c '
    printf %s tiko-test | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >/dev/null 2>&1 &
    keyring=$!
    for _ in $(seq 1 200); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true" && break
        sleep 0.05
    done
    TIKO_TEST_SECRET_SERVICE=1 "$@"
    status=$?
    kill "$keyring" 2>/dev/null
    wait "$keyring" 2>/dev/null
    exit $status' bash "$@"
status=$?
rm -rf "$home"
exit $status
