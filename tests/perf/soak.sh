#!/usr/bin/env bash
# Runs the real program for a long while under a private X server, as a user at the desk would
# have it: autonomy on (it roams and poses, never falls asleep), a reminder every minute, the
# pointer moved now and then. Every SAMPLE seconds it reads the program's resident memory, its
# CPU use since the last sample and its open file descriptors from /proc, and prints a row;
# at the end the growth from the first sample to the last:
#         tests/perf/soak.sh [MINUTES]      (TIKO_BIN names the program; SAMPLE, 60 by default)
# Reported, not asserted: the numbers go into the notes of the work they measure. The run fails
# only when the program ends or logs an error on the way.
here=$(cd "$(dirname "$0")" && pwd)
export TIKO_BIN=${TIKO_BIN:-$here/../../build/bin/tiko-mer}
minutes=${1:-60}
sample=${SAMPLE:-60}
. "$here/../e2e/lib.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
fd_count() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 | wc -l; }
reminder_shown_at() { db_query "SELECT coalesce(last_triggered, 0) FROM reminders WHERE id = 'water'"; }

start_x with-tray
start_seeded
# Only "Drink water" is on, every minute, first due a minute after the start.
restart_with_settings \
    '{"behavior":{"roamMode":"always","sleepWhenIdle":false},"character":{"autonomousBehavior":true}}' \
    "UPDATE reminders SET enabled = (id = 'water'), interval_minutes = 1,
         next_trigger = $SQL_NOW_MS + 60000;"
e2e_log "soak of $minutes min, a sample every $sample s (program $APP_PID)"

printf '%7s %9s %8s %5s %14s\n' minute "RSS MB" "CPU %" fds "reminded s ago"
start=$SECONDS end=$((SECONDS + minutes * 60))
first_rss='' first_fds='' half_rss='' half_fds='' peak_rss=0
prev_ticks=$(cpu_ticks "$APP_PID") prev_ns=$(date +%s%N)
while ((SECONDS < end)); do
    # A small pointer move halfway through each sample, away from the character's ground.
    sleep $((sample / 2))
    xdotool mousemove $((400 + RANDOM % 200)) $((200 + RANDOM % 200)) 2>/dev/null
    sleep $((sample - sample / 2))
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the soak"
    now_ticks=$(cpu_ticks "$APP_PID") now_ns=$(date +%s%N)
    rss=$(rss_kb "$APP_PID") fds=$(fd_count "$APP_PID")
    ago=$((($(now_ms) - $(reminder_shown_at)) / 1000))
    ((rss > peak_rss)) && peak_rss=$rss
    : "${first_rss:=$rss}" "${first_fds:=$fds}"
    if ((SECONDS - start >= minutes * 30)); then : "${half_rss:=$rss}" "${half_fds:=$fds}"; fi
    awk -v s=$((SECONDS - start)) -v kb="$rss" -v t=$((now_ticks - prev_ticks)) \
        -v hz="$ticks" -v ns=$((now_ns - prev_ns)) -v fds="$fds" -v ago="$ago" \
        'BEGIN { printf "%7.1f %9.1f %8.2f %5d %14d\n", s / 60, kb / 1024, 100 * (t / hz) / (ns / 1e9), fds, ago }'
    prev_ticks=$now_ticks prev_ns=$now_ns
done
growth() {
    awk -v what="$1" -v a="$2" -v b="$rss" -v fa="$3" -v fb="$fds" \
        'BEGIN { printf "growth %-34s RSS %+7.2f MB, descriptors %+d\n", what, (b - a) / 1024, fb - fa }'
}
growth "from the first sample to the last:" "$first_rss" "$first_fds"
growth "over the second half:" "$half_rss" "$half_fds"
awk -v p="$peak_rss" 'BEGIN { printf "peak RSS %.1f MB\n", p / 1024 }'
# A reminder every minute: the last one is never much older than that.
((ago <= 90)) || fail "the last reminder was shown $ago s before the end"
quit_app
e2e_done
