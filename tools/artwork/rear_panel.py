"""The rear panel photograph: the same walnut, four screws and the black label plate."""

import math

import numpy as np

import finish
import layout
import logo
import raster
import wood

SUPERSAMPLE = 2
WOOD_SEED = 5309
REAR_LOG = (380.0, 0.06, 120.0, 0.09, 18.0)
SCREW_INSET = 44.0
SCREW_RADIUS = 13.0
PLATE = (380, 78, 440, 262)
PLATE_RADIUS = 10.0

LABEL_FONT = "DejaVuSansCondensed-Bold.ttf"
TEXT_FONT = "DejaVuSansCondensed.ttf"


def _screw(colour, centre, slot_angle):
    """A nickel-plated pan-head screw with a cross slot, lit from the upper left."""
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    dx, dy = x - centre[0], y - centre[1]
    d = np.hypot(dx, dy)

    shadow = raster.blur(np.clip(SCREW_RADIUS + 1 - np.hypot(dx - 2.5, dy - 3.5), 0, 1), 2.5)
    colour = colour * (1.0 - 0.55 * shadow)[..., None]

    head = np.clip(SCREW_RADIUS - d + 0.5, 0, 1)
    r = np.clip(d / SCREW_RADIUS, 0, 1)
    nz = np.sqrt(np.clip(1 - (0.8 * r) ** 2, 0, 1))
    nx, ny = dx / SCREW_RADIUS * 0.8, dy / SCREW_RADIUS * 0.8
    lx, ly, lz = -0.45, -0.55, 0.70
    diffuse = np.clip(nx * lx + ny * ly + nz * lz, 0, 1)
    specular = np.clip(nx * lx + ny * ly + nz * lz, 0, 1) ** 18
    metal = 0.30 + 0.35 * diffuse + 0.55 * specular
    ca, sa = math.cos(slot_angle), math.sin(slot_angle)
    u, v = dx * ca + dy * sa, -dx * sa + dy * ca
    slot = ((np.abs(u) < 1.4) | (np.abs(v) < 1.4)) & (d < SCREW_RADIUS * 0.72)
    metal = np.where(slot, 0.07 + 0.05 * (u + v < 0), metal)
    screw_colour = metal[..., None] * np.array([0.90, 0.89, 0.86], np.float32)
    return raster.lerp(colour, screw_colour, head[..., None])


def _plate(colour, rng):
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    px, py, pw, ph = PLATE
    outside = raster.rounded_box_distance(x, y, PLATE, PLATE_RADIUS)
    inside = np.clip(0.5 - outside, 0, 1)

    shadow = raster.blur(np.roll(np.roll(inside, 5, axis=0), 3, axis=1), 5.0)
    colour = colour * (1.0 - 0.5 * shadow)[..., None]

    # Anodised black aluminium, brushed along its length, with a bevelled edge.
    brushed = raster.resize(rng.normal(0, 1, (ph, pw // 30)).astype(np.float32), (pw, ph), raster.Image.BILINEAR)
    brush = np.ones_like(inside)
    brush[py : py + ph, px : px + pw] += 0.10 * brushed
    bevel = np.exp(-(((outside + 1.5) / 1.2) ** 2))
    towards_light = np.clip(-(x - px - pw / 2) / pw - (y - py - ph / 2) / ph, -1, 1)
    plate_value = (0.055 + 0.02 * towards_light) * brush + bevel * (0.10 + 0.10 * towards_light)
    plate_colour = plate_value[..., None] * np.array([1.0, 1.0, 1.04], np.float32)
    return raster.lerp(colour, plate_colour, inside[..., None])


def _plate_print():
    canvas = raster.MaskCanvas(layout.PANEL_SIZE, 4)
    px, py, pw, ph = PLATE
    cx = px + pw / 2
    logo.draw(canvas, 0.52, (cx - 105 * 0.52, py + 16))
    canvas.line([(px + 30, py + 84), (px + pw - 30, py + 84)], 1.0)
    rows = [("MODEL", "AMBREL ACOUSTIC"), ("SERIAL No.", "")]
    for i, (label, value) in enumerate(rows):
        row_y = py + 110 + i * 34
        canvas.text((px + 42, row_y), label, LABEL_FONT, 14, anchor="lm", tracking=2)
        if value:
            canvas.text((px + 170, row_y), value, TEXT_FONT, 16, anchor="lm", tracking=2)
        else:
            canvas.line([(px + 170, row_y + 8), (px + pw - 42, row_y + 8)], 1.0)
    canvas.line([(px + 30, py + 176), (px + pw - 30, py + 176)], 1.0)
    canvas.text((cx, py + 202), "DESIGNED BY ORU AUDIO", TEXT_FONT, 13, tracking=3)
    canvas.text((cx, py + 226), "HAND-BUILT IN SOLID WALNUT, ONE AT A TIME", TEXT_FONT, 13, tracking=3)
    return canvas.coverage()


def _serial(colour):
    """The serial number, stamped by hand into the plate's field."""
    canvas = raster.MaskCanvas(layout.PANEL_SIZE, 4)
    px, py, _, _ = PLATE
    canvas.text((px + 176, py + 140), "AA-0417", "DejaVuSansMono.ttf", 15, anchor="lm", tracking=1)
    stamp = canvas.coverage()
    return raster.lerp(colour, np.array([0.78, 0.77, 0.74], np.float32), (stamp * 0.9)[..., None])


def render():
    rng = np.random.default_rng(WOOD_SEED)
    albedo, pores = wood.albedo(WOOD_SEED, layout.PANEL_SIZE, SUPERSAMPLE, REAR_LOG)
    colour = raster.downsample(albedo, SUPERSAMPLE)
    relief = raster.downsample(pores, SUPERSAMPLE)
    colour = _plate(colour, rng)
    colour = finish.print_ink(colour, _plate_print(), rng)
    colour = _serial(colour)
    w, h = layout.PANEL_SIZE
    corners = [(x, y) for y in (SCREW_INSET, h - SCREW_INSET) for x in (SCREW_INSET, w - SCREW_INSET)]
    for corner, slot_angle in zip(corners, (0.35, 1.1, 0.8, 0.15)):
        colour = _screw(colour, corner, slot_angle)
    colour = finish.panel_edge(finish.light(colour, rng, key=(0.38, 0.25), sheen=0.06, relief=relief))
    return finish.sensor_noise(colour, rng)
