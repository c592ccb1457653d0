#!/usr/bin/python3
"""Runs the built VST3 and LV2 inside Ardour 7, headless on its Dummy backend (ardour7-lua), and
holds what Ardour renders against ambrel-render on the same input and settings.

Three Ardour processes, each with a HOME of its own so that no user configuration is touched:
  create  a 48 kHz session: a dry mono and stereo track, a mono and a stereo track per format with
          the plug-in inserted and set away from its defaults, and a VST3 track whose CUERPO is
          automated; every track plays the same whole-file region of the test input;
  play    bounces every track, the plug-in tracks twice (the same instance again) and once through
          the host's bypass, and saves the session;
  reload  opens the saved session anew and bounces the plug-in tracks again.

Ardour's Lua has no audio import, so the create step bounces an empty track into a silent
whole-file region of the right length, and this script writes the input into its files before
the session is opened again."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

RATE = 48000
SECONDS = 4
SESSION = "ambrel-daw"
LUA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ardour_session.lua")
ARDOUR_LIBRARIES = "/usr/lib/ardour7"
STEP_TIMEOUT_SECONDS = 60
MIN_RENDER_MATCH_DB = 100.0
MAX_CLICK_RATIO = 4.0

# The plug-in's parameters in host order with their ranges; the values set in the session, each
# chosen so that its normalised value is exact in binary.
PARAMETERS = ["BYPASS", "IN_GAIN", "OUT_GAIN", "INPUT_SOURCE", "HPF_STATE", "LPF_STATE", "CUERPO", "MADERA",
              "FOCO", "BRILLO", "COMPRESOR", "COMP_ROUTING"]
RANGES = {"OUT_GAIN": (-24.0, 24.0), "INPUT_SOURCE": (0.0, 2.0), "HPF_STATE": (0.0, 2.0), "CUERPO": (-12.0, 12.0),
          "MADERA": (-12.0, 12.0), "BRILLO": (-15.0, 15.0), "COMPRESOR": (0.0, 1.0)}
SETTINGS = {"INPUT_SOURCE": 1.0, "HPF_STATE": 1.0, "CUERPO": 3.0, "MADERA": 6.0, "BRILLO": -7.5,
            "COMPRESOR": 0.375, "OUT_GAIN": -3.0}
AUTOMATION_SWEEP_SECONDS = (1.0, 1.75)  # CUERPO -12 dB -> +12 dB -> -12 dB, as ardour_session.lua writes it
AUTOMATION_HOLD_SECONDS = (1.3, 1.45)  # inside the +12 dB plateau


class CheckFailed(Exception):
    pass


# --- WAV files ----------------------------------------------------------------------------------

def read_wav(path):
    """Float samples, shape (frames, channels), of a PCM or IEEE-float WAV file."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise CheckFailed(f"{path} is not a WAV file")
    position, fmt, samples = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], int.from_bytes(data[position + 4:position + 8], "little")
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            tag = int.from_bytes(body[0:2], "little")
            if tag == 0xFFFE:
                tag = int.from_bytes(body[24:26], "little")
            fmt = (tag, int.from_bytes(body[2:4], "little"), int.from_bytes(body[14:16], "little"))
        elif chunk == b"data":
            samples = body
        position += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise CheckFailed(f"{path} has no fmt or data chunk")
    tag, channels, bits = fmt
    if tag == 3 and bits == 32:
        values = np.frombuffer(samples, dtype="<f4").astype(np.float64)
    elif tag == 1 and bits == 16:
        values = np.frombuffer(samples, dtype="<i2") / 32768.0
    elif tag == 1 and bits == 24:
        b = np.frombuffer(samples[:len(samples) // 3 * 3], dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        values = ((b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16)) << 8 >> 8) / 8388608.0
    else:
        raise CheckFailed(f"{path}: unsupported WAV format {fmt}")
    return values[:len(values) // channels * channels].reshape(-1, channels)


def write_float_wav(path, samples):
    samples = np.asarray(samples, dtype="<f4")
    if samples.ndim == 1:
        samples = samples[:, None]
    frames, channels = samples.shape
    payload = samples.tobytes()
    header = b"RIFF" + (36 + len(payload)).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little")
    header += (3).to_bytes(2, "little") + channels.to_bytes(2, "little") + RATE.to_bytes(4, "little")
    header += (RATE * 4 * channels).to_bytes(4, "little") + (4 * channels).to_bytes(2, "little")
    header += (32).to_bytes(2, "little") + b"data" + len(payload).to_bytes(4, "little")
    with open(path, "wb") as out:
        out.write(header + payload)


# --- Measures -----------------------------------------------------------------------------------

def db(ratio):
    return 20.0 * np.log10(max(ratio, 1e-30))


def lag_of(output, reference, search=256):
    """The shift (in samples) at which the output lines up best with the reference."""
    n = 1 << int(np.ceil(np.log2(len(output) + len(reference))))
    correlation = np.fft.irfft(np.fft.rfft(output, n) * np.conj(np.fft.rfft(reference, n)), n)
    lags = np.concatenate([np.arange(0, search + 1), np.arange(-search, 0)])
    values = np.concatenate([correlation[:search + 1], correlation[-search:]])
    return int(lags[np.argmax(values)])


def difference_db(output, reference):
    """How far below the reference's RMS the difference lies, in dB (larger is closer)."""
    signal = np.sqrt(np.mean(reference ** 2))
    error = np.sqrt(np.mean((output - reference) ** 2))
    return db(signal) - db(error)


def largest_second_difference(samples):
    return np.max(np.abs(samples[2:] - 2.0 * samples[1:-1] + samples[:-2]), axis=0)


# --- The run ------------------------------------------------------------------------------------

class ArdourRun:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.home = os.path.join(work, "home")
        self.session_dir = os.path.join(work, SESSION)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.figures = []

    def install_plugins(self):
        """Links the bundles into the private HOME's plug-in folders, where Ardour looks."""
        for folder, suffix, given in ((".vst3", ".vst3", self.args.vst3), (".lv2", ".lv2", self.args.lv2)):
            bundle = bundle_of(given, suffix)
            os.makedirs(os.path.join(self.home, folder), exist_ok=True)
            os.symlink(bundle, os.path.join(self.home, folder, os.path.basename(bundle)))
        # Ardour lists a VST3 only once its scanner has indexed it.
        scanner_env = dict(self.env, LD_LIBRARY_PATH=ARDOUR_LIBRARIES)
        bundle = os.path.join(self.home, ".vst3", os.path.basename(bundle_of(self.args.vst3, ".vst3")))
        subprocess.run([os.path.join(ARDOUR_LIBRARIES, "ardour-vst3-scanner"), "-q", bundle], env=scanner_env,
                       check=True, timeout=STEP_TIMEOUT_SECONDS, stdout=subprocess.DEVNULL)
        self.env["AMBREL_VST3_UID"] = self.scanned_vst3_uid()
        self.env["AMBREL_LV2_URI"] = self.args.lv2_uri

    def scanned_vst3_uid(self):
        """The class ID Ardour's scanner read from the VST3, from its cache file."""
        cache = os.path.join(self.home, ".cache", "ardour7", "vst")
        for name in os.listdir(cache) if os.path.isdir(cache) else []:
            found = re.search(r'uid="([0-9A-F]{32})"', open(os.path.join(cache, name)).read())
            if found:
                return found.group(1)
        raise CheckFailed(f"Ardour's VST3 scanner left no class ID in {cache}")

    def ardour(self, step, *extra):
        """Runs one step; returns its report lines, split into words."""
        command = [self.args.ardour_lua, LUA, step, self.session_dir, SESSION, str(RATE * SECONDS), *extra]
        started = time.monotonic()
        result = subprocess.run(command, env=self.env, cwd=self.work, capture_output=True, text=True,
                                timeout=STEP_TIMEOUT_SECONDS)
        self.figures.append(f"ardour {step}: {time.monotonic() - started:.1f} s")
        lines = [line.split(" ") for line in result.stderr.splitlines()
                 if line.split(" ")[0] in ("SOURCE", "BOUNCE", "FAIL")]
        failures = [" ".join(line[1:]) for line in lines if line[0] == "FAIL"]
        if result.returncode != 0 or failures:
            raise CheckFailed(f"ardour {step} failed ({result.returncode}): {failures or result.stderr[-2000:]}")
        return lines

    def render(self, name, input_path, extra_settings=()):
        output = os.path.join(self.work, name + ".wav")
        command = [self.args.renderer, input_path, output, "--bits", "32"]
        for parameter, value in list(SETTINGS.items()) + list(extra_settings):
            command += ["--set", f"{parameter}={value:g}"]
        subprocess.run(command, check=True, timeout=STEP_TIMEOUT_SECONDS, stdout=subprocess.DEVNULL)
        return read_wav(output)


def bundle_of(path, suffix):
    """The bundle folder of a plug-in binary, or the bundle itself."""
    path = os.path.abspath(path)
    while not path.endswith(suffix) and os.path.dirname(path) != path:
        path = os.path.dirname(path)
    if not path.endswith(suffix):
        raise CheckFailed(f"no {suffix} bundle around {path}")
    return path


def setting_arguments():
    arguments = []
    for parameter, value in SETTINGS.items():
        low, high = RANGES[parameter]
        arguments.append(f"{parameter}:{PARAMETERS.index(parameter)}:{value:g}:{(value - low) / (high - low):.17g}")
    return arguments


def test_inputs(demo_path):
    """mono: the demo phrase's first seconds; stereo: the same on the left and, later and quieter,
    on the right; sine: a low tone, whose gentle curvature shows any step the automation makes."""
    mono = read_wav(demo_path)[:RATE * SECONDS, 0]
    if len(mono) < RATE * SECONDS:
        raise CheckFailed(f"{demo_path} is shorter than {SECONDS} s")
    tone = 0.25 * np.sin(2.0 * np.pi * 110.0 * np.arange(RATE * SECONDS) / RATE)
    return {"mono": mono[:, None], "stereo": np.stack([mono, 0.75 * np.roll(mono, 2400)], axis=1),
            "sine": np.stack([tone, tone], axis=1)}


def bounces_by_track(lines):
    result = {}
    for line in lines:
        if line[0] == "BOUNCE":
            track, bounce_pass, paths = line[1], line[2], " ".join(line[3:])
            files = split_paths(paths)
            result.setdefault(track, {})[bounce_pass] = np.concatenate([read_wav(f) for f in files], axis=1)
    return result


def split_paths(paths):
    """Ardour names channel files ...%L.wav and ...%R.wav; a path may hold spaces."""
    parts, current = [], []
    for word in paths.split(" "):
        current.append(word)
        if word.endswith(".wav"):
            parts.append(" ".join(current))
            current = []
    return parts


def check(run, inputs, references, played, reloaded):
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    for track, source in (("dry-mono", "mono"), ("dry-stereo", "stereo")):
        expect(np.array_equal(played[track]["first"], inputs[source]),
               f"{track}: a track without plug-ins does not play the input as it is")

    for track in ("lv2-mono", "lv2-stereo", "vst3-mono", "vst3-stereo"):
        source = track.split("-")[1]
        bounces, reference, dry = played[track], references[source], inputs[source]
        first = bounces["first"]
        for channel in range(first.shape[1]):
            wanted = reference[:, min(channel, reference.shape[1] - 1)]
            lag, match = lag_of(first[:, channel], wanted), difference_db(first[:, channel], wanted)
            same = "sample for sample the same" if np.array_equal(first[:, channel], wanted) else f"{match:.1f} dB below"
            run.figures.append(f"{track} ch{channel + 1}: lag {lag}, {same} as ambrel-render")
            expect(lag == 0 and match >= MIN_RENDER_MATCH_DB,
                   f"{track} ch{channel + 1}: lag {lag}, difference only {match:.1f} dB below ambrel-render's")
        expect(np.array_equal(bounces["second"], first),
               f"{track}: a second pass through the same instance differs by "
               f"{-difference_db(bounces['second'], first):.1f} dB")
        bypassed = bounces["bypassed"]
        for channel in range(bypassed.shape[1]):
            wanted = dry[:, min(channel, dry.shape[1] - 1)]
            lag = lag_of(bypassed[:, channel], wanted)
            expect(lag == 0 and np.array_equal(bypassed[:, channel], wanted),
                   f"{track} ch{channel + 1}: the host's bypass does not give the input at lag 0 (lag {lag})")
        expect(np.array_equal(reloaded[track]["reloaded"], first),
               f"{track}: after the session is reloaded the render differs by "
               f"{-difference_db(reloaded[track]['reloaded'], first):.1f} dB")

    automated = played["vst3-automated"]["first"]
    low, high = references["cuerpo-low"], references["cuerpo-high"]
    hold = slice(*(int(s * RATE) for s in AUTOMATION_HOLD_SECONDS))
    expect(difference_db(automated[hold], high[hold]) > difference_db(automated[hold], low[hold]) + 10.0,
           "vst3-automated: the automated CUERPO did not reach the plug-in")
    sweep = slice(*(int(s * RATE) for s in AUTOMATION_SWEEP_SECONDS))
    steady = np.maximum(largest_second_difference(low[sweep]), largest_second_difference(high[sweep]))
    ratio = float(np.max(largest_second_difference(automated[sweep]) / steady))
    run.figures.append(f"vst3-automated: worst second difference {ratio:.2f} x the steady renders'")
    expect(ratio < MAX_CLICK_RATIO, f"vst3-automated: a click, {ratio:.2f} x the steady second difference")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vst3", required=True, help="the built .vst3 bundle or its binary")
    parser.add_argument("--lv2", required=True, help="the built .lv2 bundle or its binary")
    parser.add_argument("--lv2-uri", required=True, help="the plug-in's LV2 URI")
    parser.add_argument("--renderer", required=True, help="ambrel-render")
    parser.add_argument("--input", required=True, help="a 48 kHz WAV file of at least 4 seconds")
    parser.add_argument("--ardour-lua", default="ardour7-lua")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()

    if shutil.which(args.ardour_lua) is None:
        print(f"{args.ardour_lua} is missing (Debian package ardour)", file=sys.stderr)
        return 1

    work = tempfile.mkdtemp(prefix="ambrel-ardour-")
    started = time.monotonic()
    try:
        run = ArdourRun(args, work)
        run.install_plugins()
        inputs = test_inputs(args.input)
        references = {}
        for name, samples in inputs.items():
            write_float_wav(os.path.join(work, f"input-{name}.wav"), samples)
            references[name] = run.render(f"reference-{name}", os.path.join(work, f"input-{name}.wav"))
        for name, cuerpo in (("cuerpo-low", -12.0), ("cuerpo-high", 12.0)):
            references[name] = run.render(name, os.path.join(work, "input-sine.wav"), [("CUERPO", cuerpo)])

        sources = [line for line in run.ardour("create", *setting_arguments()) if line[0] == "SOURCE"]
        for line in sources:
            channel = line[2].endswith("%R.wav")
            write_float_wav(" ".join(line[2:]), inputs[line[1]][:, 1 if channel else 0])
        shutil.rmtree(os.path.join(run.session_dir, "peaks"), ignore_errors=True)

        played = bounces_by_track(run.ardour("play"))
        reloaded = bounces_by_track(run.ardour("reload"))
        failures = check(run, inputs, references, played, reloaded)
    except (CheckFailed, subprocess.SubprocessError, OSError) as error:
        failures, run = [str(error)], None
    finally:
        if args.keep:
            print(f"work folder: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)

    for figure in run.figures if run else []:
        print(figure)
    print(f"total {time.monotonic() - started:.1f} s")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
