"""The front panel photograph, rendered once and then lit or unlit in the tube windows."""

import numpy as np

import finish
import layout
import legends
import raster
import tubes
import wood

SUPERSAMPLE = 2
WOOD_SEED = 1207
FRONT_LOG = (470.0, -0.08, 160.0, -0.11, 18.0)


def _recess(colour, centre, radius, depth=0.55):
    """A drilled hole around a lamp or switch, darker inside with a lit lower-right lip."""
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    d = np.sqrt((x - centre[0]) ** 2 + (y - centre[1]) ** 2)
    hole = np.clip(radius - d + 0.5, 0.0, 1.0)
    lip = np.exp(-(((d - radius) / 1.2) ** 2)) * np.clip(((x - centre[0]) + (y - centre[1])) / radius, 0, 1)
    shade = 1.0 - depth * hole
    return colour * shade[..., None] + (0.10 * lip)[..., None]


def _recess_rect(colour, rect, radius, depth=0.6):
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    hole = np.clip(0.5 - raster.rounded_box_distance(x, y, rect, radius), 0.0, 1.0)
    return colour * (1.0 - depth * hole)[..., None]


def _drill_holes(colour):
    for bounds in layout.LEVEL_METERS:
        for centre in layout.level_led_centres(bounds):
            colour = _recess(colour, centre, layout.LEVEL_LED_DIAMETER / 2 + 3)
    for centre in layout.gr_led_centres():
        colour = _recess(colour, centre, layout.GR_LED_DIAMETER / 2 + 3)
    x, y, w, h = layout.BYPASS_LED
    colour = _recess(colour, (x + w / 2, y + h / 2), layout.BYPASS_LED_DIAMETER / 2 + 3)
    x, y, w, h = layout.FOOTSWITCH
    colour = _recess(colour, (x + w / 2, y + h / 2), w / 2 + 3, depth=0.7)
    for bounds, vertical in ((layout.HPF_SWITCH, True), (layout.LPF_SWITCH, True), (layout.ROUTING_SWITCH, False)):
        sx, sy, sw, sh = layout.slide_slot(bounds, vertical)
        colour = _recess_rect(colour, (sx - 3, sy - 3, sw + 6, sh + 6), min(sw, sh) / 2 + 3)
    return colour


def render():
    """Returns the unlit and the lit front, as float RGB arrays of 900 x 1200."""
    rng = np.random.default_rng(WOOD_SEED)
    albedo, pores = wood.albedo(WOOD_SEED, layout.PANEL_SIZE, SUPERSAMPLE, FRONT_LOG)
    colour = raster.downsample(albedo, SUPERSAMPLE)
    relief = raster.downsample(pores, SUPERSAMPLE)

    colour = finish.inlay(colour, legends.inlay_mask(), rng)
    colour = finish.print_ink(colour, legends.front_mask(), rng)
    colour = _drill_holes(colour)

    unlit_tubes, lit_tubes, coverage = tubes.render(WOOD_SEED + 1)
    x, y, w, h = layout.TUBE_DIFFERENCE_RECT
    region = colour[y : y + h, x : x + w]
    colour[y : y + h, x : x + w] = region * (1 - coverage[..., None]) + unlit_tubes

    lit_light = finish.panel_edge(finish.light(colour, rng, relief=relief))
    noise = finish.sensor_noise(np.zeros_like(colour), rng)
    unlit = lit_light + noise

    # The lit picture differs from the unlit one only where the heaters add light.
    lit = unlit.copy()
    lit[y : y + h, x : x + w] += lit_tubes - unlit_tubes
    return unlit, lit
