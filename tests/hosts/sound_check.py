#!/usr/bin/python3
"""Records the Standalone app's audio output from JACK and checks a chord in it.

A JACK client with two audio inputs, fed by the app's two outputs (the
ports of the JACK client whose name starts with APP), records until it is
told to stop (the file STOP appears) or for at most --seconds. Meanwhile a
person holds a pad and lets it go. The recording must hold:
  - the chord: in the loudest half second, each of PITCHES (MIDI note
    numbers) stands clear of the semitones beside it (Goertzel levels,
    beside-notes that are harmonics of a chord note skipped), in both
    channels;
  - no sample beyond +-1.0;
  - silence at the end: the last quarter second below -80 dBFS, once the
    release has faded.
Writes "ready" to READY once it records.

  sound_check.py APP PITCHES READY STOP [--seconds N]
"""

import argparse
import array
import math
import os
import sys
import threading
import time

import jack


def goertzel(samples, frequency, rate):
    w = 2.0 * math.pi * frequency / rate
    coefficient = 2.0 * math.cos(w)
    s1 = s2 = 0.0
    for x in samples:
        s0 = x + coefficient * s1 - s2
        s2, s1 = s1, s0
    return math.sqrt(max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / len(samples)


def frequency(pitch):
    return 440.0 * 2.0 ** ((pitch - 69) / 12.0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("pitches")
    parser.add_argument("ready")
    parser.add_argument("stop")
    parser.add_argument("--seconds", type=float, default=20.0)
    args = parser.parse_args()
    pitches = [int(p) for p in args.pitches.split(",") if p]
    if not pitches:
        sys.exit("sound_check.py: no pitches")

    client = jack.Client("listener", no_start_server=True)
    inputs = [client.inports.register("in_%d" % (i + 1)) for i in range(2)]
    recorded = [array.array("f"), array.array("f")]
    lock = threading.Lock()

    @client.set_process_callback
    def process(frames):
        with lock:
            for port, store in zip(inputs, recorded):
                store.frombytes(bytes(port.get_buffer()))

    client.activate()
    sources = [p.name for p in client.get_ports(is_audio=True, is_output=True) if p.name.startswith(args.app)]
    if len(sources) < 2:
        sys.exit("sound_check.py: the app shows %d audio outputs in JACK (%s)" % (len(sources), sources))
    for source, port in zip(sorted(sources)[:2], inputs):
        client.connect(source, port)
    rate = client.samplerate
    with open(args.ready, "w") as ready:
        ready.write("ready\n")

    deadline = time.monotonic() + args.seconds
    while not os.path.exists(args.stop) and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(0.8)  # the release fades
    client.deactivate()
    with lock:
        channels = [list(c) for c in recorded]
    client.close()

    problems = []
    length = min(len(c) for c in channels)
    if length < rate:
        sys.exit("sound_check.py: only %d samples recorded" % length)
    peak = max(max(abs(x) for x in c[:length]) for c in channels)
    if peak > 1.0:
        problems.append("a sample reaches %.3f" % peak)
    if peak < 0.01:
        problems.append("the app was silent (peak %.5f)" % peak)

    # The loudest half second, in steps of a tenth.
    window = rate // 2
    step = rate // 10
    energies = [(sum(x * x for x in channels[0][s:s + window]), s) for s in range(0, length - window, step)]
    _, start = max(energies)
    chord = set(pitches)
    harmonics = [frequency(p) * k for p in pitches for k in (2, 3, 4, 5)]
    for channel, samples in enumerate(channels):
        part = samples[start:start + window]
        for pitch in pitches:
            level = goertzel(part, frequency(pitch), rate)
            for beside in (pitch - 1, pitch + 1):
                f = frequency(beside)
                if beside in chord or any(abs(f - h) / f < 0.015 for h in harmonics):
                    continue
                other = goertzel(part, f, rate)
                if level < 4.0 * other:
                    problems.append("channel %d: pitch %d (%.1f Hz) at %.5f does not stand clear of %d at %.5f"
                                    % (channel + 1, pitch, frequency(pitch), level, beside, other))
    tail = max(max(abs(x) for x in c[length - rate // 4:length]) for c in channels)
    if tail > 1e-4:
        problems.append("not silent at the end (peak %.6f in the last quarter second)" % tail)

    if problems:
        print("\n".join(problems))
        return 1
    print("the app sounded pitches %s (peak %.3f) and fell silent" % (pitches, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
