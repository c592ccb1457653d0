#!/usr/bin/env bash
# Qtractor's plug-in scanner, the code Qtractor itself runs to list plug-ins, on the built CLAP: it
# must list ours by name with a stereo port each way and twelve parameters.
#   qtractor_scan_test.sh SCANNER CLAP_FILE
set -euo pipefail
scanner=$1 clap=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

fail() { echo "qtractor scan: $*" >&2; exit 1; }

# One request per line; one answer per plug-in: CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|...
line=$(printf 'CLAP:%s\n' "$clap" | HOME="$home" timeout 60 "$scanner" | grep '^CLAP|' || true)
[ -n "$line" ] || fail "the scanner listed no CLAP plug-in in $clap"
echo "$line"

IFS='|' read -r _ name audio midi params _ <<< "$line"
[ "$name" = "ORU Ambrel Acoustic" ] || fail "name '$name', expected 'ORU Ambrel Acoustic'"
[ "$audio" = "2:2" ] || fail "audio ports $audio, expected 2:2"
[ "$midi" = "0:0" ] || fail "MIDI ports $midi, expected 0:0"
[ "${params%%:*}" = 12 ] || fail "$params parameters (in:out), expected 12 in"
echo "qtractor scan: listed with its name, ports and parameters"
