#!/usr/bin/python3
"""Renders the plug-in's seven embedded pictures into editor/artwork/.

usage: /usr/bin/python3 tools/artwork/generate_artwork.py [--out DIR] [--overlay PNG]
"""

import argparse
import os

import numpy as np

import encoding
import front_panel
import layout
import logo
import overlay
import raster
import rear_panel
import selector

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SELECTOR_FILES = {"DI1": "oru_switch_di1.png", "MIC": "oru_switch_mic.png", "DI2": "oru_switch_di2.png"}


def red_logo():
    canvas = raster.MaskCanvas(layout.LOGO_IMAGE_SIZE, 8)
    logo.draw(canvas)
    alpha = canvas.coverage()
    red = np.zeros(alpha.shape + (4,), np.float32)
    red[..., 0] = 1.0
    red[..., 3] = alpha
    return red


def main():
    parser = argparse.ArgumentParser(
        description="Render the panel photographs, the red logo and the input selector pictures "
        "deterministically into the plug-in's artwork folder.",
        usage="/usr/bin/python3 tools/artwork/generate_artwork.py [--out DIR] [--overlay PNG]",
    )
    parser.add_argument(
        "--out",
        metavar="DIR",
        default=os.path.join(REPOSITORY, "editor", "artwork"),
        help="folder for the seven files (default: editor/artwork)",
    )
    parser.add_argument(
        "--overlay",
        metavar="PNG",
        help="also write to this file the unlit front with every control's bounds and centre drawn over it, "
        "and the MIC selector picture in place",
    )
    args = parser.parse_args()

    unlit, lit = front_panel.render()
    encoding.save_jpeg(unlit, os.path.join(args.out, "oru_panel_front_off.jpg"))
    encoding.save_jpeg(lit, os.path.join(args.out, "oru_panel_front_on.jpg"))

    encoding.save_jpeg(rear_panel.render(), os.path.join(args.out, "oru_panel_back.jpg"))
    encoding.save_png(red_logo(), os.path.join(args.out, "oru_logo_rojo.png"))
    for label, angle in layout.SELECTOR_POSITIONS:
        picture = selector.render(angle)
        encoding.save_png(picture, os.path.join(args.out, SELECTOR_FILES[label]))
        if args.overlay and label == "MIC":
            overlay.render(encoding.to_bytes(unlit), encoding.to_bytes(picture), args.overlay)


if __name__ == "__main__":
    main()
