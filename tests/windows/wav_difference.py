#!/usr/bin/python3
"""Prints the largest sample difference between two WAV files of the same layout, in dB re full
scale, and exits non-zero when it reaches the limit or the files cannot be compared.

Usage: wav_difference.py A.wav B.wav LIMIT_DB"""
import struct
import sys

import numpy as np

FORMAT_PCM, FORMAT_FLOAT, FORMAT_EXTENSIBLE = 1, 3, 0xFFFE


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    position, layout, samples = 12, None, None
    while position + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, position)
        body = data[position + 8 : position + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag == FORMAT_EXTENSIBLE:
                tag = struct.unpack_from("<H", body, 24)[0]
            layout = (tag, channels, rate, bits)
        elif chunk == b"data":
            samples = body
        position += 8 + size + (size & 1)
    if layout is None or samples is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, channels, rate, bits = layout
    if tag == FORMAT_FLOAT and bits == 32:
        values = np.frombuffer(samples, dtype="<f4").astype(np.float64)
    elif tag == FORMAT_PCM and bits == 24:
        raw = np.frombuffer(samples, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        values = ((raw[:, 0] | raw[:, 1] << 8 | raw[:, 2] << 16) << 8 >> 8) / 8388608.0
    elif tag == FORMAT_PCM and bits == 16:
        values = np.frombuffer(samples, dtype="<i2") / 32768.0
    else:
        raise ValueError(f"{path}: unsupported sample format {tag}/{bits} bits")
    return (channels, rate), values


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    (layout_a, a), (layout_b, b) = read_wav(sys.argv[1]), read_wav(sys.argv[2])
    limit_db = float(sys.argv[3])
    if layout_a != layout_b or len(a) != len(b):
        print(f"layouts differ: {layout_a} {len(a)} samples against {layout_b} {len(b)}")
        return 1
    largest = float(np.max(np.abs(a - b))) if len(a) else 0.0
    difference_db = 20.0 * np.log10(largest) if largest > 0.0 else float("-inf")
    identical = "identical" if largest == 0.0 else f"{np.count_nonzero(a != b)} of {len(a)} samples differ"
    print(f"largest difference {difference_db:.1f} dB re full scale ({identical})")
    return 0 if difference_db < limit_db else 1


if __name__ == "__main__":
    sys.exit(main())
