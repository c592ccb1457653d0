"""The maker logo as one vector drawing: headphones around a waveform, ORU beneath.

Coordinates are those of the 210 x 106 red logo picture; the panel prints the
same drawing through the placement the editor uses for the red picture, so the
two lie exactly over each other.
"""

import math

import layout

WAVE_HEIGHTS = [5, 12, 22, 33, 25, 38, 27, 16, 9, 4]


def draw(canvas, scale=1.0, offset=(0.0, 0.0)):
    def p(x, y):
        return (offset[0] + x * scale, offset[1] + y * scale)

    centre_x, band_y, band_radius = 105.0, 57.0, 47.0
    band = [
        p(centre_x + band_radius * math.sin(a), band_y - band_radius * math.cos(a))
        for a in [math.radians(-78 + 156 * i / 80) for i in range(81)]
    ]
    canvas.line(band, 7.0 * scale)

    for side in (-1, 1):
        cup_x = centre_x + side * 49.5
        cup = (p(cup_x - 9.0, 47.0), p(cup_x + 9.0, 81.0))
        canvas.rounded_rect((cup[0][0], cup[0][1], cup[1][0] - cup[0][0], cup[1][1] - cup[0][1]), 6.0 * scale)
        cushion_x = cup_x - side * 11.5
        canvas.rounded_rect((p(cushion_x - 3.0, 0)[0], p(0, 52.0)[1], 6.0 * scale, 24.0 * scale), 3.0 * scale)

    left, right = 78.0, 132.0
    for i, height in enumerate(WAVE_HEIGHTS):
        x = left + (right - left) * i / (len(WAVE_HEIGHTS) - 1)
        canvas.line([p(x, 64.0 - height / 2), p(x, 64.0 + height / 2)], 3.4 * scale)

    canvas.text(p(centre_x, 96.0), "ORU", "DejaVuSans-Bold.ttf", 22.0 * scale, tracking=8.0 * scale)


def draw_in_logo_bounds(canvas):
    """Draws the logo where the editor places the red logo picture on the panel."""
    scale, offset = layout.logo_placement()
    draw(canvas, scale, offset)
