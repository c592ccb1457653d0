"""Everything printed in white on the front panel, and the white inlay, as coverage masks."""

import math

import layout
import logo
import raster

LABEL_FONT = "DejaVuSansCondensed-Bold.ttf"
NUMBER_FONT = "DejaVuSansCondensed.ttf"
TITLE_FONT = "DejaVuSans-ExtraLight.ttf"
NAME_FONT = "DejaVuSans.ttf"

BORDER_INSET = 22.0
BORDER_WIDTH = 4.5
BORDER_RADIUS = 30.0

TICK_INNER = 60.0
TICK_OUTER = 65.0
TICK_MAJOR_OUTER = 67.5
NUMBER_SIZE = 14
NUMBER_GAP = 3.5
COMP_NUMBER_GAP = 3.5
NAME_OFFSET = 89.0


def scale_text(value, minimum):
    if value == 0 or minimum >= 0:
        return str(value)
    return ("+" if value > 0 else "\u2212") + str(abs(value))


def draw_border(canvas):
    w, h = layout.PANEL_SIZE
    inset = BORDER_INSET
    canvas.rounded_rect((inset, inset, w - 2 * inset, h - 2 * inset), BORDER_RADIUS, outline_width=BORDER_WIDTH)


def draw_title(canvas):
    canvas.text((600, 92), "AMBREL", TITLE_FONT, 60, tracking=22)
    canvas.text((600, 146), "ACOUSTIC", NAME_FONT, 17, tracking=15)
    for side in (-1, 1):
        canvas.line([(600 + side * 118, 146), (600 + side * 196, 146)], 1.4)


def draw_knob_scale(canvas, name, centre, minimum, maximum, labelled, major_step):
    steps = maximum - minimum
    for step in range(steps + 1):
        value = minimum + step
        angle = layout.knob_angle(value, minimum, maximum)
        major = value % major_step == 0
        outer = TICK_MAJOR_OUTER if major else TICK_OUTER
        tick = [layout.polar(centre, TICK_INNER, angle), layout.polar(centre, outer, angle)]
        canvas.line(tick, 2.0 if major else 1.3)
    canvas.arc(centre, TICK_INNER, layout.KNOB_START_ANGLE, layout.KNOB_END_ANGLE, 1.1)
    gap = COMP_NUMBER_GAP if name == "COMP" else NUMBER_GAP
    face = raster.font(NUMBER_FONT, NUMBER_SIZE)
    for value in labelled:
        angle = layout.knob_angle(value, minimum, maximum)
        text = scale_text(value, minimum)
        # Keep the same clearance from the tick ends whatever the label's width.
        half_width, half_height = face.getlength(text) / 2, NUMBER_SIZE * 0.36
        extent = abs(math.sin(angle)) * half_width + abs(math.cos(angle)) * half_height
        canvas.text(layout.polar(centre, TICK_MAJOR_OUTER + gap + extent, angle), text, NUMBER_FONT, NUMBER_SIZE)
    canvas.text((centre[0], centre[1] + NAME_OFFSET), name, LABEL_FONT, 16, tracking=3)


def draw_meter_scales(canvas):
    for bounds in layout.LEVEL_METERS:
        for centre, label in zip(layout.level_led_centres(bounds), layout.LEVEL_METER_LABELS):
            canvas.text((centre[0], centre[1] - 31), label, LABEL_FONT, 13.5)
    for centre, label in zip(layout.gr_led_centres(), layout.GR_LABELS):
        canvas.text((centre[0] + 19, centre[1]), label, NUMBER_FONT, 13.5, anchor="lm")
    top = layout.gr_led_centres()[0]
    canvas.text((top[0], top[1] - 27), "GR", LABEL_FONT, 12)


def draw_selector_legend(canvas):
    centre = layout.selector_centre()
    for label, angle in layout.SELECTOR_POSITIONS:
        canvas.text(layout.polar(centre, 75.0, angle), label, LABEL_FONT, 14)
        canvas.ellipse(layout.polar(centre, 61.0, angle), 2.0)


def draw_routing_legend(canvas):
    for (x, y), label in zip(layout.routing_switch_stops(), ("PRE", "POST")):
        canvas.text((x, y - 30), label, LABEL_FONT, 13, tracking=1)


def filter_symbol(canvas, centre, high_pass):
    """A filter response drawn as a line: flat pass band, a knee, a falling skirt."""
    points = []
    for i in range(41):
        u = i / 40.0
        fall = max(0.0, 0.55 - u) / 0.55 if high_pass else max(0.0, u - 0.45) / 0.55
        points.append((centre[0] - 17 + 34 * u, centre[1] - 7 + 16 * fall**1.6))
    canvas.line(points, 2.0)


def draw_filter_legends(canvas):
    for bounds, high_pass in ((layout.HPF_SWITCH, True), (layout.LPF_SWITCH, False)):
        stops = layout.filter_switch_stops(bounds)
        side = 1 if high_pass else -1
        for (x, y), label in zip(stops, ("2", "1", "0")):
            canvas.text((x + side * 31, y), label, NUMBER_FONT, 14)
        outer_x = bounds[0] + bounds[2] / 2 - side * 56
        filter_symbol(canvas, (outer_x, stops[1][1]), high_pass)


def draw_footswitch_legend(canvas):
    x, y, w, h = layout.FOOTSWITCH
    canvas.text((x + w / 2, y + h + 17), "ACTIVE", LABEL_FONT, 14, tracking=3)


def inlay_mask(supersample=4):
    canvas = raster.MaskCanvas(layout.PANEL_SIZE, supersample)
    draw_border(canvas)
    return canvas.coverage()


def front_mask(supersample=4):
    canvas = raster.MaskCanvas(layout.PANEL_SIZE, supersample)
    draw_title(canvas)
    for knob in layout.KNOBS:
        draw_knob_scale(canvas, *knob)
    draw_meter_scales(canvas)
    draw_selector_legend(canvas)
    draw_routing_legend(canvas)
    draw_filter_legends(canvas)
    draw_footswitch_legend(canvas)
    logo.draw_in_logo_bounds(canvas)
    return canvas.coverage()
