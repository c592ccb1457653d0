#!/usr/bin/env bash
# Renders the demo phrase with every demo setting and every factory preset through the Linux and
# the Windows ambrel-render (under Wine), as 32-bit float, and checks that each pair nulls below
# the limit. Prints the largest difference of each pair.
# Usage: render_null_test.sh LINUX_RENDER WINDOWS_RENDER LIMIT_DB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"
source "$here/../../scripts/demo-settings.sh"

linux_render=$1 windows_render=$2 limit_db=$3
demo="$here/../../demo/steel-string-phrase.wav"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failures=0
render_both() {
    local name=$1
    shift
    "$linux_render" "$demo" "$out/$name-linux.wav" --bits 32 --quiet "$@" >/dev/null
    run_wine 300 "$windows_render" "$(windows_path "$demo")" "$(windows_path "$out/$name-windows.wav")" \
        --bits 32 --quiet "$@" >/dev/null
    printf '%-40s ' "$name"
    "$here/wav_difference.py" "$out/$name-linux.wav" "$out/$name-windows.wav" "$limit_db" || failures=$((failures + 1))
}

demo_settings render_both
while IFS= read -r preset; do
    render_both "preset: $preset" --preset "$preset"
done < <("$linux_render" --list-presets | sed 's/  .*//')

if [ "$failures" -ne 0 ]; then
    echo "$failures renders differ by $limit_db dB re full scale or more"
    exit 1
fi
