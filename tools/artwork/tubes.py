"""The five tube windows: bezel, dark glass and the valve behind it, unlit and lit.

Everything is rendered for the difference rectangle only; the lit picture adds
light inside the window openings and nowhere else.
"""

import numpy as np

import layout
import raster

SUPERSAMPLE = 4
OPENING_RADIUS = 8.0
BEZEL_WIDTH = 3.0

HEATER_ORANGE = np.array([1.0, 0.42, 0.08], np.float32)
HEATER_CORE = np.array([1.0, 0.80, 0.45], np.float32)


def _rect_grid():
    x, y, w, h = layout.TUBE_DIFFERENCE_RECT
    return raster.grid((w * SUPERSAMPLE, h * SUPERSAMPLE), SUPERSAMPLE, (x, y))


def _rounded_box(x, y, rect, radius):
    """Coverage of a rounded rectangle, smooth over about one supersampled pixel, and its distance."""
    outside = raster.rounded_box_distance(x, y, rect, radius)
    return np.clip(0.5 - outside * SUPERSAMPLE, 0.0, 1.0), outside


def _gauss(x, y, cx, cy, sx, sy):
    return np.exp(-(((x - cx) / sx) ** 2 + ((y - cy) / sy) ** 2) / 2.0)


def _valve(x, y, window, rng):
    """Colour of the valve and the cavity behind one window, unlit."""
    wx, wy, ww, wh = window
    cx = wx + ww / 2
    u = (x - cx) / 17.0  # -1..1 across the glass envelope
    top, bottom = wy + 7, wy + wh - 4

    cavity = np.zeros(x.shape + (3,), np.float32) + np.array([0.030, 0.024, 0.020], np.float32)
    cavity *= (0.6 + 0.4 * _gauss(x, y, cx, wy + wh * 0.45, 30, 90))[..., None]

    # Glass envelope: a cylinder with a domed top.
    dome = np.where(y < top + 12, np.sqrt(np.clip(1 - ((top + 12 - y) / 12.0) ** 2, 0, 1)), 1.0)
    inside = (np.abs(u) < dome) & (y > top) & (y < bottom)
    colour = cavity.copy()

    # Plate: a dark grey box with a seam and two pressed ribs, shaded as a cylinder.
    plate = (np.abs(x - cx) < 11.0) & (y > wy + 46) & (y < wy + 112)
    shade = 0.55 + 0.45 * np.cos(np.clip((x - cx + 3) / 13.0, -1.5, 1.5))
    grain = 0.92 + 0.08 * raster.resize(rng.normal(0, 1, (40, 12)).astype(np.float32), (x.shape[1], x.shape[0]))
    plate_colour = np.array([0.20, 0.195, 0.19], np.float32) * (shade * grain)[..., None]
    seam = (np.abs(x - cx) < 0.8) | (np.abs(np.abs(x - cx) - 6.5) < 0.6)
    plate_colour = np.where(seam[..., None], plate_colour * 0.45, plate_colour)
    colour = np.where(plate[..., None], plate_colour, colour)

    # Micas: translucent light discs above and below the plate.
    for mica_y in (wy + 42, wy + 116):
        mica = (np.abs(y - mica_y) < 2.2) & (np.abs(x - cx) < 15.5)
        colour = np.where(mica[..., None], np.array([0.46, 0.44, 0.40], np.float32) * shade[..., None], colour)

    # Support rods and the heater leads.
    for rod in (-13.5, 13.5):
        rod_mask = (np.abs(x - cx - rod) < 0.8) & (y > wy + 34) & (y < wy + 132)
        colour = np.where(rod_mask[..., None], np.array([0.36, 0.35, 0.33], np.float32), colour)

    # Getter flash: a dark silver mirror in the dome.
    getter = inside & (y < wy + 32)
    mirror = 0.10 + 0.20 * _gauss(x, y, cx - 5, wy + 20, 4, 8) + 0.05 * (1 - np.abs(u))
    colour = np.where(getter[..., None], np.array([0.75, 0.74, 0.72], np.float32) * mirror[..., None], colour)

    # Base: black bakelite with the pins' glints.
    base = inside & (y > wy + 134)
    colour = np.where(base[..., None], np.array([0.035, 0.03, 0.028], np.float32), colour)

    # The glass itself: darker tint inside, bright thin edges where it turns away.
    edge = np.exp(-((np.abs(u) - 0.9) / 0.07) ** 2) * inside
    colour = colour * np.where(inside, 0.85, 1.0)[..., None]
    colour += (edge * (0.10 + 0.12 * (u < 0)))[..., None]
    streak = np.exp(-((u + 0.55) / 0.07) ** 2) * inside * 0.18 * raster.smoothstep(top, top + 30, y)
    colour += streak[..., None]
    return colour


