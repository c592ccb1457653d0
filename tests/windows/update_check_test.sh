#!/usr/bin/env bash
# The update check on Windows, under Wine, against a version service on the loopback interface:
# the answer's update and download address reach what the editor's update notice goes by, the
# answer is kept in JUCE's user application-data folder (%APPDATA%\Holmvane), and with the service
# gone the next check answers from that cache.
# Usage: update_check_test.sh WINDOWS_UPDATE_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

probe=$1
download='https://oru-audio.example/download/ambrel-acoustic-9.0.0'
out=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$out"' EXIT

mkdir -p "$out/site/api"
printf '{"hay_actualizacion": true, "es_mayor": true, "version_disponible": "9.0.0", "changelog": "New", "url_descarga": "%s"}' \
    "$download" >"$out/site/api/check_version.php"
# Any free port: the server writes the one it got.
/usr/bin/python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_port))
server.serve_forever()' "$out/site" "$out/port" 2>/dev/null &
server=$!
for _ in $(seq 50); do [ -s "$out/port" ] && break; sleep 0.1; done
endpoint="http://127.0.0.1:$(cat "$out/port")/api/check_version.php"

app_data_caches() { find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Holmvane/ORU_version_cache.json'; }
app_data_caches | xargs -r rm --

expect_update() {
    local answer=$1
    grep -qx 'finished: yes' <<<"$answer" && grep -qx 'update available: yes' <<<"$answer" \
        && grep -qxF "download address: $download" <<<"$answer"
}

answer=$(run_wine 120 "$probe" "$endpoint" | tr -d '\r') || true
echo "$answer" | sed 's/^/  /'
check "the service's update and download address reach the editor's notice" expect_update "$answer"
cache_holds_the_address() {
    local caches
    caches=$(app_data_caches)
    [ "$(wc -l <<<"$caches")" = 1 ] && [ -n "$caches" ] && grep -qF "$download" "$caches"
}
check "the cache is in %APPDATA%\\Holmvane and holds the address" cache_holds_the_address

kill "$server"
wait "$server" 2>/dev/null || true
server=
answer=$(run_wine 120 "$probe" "$endpoint" | tr -d '\r') || true
check "with the service gone, the cache answers" expect_update "$answer"

[ "$failures" -eq 0 ]
