#!/usr/bin/python3
"""Synthesises the built-in demo material: a fingerpicked steel-string guitar phrase.

Each string is an extended Karplus-Strong model (a delay line with a damping filter, a
pick-position comb and a pick-direction filter); the strings feed a small bank of body
resonances and a touch of room. The phrase is deterministic (fixed seed) and written as a
mono 24-bit WAV, the way a small-diaphragm microphone at the twelfth fret would deliver it.

Usage: make_demo_phrase.py OUTPUT.wav [--rate 48000]
"""

import argparse
import wave

import numpy as np

SEED = 20261212

# (start beat, MIDI note, velocity): a Travis-picked Em - C - G - D phrase at 84 bpm.
PHRASE = [
    (0.0, 40, 0.95), (0.5, 59, 0.6), (1.0, 52, 0.7), (1.5, 64, 0.55), (2.0, 47, 0.85), (2.5, 59, 0.6),
    (3.0, 52, 0.7), (3.5, 67, 0.6),
    (4.0, 48, 0.95), (4.5, 60, 0.6), (5.0, 55, 0.7), (5.5, 64, 0.55), (6.0, 43, 0.85), (6.5, 60, 0.6),
    (7.0, 55, 0.7), (7.5, 67, 0.65),
    (8.0, 43, 0.95), (8.5, 59, 0.6), (9.0, 50, 0.7), (9.5, 62, 0.55), (10.0, 47, 0.85), (10.5, 59, 0.6),
    (11.0, 55, 0.7), (11.5, 67, 0.6),
    (12.0, 50, 0.95), (12.5, 57, 0.6), (13.0, 54, 0.7), (13.5, 62, 0.6), (14.0, 45, 0.8), (14.5, 57, 0.6),
    (15.0, 54, 0.65), (15.5, 66, 0.7),
    # Final strum of E minor, low to high, then let ring.
    (16.0, 40, 0.9), (16.03, 47, 0.85), (16.06, 52, 0.8), (16.09, 55, 0.75), (16.12, 59, 0.75), (16.15, 64, 0.8),
]
BEATS_PER_MINUTE = 84.0
RING_SECONDS = 3.5


def pluck(frequency, velocity, rate, length, rng):
    """One plucked string: returns `length` samples."""
    period = rate / frequency
    delay = int(period)
    fraction = period - delay

    # Excitation: filtered noise burst, brighter for harder plucks, with a pick-position comb.
    burst = rng.uniform(-1.0, 1.0, delay)
    brightness = 0.12 + 0.35 * velocity
    for i in range(1, delay):
        burst[i] = brightness * burst[i] + (1.0 - brightness) * burst[i - 1]
    pick = max(1, int(delay * 0.18))
    burst = burst - np.roll(burst, pick)
    burst *= velocity / (np.max(np.abs(burst)) + 1e-9)

    # Loop filter: loss per period sets the decay; lower strings ring longer.
    decay_seconds = 2.2 + 5.0 * (110.0 / frequency) ** 0.5
    loop_gain = 10.0 ** (-3.0 * period / (rate * decay_seconds))
    damping = 0.5 - 0.2 * min(1.0, frequency / 1000.0)

    line = np.zeros(delay + 2)
    line[:delay] = burst
    out = np.zeros(length)
    allpass_coefficient = (1.0 - fraction) / (1.0 + fraction)
    allpass_state = 0.0
    previous = 0.0
    read = 0
    size = delay
    ring = np.zeros(size)
    ring[:] = burst
    for n in range(length):
        x = ring[read]
        # Two-point loss filter, then a first-order allpass for the fractional delay (tuning).
        filtered = loop_gain * ((1.0 - damping) * x + damping * previous)
        previous = x
        tuned = allpass_coefficient * filtered + allpass_state
        allpass_state = filtered - allpass_coefficient * tuned
        ring[read] = tuned
        out[n] = x
        read += 1
        if read == size:
            read = 0
    return out


def resonator(signal, frequency, q, gain, rate):
    """A two-pole body resonance (band-pass), added in parallel by the caller."""
    w = 2.0 * np.pi * frequency / rate
    r = np.exp(-w / (2.0 * q))
    a1, a2 = -2.0 * r * np.cos(w), r * r
    b0 = (1.0 - r * r) * 0.5
    out = np.zeros_like(signal)
    y1 = y2 = 0.0
    x2 = 0.0
    x1 = 0.0
    for n, x in enumerate(signal):
        y = b0 * (x - x2) - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[n] = y
    return gain * out


def room(signal, rate, rng):
    """A short diffuse tail from a few damped comb filters."""
    out = np.zeros_like(signal)
    for delay_ms, feedback in ((29.7, 0.62), (37.1, 0.58), (41.1, 0.55), (43.7, 0.52)):
        d = int(rate * delay_ms / 1000.0)
        comb = np.copy(signal)
        for n in range(d, len(signal)):
            comb[n] += feedback * comb[n - d]
        out += comb
    return 0.035 * out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("output")
    parser.add_argument("--rate", type=int, default=48000)
    args = parser.parse_args()

    rng = np.random.default_rng(SEED)
    rate = args.rate
    seconds_per_beat = 60.0 / BEATS_PER_MINUTE
    total = int((PHRASE[-1][0] * seconds_per_beat + RING_SECONDS) * rate)
    strings = np.zeros(total)

    for beat, note, velocity in PHRASE:
        start = int(beat * seconds_per_beat * rate)
        frequency = 440.0 * 2.0 ** ((note - 69) / 12.0)
        humanised = velocity * rng.uniform(0.92, 1.05)
        length = total - start
        strings[start:] += pluck(frequency, humanised, rate, length, rng)

    body = strings * 0.6
    for frequency, q, gain in ((98.0, 6.0, 2.2), (204.0, 8.0, 1.4), (410.0, 5.0, 0.9), (2600.0, 2.0, 0.3)):
        body += resonator(strings, frequency, q, gain, rate)
    mix = body + room(body, rate, rng)

    # Fade the very end and leave headroom like a careful recording: peaks at -6 dBFS.
    fade = int(0.4 * rate)
    mix[-fade:] *= np.linspace(1.0, 0.0, fade)
    mix *= 10.0 ** (-6.0 / 20.0) / np.max(np.abs(mix))

    pcm = np.clip(np.round(mix * 8388607.0), -8388608, 8388607).astype(np.int32)
    data = bytearray()
    for value in pcm:
        data += int(value).to_bytes(4, "little", signed=True)[:3]
    with wave.open(args.output, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(3)
        out.setframerate(rate)
        out.writeframes(bytes(data))


if __name__ == "__main__":
    main()
