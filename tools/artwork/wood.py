"""Flat-sawn walnut: growth rings cut at a slant through a wobbling log, pores,
fibres and colour drift, as one albedo image.

The board is modelled as a plane cut through a log whose axis runs along x, so
that the rings appear as long wandering lines that close into cathedral arches
where the cut passes near the pith.
"""

import numpy as np

import raster

# Walnut under a clear finish: earlywood, latewood, and the dark mineral streaks.
EARLY = np.array([0.43, 0.285, 0.175], np.float32)
LATE = np.array([0.265, 0.160, 0.090], np.float32)
STREAK = np.array([0.19, 0.115, 0.070], np.float32)
WARM = np.array([0.50, 0.300, 0.160], np.float32)


def ring_boundaries(rng, max_radius):
    """Radii of ring boundaries with the irregular widths of good and bad years."""
    widths = []
    total = 0.0
    drift = 1.0
    while total < max_radius:
        drift = np.clip(drift + rng.normal(0.0, 0.12), 0.55, 1.6)
        width = 9.0 * drift * rng.uniform(0.75, 1.25)
        widths.append(width)
        total += width
    return np.concatenate([[0.0], np.cumsum(widths)]).astype(np.float32)


def albedo(seed, size_px, supersample, log):
    """Wood colour for a panel of size_px (panel pixels), rendered supersample times larger.

    log = (axis height at x=0, axis slope, depth at x=0, depth slope, figure amplitude):
    where the cut runs close to the axis (small depth) the figure turns into arches.
    """
    rng = np.random.default_rng(seed)
    width, height = size_px[0] * supersample, size_px[1] * supersample
    size = (width, height)
    x, y = raster.grid(size, supersample)

    axis_y0, axis_slope, depth0, depth_slope, figure = log
    wobble = raster.fractal_noise(rng, size, (3, 2), 3) * 40.0
    axis_y = axis_y0 + axis_slope * x + wobble
    depth = depth0 + depth_slope * x + raster.fractal_noise(rng, size, (2, 1), 2) * 12.0
    turbulence = raster.fractal_noise(rng, size, (2, 5), 3, 0.4) * figure
    fine = raster.fractal_noise(rng, size, (5, 40), 3) * 0.5
    radius = np.sqrt((y - axis_y) ** 2 + depth**2) + turbulence + fine

    bounds = ring_boundaries(rng, float(radius.max()) + 50.0)
    phase = np.interp(radius, bounds, np.arange(len(bounds), dtype=np.float32)).astype(np.float32)
    t = phase - np.floor(phase)
    # Earlywood grades into a denser latewood band that ends sharply at the next ring.
    latewood = raster.smoothstep(0.45, 0.92, t) * (1.0 - raster.smoothstep(0.965, 1.0, t))
    ring_strength = 0.55 + 0.45 * raster.value_noise(rng, size, (14, 5))
    latewood *= np.clip(ring_strength, 0.15, 1.0)

    colour = raster.lerp(EARLY, LATE, latewood[..., None])

    # Colour drift: some boards are warmer, some greyer and darker.
    drift = raster.fractal_noise(rng, size, (4, 3), 4)
    warmth = raster.fractal_noise(rng, size, (3, 5), 3)
    colour = colour * (1.0 + 0.22 * drift[..., None])
    colour = raster.lerp(colour, colour * (WARM / EARLY), np.clip(warmth, 0, 1)[..., None] * 0.5)

    # Mineral streaks run with the grain: long, soft and dark.
    streak_noise = raster.fractal_noise(rng, size, (2, 22), 3)
    streaks = raster.smoothstep(0.35, 0.75, streak_noise)
    colour = raster.lerp(colour, STREAK, (streaks * 0.55)[..., None])

    # Fibres: fine noise stretched along the board.
    fibre_seeds = rng.normal(0, 1, (height, width // 24)).astype(np.float32)
    fibres = raster.resize(fibre_seeds, size, resample=raster.Image.BILINEAR)
    fibres = raster.blur(fibres, 0.0, 0.6 * supersample)
    colour = colour * (1.0 + 0.06 * fibres[..., None])

    # Pores: short dark dashes along the grain, denser in the earlywood.
    density = 0.004 * (1.2 - latewood) / supersample
    pores = np.zeros((height, width), np.float32)
    for length in (1.6, 3.2):
        impulses = (rng.random((height, width)) < density).astype(np.float32)
        pores += raster.blur(impulses, length * supersample, 0.3 * supersample) * (4.0 * length * supersample)
    pores = np.clip(pores, 0.0, 1.0)
    colour = colour * (1.0 - 0.5 * pores[..., None])

    return np.clip(colour, 0.0, 1.0), pores
