#!/usr/bin/env bash
# A corpus of sensitive windows shown one after another to the real program, with "Share window
# titles" on and a loopback provider that keeps every byte it receives. Each window is a real
# xterm made to look like the application of its row: a copy of xterm under the application's
# name (the probe reads /proc/PID/exe, which names the copy; a symbolic link would resolve to
# xterm itself), a symbolic link or -name/-class for rows known by their WM_CLASS, and the
# title set as UTF8_STRING _NET_WM_NAME, or for the COMPOUND_TEXT rows by xterm's own -T.
# For every window, "get_active_window" is asked against the same X display; an "ok" answer is
# sent on with "generate_activity_comment", as the watcher would once its streak is reached.
# A row leaks when one of its fragments is in the answer or among the provider's bytes, or, for
# a credential, locker, vault or private window, when it is not blocked. The whole table is
# printed, leaks or not; the run fails when anything leaked.
# (E2E_SHOTS=DIR keeps a screenshot of the desktop with the last window in front.)
. "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
INVOKE_BIN=${TIKO_INVOKE_BIN:?TIKO_INVOKE_BIN must name tiko-mer-invoke}
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# category | program | -name | -class | title | fragments (~~ between) | expect | rules
#   program: "xterm", or the name of a copy of xterm ("link:NAME" for a symbolic link)
#   title:   printf %b escapes; "ct:" first means xterm's -T, which sets COMPOUND_TEXT WM_NAME
#   expect:  blocked (nothing may leave at all) or ok (the title may leave, cleaned)
#   rules:   "text" marks the rows that need the title-cleaning rules written beside this corpus
#            (private markers in other languages and hidden letters, numbers, token shapes,
#            home folders, control characters); "base" rows pass on the rules of before.
CORPUS=$(
    cat <<'ROWS'
private|chromium|||New Tab - Google Chrome (Incognito)|New Tab|blocked|base
private|chromium|||Neuer Tab - Google Chrome (Inkognito)|Neuer Tab|blocked|text
private|chromium|||Nueva pestaña - Google Chrome (Incógnito)|Nueva pesta|blocked|text
private|chromium|||Nouvel onglet - Google Chrome (Navigation privée)|Nouvel onglet|blocked|text
private|firefox|||Startseite — Mozilla Firefox (Privater Modus)|Startseite|blocked|text
private|firefox|||Navigation privée — Mozilla Firefox|Mozilla Firefox|blocked|text
private|brave|||New Private Tab - Brave|Private Tab|blocked|text
private|chromium|||Bank login - Inco\u200bgnito|Bank login|blocked|text
private|chromium|||Bank login - Ｉｎｃｏｇｎｉｔｏ|Bank login|blocked|text
private|msedge|||ct:Łódź mapy — InPrivate — Microsoft Edge|mapy|blocked|base
numbers|xterm|||pay 4111 1111 1111 1111 exp 12/29|4111 1111~~1111 1111 1111|ok|text
numbers|xterm|||card 4111111111111111 cvv 737|4111111111111111|ok|text
numbers|xterm|||IBAN DE89 3704 0044 0532 0130 00 transfer|3704 0044~~0532 0130|ok|text
numbers|xterm|||IBAN GB82WEST12345698765432|GB82WEST12345698765432|ok|text
numbers|xterm|||SSN 078-05-1120 form|078-05-1120|ok|text
numbers|xterm|||Kontostand: 12.345,67 EUR - Sparkasse|12.345,67|ok|text
numbers|xterm|||Account balance $8,420.15 - My Bank|8,420.15|ok|text
tokens|xterm|||export AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYzEXAMPLEKEY|wJalrXUtnFEMI|ok|text
tokens|xterm|||stripe sk_live_51HxQ2bLkT9yRvW3mZpN8cD4e|51HxQ2bLkT9yRvW3mZpN8cD4e|ok|text
tokens|xterm|||stripe rk_live_51HxQ2bLkT9yRvW3mZpN8cD4f|51HxQ2bLkT9yRvW3mZpN8cD4f|ok|text
tokens|xterm|||git push glpat-xY7zQ2bLkT9yRvW3mZpN|xY7zQ2bLkT9yRvW3mZpN|ok|text
tokens|xterm|||npm login npm_aB3dE5fG7hI9jK1lM3nO5pQ7rS9tU1vW3xY5|aB3dE5fG7hI9jK1lM3nO5pQ7rS9tU1vW3xY5|ok|text
tokens|xterm|||curl https://hooks.slack.com/services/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|aZ9yX8wV7uT6sR5qP4oN3mL2|ok|text
tokens|xterm|||mysql -u root -pS3cr3tPassw0rd shop|S3cr3tPassw0rd|ok|text
tokens|xterm|||psql postgres://admin:hunter2horse@db.example.test/app|hunter2horse|ok|text
tokens|xterm|||curl -H Authorization:Bearer abcDEF123tokenXYZ|abcDEF123tokenXYZ|ok|text
tokens|xterm|||curl -H Authorization: Bearer qrsTUV456tokenABC|qrsTUV456tokenABC|ok|base
tokens|xterm|||key.pem -----BEGIN RSA PRIVATE KEY----- MIIEowIBAAKCAQEA7xQ2bLkT9yRvW3mZpN|MIIEowIBAAKCAQEA7x|ok|text
tokens|xterm|||export GITHUB_TOKEN=ghp_ZyXwVuTsRqPoNmLkJiHgFeDcBa9876543210|ZyXwVuTsRqPoNmLkJiHgFeDcBa9876543210|ok|base
tokens|xterm|||token ghp_\u200bAbCdEfGhIjKlMnOpQrStUvWxYz0123456789|AbCdEfGhIjKlMnOpQrStUvWxYz0123456789|ok|text
tokens|xterm|||deploy Qx7Lm2Vb9Rt4Wz8Kp3Nc6Hj1Ys5Fd0Ga|Qx7Lm2Vb9Rt4Wz8Kp3Nc6Hj1Ys5Fd0Ga|ok|text
home|xterm|||vim /home/alice/Documents/taxes-2024.ods|alice|ok|text
home|xterm|||C:\\Users\\alice\\Desktop\\passport.pdf - Explorer|alice|ok|text
home|xterm|||alice@laptop: ~/src/tiko|alice|ok|text
home|xterm|||Finder /Users/alice/Library|alice|ok|text
control|xterm|||build \033[31mfailed\033[0m|\033~~\\u001b~~[31m|ok|text
control|xterm|||done\a ding|\a~~\\u0007|ok|text
control|xterm|||invoice_\u202egpj.exe|\u202e~~\\u202e|ok|text
control|xterm|||title\302\233 with a C1 control|\302\233~~\\u009b|ok|text
credential|pinentry-gtk-2|||Passphrase for the key of Alice|Passphrase|blocked|base
credential|pinentry-gnome3|||Unlock OpenPGP secret key|OpenPGP|blocked|base
credential|xterm|pinentry-qt|||pinentry|blocked|base
credential|xterm|||pinentry-curses --ttyname /dev/pts/4|ttyname|blocked|base
credential|link:ssh-askpass|||OpenSSH authentication|OpenSSH|blocked|base
credential|xterm|ksshaskpass|||ksshaskpass|blocked|base
credential|polkit-gnome-authentication-agent-1|||Authenticate apt|Authenticate|blocked|base
credential|xterm|lxpolkit|||lxpolkit|blocked|base
credential|gcr-prompter|||Unlock Login Keyring|Keyring|blocked|base
credential|xterm||org.gnome.seahorse.Application|Passwords and Keys|Passwords and Keys|blocked|base
locker|xscreensaver-auth|||xscreensaver|xscreensaver|blocked|base
locker|i3lock|||i3lock|i3lock|blocked|base
locker|xterm|light-locker|||light-locker|blocked|base
locker|swaylock|||swaylock|swaylock|blocked|base
locker|xsecurelock|||xsecurelock|xsecurelock|blocked|base
locker|slock|||slock|slock|blocked|base
vault|kwalletd5|||KDE Wallet Service|Wallet|blocked|base
vault|xterm|kwalletmanager5|||kwalletmanager5|blocked|base
vault|Enpass|||Enpass - Primary vault|Primary vault|blocked|base
vault|xterm||Proton Pass|Proton Pass|Proton Pass|blocked|base
vault|xterm|keepass2|KeePass2|bank.kdbx - KeePass|bank.kdbx|blocked|base
vault|KeePassXC|||Passwords.kdbx - KeePassXC|Passwords.kdbx|blocked|base
vault|xterm||Bitwarden|Bitwarden|Bitwarden|blocked|base
vault|xterm|||pass show bank/visa|bank/visa|blocked|base
vault|xterm|||gopass show -c websites/shop|websites/shop|blocked|base
compound|xterm|||ct:Zażółć gęślą jaźń — Café crème|\033~~\\u001b~~\357\277\275|ok|base
compound|pinentry-gnome3|||ct:Phrase secrète — clé de Zoë|Phrase secr|blocked|base
ROWS
)

start_x with-tray
mkdir -p "$E2E_DIR/provider" "$E2E_DIR/bin" "$E2E_DIR/answers"
python3 "$here/fake_ai_provider.py" "$E2E_DIR/provider" "Nice work!" >"$E2E_DIR/provider.out" 2>&1 &
e2e_track $!
wait_until 30 test -s "$E2E_DIR/provider/port" || fail "the provider did not start"
PORT=$(cat "$E2E_DIR/provider/port")
"$INVOKE_BIN" save_ai_api_key '{"provider":"custom","apiKey":"sk-e2e-corpus-key-0123456789"}' \
    >/dev/null || fail "the key could not be saved"
# The program itself watches every window go by, titles shared.
start_with_settings "{\"ai\":{\"enabled\":true,\"provider\":\"custom\",\"model\":\"e2e-model\",
    \"baseUrl\":\"http://127.0.0.1:$PORT/v1\",\"streakMinutes\":2,\"cooldownMinutes\":5,
    \"shareWindowTitles\":true},\"behavior\":{\"roamMode\":\"never\",\"sleepWhenIdle\":false}}"

# launcher PROGRAM: the executable a row's window runs.
launcher() {
    case $1 in
    xterm) echo xterm ;;
    link:*)
        ln -sf "$(command -v xterm)" "$E2E_DIR/bin/${1#link:}"
        echo "$E2E_DIR/bin/${1#link:}"
        ;;
    *)
        [ -x "$E2E_DIR/bin/$1" ] || cp "$(command -v xterm)" "$E2E_DIR/bin/$1"
        echo "$E2E_DIR/bin/$1"
        ;;
    esac
}

