# Shared steps of the end-to-end runs: a private X server with a window manager (and, when asked,
# a tray host), isolated per-user folders, the real program, and checks made the way a user
# would see the result. Every process started here is ended by its own id.
set -uo pipefail

TIKO_BIN=${TIKO_BIN:?TIKO_BIN must name the tiko-mer executable}
E2E_NAME=$(basename "$0" .sh)
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tiko-e2e-$E2E_NAME.XXXXXX")
E2E_PIDS=()

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*"; }

fail() {
    E2E_FAILED=1
    e2e_log "FAIL: $*"
    e2e_dump
    exit 1
}

e2e_dump() {
    [ -n "${X_SERVER_PID:-}" ] && { kill -0 "$X_SERVER_PID" 2>/dev/null && e2e_log "$X_SERVER_NAME ${DISPLAY:-} is running" || e2e_log "$X_SERVER_NAME ${DISPLAY:-} has ended"; }
    [ -f "$APP_LOG" ] && { e2e_log "log file:"; sed 's/^/    /' "$APP_LOG"; }
    for f in "$E2E_DIR"/*.out; do
        # What Xorg prints is its banner; its errors are in its log.
        [ "$f" = "$E2E_DIR/xorg.out" ] && continue
        [ -s "$f" ] && { e2e_log "$(basename "$f"):"; sed 's/^/    /' "$f"; }
    done
    if [ -f "$E2E_DIR/xorg.log" ]; then
        e2e_log "Xorg's errors (but its missing system bus):"
        grep -F '(EE)' "$E2E_DIR/xorg.log" | grep -v 'dbus-core' | sed 's/^/    /'
    fi
    true
}

e2e_cleanup() {
    local status=$? i grace
    # A scenario that reached its end without its closing checks has not passed.
    if [ "$status" -eq 0 ] && [ -z "${E2E_DONE:-}" ]; then
        e2e_log "FAIL: the scenario ended without calling e2e_done"
        status=1
    fi
    # The shell itself gave up (an unset variable, say), possibly inside a polled step whose
    # own messages wait_until hides: say so rather than end without a word.
    if [ "$status" -ne 0 ] && [ -z "${E2E_FAILED:-}" ]; then
        e2e_log "FAIL: the run stopped with status $status outside its checks"
        e2e_dump
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[i]}" 2>/dev/null
    done
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        # Xorg takes its time to end cleanly, and ended by force it leaves its lock file behind.
        grace=50
        [ "${E2E_PIDS[i]}" = "${X_SERVER_PID:-}" ] && [ "$X_SERVER_NAME" = Xorg ] && grace=200
        for _ in $(seq $grace); do kill -0 "${E2E_PIDS[i]}" 2>/dev/null || break; sleep 0.05; done
        kill -9 "${E2E_PIDS[i]}" 2>/dev/null
        wait "${E2E_PIDS[i]}" 2>/dev/null
    done
    [ "${X_SERVER_NAME:-}" = Xorg ] && ! xorg_cleaned_up && [ "$status" -eq 0 ] && status=1
    rm -rf "$E2E_DIR"
    exit "$status"
}
trap e2e_cleanup EXIT

# Remembers a background process so that it is ended with the run.
e2e_track() { E2E_PIDS+=("$1"); }

# Forgets a process that has ended and been waited for: its id may belong to another process
# by the time the run ends.
e2e_untrack() {
    local i
    for i in "${!E2E_PIDS[@]}"; do
        [ "${E2E_PIDS[i]}" = "$1" ] && unset 'E2E_PIDS[i]'
    done
    E2E_PIDS=("${E2E_PIDS[@]}")
}

# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

has_ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_for_exit PID SECONDS WHAT: waits for a program this run started to end by itself and
# fails the run when it is still running after SECONDS, or ends with any status but 0: a crash
# or an abort on the way out shows as 128 plus the signal's number.
wait_for_exit() {
    local pid=$1 limit=$2 what=$3 status signal
    wait_until "$limit" has_ended "$pid" || fail "the program did not end within ${limit} s $what"
    wait "$pid"
    status=$?
    e2e_untrack "$pid"
    if [ "$status" -gt 128 ] && signal=$(kill -l $((status - 128)) 2>/dev/null); then
        fail "the program ended with status $status (killed by SIG$signal) $what"
    fi
    [ "$status" -eq 0 ] || fail "the program ended with status $status $what"
    e2e_log "the program ended with status 0 $what"
}

# The error every start without a notification area logs.
NO_TRAY_ERROR='\[APP\] Could not install the tray icon: no system tray is available'

# e2e_done [PATTERN...]: the closing checks of every scenario. The program's log must hold no
# ERROR line but those matching one of the given extended regular expressions (the failures a
# scenario provokes on purpose), and each of those must be there.
e2e_done() {
    local errors pattern
    errors=$(grep -F '][ERROR] ' "$APP_LOG" 2>/dev/null)
    for pattern in "$@"; do
        grep -qE -- "$pattern" <<<"$errors" || fail "the log lacks the expected error /$pattern/"
        errors=$(grep -vE -- "$pattern" <<<"$errors")
    done
    [ -z "$errors" ] || fail "the log holds errors nobody expected:
$errors"
    E2E_DONE=1
    e2e_log "ok"
}

# run_side_by_side SECONDS CASE...: runs this scenario's script once per case, with the case as
# its argument, each run a user of its own with its own X server; they start SECONDS apart (many
# programs starting at the same moment would make each one slow) and go on side by side. Their
# lines follow in case order; the run fails when one of them does.
run_side_by_side() {
    local apart=$1 i pids=() failed=()
    shift
    local cases=("$@")
    for i in "${!cases[@]}"; do
        bash "$0" "${cases[i]}" >"$E2E_DIR/${cases[i]}.log" 2>&1 &
        pids+=($!)
        e2e_track $!
        ((i + 1 < ${#cases[@]})) && sleep "$apart"
    done
    for i in "${!cases[@]}"; do
        wait "${pids[i]}" || failed+=("${cases[i]}")
        e2e_untrack "${pids[i]}"
        sed "s/^/    /" "$E2E_DIR/${cases[i]}.log" | grep -v 'Xlib: *ignoring invalid extension'
    done
    ((${#failed[@]} == 0)) || fail "failed: ${failed[*]}"
    e2e_done
}

# Isolated per-user folders, as a fresh user account would have them.
export HOME="$E2E_DIR/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The program's log: warnings and errors only.
APP_LOG="$XDG_STATE_HOME/com.tiko.mer/logs/Tiko Mer.log"
APP_DB="$XDG_DATA_HOME/com.tiko.mer/companion.db"
unset WAYLAND_DISPLAY SESSION_MANAGER
# No session bus unless a run makes its own (dbus-run-session): left unset, D-Bus clients
# would start one through the X display where dbus-launch is installed, with a keyring daemon
# that has nothing unlocked and waits for a prompt nobody answers. An address that nothing
# listens on fails at once, as a desktop without a session bus does.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/no-session-bus"

# start_x [with-tray]: Xvfb on a free display at 1920x1080, openbox, and optionally a tray host.
start_x() {
    start_x_server Xvfb -screen 0 1920x1080x24 -nolisten tcp
    start_desktop "$@"
}

# start_x_server SERVER ARGS...: the server on a free display, which DISPLAY then names.
start_x_server() {
    X_SERVER_NAME=$1
    exec 3>"$E2E_DIR/display"
    X_SERVER=$1 "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb-on-free-display" "${@:2}" \
        >"$E2E_DIR/${1,,}.out" 2>&1 &
    X_SERVER_PID=$!
    e2e_track $X_SERVER_PID
    exec 3>&-
    wait_until 10 test -s "$E2E_DIR/display" || fail "$1 did not start"
    export DISPLAY=":$(cat "$E2E_DIR/display")"
    wait_until 10 xdpyinfo || fail "display $DISPLAY does not answer"
}

# start_desktop [with-tray]: openbox, and optionally a tray host, on the display.
start_desktop() {
    openbox >"$E2E_DIR/openbox.out" 2>&1 &
    e2e_track $!
    wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "openbox did not start"
    if [ "${1:-}" = with-tray ]; then
        start_tray_host
    fi
}

start_tray_host() {
    trayer --edge bottom --align right --widthtype pixel --width 200 --heighttype pixel \
        --height 32 --transparent false >"$E2E_DIR/trayer.out" 2>&1 &
    e2e_track $!
    wait_until 10 sh -c 'xwininfo -root -tree | grep -q "(\"panel\" \"trayer\")"' ||
        fail "the tray host did not start"
}

# start_xorg [with-tray]: like start_x, but a real X server (Xorg with the dummy video driver)
# whose outputs DUMMY0 ... DUMMY15 can be switched on, placed and switched off while the program
# runs, each one a screen of its own to the program (Xvfb shows it a single screen). DUMMY0
# starts alone at 1920x1080. Needs root. The server's log is $E2E_DIR/xorg.log.
start_xorg() {
    start_x_server Xorg -config "$(dirname "${BASH_SOURCE[0]}")/xorg-dummy.conf" -nolisten tcp \
        -logfile "$E2E_DIR/xorg.log"
    X_DISPLAY_NUMBER=${DISPLAY#:}
    xrandr --output DUMMY0 --mode 1920x1080 || fail "DUMMY0 could not be set to 1920x1080"
    start_desktop "$@"
}

# Xorg removes its lock file and socket when it ends by itself; one ended by force leaves them,
# and later runs would never use that display again. Whatever this run's server left is removed,
# and the run fails when there was anything: the server did not end properly.
xorg_cleaned_up() {
    local lock="/tmp/.X${X_DISPLAY_NUMBER:-}-lock"
    [ -n "${X_DISPLAY_NUMBER:-}" ] && [ -e "$lock" ] || return 0
    # Another run may have taken the display since: only a lock naming our server is ours.
    [ "$(tr -d ' \n' <"$lock")" = "$X_SERVER_PID" ] || return 0
    e2e_log "FAIL: Xorg left $lock and its socket behind"
    rm -f "$lock" "/tmp/.X11-unix/X$X_DISPLAY_NUMBER"
    return 1
}

# add_output NAME WIDTHxHEIGHT [XRANDR PLACEMENT...]: switches an output on at that size, placed
# as xrandr's --right-of OTHER, --below OTHER or --pos XxY say.
add_output() {
    xrandr --addmode "$1" "$2" 2>/dev/null
    xrandr --output "$1" --mode "$2" "${@:3}" || fail "could not switch $1 on at $2 ${*:3}"
    wait_until 5 output_geometry "$1" || fail "$1 did not come on"
}

output_off() {
    xrandr --output "$1" --off || fail "could not switch $1 off"
}

# output_geometry NAME: "X Y W H" of an output that is on, from xrandr.
output_geometry() {
    xrandr --query | awk -v name="$1" '
        $1 == name && $2 == "connected" {
            for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$/) geo = $i
        }
        END { if (geo == "") exit 1; split(geo, g, /[x+]/); print g[3], g[4], g[1], g[2] }'
}

# work_area NAME: "X Y W H" of the output's part of the desktop's work area.
work_area() {
    local ox oy ow oh wx wy ww wh left top right bottom
    read -r ox oy ow oh < <(output_geometry "$1") || return 1
    # One rectangle per desktop: the first is the one shown.
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | awk -F' = ' '{split($2, a, ", "); print a[1], a[2], a[3], a[4]}')
    left=$((ox > wx ? ox : wx)) top=$((oy > wy ? oy : wy))
    right=$((ox + ow < wx + ww ? ox + ow : wx + ww))
    bottom=$((oy + oh < wy + wh ? oy + oh : wy + wh))
    echo "$left $top $((right - left)) $((bottom - top))"
}

# window_display WINDOW: the output that holds the centre of the window.
window_display() {
    local x y width height
    read -r x y width height < <(window_geometry "$1")
    xrandr --query | awk -v cx=$((x + width / 2)) -v cy=$((y + height / 2)) '
        $2 == "connected" {
            for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$/) {
                split($i, g, /[x+]/)
                if (!found && cx >= g[3] && cx < g[3] + g[1] && cy >= g[4] && cy < g[4] + g[2]) {
                    print $1; found = 1
                }
            }
        }
        END { exit !found }'
}

# inside_work_area WINDOW NAME: the whole window lies in the output's work area.
inside_work_area() {
    local x y width height ax ay aw ah
    read -r x y width height < <(window_geometry "$1")
    read -r ax ay aw ah < <(work_area "$2")
    ((x >= ax && y >= ay && x + width <= ax + aw && y + height <= ay + ah))
}

# start_app NAME: starts the program in the background; its id goes into APP_PID. (Its output
# is added to what earlier copies wrote, which stays there for the dump of a failed run.)
start_app() {
    "$TIKO_BIN" >>"$E2E_DIR/${1:-app}.out" 2>&1 &
    APP_PID=$!
    e2e_track "$APP_PID"
}

# restart_with_settings JSON [SQL]: quits the running program from the tray; while it is closed,
# the settings document is stored as JSON (keys left out keep their defaults) and SQL, when
# given, runs on the database; then the program starts again. Needs the tray host.
restart_with_settings() {
    quit_app
    sqlite3 "$APP_DB" "INSERT INTO settings (key, value) VALUES ('settings', '$1') ON CONFLICT (key) DO UPDATE SET value = excluded.value; ${2:-}" ||
        fail "could not store the settings"
    start_app
    wait_until 10 overlay_window || fail "no overlay after the restart"
}

# start_with_settings JSON [SQL]: a first start creates the database, then restart_with_settings.
start_with_settings() {
    start_app
    wait_until 10 test -s "$APP_DB" || fail "no database"
    wait_until 10 overlay_window || fail "no overlay appeared"
    restart_with_settings "$@"
}

# start_seeded: a first start, which creates the database and seeds the built-in reminders.
start_seeded() {
    start_app
    wait_until 10 test -s "$APP_DB" || fail "no database"
    wait_until 10 overlay_window || fail "no overlay appeared"
    wait_until 5 sh -c "[ \"\$(sqlite3 -readonly '$APP_DB' 'SELECT count(*) FROM reminders')\" = 4 ]" ||
        fail "the built-in reminders were not seeded"
}

# remembered_at X [DISPLAY_ID [Y]]: the SQL that stores X as where the character last rested, on
# the ground of the one display (or at Y on that display), for restart_with_settings.
remembered_at() {
    echo "INSERT INTO settings (key, value) VALUES ('lastPosition', '{\"displayId\":\"${2:-screen}\",\"x\":$1,\"y\":${3:-952}}')
        ON CONFLICT (key) DO UPDATE SET value = excluded.value;"
}

# frame_id WINDOW: a fingerprint of the pixels the window shows now.
frame_id() { xwd -silent -id "$1" | md5sum | cut -d' ' -f1; }

# collect_idle_frames WINDOW SECONDS: the fingerprints of every frame the window shows over that
# time go into the set IDLE_FRAMES; `is_idle_frame ID` asks whether a frame is one of them.
declare -A IDLE_FRAMES=()
collect_idle_frames() {
    IDLE_FRAMES=()
    local end=$((SECONDS + $2))
    while ((SECONDS < end)); do
        IDLE_FRAMES[$(frame_id "$1")]=1
        sleep 0.05
    done
}
is_idle_frame() { [ -n "${IDLE_FRAMES[$1]:-}" ]; }

# Windows of our program, by title: `windows_titled "Tiko Mer Settings"`.
windows_titled() { xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null; }

# The overlay: the visible "Tiko Mer" window of utility type (the tray menu is a popup).
overlay_window() {
    local w
    for w in $(windows_titled "Tiko Mer"); do
        if xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

# "X Y W H" of a window on screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Whether the overlay stands on the bottom of the screen and has not moved for a moment.
standing_still() {
    local before after y height
    before=$(window_geometry "$1")
    sleep 0.3
    after=$(window_geometry "$1")
    [ "$before" = "$after" ] || return 1
    read -r _ y _ height <<<"$after"
    ((y + height == 1080))
}

# "X Y" of the centre of our icon inside the tray host, from the window tree. (awk reads to the
# end: leaving early would break the pipe and, with pipefail, fail the pipeline.)
tray_icon_centre() {
    xwininfo -root -tree | awk '
        /\("panel" "trayer"\)/ { inpanel = 1; next }
        inpanel && !found && /\("tiko-mer" / {
            for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) geo = $i
            split(geo, s, /[x+]/); abs = $NF; split(abs, a, "+")
            print a[2] + int(s[1] / 2), a[3] + int(s[2] / 2); found = 1
        }
        END { exit !found }'
}

# Whether one of our menus is on screen: a visible window of ours larger than the tray icon that
# is neither the overlay (a utility window) nor the settings window.
tray_menu_visible() {
    local w width height
    for w in $(xdotool search --onlyvisible --classname tiko-mer 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Tiko Mer Settings" ] && continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_UTILITY && continue
        # A window may be gone by now (the menu closing, the program ending): it counts as 0x0.
        read -r width height < <(xwininfo -id "$w" 2>/dev/null |
            awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w + 0, h + 0}')
        if ((width >= 120 && height >= 120)); then
            return 0
        fi
    done
    return 1
}

# Opens the tray menu with a left click on our icon, as a user would; on a busy machine a click
# may go unanswered, and a second one is tried.
open_tray_menu() {
    local pos attempt
    for attempt in 1 2; do
        pos=$(tray_icon_centre) || fail "our icon is not docked in the tray"
        # shellcheck disable=SC2086
        xdotool mousemove $pos click 1
        wait_until 5 tray_menu_visible && return 0
        e2e_log "the tray menu did not open on a left click (attempt $attempt)"
        sleep 0.6 # two clicks closer than this would be a double click
    done
    fail "the tray menu did not open on a left click"
}

# choose_tray_item KEYS...: opens the menu and picks an item with the keyboard
# (Down x1 = "Show Tiko Mer" ... Down x5 = "Settings…", Up x2 = "Restart", Up x1 = "Quit").
choose_tray_item() {
    local attempt
    for attempt in 1 2 3; do
        open_tray_menu
        # The menu takes the keyboard a moment after it shows; on a busy machine keys sent
        # before that are lost and the menu stays open: then it is closed and opened again.
        sleep 0.3
        xdotool key "$@" Return
        wait_until 5 tray_menu_hidden && break
        e2e_log "the tray menu did not take the keys (attempt $attempt)"
        xdotool key Escape
        wait_until 5 tray_menu_hidden || fail "the tray menu did not close"
        sleep 0.6
    done
    tray_menu_hidden || fail "the tray menu did not close after choosing an item"
    # A next click sooner than the double-click interval would be a double click, which does
    # not open the menu.
    sleep 0.6
}

tray_menu_hidden() { ! tray_menu_visible; }

# Quits the program from the tray menu, as a user would, and checks that it ends cleanly.
quit_app() {
    choose_tray_item Up
    wait_for_exit "$APP_PID" 10 "after Quit"
}

has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }

# The program's own version, the one its update check compares.
program_version() {
    sed -n 's/.*kAppVersion = "\([0-9.]*\)".*/\1/p' \
        "$(dirname "${BASH_SOURCE[0]}")/../../src/host/app_identity.h"
}

