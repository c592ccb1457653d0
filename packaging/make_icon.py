#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the application icon, the ORU logo cut square from the lit front panel, as PNG files of
the sizes desktops look for: make_icon.py PANEL_JPEG OUTPUT_FOLDER (OUTPUT_FOLDER/SIZExSIZE.png)."""

import os
import sys

from PIL import Image

# The logo's square on the 1200 x 900 panel picture, with a margin of wood around it.
LOGO_BOX = (973, 740, 1097, 864)
SIZES = (48, 128, 256)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    panel, folder = sys.argv[1:]
    logo = Image.open(panel).convert("RGB").crop(LOGO_BOX)
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        logo.resize((size, size), Image.LANCZOS).save(os.path.join(folder, f"{size}x{size}.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
