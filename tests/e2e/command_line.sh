#!/usr/bin/env bash
# The command line: help and version need no display, anything else is refused in one line with
# status 2, and without a usable display the program says so in one line instead of aborting.
# Asking a running copy's program for its version starts nothing and hands nothing over.
. "$(dirname "$0")/lib.sh"

# run_cli NAME [ENV...] -- ARGS...: runs the program, keeping its status, output and errors.
run_cli() {
    local name=$1
    shift
    local envs=()
    while [ "$1" != -- ]; do envs+=("$1"); shift; done
    shift
    env "${envs[@]}" timeout 10 "$TIKO_BIN" "$@" >"$E2E_DIR/$name.stdout" 2>"$E2E_DIR/$name.stderr"
    CLI_STATUS=$?
    CLI_OUT=$(cat "$E2E_DIR/$name.stdout")
    CLI_ERR=$(cat "$E2E_DIR/$name.stderr")
}

# expect NAME STATUS STDOUT-PATTERN STDERR-PATTERN: the status, and each stream matching its
# extended regular expression as a whole (an empty pattern means nothing may be printed there).
expect() {
    local name=$1 status=$2 out=$3 err=$4
    [ "$CLI_STATUS" -eq "$status" ] || fail "$name: status $CLI_STATUS, expected $status
stdout: $CLI_OUT
stderr: $CLI_ERR"
    if [ -z "$out" ]; then [ -z "$CLI_OUT" ] || fail "$name printed: $CLI_OUT"
    else printf %s "$CLI_OUT" | grep -qzE "^$out\$" || fail "$name printed: $CLI_OUT"; fi
    if [ -z "$err" ]; then [ -z "$CLI_ERR" ] || fail "$name complained: $CLI_ERR"
    else
        [ "$(wc -l <"$E2E_DIR/$name.stderr")" -eq 1 ] || fail "$name: not one line on stderr: $CLI_ERR"
        grep -qxE "$err" <<<"$CLI_ERR" || fail "$name complained: $CLI_ERR"
    fi
}

no_display=(-u DISPLAY -u WAYLAND_DISPLAY)
run_cli version "${no_display[@]}" -- --version
expect version 0 'Tiko Mer 1\.3\.5 \(program version 1\.3\.7\)' ''
run_cli help "${no_display[@]}" -- --help
expect help 0 'Usage: tiko-mer \[--help \| --version\].*--version +show the version and exit' ''
run_cli unknown "${no_display[@]}" -- --frobnicate
expect unknown 2 '' "tiko-mer: unknown option '--frobnicate' \(see 'tiko-mer --help'\)"
run_cli argument "${no_display[@]}" -- notes.txt
expect argument 2 '' "tiko-mer: unexpected argument 'notes.txt' \(see 'tiko-mer --help'\)"
run_cli no-display "${no_display[@]}" --
expect no-display 1 '' 'tiko-mer: no X display to show the companion on \(DISPLAY is not set\)'
# A display nobody serves: far above the numbers the runs pick.
run_cli dead-display -u WAYLAND_DISPLAY DISPLAY=:4917 --
expect dead-display 1 '' 'tiko-mer: cannot open the X display ":4917"'
[ -e "$XDG_DATA_HOME/com.tiko.mer" ] && fail "a start that could not show itself made its data folder"

start_x
start_app
wait_until 10 overlay_window || fail "no overlay appeared"
run_cli running-version -- --version
expect running-version 0 'Tiko Mer 1\.3\.5 \(program version 1\.3\.7\)' ''
sleep 1.5
[ -n "$(windows_titled 'Tiko Mer Settings')" ] && fail "asking for the version opened the running copy's settings"
kill -0 "$APP_PID" || fail "the running copy ended"
e2e_done "$NO_TRAY_ERROR"
