"""Small raster helpers on float numpy images: noise, blur, resampling, vector masks."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


def font(name, size):
    return ImageFont.truetype(FONT_DIR + name, int(round(size)))


def resize(array, size, resample=Image.BICUBIC):
    """Resamples a 2-D float array to size (width, height)."""
    return np.asarray(Image.fromarray(array.astype(np.float32), "F").resize(size, resample), dtype=np.float32)


def value_noise(rng, size, cells):
    """Smooth noise in about -1..1 with cells = (columns, rows) of random lattice values."""
    lattice = rng.uniform(-1.0, 1.0, (cells[1] + 3, cells[0] + 3)).astype(np.float32)
    width, height = size
    big = resize(lattice, (int(width * (cells[0] + 3) / cells[0]), int(height * (cells[1] + 3) / cells[1])))
    return big[height // cells[1] : height // cells[1] + height, width // cells[0] : width // cells[0] + width]


def fractal_noise(rng, size, cells, octaves, persistence=0.5):
    total = np.zeros((size[1], size[0]), np.float32)
    amplitude, norm = 1.0, 0.0
    for octave in range(octaves):
        scale = 2**octave
        total += amplitude * value_noise(rng, size, (cells[0] * scale, cells[1] * scale))
        norm += amplitude
        amplitude *= persistence
    return total / norm


def box_blur_axis(array, radius, axis):
    if radius < 1:
        return array
    pad = [(0, 0)] * array.ndim
    pad[axis] = (radius + 1, radius)
    padded = np.pad(array, pad, mode="edge")
    summed = np.cumsum(padded, axis=axis, dtype=np.float64)
    n = array.shape[axis]
    upper = np.take(summed, np.arange(2 * radius + 1, 2 * radius + 1 + n), axis=axis)
    lower = np.take(summed, np.arange(0, n), axis=axis)
    return ((upper - lower) / (2 * radius + 1)).astype(np.float32)


def blur(array, sigma_x, sigma_y=None):
    """Approximate Gaussian blur by three box passes per axis."""
    sigma_y = sigma_x if sigma_y is None else sigma_y
    out = array.astype(np.float32)
    for sigma, axis in ((sigma_x, 1), (sigma_y, 0)):
        radius = int(round(np.sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0 - 0.5)) if sigma > 0 else 0
        for _ in range(3):
            out = box_blur_axis(out, radius, axis)
    return out


def downsample(array, factor):
    """Averages factor x factor blocks; works on 2-D and 3-D arrays."""
    h, w = array.shape[0] // factor, array.shape[1] // factor
    trimmed = array[: h * factor, : w * factor]
    return trimmed.reshape(h, factor, w, factor, *array.shape[2:]).mean(axis=(1, 3))


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def rounded_box_distance(x, y, rect, radius):
    """Signed distance from a rounded rectangle (x, y, w, h): negative inside."""
    rx, ry, rw, rh = rect
    qx = np.abs(x - rx - rw / 2) - (rw / 2 - radius)
    qy = np.abs(y - ry - rh / 2) - (rh / 2 - radius)
    corner = np.sqrt(np.maximum(qx, 0) ** 2 + np.maximum(qy, 0) ** 2)
    return corner + np.minimum(np.maximum(qx, qy), 0) - radius


def lerp(a, b, t):
    return a + (b - a) * t


def grid(size, scale=1.0, origin=(0.0, 0.0)):
    """Pixel-centre coordinates (x, y) of an image of size (w, h) in units of 1/scale pixels."""
    w, h = size
    xs = (np.arange(w, dtype=np.float32) + 0.5) / scale + origin[0]
    ys = (np.arange(h, dtype=np.float32) + 0.5) / scale + origin[1]
    return np.meshgrid(xs, ys)


class MaskCanvas:
    """An antialiased coverage mask drawn with PIL at a supersampled resolution.

    Coordinates are given in output pixels; the canvas multiplies them by its
    supersampling factor and averages the result back down.
    """

    def __init__(self, size, supersample=4, origin=(0.0, 0.0)):
        self.size = size
        self.factor = supersample
        self.origin = origin
        self.image = Image.new("L", (size[0] * supersample, size[1] * supersample), 0)
        self.draw = ImageDraw.Draw(self.image)

    def point(self, p):
        return ((p[0] - self.origin[0]) * self.factor, (p[1] - self.origin[1]) * self.factor)

    def box(self, x0, y0, x1, y1):
        a, b = self.point((x0, y0)), self.point((x1, y1))
        return [a[0], a[1], b[0] - 1, b[1] - 1]

    def text(self, centre, string, typeface, size, anchor="mm", tracking=0.0, fill=255):
        face = font(typeface, size * self.factor)
        if tracking == 0.0:
            self.draw.text(self.point(centre), string, font=face, anchor=anchor, fill=fill)
            return
        widths = [face.getlength(ch) for ch in string]
        total = sum(widths) + tracking * self.factor * (len(string) - 1)
        x, y = self.point(centre)
        if anchor[0] == "m":
            x -= total / 2
        elif anchor[0] == "r":
            x -= total
        for ch, advance in zip(string, widths):
            self.draw.text((x, y), ch, font=face, anchor="l" + anchor[1], fill=fill)
            x += advance + tracking * self.factor

    def line(self, points, width, fill=255):
        pixels = max(1, int(round(width * self.factor)))
        self.draw.line([self.point(p) for p in points], fill=fill, width=pixels, joint="curve")
        radius = width * self.factor / 2
        for end in (points[0], points[-1]):
            x, y = self.point(end)
            self.draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=fill)

    def ellipse(self, centre, rx, ry=None, fill=255):
        ry = rx if ry is None else ry
        x, y = self.point(centre)
        rx, ry = rx * self.factor, ry * self.factor
        self.draw.ellipse([x - rx, y - ry, x + rx, y + ry], fill=fill)

    def rounded_rect(self, rect, radius, fill=255, outline_width=0):
        x, y, w, h = rect
        box = self.box(x, y, x + w, y + h)
        if outline_width > 0:
            pixels = int(round(outline_width * self.factor))
            self.draw.rounded_rectangle(box, radius * self.factor, outline=fill, width=pixels)
        else:
            self.draw.rounded_rectangle(box, radius * self.factor, fill=fill)

    def arc(self, centre, radius, start, end, width, fill=255, steps=96):
        """Arc between two angles measured clockwise from 12 o'clock."""
        angles = np.linspace(start, end, steps)
        points = [(centre[0] + radius * np.sin(a), centre[1] - radius * np.cos(a)) for a in angles]
        self.line(points, width, fill)

    def coverage(self):
        array = np.asarray(self.image, dtype=np.float32) / 255.0
        return downsample(array, self.factor)
