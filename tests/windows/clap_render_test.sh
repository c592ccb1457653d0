#!/usr/bin/env bash
# The Windows .clap under Wine, loaded by our CLAP host built for Windows (LoadLibraryW): a host
# sees its descriptor, twelve parameters and a latency of 8 frames, and the demo phrase with each
# demo setting comes out as the Linux renderer's output for the same settings. Prints the largest
# difference of each pair. The demo preset is left out: the host takes settings.
# Usage: clap_render_test.sh LINUX_RENDER WINDOWS_CLAP_HOST_TOOL WINDOWS_CLAP LIMIT_DB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"
source "$here/../../scripts/demo-settings.sh"

linux_render=$1 clap_tool=$2 clap=$3 limit_db=$4
expected_host_view='com.holmvane.oru.ambrelacoustic "ORU Ambrel Acoustic" by Holmvane, 12 parameters
latency 8 frames at 48000 Hz'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The host reads 32-bit float only: the demo's 24-bit samples, exactly, as floats.
PYTHONPATH="$here" /usr/bin/python3 - "$here/../../demo/steel-string-phrase.wav" "$out/demo.wav" <<'PYTHON'
import struct, sys
from wav_difference import read_wav
(channels, rate), values = read_wav(sys.argv[1])
data = values.astype("<f4").tobytes()
fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * channels * 4, channels * 4, 32)
with open(sys.argv[2], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
    f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)
PYTHON

failures=0
render_both() {
    local name=$1
    shift
    [[ " $* " != *" --preset "* ]] || return 0
    "$linux_render" "$out/demo.wav" "$out/$name-linux.wav" --bits 32 --quiet "$@" >/dev/null
    local host_view
    host_view=$(run_wine 300 "$clap_tool" "$(windows_path "$clap")" "$@" \
        --render "$(windows_path "$out/demo.wav")" "$(windows_path "$out/$name-clap.wav")") || { echo "$name: the CLAP host failed"; failures=$((failures + 1)); return; }
    host_view=${host_view//$'\r'/}
    if [ "$host_view" != "$expected_host_view" ]; then
        echo "$name: the host sees '$host_view', not '$expected_host_view'"
        failures=$((failures + 1))
    fi
    printf '%-40s ' "$name"
    "$here/wav_difference.py" "$out/$name-linux.wav" "$out/$name-clap.wav" "$limit_db" || failures=$((failures + 1))
}

demo_settings render_both

if [ "$failures" -ne 0 ]; then
    echo "$failures checks of the Windows CLAP failed"
    exit 1
fi