def _heater_light(x, y, window, strength, offset):
    """Light of the heater: a hot line in the plate's seam and a warm cloud in the glass.

    No two valves glow alike: strength and a small sideways offset vary per valve.
    """
    wx, wy, ww, wh = window
    cx = wx + ww / 2 + offset
    along = raster.smoothstep(wy + 50, wy + 58, y) * (1 - raster.smoothstep(wy + 104, wy + 112, y))
    core = np.exp(-(((x - cx) / 1.1) ** 2)) * along
    ends = _gauss(x, y, cx, wy + 45, 6, 3.2) + _gauss(x, y, cx, wy + 114, 6, 3.2)
    cloud = _gauss(x, y, cx, wy + 79, 14, 42)
    dome = _gauss(x, y, cx, wy + 24, 12, 14)
    light = HEATER_ORANGE * (0.30 * cloud + 0.9 * ends + 0.08 * dome)[..., None]
    light += HEATER_CORE * (0.85 * core)[..., None]
    light += HEATER_ORANGE * (0.75 * core)[..., None]
    return light * strength


def render(seed):
    """Returns (unlit, lit, coverage) for the difference rectangle, at panel resolution.

    coverage is where the bezels and windows replace the wood; light is added only
    inside the openings.
    """
    rng = np.random.default_rng(seed)
    x, y = _rect_grid()
    unlit = np.zeros(x.shape + (3,), np.float32)
    lit = np.zeros_like(unlit)
    coverage = np.zeros(x.shape, np.float32)
    for window in layout.tube_windows():
        opening, distance = _rounded_box(x, y, window, OPENING_RADIUS)
        wx, wy, ww, wh = window
        outer_rect = (wx - BEZEL_WIDTH, wy - BEZEL_WIDTH, ww + 2 * BEZEL_WIDTH, wh + 2 * BEZEL_WIDTH)
        outer, _ = _rounded_box(x, y, outer_rect, OPENING_RADIUS + BEZEL_WIDTH)

        # Bezel: blackened brass, its rounded lip catching the light at the top left.
        lip = np.clip(-distance / BEZEL_WIDTH, -1, 0) + 1  # 1 at the opening edge, 0 outside
        bezel_light = 0.10 + 0.16 * np.clip(-(x - wx - ww / 2) / ww - (y - wy - wh / 2) / wh, -1, 1)
        bezel = np.array([0.16, 0.13, 0.09], np.float32) * (0.55 + bezel_light + 0.4 * lip)[..., None]

        valve = _valve(x, y, window, rng)
        # The bezel throws a shadow into the opening from the upper left.
        inner_shadow = 1 - 0.7 * np.exp(-np.maximum(-distance, 0) / 3.0)
        glass_reflection = 0.05 * _gauss(x, y, wx + ww * 0.3, wy + wh * 0.25, ww * 0.35, wh * 0.3)
        window_colour = valve * inner_shadow[..., None] + glass_reflection[..., None]
        heater = _heater_light(x, y, window, rng.uniform(0.8, 1.1), rng.uniform(-0.6, 0.6))
        window_lit = window_colour + heater * (0.55 + 0.45 * inner_shadow)[..., None]

        frame = np.clip(outer - opening, 0, 1)[..., None]
        unlit += frame * bezel + opening[..., None] * window_colour
        lit += frame * bezel + opening[..., None] * window_lit
        coverage = np.maximum(coverage, outer)
    return (
        raster.downsample(unlit, SUPERSAMPLE),
        raster.downsample(lit, SUPERSAMPLE),
        raster.downsample(coverage, SUPERSAMPLE),
    )