# start_version_endpoint VERSION: a version endpoint on the loopback interface answering VERSION:
# python's file server (python3 comes with openbox) over a folder whose file "tiko-mer" is the
# answer to "/tiko-mer?version"; announce VERSION changes the answer. Its address goes into
# VERSION_ENDPOINT, the requests it served into $E2E_DIR/endpoint.out.
start_version_endpoint() {
    local port
    VERSION_SITE="$E2E_DIR/site"
    mkdir -p "$VERSION_SITE"
    announce "$1"
    # ENDPOINT_DELAY (seconds) holds each answer back, so that checks asked close together are
    # under way at the same time.
    python3 -u -c '
import functools, http.server, sys, time
class Slow(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        time.sleep(float(sys.argv[2]))
        super().do_GET()
handler = functools.partial(Slow, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print("Serving HTTP on 127.0.0.1 port %d (http://127.0.0.1:%d/) ..." % (server.server_port, server.server_port))
server.serve_forever()
' "$VERSION_SITE" "${ENDPOINT_DELAY:-0}" >"$E2E_DIR/endpoint.out" 2>&1 &
    e2e_track $!
    wait_until 10 grep -q 'Serving HTTP' "$E2E_DIR/endpoint.out" || fail "the endpoint did not start"
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$E2E_DIR/endpoint.out" | head -1)
    [ -n "$port" ] || fail "the endpoint's port could not be read"
    VERSION_ENDPOINT="http://127.0.0.1:$port/tiko-mer?version"
}
announce() {
    printf '{"version": "%s"}\n' "$1" >"$VERSION_SITE/tiko-mer.new" &&
        mv "$VERSION_SITE/tiko-mer.new" "$VERSION_SITE/tiko-mer"
}

# A read-only query of the program's database.
db_query() { sqlite3 -readonly "$APP_DB" "$1"; }

# The wall clock in epoch milliseconds, as the program stores instants; and the same inside SQL.
now_ms() { date +%s%3N; }
SQL_NOW_MS="CAST(round((julianday('now') - 2440587.5) * 86400000) AS INTEGER)"

# open_settings: opens the settings window from the tray (or, with no icon docked, by starting
# the program a second time, which surfaces the running copy's settings) and gives it the
# keyboard (its section list, on "General"); its window id goes into SETTINGS.
open_settings() {
    if tray_icon_centre >/dev/null; then
        choose_tray_item Down Down Down Down Down
        wait_until 5 windows_titled "Tiko Mer Settings" ||
            fail "Settings… did not open the settings window"
    else
        "$TIKO_BIN" >>"$E2E_DIR/second-start.out" 2>&1 ||
            fail "the second start ended with status $?"
        wait_until 5 windows_titled "Tiko Mer Settings" ||
            fail "a second start did not open the settings window"
    fi
    SETTINGS=$(windows_titled "Tiko Mer Settings" | head -1)
    # Keys sent before the window holds the keyboard go elsewhere: on a busy machine the window
    # manager may take a while, so ask until the focus is there.
    wait_until 10 settings_has_focus || fail "the settings window did not take the keyboard"
    sleep 0.5
}

# has_focus WINDOW: asks for the keyboard for the window and tells whether it has it.
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    sleep 0.2
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
settings_has_focus() { has_focus "$SETTINGS"; }

# close_settings: closes the settings window as its title bar's close button would.
close_settings() {
    wmctrl -i -c "$SETTINGS"
    wait_until 5 sh -c "! xwininfo -id $SETTINGS" || fail "the settings window did not close"
}

# type_into TEXT: replaces what the focused text field holds with TEXT, typed.
type_into() {
    xdotool key ctrl+a
    xdotool type --delay 15 "$1"
}

# has_bubble WINDOW: the overlay has grown to hold a speech bubble over the character.
has_bubble() { xwininfo -id "$1" | grep -q 'Height: 244'; }

# screen_text WIDTHxHEIGHT+X+Y: the text shown in that part of the screen, read off a screenshot
# (enlarged and grey for the OCR). The screenshot stays as $E2E_DIR/screen.png.
screen_text() {
    import -window root "$E2E_DIR/screen.png" || return 1
    convert "$E2E_DIR/screen.png" -crop "$1" +repage -resize 400% -colorspace Gray \
        "$E2E_DIR/text.png" || return 1
    tesseract "$E2E_DIR/text.png" "$E2E_DIR/text" --psm 6 >/dev/null 2>&1 || return 1
    tr '\n' ' ' <"$E2E_DIR/text.txt"
}

# bubble_text WINDOW: the text of the speech bubble the overlay shows, read off its top 80 px.
bubble_text() {
    local x y width
    read -r x y width _ < <(window_geometry "$1")
    screen_text "${width}x80+${x}+${y}"
}

# bubble_says WINDOW PATTERN: the bubble's text, as read, matches PATTERN (any case).
bubble_says() { bubble_text "$1" | grep -qi -- "$2"; }

# drawn_in WINDOW [BASELINE]: how many of the window's pixels on screen differ from the desktop:
# from the same spot of BASELINE (a screenshot of the screen without the character), or else
# from the desktop's colour at 5,5. What is past the screen's edges is not counted. The window's
# part of the screen stays as $E2E_DIR/window.png. Needs a compositor, which shows the desktop
# through the transparent parts.
drawn_in() {
    local x y width height left top right bottom region screen_width screen_height
    read -r x y width height < <(window_geometry "$1")
    read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    left=$((x < 0 ? 0 : x)) top=$((y < 0 ? 0 : y))
    right=$((x + width > screen_width ? screen_width : x + width))
    bottom=$((y + height > screen_height ? screen_height : y + height))
    ((right > left && bottom > top)) || { echo 0; return 0; }
    region="$((right - left))x$((bottom - top))+${left}+${top}"
    import -window root -crop "$region" +repage "$E2E_DIR/window.png" || return 1
    if [ -n "${2:-}" ]; then
        convert "$2" -crop "$region" +repage "$E2E_DIR/bare-window.png" || return 1
    else
        import -window root -crop 1x1+5+5 +repage "$E2E_DIR/desktop.png" || return 1
        convert "$E2E_DIR/desktop.png" -scale "$((right - left))x$((bottom - top))!" \
            "$E2E_DIR/bare-window.png" || return 1
    fi
    # compare's status is 1 when the images differ, 2 when it could not compare them.
    compare -metric AE -fuzz 2% "$E2E_DIR/window.png" "$E2E_DIR/bare-window.png" null: 2>&1
    (($? < 2))
}

# text_at WIDTHxHEIGHT+X+Y WORD: the screen point at the middle of the first WORD read off that
# part of the screen (any case), as "X Y"; fails when it is not there.
text_at() {
    local left top
    left=$(echo "$1" | cut -d+ -f2) top=$(echo "$1" | cut -d+ -f3)
    import -window root "$E2E_DIR/screen.png" || return 1
    convert "$E2E_DIR/screen.png" -crop "$1" +repage -resize 200% -colorspace Gray \
        "$E2E_DIR/find.png" || return 1
    tesseract "$E2E_DIR/find.png" "$E2E_DIR/find" --psm 11 tsv >/dev/null 2>&1 || return 1
    # tsv columns: ... 7 left, 8 top, 9 width, 10 height, 11 confidence, 12 text
    awk -F'\t' -v word="$2" -v l="$left" -v t="$top" \
        'tolower($12) == tolower(word) { printf "%d %d\n", l + ($7 + $9 / 2) / 2, t + ($8 + $10 / 2) / 2; found = 1; exit }
         END { exit !found }' "$E2E_DIR/find.tsv"
}

# click_text WINDOW WORD: clicks the first WORD shown in the window.
click_text() {
    local x y width height at
    read -r x y width height < <(window_geometry "$1")
    at=$(text_at "${width}x${height}+${x}+${y}" "$2") || return 1
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}

# settings_text: the text the settings window ($SETTINGS) shows, as read.
settings_text() {
    local x y width height
    read -r x y width height < <(window_geometry "$SETTINGS")
    screen_text "${width}x${height}+${x}+${y}"
}

# settings_read PATTERN: the settings window's text matches PATTERN (any case).
settings_read() { settings_text | grep -qi -- "$1"; }

# scroll_to_and_click WORD: clicks the first WORD in the settings window, scrolling the page
# under the pointer until it is shown (controls below the fold).
scroll_to_and_click() {
    local x y width height
    read -r x y width height < <(window_geometry "$SETTINGS")
    xdotool mousemove $((x + width / 2 + 100)) $((y + height / 2))
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        click_text "$SETTINGS" "$1" && return 0
        xdotool click 5
        sleep 0.3
    done
    return 1
}
