#!/usr/bin/python3
"""Runs the built LV2 in Debian's jalv, an outside host, against a JACK server of its own with
the dummy driver. A two-tone source plays into the plug-in for a few seconds while the input and
the output are recorded; the recording must show the plug-in's processed input on both channels.

Every process the test starts is stopped in every outcome: on success, on failure, on an
exception, on SIGTERM, and (through PR_SET_PDEATHSIG) if the test itself is killed. Everything
has a time-out."""

import argparse
import ctypes
import math
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 48000
PERIOD = 512
JALV_CLIENT = "ambrel-jalv"
SOURCE_CLIENT = "ambrel-source"
OVERALL_TIMEOUT_SECONDS = 90
SETTLE_SECONDS = 0.25
# jack_simple_client plays a 200-sample table one step per sample on its first output and three
# steps per sample on its second, so both outputs repeat every 200 samples.
SOURCE_PERIOD = 200
LEFT_HZ = RATE / SOURCE_PERIOD
RIGHT_HZ = 3.0 * RATE / SOURCE_PERIOD
MIN_STEADY_SECONDS = 1.0
# Longer than the plug-in's latency and its level detectors' settling.
OUTPUT_SETTLE = RATE // 10


class CheckFailed(Exception):
    pass


def die_with_parent():
    """Run in the child before exec: the kernel sends it SIGTERM when this script dies."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGTERM)


class Processes:
    """The processes this test started, stopped in reverse order."""

    def __init__(self, env, log_dir):
        self.env = env
        self.log_dir = log_dir
        self.started = []

    def start(self, name, command, keep_stdin_open=False):
        log = open(os.path.join(self.log_dir, name + ".log"), "w")
        process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.PIPE if keep_stdin_open else subprocess.DEVNULL,
                                   preexec_fn=die_with_parent)
        self.started.append((name, process, log))
        return process

    def log_of(self, name):
        with open(os.path.join(self.log_dir, name + ".log")) as log:
            return log.read()

    def send(self, name, line):
        """Writes a line to a process started with its standard input open."""
        for started_name, process, _ in self.started:
            if started_name == name:
                process.stdin.write(line.encode() + b"\n")
                process.stdin.flush()

    def check_running(self, name):
        for started_name, process, _ in self.started:
            if started_name == name and process.poll() is not None:
                raise CheckFailed(f"{name} exited early with {process.returncode}:\n{self.log_of(name)}")

    def stop(self, name):
        """Asks one process to quit, kills it if it does not within five seconds; its exit code."""
        for index, (started_name, process, log) in enumerate(self.started):
            if started_name == name:
                code = self._stop(process)
                log.close()
                del self.started[index]
                return code
        return None

    def stop_all(self):
        for _, process, log in reversed(self.started):
            self._stop(process)
            log.close()
        self.started.clear()

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
        return process.returncode


def run(command, env, timeout=10):
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)


def wait_for_ports(env, wanted, timeout, processes, owner):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        processes.check_running(owner)
        listed = run(["jack_lsp"], env, timeout=5)
        ports = set(listed.stdout.split())
        if all(port in ports for port in wanted):
            return
        time.sleep(0.2)
    raise CheckFailed(f"{owner}: ports {wanted} did not appear within {timeout} s:\n{processes.log_of(owner)}")


def read_recording(path):
    with wave.open(path, "rb") as recording:
        channels, width, frames = recording.getnchannels(), recording.getsampwidth(), recording.getnframes()
        if width != 4:
            raise CheckFailed(f"recording has {8 * width}-bit samples, expected 32")
        data = recording.readframes(frames)
    values = struct.unpack(f"<{frames * channels}i", data)
    scale = 1.0 / 2 ** 31
    return [[values[i] * scale for i in range(ch, len(values), channels)] for ch in range(channels)]


def steady_window(left, right, start):
    """The longest stretch after start, in whole source periods, where the source repeats exactly,
    and the number of breaks left out.

    A machine too busy for the JACK server can still break the source's stream; the plug-in's
    harmonics must not be read across such a break, whose splatter looks like distortion."""
    breaks = [index for index in range(start + SOURCE_PERIOD, len(left))
              if left[index] != left[index - SOURCE_PERIOD] or right[index] != right[index - SOURCE_PERIOD]]
    # After a break, the plug-in's output shows it for a latency and a settling time more.
    stretches = [(start, breaks[0] if breaks else len(left))]
    stretches += [(before + 1 + OUTPUT_SETTLE, after) for before, after in zip(breaks, breaks[1:] + [len(left)])]
    begin, end = max(stretches, key=lambda stretch: stretch[1] - stretch[0])
    length = max(0, end - begin) // SOURCE_PERIOD * SOURCE_PERIOD
    groups = sum(1 for i, b in enumerate(breaks) if i == 0 or b - breaks[i - 1] > SOURCE_PERIOD)
    return slice(begin, begin + length), groups


def rms(signal_):
    return math.sqrt(sum(x * x for x in signal_) / max(1, len(signal_)))


def db(value):
    return 20.0 * math.log10(value) if value > 0.0 else -math.inf


def tone_level(signal_, frequency):
    """Amplitude of one frequency (Goertzel), for a stretch of whole periods of both tones."""
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / RATE)
    s1 = s2 = 0.0
    for x in signal_:
        s1, s2 = x + coefficient * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
    return 2.0 * math.sqrt(max(power, 0.0)) / len(signal_)


def factory_preset_names(renderer):
    """The names in ambrel-render --list-presets: each line is the name, two spaces or more, the purpose."""
    listing = subprocess.run([renderer, "--list-presets"], capture_output=True, text=True, timeout=30).stdout
    return [re.split(r"\s{2,}", line.strip())[0] for line in listing.splitlines() if line.strip()]


def check(condition, what, figure, failures):
    print(f"  {'pass' if condition else 'FAIL'}  {what}: {figure}", flush=True)
    if not condition:
        failures.append(what)


def validate(args, processes, env, work_dir):
    # Synchronous: the server waits for every client each cycle. Asynchronous, a client late on a
    # busy machine leaves last cycle's buffer in the graph, and the source jumps in phase.
    processes.start("jackd", ["jackd", "--no-realtime", "--sync", "-n", env["JACK_DEFAULT_SERVER"],
                              "-d", "dummy", "-r", str(RATE), "-p", str(PERIOD)])
    wait_for_ports(env, ["system:playback_1"], 15, processes, "jackd")

    # Line-buffered, so that its report is in the log while it runs.
    processes.start("jalv", ["stdbuf", "-oL", "jalv", "-n", JALV_CLIENT, "-x", args.uri], keep_stdin_open=True)
    plugin_ports = [f"{JALV_CLIENT}:audio_in_1", f"{JALV_CLIENT}:audio_in_2",
                    f"{JALV_CLIENT}:audio_out_1", f"{JALV_CLIENT}:audio_out_2"]
    wait_for_ports(env, plugin_ports, 30, processes, "jalv")

    processes.start("source", ["jack_simple_client", SOURCE_CLIENT])
    source_ports = [f"{SOURCE_CLIENT}:output1", f"{SOURCE_CLIENT}:output2"]
    wait_for_ports(env, source_ports, 15, processes, "source")

    for source, destination in zip(source_ports, plugin_ports[:2]):
        connected = run(["jack_connect", source, destination], env)
        if connected.returncode != 0:
            raise CheckFailed(f"jack_connect {source} {destination}: {connected.stderr}")

    recording = os.path.join(work_dir, "recording.wav")
    recorded = run(["jack_rec", "-f", recording, "-d", str(args.seconds), "-b", "32"] + source_ports
                   + plugin_ports[2:], env, timeout=args.seconds + 20)
    processes.check_running("jalv")
    if recorded.returncode != 0 or not os.path.exists(recording):
        raise CheckFailed(f"jack_rec failed: {recorded.stdout} {recorded.stderr}")

    # jalv's console lists the bundle's presets as "URI (label)".
    processes.send("jalv", "presets")
    time.sleep(1.0)
    jalv_exit = processes.stop("jalv")
    jalv_log = processes.log_of("jalv")
    left_in, right_in, left_out, right_out = read_recording(recording)
    window, breaks = steady_window(left_in, right_in, int(SETTLE_SECONDS * RATE))

    failures = []
    print(f"jalv ran {args.uri} from {args.bundle} at {RATE} Hz, {PERIOD}-frame periods, "
          f"{len(left_in) / RATE:.2f} s recorded", flush=True)

    check(any(line.startswith("Plugin:") and line.split()[-1] == args.uri for line in jalv_log.splitlines()),
          "jalv loaded the plug-in",
          next((line.strip() for line in jalv_log.splitlines() if line.startswith("Plugin:")), "no Plugin: line"),
          failures)

    check(jalv_exit == 0, "jalv ran the whole recording and quit cleanly when asked", f"exit code {jalv_exit}",
          failures)

    expected = factory_preset_names(args.renderer)
    listed = re.findall(r"^(?:> )?\S+ \((.+)\)$", jalv_log, re.MULTILINE)
    missing = [name for name in expected if name not in listed]
    check(expected and not missing, "jalv lists the factory presets by name",
          f"missing {missing}" if missing else f"all {len(expected)} listed", failures)

    seconds = (window.stop - window.start) / RATE
    check(seconds >= MIN_STEADY_SECONDS, "the source plays steadily long enough to measure",
          f"{seconds:.2f} s without a break, {breaks} break(s) in the source left out", failures)
    if seconds < MIN_STEADY_SECONDS:
        return failures

    input_db, output_db = db(rms(left_in[window] + right_in[window])), db(rms(left_out[window] + right_out[window]))
    check(input_db > -30.0, "the source plays into the plug-in", f"{input_db:.1f} dBFS rms in", failures)
    check(abs(output_db - input_db) < 3.0, "the plug-in's output carries the input's level",
          f"{output_db:.1f} dBFS rms out ({output_db - input_db:+.2f} dB)", failures)

    peak = max(abs(x) for x in left_out + right_out)
    check(peak < 1.0, "no overload or garbage in the output", f"peak {db(peak):.1f} dBFS", failures)

    for name, tone_in, tone_out, frequency in (("left", left_in, left_out, LEFT_HZ),
                                               ("right", right_in, right_out, RIGHT_HZ)):
        level_in, level_out = tone_level(tone_in[window], frequency), tone_level(tone_out[window], frequency)
        change = db(level_out) - db(level_in) if level_in > 0.0 and level_out > 0.0 else -math.inf
        check(abs(change) < 3.0, f"the {name} channel's {frequency:.0f} Hz tone comes through",
              f"{db(level_in):.1f} dBFS in, {db(level_out):.1f} dBFS out ({change:+.2f} dB)", failures)

    # The always-on saturator's asymmetry gives a second harmonic some 25 dB below the fundamental;
    # the source has none.
    for name, tone_in, tone_out, frequency in (("left", left_in, left_out, LEFT_HZ),
                                               ("right", right_in, right_out, RIGHT_HZ)):
        harmonic_in = db(tone_level(tone_in[window], 2 * frequency)) - db(tone_level(tone_in[window], frequency))
        harmonic_out = db(tone_level(tone_out[window], 2 * frequency)) - db(tone_level(tone_out[window], frequency))
        check(-35.0 < harmonic_out < -15.0 and harmonic_in < harmonic_out - 20.0,
              f"the saturator's second harmonic on the {name} channel",
              f"{harmonic_out:.1f} dB re the fundamental out, {harmonic_in:.1f} dB in", failures)

    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bundle", required=True, help="the .lv2 bundle, or a file inside it")
    parser.add_argument("--uri", required=True, help="the plug-in's LV2 URI")
    parser.add_argument("--seconds", type=int, default=3, help="how long to record")
    parser.add_argument("--renderer", required=True, help="ambrel-render, whose --list-presets jalv must show")
    args = parser.parse_args()

    bundle = os.path.abspath(args.bundle)
    while bundle != "/" and not bundle.endswith(".lv2"):
        bundle = os.path.dirname(bundle)
    if not os.path.isdir(bundle):
        print(f"no LV2 bundle at {args.bundle}", file=sys.stderr)
        return 2
    args.bundle = bundle

    for tool in ("jackd", "jalv", "jack_simple_client", "jack_rec", "jack_connect", "jack_lsp", "stdbuf"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            print(f"{tool} is missing: install jackd2 and jalv (scripts/setup does)", file=sys.stderr)
            return 2

    env = dict(os.environ)
    env.update({
        # A server of our own, never a default one started behind our back.
        "JACK_DEFAULT_SERVER": f"ambrel-validation-{os.getpid()}",
        "JACK_NO_START_SERVER": "1",
        "JACK_NO_AUDIO_RESERVATION": "1",
        # Only the bundle under test: an installed copy in ~/.lv2 must not stand in for it.
        "LV2_PATH": os.path.dirname(bundle),
    })

    def on_signal(number, _frame):
        raise CheckFailed(f"stopped by signal {number}")

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGALRM, lambda number, frame: on_signal(number, frame))
    signal.alarm(OVERALL_TIMEOUT_SECONDS)

    with tempfile.TemporaryDirectory(prefix="ambrel-jalv-") as work_dir:
        processes = Processes(env, work_dir)
        try:
            failures = validate(args, processes, env, work_dir)
        except (CheckFailed, subprocess.TimeoutExpired) as error:
            print(f"  FAIL  {error}", flush=True)
            failures = [str(error)]
        finally:
            signal.alarm(0)
            processes.stop_all()

    print(f"\n{'all checks passed' if not failures else f'{len(failures)} failed'}", flush=True)
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
