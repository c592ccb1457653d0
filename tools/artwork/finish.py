"""The photograph's light: fall-off across the panel, the satin lacquer's sheen, sensor noise."""

import numpy as np

import raster

INK = np.array([0.93, 0.915, 0.88], np.float32)
MAPLE = np.array([0.93, 0.90, 0.83], np.float32)


def print_ink(colour, coverage, rng):
    """Screen-printed white: nearly opaque, the wood's texture faintly showing through."""
    size = (colour.shape[1], colour.shape[0])
    speckle = 0.96 + 0.04 * raster.fractal_noise(rng, size, (300, 225), 2)
    opacity = np.clip(coverage * 0.97, 0.0, 1.0)[..., None]
    return raster.lerp(colour, INK * speckle[..., None], opacity)


def inlay(colour, coverage, rng):
    """A strip of pale maple set into the walnut, with its own fine grain."""
    height, width = colour.shape[:2]
    fibres = raster.resize(rng.normal(0, 1, (height // 3, width // 3)).astype(np.float32), (width, height))
    maple = MAPLE * (1.0 + 0.035 * fibres)[..., None]
    return raster.lerp(colour, maple, coverage[..., None])


def panel_edge(colour):
    """The panel's rounded edge: it turns away from the camera and darkens, catching a
    thin line of light along the top."""
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    edge = np.minimum(np.minimum(x, width - x), np.minimum(y, height - y))
    darkening = 1.0 - 0.45 * np.exp(-edge / 2.5)
    catch = 0.06 * np.exp(-(((y - 2.5) / 1.2) ** 2)) * raster.smoothstep(0, 40, np.minimum(x, width - x))
    return colour * darkening[..., None] + catch[..., None]


def light(colour, rng, key=(0.33, 0.22), falloff=0.26, sheen=0.075, relief=None):
    """Lights the panel as photographed under one soft box from the upper left."""
    height, width = colour.shape[:2]
    x, y = raster.grid((width, height), 1.0)
    u, v = x / width, y / height
    distance = np.sqrt(((u - key[0]) / 1.1) ** 2 + ((v - key[1]) / 0.95) ** 2)
    fall = 1.0 - falloff * np.clip(distance, 0, 1.2) ** 1.7
    lit = colour * fall[..., None]

    # Satin lacquer: a wide, soft reflection of the light source, broken up a little
    # by the finish's own unevenness and dulled in the open pores.
    spot = np.exp(-(((u - key[0] - 0.05) / 0.42) ** 2 + ((v - key[1] + 0.05) / 0.34) ** 2))
    unevenness = 1.0 + 0.18 * raster.fractal_noise(rng, (width, height), (12, 9), 4)
    reflection = sheen * spot * unevenness
    if relief is not None:
        reflection *= 1.0 - 0.6 * relief
    lit = lit + (reflection[..., None] * np.array([1.0, 0.97, 0.92], np.float32))
    return lit


def sensor_noise(colour, rng, amount=0.0045):
    grain = rng.normal(0.0, amount, colour.shape).astype(np.float32)
    luma = rng.normal(0.0, amount, colour.shape[:2]).astype(np.float32)[..., None]
    return colour + grain * 0.5 + luma
