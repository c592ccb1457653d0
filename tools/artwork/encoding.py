"""Writes the pictures in the formats the plug-in embeds."""

import numpy as np
from PIL import Image, ImageCms

JPEG_QUALITY = 97

# The profile's header carries its creation time; a fixed one keeps the files reproducible.
PROFILE_DATE_OFFSET = 24
PROFILE_DATE = bytes([0x07, 0xE4, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0])  # 2020-01-01 00:00:00


def srgb_profile():
    profile = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    profile[PROFILE_DATE_OFFSET : PROFILE_DATE_OFFSET + len(PROFILE_DATE)] = PROFILE_DATE
    return bytes(profile)


def to_bytes(array):
    return (np.clip(array, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def save_jpeg(rgb, path):
    """Progressive JPEG with an sRGB profile; no chroma subsampling, so that two
    pictures that differ only inside an 8-pixel-aligned rectangle decode to the
    same pixels outside it."""
    Image.fromarray(to_bytes(rgb), "RGB").save(
        path, "JPEG", quality=JPEG_QUALITY, progressive=True, optimize=True, subsampling=0, icc_profile=srgb_profile()
    )


def save_png(rgba, path):
    Image.fromarray(to_bytes(rgba), "RGBA").save(path, "PNG", optimize=True)