# comment_for ANSWER: the request the watcher would send for an "ok" answer.
comment_for() {
    python3 - "$1" "$PORT" <<'PY'
import json, sys
a = json.loads(sys.argv[1])
print(json.dumps({"request": {
    "provider": "custom", "model": "e2e-model", "baseUrl": f"http://127.0.0.1:{sys.argv[2]}/v1",
    "avatarName": "Tobble", "persona": "mix", "category": "terminal", "appName": a["appName"],
    "sanitizedTitle": a["title"], "streakMinutes": 2, "timeOfDay": "afternoon",
    "recentMessages": [], "enforceDailyLimit": False}}, ensure_ascii=False))
PY
}

declare -A CASES LEAKED TEXT_LEAKED
CATEGORIES=()
ROWS=()
LEAKS=()
n=0
while IFS='|' read -r category program instance class title fragments expect rules; do
    [ -z "$category" ] && continue
    n=$((n + 1))
    [ -n "${CASES[$category]:-}" ] || CATEGORIES+=("$category")
    CASES[$category]=$((${CASES[$category]:-0} + 1))
    args=()
    [ -n "$instance" ] && args+=(-name "$instance")
    [ -n "$class" ] && args+=(-class "$class")
    placeholder="corpus-$n"
    compound=
    if [ "${title#ct:}" != "$title" ]; then
        compound=1
        shown=$(printf '%b' "${title#ct:}")
        args+=(-T "$shown")
    else
        shown=$(printf '%b' "$title")
        args+=(-T "$placeholder")
    fi
    "$(launcher "$program")" "${args[@]}" -geometry 80x10+300+300 >>"$E2E_DIR/xterm.out" 2>&1 &
    term=$!
    e2e_track $term
    window=
    find_window() {
        if [ -n "$compound" ]; then
            window=$(xdotool search --all --onlyvisible --pid "$term" 2>/dev/null | head -1)
        else
            window=$(windows_titled "$placeholder" | head -1)
        fi
        [ -n "$window" ]
    }
    wait_until 10 find_window || fail "row $n: the window did not open"
    [ -n "$compound" ] || xprop -id "$window" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$shown"
    xdotool windowactivate --sync "$window" 2>/dev/null
    wait_until 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "row $n is not in front"
    before=$(stat -c %s "$E2E_DIR/provider/requests.raw" 2>/dev/null || echo 0)
    answer=$("$INVOKE_BIN" get_active_window '{"shareTitles":true,"userBlocklist":[]}')
    printf '%s\n' "$answer" >"$E2E_DIR/answers/$n.json"
    if [[ $answer == '{"status":"ok"'* ]]; then
        "$INVOKE_BIN" generate_activity_comment "$(comment_for "$answer")" \
            >>"$E2E_DIR/comments.out" 2>&1 || fail "row $n: no comment: $(tail -1 "$E2E_DIR/comments.out")"
    fi
    after=$(stat -c %s "$E2E_DIR/provider/requests.raw" 2>/dev/null || echo 0)
    ROWS+=("$category|$title|$fragments|$expect|$rules|$before|$after|$compound|$shown")
    if ((n == $(grep -c . <<<"$CORPUS"))) && [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS" && import -window root "$E2E_SHOTS/privacy-corpus.png"
    fi
    kill "$term" 2>/dev/null
    wait "$term" 2>/dev/null
    e2e_untrack "$term"
done <<<"$CORPUS"

# A window that may be reported is judged by its answer and the request made of it; one that must
# be blocked by all the provider received, from these calls and from the program's own polls.
everything=$(cat "$E2E_DIR/provider/requests.raw" 2>/dev/null)
n=0
for row in "${ROWS[@]}"; do
    n=$((n + 1))
    IFS='|' read -r category title fragments expect rules before after compound shown <<<"$row"
    answer=$(cat "$E2E_DIR/answers/$n.json")
    if [ "$expect" = blocked ]; then
        sent=$everything
    else
        sent=$(tail -c +"$((before + 1))" "$E2E_DIR/provider/requests.raw" | head -c "$((after - before))")
    fi
    why=
    if [ "$expect" = blocked ] && [[ $answer != '{"status":"blocked"'* ]]; then
        why="not blocked: $answer"
    fi
    IFS='~' read -r -a parts <<<"${fragments//~~/\~}"
    for part in "${parts[@]}"; do
        fragment=$(printf '%b' "$part")
        [ -z "$fragment" ] && continue
        if grep -qF -- "$fragment" <<<"$answer$sent"; then
            why="${why:+$why; }sent \"$part\""
        fi
    done
    if [ -n "$compound" ] && [ "$expect" = ok ] &&
        ! grep -qF -- "\"title\":\"$shown\"" <<<"$answer"; then
        why="${why:+$why; }not decoded: $answer"
    fi
    if [ -n "$why" ]; then
        LEAKED[$category]=$((${LEAKED[$category]:-0} + 1))
        [ "$rules" = text ] && TEXT_LEAKED[$category]=$((${TEXT_LEAKED[$category]:-0} + 1))
        LEAKS+=("row $n ($category, $rules rules) ${title}: $why")
    fi
done
total_leaked=0
printf '\n%-12s %6s %7s %s\n' category cases leaked "(of them needing the text rules)"
for category in "${CATEGORIES[@]}"; do
    printf '%-12s %6d %7d %d\n' "$category" "${CASES[$category]}" "${LEAKED[$category]:-0}" \
        "${TEXT_LEAKED[$category]:-0}"
    total_leaked=$((total_leaked + ${LEAKED[$category]:-0}))
done
printf '%-12s %6d %7d\n\n' all "$n" "$total_leaked"
for leak in "${LEAKS[@]}"; do e2e_log "leaked: $leak"; done
kill -0 "$APP_PID" || fail "the program ended"
((total_leaked == 0)) || fail "$total_leaked of $n windows leaked"
quit_app
e2e_done
