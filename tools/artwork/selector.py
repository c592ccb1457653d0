"""The input selector: a black knob with a knurled chrome skirt and a white pointer
line, lit from the upper left, with its soft shadow on a transparent ground."""

import math

import numpy as np

import layout
import raster

SUPERSAMPLE = 2
SKIRT_RADIUS = 140.0
CAP_RADIUS = 112.0
POINTER_INNER = 30.0
POINTER_OUTER = 102.0
POINTER_WIDTH = 9.0
LIGHT_ANGLE = math.radians(-45.0)  # towards the upper left, clockwise from 12 o'clock


def _disc(d, radius, factor):
    return np.clip((radius - d) * factor + 0.5, 0.0, 1.0)


NOISE_SEED = 433


def render(angle):
    """RGBA float image of 434 x 433 with the pointer turned to angle (clockwise from up).

    The same seed for every angle: the three pictures differ only in the pointer."""
    width, height = layout.SELECTOR_IMAGE_SIZE
    size = (width * SUPERSAMPLE, height * SUPERSAMPLE)
    x, y = raster.grid(size, SUPERSAMPLE)
    cx, cy = width / 2, height / 2
    dx, dy = x - cx, y - cy
    d = np.sqrt(dx * dx + dy * dy)
    phi = np.arctan2(dx, -dy)  # clockwise from 12 o'clock
    towards_light = np.cos(phi - LIGHT_ANGLE)

    body = _disc(d, SKIRT_RADIUS, SUPERSAMPLE)
    cap = _disc(d, CAP_RADIUS, SUPERSAMPLE)

    # Shadow: the knob's footprint, softened and thrown down to the right.
    shadow_shape = _disc(np.sqrt((dx - 9) ** 2 + (dy - 13) ** 2), SKIRT_RADIUS + 2, SUPERSAMPLE)
    shadow = raster.blur(shadow_shape, 11.0 * SUPERSAMPLE) * 0.62

    # Chrome skirt: a bright and a dark reflection band around it, fine knurling,
    # the outer edge rolling away into darkness.
    ring = np.clip((d - CAP_RADIUS) / (SKIRT_RADIUS - CAP_RADIUS), 0.0, 1.0)
    reflection = 0.42 + 0.34 * towards_light + 0.22 * np.cos(2 * (phi - LIGHT_ANGLE) + 0.5)
    reflection += 0.07 * np.cos(5 * phi + 1.3)
    glint_angle = np.angle(np.exp(1j * (phi - LIGHT_ANGLE)))
    reflection += 0.55 * np.exp(-((glint_angle / 0.22) ** 2))
    reflection += 0.25 * np.exp(-(((np.abs(glint_angle) - np.pi) / 0.25) ** 2))
    knurl = 0.88 + 0.12 * np.sign(np.sin(phi * 120)) * raster.smoothstep(0.15, 0.35, ring)
    inner_lip = np.exp(-(((ring - 0.08) / 0.06) ** 2)) * (0.5 + 0.5 * towards_light)
    roll = 1.0 - 0.55 * raster.smoothstep(0.65, 1.0, ring) + 0.25 * inner_lip
    chrome = np.clip(reflection * knurl * roll, 0.02, 1.0)
    skirt_colour = chrome[..., None] * np.array([0.93, 0.94, 0.96], np.float32)

    # Black cap: satin plastic, slightly domed, a broad highlight towards the light
    # and a thin bright rim where its edge turns.
    r = np.clip(d / CAP_RADIUS, 0.0, 1.0)
    dome = 0.050 + 0.030 * towards_light * r
    lx, ly = cx + 0.38 * CAP_RADIUS * math.sin(LIGHT_ANGLE), cy - 0.38 * CAP_RADIUS * math.cos(LIGHT_ANGLE)
    highlight = 0.16 * np.exp(-(((x - lx) ** 2 + (y - ly) ** 2) / (2 * 34.0**2)))
    rim = np.exp(-(((d - CAP_RADIUS + 3.0) / 1.6) ** 2)) * (0.10 + 0.28 * np.clip(towards_light, 0, 1))
    cap_value = dome + highlight + rim
    cap_colour = cap_value[..., None] * np.array([1.0, 1.0, 1.03], np.float32)

    # Pointer: a white line inlaid in the cap.
    ux, uy = math.sin(angle), -math.cos(angle)
    along = dx * ux + dy * uy
    across = np.abs(dx * uy - dy * ux)
    end_distance = np.where(along < POINTER_INNER, np.hypot(along - POINTER_INNER, across),
                            np.where(along > POINTER_OUTER, np.hypot(along - POINTER_OUTER, across), across))
    pointer = _disc(end_distance, POINTER_WIDTH / 2, SUPERSAMPLE)
    pointer_colour = np.array([0.92, 0.92, 0.90], np.float32) * (0.92 + 0.08 * towards_light)[..., None]

    # Satin plastic is never perfectly smooth, and a photograph has grain.
    rng = np.random.default_rng(NOISE_SEED)
    texture = raster.blur(rng.normal(0.0, 1.0, d.shape).astype(np.float32), 1.2 * SUPERSAMPLE)
    cap_colour = cap_colour * (1.0 + 0.25 * texture)[..., None]
    colour = raster.lerp(skirt_colour, cap_colour, cap[..., None])
    colour = raster.lerp(colour, pointer_colour, pointer[..., None])
    # A dark seam where the cap meets the skirt.
    colour *= (1.0 - 0.6 * np.exp(-(((d - CAP_RADIUS) / 1.2) ** 2)))[..., None]

    alpha = body + shadow * (1.0 - body)
    premultiplied = colour * body[..., None]
    rgba = np.concatenate([premultiplied, alpha[..., None]], axis=2)
    rgba = raster.downsample(rgba, SUPERSAMPLE)
    grain = rng.normal(0.0, 0.006, rgba.shape[:2] + (3,)).astype(np.float32)
    rgba[..., :3] += grain * rgba[..., 3:4]
    out_alpha = rgba[..., 3:4]
    rgb = np.where(out_alpha > 1e-6, rgba[..., :3] / np.maximum(out_alpha, 1e-6), 0.0)
    return np.concatenate([np.clip(rgb, 0, 1), out_alpha], axis=2)
