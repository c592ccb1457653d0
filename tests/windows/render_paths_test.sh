#!/usr/bin/env bash
# The Windows renderer under Wine with file names the ANSI code page cannot spell (spaces,
# accents, CJK, a symbol), which only a UTF-16 command line carries, and with an output file that
# another program holds open: one error line, a non-zero exit, the old file as it was and no
# temporary file left beside it.
# Usage: render_paths_test.sh LINUX_RENDER WINDOWS_RENDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

linux_render=$1 windows_render=$2
demo="$here/../../demo/steel-string-phrase.wav"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder="$work/Tëst Ördner ✓ 音"
mkdir "$folder"
cp "$demo" "$folder/gitarre ü 中.wav"
settings=(--set INPUT_SOURCE="LINE 1" --set COMPRESOR=0.5 --bits 32 --quiet)

echo "== a path with spaces and non-ASCII names"
run_wine 300 "$windows_render" "$(windows_path "$folder/gitarre ü 中.wav")" \
    "$(windows_path "$folder/aus gäbe ñ ✓.wav")" "${settings[@]}"
"$linux_render" "$demo" "$work/linux.wav" "${settings[@]}"
"$here/wav_difference.py" "$work/linux.wav" "$folder/aus gäbe ñ ✓.wav" -120

echo "== an output file held open by another program"
x86_64-w64-mingw32-gcc-posix -municode -O1 -o "$work/hold_open.exe" "$here/hold_open.c"
held="$folder/gehalten ä.wav"
printf 'a take the user keeps' >"$held"
# Wine's ReplaceFileW leaves its backup file (rfXXXX.tmp) behind when the replace fails; that one
# is Wine's, not the renderer's.
listing() { ls -A "$folder" | grep -v '^rf[0-9a-f]*\.tmp$'; }
listing_before=$(listing)
set +e
run_wine 300 "$work/hold_open.exe" "$(windows_path "$held")" "$(windows_path "$windows_render")" \
    "$(windows_path "$folder/gitarre ü 中.wav")" "$(windows_path "$held")" "${settings[@]}" \
    >"$work/stdout" 2>"$work/stderr"
code=$?
set -e
cat "$work/stderr"
status=0
[ "$code" -ne 0 ] && [ "$code" -ne 100 ] && [ "$code" -lt 124 ] || { echo "exit code $code: expected the renderer's failure"; status=1; }
[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "error: cannot replace .*gehalten ä.wav" "$work/stderr" \
    || { echo "expected one error line naming the held file"; status=1; }
[ "$(cat "$held")" = "a take the user keeps" ] || { echo "the held file was changed"; status=1; }
[ "$(listing)" = "$listing_before" ] || { echo "files left beside it: $(listing)"; status=1; }
exit "$status"
