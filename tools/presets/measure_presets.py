#!/usr/bin/python3
"""Measures the factory presets on material that suits each: the loudness change (K-weighted, as
BS.1770 weighs it) and the octave-band spectrum before and after, from ambrel-render --preset.
The presets' OUT_GAIN keeps each within 1 dB of its material's loudness; this shows whether they do.

The material comes from the demo phrase's string model (tools/demo/make_demo_phrase.py), played in
each instrument's range and voiced for its body and pickup.

Usage: measure_presets.py AMBREL_RENDER [--seconds 6]
"""

import argparse
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

RATE = 48000
HERE = os.path.dirname(os.path.abspath(__file__))
OCTAVES_HZ = [63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000]


def load_string_model():
    path = os.path.join(HERE, "..", "demo", "make_demo_phrase.py")
    spec = importlib.util.spec_from_file_location("string_model", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# Instrument: (MIDI notes picked in turn, notes per second, pluck strength, body resonances as
# (Hz, Q, gain), body share, room). A pickup replaces the body: a piezo hears the bare strings, a
# magnetic pickup the strings through a soft low-pass.
INSTRUMENTS = {
    "dreadnought": ([40, 47, 52, 55, 59, 64], 6, 0.85, [(98, 6, 2.2), (204, 8, 1.4), (410, 5, 0.9), (2600, 2, 0.3)], 0.6, True),
    "small body": ([45, 52, 57, 60, 64, 69], 5, 0.6, [(140, 6, 1.4), (260, 8, 1.2), (480, 5, 0.8), (3000, 2, 0.3)], 0.6, True),
    "nylon": ([40, 45, 52, 57, 59, 64], 4, 0.55, [(95, 5, 2.0), (190, 6, 1.5), (380, 4, 0.8)], 0.7, True),
    "piezo": ([40, 47, 52, 55, 59, 64], 6, 0.85, [], 1.0, False),
    "magnetic": ([40, 47, 52, 55, 59, 64], 6, 0.85, [], 1.0, False),
    "mandolin": ([67, 74, 79, 84, 86, 91], 10, 0.8, [(180, 5, 1.0), (420, 6, 1.2), (1200, 3, 0.6)], 0.6, True),
    "banjo": ([62, 67, 71, 74, 79, 83], 10, 0.95, [(300, 4, 0.6), (1400, 3, 1.4), (3200, 3, 0.8)], 0.5, True),
    "ukulele": ([67, 60, 64, 69, 72, 76], 5, 0.6, [(220, 6, 1.3), (440, 6, 1.0), (2800, 2, 0.3)], 0.6, True),
    "upright bass": ([28, 33, 38, 43, 31, 36], 3, 0.9, [(70, 5, 1.5), (160, 5, 0.6)], 0.8, False),
    "strum": ([40, 47, 52, 55, 59, 64], 2, 0.8, [(98, 6, 2.2), (204, 8, 1.4), (410, 5, 0.9), (2600, 2, 0.3)], 0.6, True),
}

MATERIAL_OF_PRESET = {
    "Dreadnought Mic": "dreadnought", "Small Body Fingerstyle": "small body", "Nylon String": "nylon",
    "Piezo Bridge Pickup": "piezo", "Magnetic Soundhole Pickup": "magnetic", "Mandolin": "mandolin",
    "Banjo": "banjo", "Ukulele": "ukulele", "Upright Bass Pickup": "upright bass", "Strum In The Mix": "strum",
}


def one_pole_low_pass(signal, hz):
    a = np.exp(-2.0 * np.pi * hz / RATE)
    out = np.empty_like(signal)
    state = 0.0
    for n, x in enumerate(signal):
        state = (1.0 - a) * x + a * state
        out[n] = state
    return out


def synthesise(model, instrument, seconds):
    notes, rate_per_second, strength, resonances, body_share, room = INSTRUMENTS[instrument]
    rng = np.random.default_rng(20261213)
    total = int(seconds * RATE)
    strings = np.zeros(total)
    step = int(RATE / rate_per_second)
    for index, start in enumerate(range(0, total - step, step)):
        chord = notes if instrument == "strum" else [notes[index % len(notes)]]
        for offset, note in enumerate(chord):
            at = start + offset * int(0.012 * RATE)
            frequency = 440.0 * 2.0 ** ((note - 69) / 12.0)
            strings[at:] += model.pluck(frequency, strength * rng.uniform(0.9, 1.05), RATE, total - at, rng)
    if instrument == "magnetic":
        return one_pole_low_pass(strings, 3500.0)
    signal = strings * body_share
    for hz, q, gain in resonances:
        signal += model.resonator(strings, hz, q, gain, RATE)
    return signal + model.room(signal, RATE, rng) if room else signal


def biquad(signal, b, a):
    out = np.empty_like(signal)
    x1 = x2 = y1 = y2 = 0.0
    for n, x in enumerate(signal):
        y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[n] = y
    return out


def loudness_db(signal):
    """K-weighted mean square in dB (BS.1770's two filters at 48 kHz, no gating)."""
    shelved = biquad(signal, [1.53512485958697, -2.69169618940638, 1.19839281085285],
                     [1.0, -1.69065929318241, 0.73248077421585])
    weighted = biquad(shelved, [1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
    return 10.0 * np.log10(np.mean(weighted ** 2) + 1e-20) - 0.691


def octave_levels_db(signal):
    spectrum = np.abs(np.fft.rfft(signal * np.hanning(len(signal)))) ** 2
    frequencies = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    levels = []
    for centre in OCTAVES_HZ:
        band = (frequencies >= centre / np.sqrt(2.0)) & (frequencies < centre * np.sqrt(2.0))
        levels.append(10.0 * np.log10(np.sum(spectrum[band]) + 1e-20))
    return np.array(levels)


def write_wav(path, samples):
    pcm = np.asarray(samples, dtype="<f4").tobytes()
    header = (b"RIFF" + (36 + len(pcm)).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little")
              + (3).to_bytes(2, "little") + (1).to_bytes(2, "little") + RATE.to_bytes(4, "little")
              + (RATE * 4).to_bytes(4, "little") + (4).to_bytes(2, "little") + (32).to_bytes(2, "little")
              + b"data" + len(pcm).to_bytes(4, "little"))
    with open(path, "wb") as out:
        out.write(header + pcm)


def read_float_wav(path):
    data = open(path, "rb").read()
    position = 12
    while position + 8 <= len(data):
        size = int.from_bytes(data[position + 4:position + 8], "little")
        if data[position:position + 4] == b"data":
            return np.frombuffer(data[position + 8:position + 8 + size], dtype="<f4").astype(np.float64)
        position += 8 + size + (size & 1)
    raise ValueError(f"{path}: no data chunk")


def preset_names(renderer):
    listing = subprocess.run([renderer, "--list-presets"], check=True, capture_output=True, text=True).stdout
    return [re.split(r"\s{2,}", line.strip())[0] for line in listing.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("renderer")
    parser.add_argument("--seconds", type=float, default=6.0)
    args = parser.parse_args()

    model = load_string_model()
    with tempfile.TemporaryDirectory() as work:
        print(f"{'preset':28} {'material':13} {'loudness':>8} {'change':>7}   octave bands 63 Hz .. 16 kHz, change in dB")
        for name in preset_names(args.renderer):
            material = MATERIAL_OF_PRESET.get(name)
            if material is None:
                print(f"{name}: no material for it", file=sys.stderr)
                return 1
            dry = synthesise(model, material, args.seconds)
            dry *= 10.0 ** (-18.0 / 20.0) / np.sqrt(np.mean(dry ** 2))  # a healthy -18 dBFS RMS
            source, rendered = os.path.join(work, "dry.wav"), os.path.join(work, "wet.wav")
            write_wav(source, dry)
            subprocess.run([args.renderer, source, rendered, "--preset", name, "--bits", "32", "--quiet"],
                           check=True)
            wet = read_float_wav(rendered)
            change = loudness_db(wet) - loudness_db(dry)
            before = octave_levels_db(dry)
            bands = octave_levels_db(wet) - before - change
            # A band the material hardly reaches says nothing about the preset.
            shown = [f"{b:+5.1f}" if level > before.max() - 40.0 else "    ." for b, level in zip(bands, before)]
            print(f"{name:28} {material:13} {loudness_db(dry):8.1f} {change:+7.2f}   " + " ".join(shown))
    return 0


if __name__ == "__main__":
    sys.exit(main())
