#!/bin/sh
# Usage: links_without_qt_network.sh PROGRAM...
# Fails when a program needs Qt Network at every start. On Linux the single-instance guard
# speaks over a Unix socket of its own, so only the network module, loaded on the first request,
# maps Qt Network and the Kerberos and proxy libraries behind it.
for program in "$@"; do
    needed=$(readelf -d "$program") || exit 1
    if printf '%s\n' "$needed" | grep -E 'NEEDED.*libQt6Network'; then
        echo "$program needs Qt Network at every start" >&2
        exit 1
    fi
    symbols=$(nm -C "$program") || exit 1
    if printf '%s\n' "$symbols" | grep -m 3 -E 'QLocalServer|QLocalSocket'; then
        echo "$program holds the named-pipe guard that is for Windows only" >&2
        exit 1
    fi
done
