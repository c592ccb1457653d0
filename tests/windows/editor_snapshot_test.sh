#!/usr/bin/env bash
# The editor drawn by the Windows build under Wine, at the first-time width of 650 px, against the
# Linux build's drawing of it: the same size, and within a few levels everywhere (MinGW builds take
# their glyphs from GDI, so bit equality is not expected). Then, with a fresh cache in
# %APPDATA%\Holmvane saying that an update is out, the Windows editor lights its update notice.
# Usage: editor_snapshot_test.sh LINUX_SNAPSHOT WINDOWS_SNAPSHOT VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

linux_snapshot=$1 windows_snapshot=$2 version=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

app_data=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' -not -path '*/Public/*' | head -1)
cache="$app_data/Holmvane/ORU_version_cache.json"
rm -f "$cache"

# A home of its own, so that no update notice from the user's own cache lights the Linux picture.
mkdir "$out/home"
HOME="$out/home" timeout 120 xvfb-run -a "$linux_snapshot" --output "$out/linux.png" --width 650 >/dev/null
run_wine 120 "$windows_snapshot" --output "$(windows_path "$out/windows.png")" --width 650 >/dev/null

mkdir -p "$(dirname "$cache")"
printf '{"checkedAtMs": %s, "checkedAgainstVersion": "%s", "hay_actualizacion": true, "es_mayor": false, "version_disponible": "9.0.0", "changelog": "", "url_descarga": "https://oru-audio.example/download"}' \
    "$(date +%s%3N)" "$version" >"$cache"
run_wine 120 "$windows_snapshot" --output "$(windows_path "$out/notice.png")" --width 650 >/dev/null
rm -f "$cache"

/usr/bin/python3 - "$out" <<'PYTHON'
import sys
import numpy as np
from PIL import Image

folder = sys.argv[1]
linux, windows, notice = (np.asarray(Image.open(f"{folder}/{name}.png").convert("RGB")).astype(float)
                          for name in ("linux", "windows", "notice"))
failures = 0
if linux.shape != windows.shape or windows.shape != notice.shape:
    sys.exit(f"sizes differ: Linux {linux.shape}, Windows {windows.shape}, with the notice {notice.shape}")

# Per pixel, the largest difference over the three colours, in levels of 255.
difference = np.abs(linux - windows).max(axis=2)
mean, largest = difference.mean(), difference.max()
print(f"{windows.shape[1]} x {windows.shape[0]} px; Windows against Linux: mean {mean:.2f}, "
      f"99th percentile {np.percentile(difference, 99):.0f}, largest {largest:.0f} levels")
if mean >= 2 or largest >= 16:
    print("FAILED: the Windows editor draws differently (limits: mean 2, largest 16 levels)")
    failures += 1

# The lit notice is red: count the pixels where red stands well above green.
def red_pixels(image):
    return int(np.count_nonzero(image[:, :, 0] - image[:, :, 1] > 80))
lit = red_pixels(notice) - red_pixels(windows)
print(f"the update notice lights {lit} more red pixels")
if lit < 200:
    print("FAILED: with an update in the cache, the Windows editor shows no notice")
    failures += 1
sys.exit(failures)
PYTHON
