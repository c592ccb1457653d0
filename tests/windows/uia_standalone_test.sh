#!/usr/bin/env bash
# The Windows Standalone under Wine as a screen reader's client reaches it through UI Automation:
# our probe (uia_probe.exe) waits for its window to answer, reads the element JUCE gives for it and
# walks the tree below, reading each element's name and value. It checks as far as Wine answers
# and prints what it got everywhere else. Measured with Wine 8.0 (Debian 12) under Xvfb: the COM
# client is not registered (0x80040154); through the flat API in uiautomationcore.dll,
# UiaNodeFromHandle on the window gives JUCE's element (0x00000000: name the window's title,
# control type 50032, framework "JUCE", automation id the title); its Value property gives
# 0x80004001 (E_NOTIMPL: Wine 8.0 knows no type for it); and UiaNavigate to the first child
# never returns: in the Standalone, JUCE's provider hands over the child, and Wine's provider
# thread, asking that child for its runtime id, waits for ever on the window thread, which keeps
# answering sent messages. So the window's element is checked, and the controls only should Wine
# answer below it.
# JUCE's Standalone replaces the window it makes first (hidden) within a second: a probe that
# keeps that first handle meets a dead window (error 1400) and 0x80040201 from UiaNodeFromHandle.
# Usage: uia_standalone_test.sh WINDOWS_STANDALONE UIA_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

standalone=$1 probe=$2
title='ORU Ambrel Acoustic'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The Standalone without Wine's audio drivers: it then finds no device and does not wait on one.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="

# One display for both programs, so that the probe finds the Standalone's window; the Standalone
# ends with the prefix's server once the probe is done.
# The probe gives the Standalone 90 s to show its window and answer, and each UI Automation call
# 10 s; the whole run stays far inside the test's time-out.
timeout --kill-after=10 300 xvfb-run -a sh -c '
    wine "$1" >/dev/null 2>&1 &
    wine "$2" "$3" 10 90 >"$4" 2>/dev/null
    wineserver -k
    exit 0' run "$standalone" "$probe" "$title" "$out/probe.txt" || true
# Should the time-out have cut the run short, nothing of it stays in the prefix.
wineserver -k 2>/dev/null || true
tr -d '\r' <"$out/probe.txt" >"$out/read.txt"
sed 's/^/  /' "$out/read.txt"

has_line() { grep -qxF "$1" "$out/read.txt"; }

check "the Standalone's window is found" has_line 'window: found'
check "the Standalone's window thread answers once started" grep -q '^window thread: answers' "$out/read.txt"
check "UI Automation gives an element for the window" has_line 'node from window: hresult 0x00000000'
check "JUCE's provider names the window" has_line "window name: $title"
check "the window element is a window" has_line 'window control type: 50032'
check "the window element is JUCE's" has_line 'window framework: JUCE'

if grep -q '^element: ' "$out/read.txt"; then
    # Wine answered below the window: every control by its title, with a value in its own words.
    for name in 'In Gain (input)' 'Out Gain (output)' 'Cuerpo (body)' 'Madera (wood)' 'Foco (focus)' \
        'Brillo (shine)' 'Compresor (comp)' 'Input Source (MIC, DI1, DI2)' 'HPF (high-pass)' 'LPF (low-pass)' \
        'Comp Routing (pre or post)' 'Bypass (footswitch)' 'Input level' 'Output level' 'Gain reduction'; do
        check "an element named $name" has_line "element: $name"
    done
    check "a knob reads its default in dB" grep -qxF '  value: 0.0 dB' "$out/read.txt"
    check "the selector reads its choice" grep -qxF '  value: MIC' "$out/read.txt"
else
    echo "note: nothing below the window came back from Wine's UI Automation:"
    grep -E '^(com client|navigate|window value|window thread after)' "$out/read.txt" | sed 's/^/  /' || true
fi

exit $((failures > 0))
