"""Draws every control's bounds and centre over the front picture, for checking
that each printed legend sits where the editor draws its control."""

from PIL import Image, ImageDraw

import layout


def _circle(draw, centre, radius, colour):
    x, y = centre
    draw.ellipse([x - radius, y - radius, x + radius, y + radius], outline=colour)


def _cross(draw, centre, colour, size=5):
    x, y = centre
    draw.line([x - size, y, x + size, y], fill=colour)
    draw.line([x, y - size, x, y + size], fill=colour)


def _rect(draw, rect, colour):
    x, y, w, h = rect
    draw.rectangle([x, y, x + w - 1, y + h - 1], outline=colour)


def render(front_rgb_bytes, selector_rgba_bytes, path):
    image = Image.fromarray(front_rgb_bytes, "RGB").convert("RGBA")
    # The selector picture where the editor draws it, to judge its size against its legend.
    scale, (left, top) = layout.selector_placement()
    iw, ih = layout.SELECTOR_IMAGE_SIZE
    selector = Image.fromarray(selector_rgba_bytes, "RGBA")
    selector = selector.resize((round(iw * scale), round(ih * scale)), Image.LANCZOS)
    image.alpha_composite(selector, (round(left), round(top)))
    image = image.convert("RGB")
    draw = ImageDraw.Draw(image)
    cyan, yellow, magenta, green = (0, 255, 255), (255, 255, 0), (255, 0, 255), (0, 255, 0)
    for name, centre, minimum, maximum, _, _ in layout.KNOBS:
        _rect(draw, (centre[0] - 70, centre[1] - 70, 140, 140), cyan)
        _circle(draw, centre, layout.KNOB_CAP_RADIUS, cyan)
        _cross(draw, centre, cyan)
        middle = (layout.KNOB_START_ANGLE + layout.KNOB_END_ANGLE) / 2
        for angle in (layout.KNOB_START_ANGLE, middle, layout.KNOB_END_ANGLE):
            draw.line([centre, layout.polar(centre, 1.06 * layout.KNOB_CAP_RADIUS, angle)], fill=cyan)
    for bounds in layout.LEVEL_METERS:
        _rect(draw, bounds, yellow)
        for centre in layout.level_led_centres(bounds):
            _circle(draw, centre, layout.LEVEL_LED_DIAMETER / 2, yellow)
    _rect(draw, layout.GR_METER, yellow)
    for centre in layout.gr_led_centres():
        _circle(draw, centre, layout.GR_LED_DIAMETER / 2, yellow)
    x, y, w, h = layout.BYPASS_LED
    _rect(draw, layout.BYPASS_LED, yellow)
    _circle(draw, (x + w / 2, y + h / 2), layout.BYPASS_LED_DIAMETER / 2, yellow)
    x, y, w, h = layout.FOOTSWITCH
    _rect(draw, layout.FOOTSWITCH, magenta)
    _circle(draw, (x + w / 2, y + h / 2), w / 2, magenta)

    _rect(draw, layout.INPUT_SWITCH, magenta)
    scale, (left, top) = layout.selector_placement()
    iw, ih = layout.SELECTOR_IMAGE_SIZE
    _rect(draw, (left, top, iw * scale, ih * scale), magenta)
    centre = layout.selector_centre()
    _cross(draw, centre, magenta)
    for _, angle in layout.SELECTOR_POSITIONS:
        draw.line([centre, layout.polar(centre, 50, angle)], fill=magenta)

    for bounds, vertical in ((layout.HPF_SWITCH, True), (layout.LPF_SWITCH, True), (layout.ROUTING_SWITCH, False)):
        _rect(draw, bounds, magenta)
        sx, sy, sw, sh = layout.slide_slot(bounds, vertical)
        _rect(draw, (sx, sy, sw, sh), green)
    for bounds in (layout.HPF_SWITCH, layout.LPF_SWITCH):
        for stop in layout.filter_switch_stops(bounds):
            _circle(draw, stop, 13.8, green)
    for stop in layout.routing_switch_stops():
        _circle(draw, stop, 13.8, green)

    _rect(draw, layout.TUBE_DIFFERENCE_RECT, green)
    _rect(draw, layout.TUBE_GLOW_REGION, yellow)
    _rect(draw, layout.LOGO_BOUNDS, cyan)
    image.save(path)
