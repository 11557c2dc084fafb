#!/usr/bin/env bash
# "Test connection" in the settings window's AI section, against a provider on the loopback
# interface: a working one reports "Connected in … ms" in the status line; one behind a proxy
# that answers with an HTML 502 page is summarised in a sentence, never shown as markup.
# With E2E_SHOTS set to a folder, the two screenshots of the status line are kept there.
. "$(dirname "$0")/lib.sh"

# Answers chat completions under /v1; under /broken a proxy's error page with status 502.
mkdir -p "$E2E_DIR/provider"
python3 - "$E2E_DIR/provider" >"$E2E_DIR/provider.out" 2>&1 <<'PY' &
import http.server, json, pathlib, sys
folder = pathlib.Path(sys.argv[1])
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("content-length", 0)))
        if self.path.startswith("/broken"):
            status, kind = 502, "text/html"
            body = b"<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>"
        else:
            status, kind = 200, "application/json"
            body = json.dumps({"model": "e2e-model", "choices": [{"message": {"content":
                json.dumps({"mood": "funny", "message": "Hello there"})}}]}).encode()
        self.send_response(status)
        self.send_header("content-type", kind)
        self.send_header("content-length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
(folder / "port.new").write_text(str(server.server_address[1]))
(folder / "port.new").rename(folder / "port")
server.serve_forever()
PY
e2e_track $!
wait_until 30 test -s "$E2E_DIR/provider/port" || fail "the provider did not start"
PORT=$(cat "$E2E_DIR/provider/port")

start_x with-tray
start_with_settings "{\"ai\":{\"provider\":\"custom\",\"model\":\"e2e-model\",\"baseUrl\":\"http://127.0.0.1:$PORT/v1\"}}"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
open_settings

# The section list has the keyboard, on General: six steps down is the AI section; "Test
# connection" is below the fold.
xdotool key --delay 80 Down Down Down Down Down Down
sleep 1
scroll_to_and_click connection || fail "no \"Test connection\" button was found: $(settings_text)"
wait_until 15 settings_read 'connected in' ||
    fail "the status line does not report the connection: $(settings_text)"
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/connected.png"
e2e_log "read off the window: $(settings_text)"

# The base URL now leads through a proxy that has lost its way to the provider.
quit_app
sqlite3 "$APP_DB" "UPDATE settings SET value = json_set(value, '\$.ai.baseUrl', 'http://127.0.0.1:$PORT/broken') WHERE key = 'settings'" ||
    fail "could not store the settings"
start_app
wait_until 10 overlay_window || fail "no overlay after the restart"
wait_until 10 tray_icon_centre || fail "our icon did not dock in the tray"
open_settings
xdotool key --delay 80 Down Down Down Down Down Down
sleep 1
scroll_to_and_click connection || fail "no \"Test connection\" button after the restart: $(settings_text)"
wait_until 15 settings_read 'web page instead' ||
    fail "the status line does not summarise the proxy's page: $(settings_text)"
cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/proxy-page.png"
text=$(settings_text)
if grep -qi '<html\|bad gateway' <<<"$text"; then
    fail "the proxy's page is shown as it came: $text"
fi
e2e_log "read off the window: $text"

quit_app
e2e_done
