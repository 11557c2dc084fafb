#!/usr/bin/env bash
# Runs the real program under a private X server and reports its resident memory and CPU use
# while the character stands (autonomy off; then with AI comments on, polling the window in
# front every 5 s), while it roams, while it is hidden from the
# tray, and while it waits out of sight for a reminder (roam mode "reminders-only"):
#         tests/perf/footprint.sh [SECONDS]      (TIKO_BIN names the program)
# Reported, not asserted: the numbers go into the notes of the work they measure.
here=$(cd "$(dirname "$0")" && pwd)
export TIKO_BIN=${TIKO_BIN:-$here/../../build/bin/tiko-mer}
seconds=${1:-60}
. "$here/../e2e/lib.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# measure LABEL: CPU share of one core and peak resident memory over $seconds.
measure() {
    local start_ticks start_ns end_ticks end_ns peak=0 rss
    start_ticks=$(cpu_ticks "$APP_PID")
    start_ns=$(date +%s%N)
    for _ in $(seq "$seconds"); do
        sleep 1
        rss=$(rss_kb "$APP_PID")
        ((rss > peak)) && peak=$rss
    done
    end_ticks=$(cpu_ticks "$APP_PID")
    end_ns=$(date +%s%N)
    awk -v l="$1" -v t=$((end_ticks - start_ticks)) -v hz="$ticks" -v ns=$((end_ns - start_ns)) \
        -v kb="$peak" 'BEGIN { printf "%-34s RSS %6.1f MB   CPU %5.2f %% of one core\n",
            l, kb / 1024, 100 * (t / hz) / (ns / 1e9) }'
}

run_with_roam_mode() {
    start_with_settings "{\"behavior\":{\"roamMode\":\"$1\"}}"
    sleep 3
}

start_x with-tray
run_with_roam_mode never
measure "standing (autonomy off)"
# AI comments on: the window in front is asked for every 5 s (no comment comes within the run).
restart_with_settings '{"behavior":{"roamMode":"never"},"ai":{"enabled":true,"provider":"custom","model":"m","baseUrl":"http://127.0.0.1:9/v1"}}'
sleep 3
measure "standing, AI comments on (5 s polls)"
choose_tray_item Down
measure "hidden from the tray"
choose_tray_item Up
wait "$APP_PID"
run_with_roam_mode always
measure "roaming (autonomy on)"
restart_with_settings '{"behavior":{"roamMode":"reminders-only"}}'
sleep 3
measure "out of sight (reminders only)"
quit_app
e2e_done
