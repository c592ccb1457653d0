"""Where every control sits on the 1200 x 900 panel, in panel pixels.

These are the editor's own layout constants; the printed legends are placed from
them so that every scale lies under the control the editor draws over it.
"""

import math

PANEL_SIZE = (1200, 900)

# Knob centres and the printed scale of each knob.
KNOB_CAP_RADIUS = 54.0
KNOB_START_ANGLE = 1.2 * math.pi
KNOB_END_ANGLE = 2.8 * math.pi

KNOBS = [
    # name, centre, scale minimum, scale maximum, labelled values, step of the long ticks
    ("INPUT", (199, 389), -15, 15, [-15, -10, -5, 0, 5, 10, 15], 5),
    ("OUTPUT", (997, 389), -15, 15, [-15, -10, -5, 0, 5, 10, 15], 5),
    # The tone knobs stand too close together for numbers at +5 and -5.
    ("BODY", (334, 588), -10, 10, [-10, 0, 10], 5),
    ("WOOD", (510, 588), -10, 10, [-10, 0, 10], 5),
    ("FOCUS", (686, 588), -10, 10, [-10, 0, 10], 5),
    ("SHINE", (863, 588), -10, 10, [-10, 0, 10], 5),
    ("COMP", (687, 389), 0, 10, [0, 2, 4, 6, 8, 10], 2),
]

# Level meters: component bounds and the LED centres inside them.
LEVEL_METERS = [(67, 242, 270, 80), (869, 242, 270, 80)]
LEVEL_METER_LABELS = ["\u221220", "\u221210", "\u22126", "\u22123", "0", "CLIP"]
LEVEL_LED_DIAMETER = 32.0


def level_led_centres(bounds):
    x, y, _, _ = bounds
    return [(x + 40 + 38 * i, y + 40) for i in range(6)]


GR_METER = (761, 322, 48, 138)
GR_LABELS = ["\u22123", "\u22126", "\u22129", "\u221212"]
GR_LED_DIAMETER = 24.0


def gr_led_centres():
    x, y, _, _ = GR_METER
    return [(x + 24, y + 24 + 30 * i) for i in range(4)]


BYPASS_LED = (178, 685, 70, 70)
BYPASS_LED_DIAMETER = 25.0
FOOTSWITCH = (169, 741, 89, 89)

# Input source selector: the photograph is fitted into the bounds and centred.
INPUT_SWITCH = (366, 318, 150, 183)
SELECTOR_IMAGE_SIZE = (433, 434)
# Lever directions, clockwise from 12 o'clock: left DI1, middle MIC, right DI2.
SELECTOR_POSITIONS = [("DI1", -math.radians(45)), ("MIC", 0.0), ("DI2", math.radians(45))]


def selector_placement():
    """Scale and top-left corner of a selector photograph drawn in its bounds."""
    x, y, w, h = INPUT_SWITCH
    iw, ih = SELECTOR_IMAGE_SIZE
    scale = min(w / iw, h / ih)
    return scale, (x + (w - iw * scale) / 2, y + (h - ih * scale) / 2)


def selector_centre():
    scale, (left, top) = selector_placement()
    iw, ih = SELECTOR_IMAGE_SIZE
    return (left + iw * scale / 2, top + ih * scale / 2)


# Slide switches: bounds, and the centres of their knob positions.
HPF_SWITCH = (99, 524, 46, 127)
LPF_SWITCH = (1055, 524, 46, 127)
ROUTING_SWITCH = (641, 263, 92, 46)
SLIDE_MARGIN = 8


def _slide_knob_diameter(width, height, vertical):
    inner_w, inner_h = width - 2 * SLIDE_MARGIN, height - 2 * SLIDE_MARGIN
    return min(0.92 * inner_w, 0.3 * inner_h) if vertical else min(0.55 * inner_w, 0.92 * inner_h)


def filter_switch_stops(bounds):
    """Knob centres from top (printed 2) to bottom (printed 0)."""
    x, y, w, h = bounds
    d = _slide_knob_diameter(w, h, True)
    inner_h = h - 2 * SLIDE_MARGIN
    return [(x + w / 2, y + SLIDE_MARGIN + d / 2 + p * (inner_h - d)) for p in (0.0, 0.5, 1.0)]


def routing_switch_stops():
    """Knob centres of PRE (left) and POST (right)."""
    x, y, w, h = ROUTING_SWITCH
    d = _slide_knob_diameter(w, h, False)
    inner_w = w - 2 * SLIDE_MARGIN
    return [(x + SLIDE_MARGIN + d / 2 + p * (inner_w - d), y + h / 2) for p in (0.0, 1.0)]


def slide_slot(bounds, vertical):
    """The slot rectangle the editor draws, as (x, y, w, h)."""
    x, y, w, h = bounds
    inner_w, inner_h = w - 2 * SLIDE_MARGIN, h - 2 * SLIDE_MARGIN
    d = _slide_knob_diameter(w, h, vertical)
    if vertical:
        s = min(inner_w / 2, d / 2)
        return (x + SLIDE_MARGIN + inner_w / 2 - s / 2, y + SLIDE_MARGIN, s, inner_h)
    s = min(inner_h / 2, d / 2)
    return (x + SLIDE_MARGIN, y + SLIDE_MARGIN + inner_h / 2 - s / 2, inner_w, s)


# The five tube windows and the rectangle outside which both fronts are identical.
TUBE_DIFFERENCE_RECT = (448, 704, 304, 160)
TUBE_GLOW_REGION = (452, 708, 296, 151)
TUBE_COUNT = 5
TUBE_WINDOW_WIDTH = 48


def tube_windows():
    x, y, w, h = TUBE_GLOW_REGION
    gap = (w - TUBE_COUNT * TUBE_WINDOW_WIDTH) / (TUBE_COUNT - 1)
    return [(x + i * (TUBE_WINDOW_WIDTH + gap), y, TUBE_WINDOW_WIDTH, h) for i in range(TUBE_COUNT)]


# Maker logo: the red picture is drawn scaled to fit and centred in these bounds.
LOGO_BOUNDS = (950, 769, 176, 89)
LOGO_IMAGE_SIZE = (210, 106)


def logo_placement():
    x, y, w, h = LOGO_BOUNDS
    iw, ih = LOGO_IMAGE_SIZE
    scale = min(w / iw, h / ih)
    return scale, (x + (w - iw * scale) / 2, y + (h - ih * scale) / 2)


def knob_angle(value, minimum, maximum):
    """Pointer angle for a scale value, clockwise from 12 o'clock."""
    proportion = (value - minimum) / (maximum - minimum)
    return KNOB_START_ANGLE + proportion * (KNOB_END_ANGLE - KNOB_START_ANGLE)


def polar(centre, radius, angle):
    return (centre[0] + radius * math.sin(angle), centre[1] - radius * math.cos(angle))
