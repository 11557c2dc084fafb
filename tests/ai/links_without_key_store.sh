#!/bin/sh
# Usage: links_without_key_store.sh PROGRAM...
# Fails when a program links a library of the key store module itself: those are to be mapped
# only once a stored key is worked with, not at every start.
for program in "$@"; do
    libraries=$(ldd "$program") || exit 1
    if printf '%s\n' "$libraries" | grep -E 'lib(crypto|secret-1|gio-2\.0)\.so'; then
        echo "$program links what the key store module keeps to itself" >&2
        exit 1
    fi
done
