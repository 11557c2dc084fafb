#!/bin/sh
# Usage: links_without_http_client.sh PROGRAM...
# Fails when a program holds the Qt Network HTTP client itself rather than reaching it through
# the network module: Qt Network and the Kerberos and proxy libraries behind it are to be mapped
# only once a request is made, not at every start.
for program in "$@"; do
    symbols=$(nm -C "$program") || exit 1
    if printf '%s\n' "$symbols" | grep -E 'QNetworkAccessManager|QNetworkRequest|sendHttpRequestWithQt'; then
        echo "$program holds the HTTP client that the network module keeps to itself" >&2
        exit 1
    fi
done
