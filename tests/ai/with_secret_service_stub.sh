#!/usr/bin/env bash
# Runs a command inside a private D-Bus session whose Secret Service is the stub of
# secret_service_stub.py (MODE "never" or "late"), with a throw-away home folder. The command
# sees TIKO_TEST_SECRET_SERVICE_STUB=MODE. Every process it starts is ended by its id.
# Usage: with_secret_service_stub.sh MODE COMMAND [ARG...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
shift
home=$(mktemp -d)
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run" STUB="$here/secret_service_stub.py" MODE="$mode"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- bash -c '
    /usr/bin/python3 "$STUB" "$MODE" >"$HOME/stub.out" 2>&1 &
    stub=$!
    for _ in $(seq 1 200); do
        grep -q ready "$HOME/stub.out" 2>/dev/null && break
        sleep 0.05
    done
    if ! grep -q ready "$HOME/stub.out"; then
        echo "the Secret Service stub did not start:" >&2
        cat "$HOME/stub.out" >&2
        kill "$stub" 2>/dev/null
        exit 1
    fi
    TIKO_TEST_SECRET_SERVICE_STUB="$MODE" "$@"
    status=$?
    kill "$stub" 2>/dev/null
    wait "$stub" 2>/dev/null
    exit $status' bash "$@"
status=$?
rm -rf "$home"
exit $status
