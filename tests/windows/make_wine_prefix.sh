#!/usr/bin/env bash
# Makes the run's private 64-bit Wine prefix afresh; the other Windows tests share it.
set -euo pipefail
source "$(dirname "$0")/wine.sh"

rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
run_wine 300 wineboot -i
test -d "$WINEPREFIX/drive_c/windows/system32" || { echo "no Wine prefix was made in $WINEPREFIX"; exit 1; }
