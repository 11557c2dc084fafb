#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server on a free display, then ends that
# server by its process id. Usage: with_xvfb.sh COMMAND [ARG...]
set -uo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
"$(dirname "$0")/../support/xvfb-on-free-display" -screen 0 1024x768x24 -nolisten tcp \
    3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
    kill "$xvfb" 2>/dev/null
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
