#!/usr/bin/python3
"""Holds a key in Style under a rolling JACK transport and checks the grid.

Two JACK clients: "presser" sends into TARGET:in, "listener" records what
TARGET:out writes, and both record every cycle's start time and transport
frame. The transport starts at frame 0; after a while the presser sends
C3 (note-on, velocity VELOCITY), holds it for some bars and releases it;
then the transport stops.

The expected messages come from a model of the beat grid of our own, built
from PRINT (`vantor-chords render --chords I --print`: one bar of the
chord through the style): the bar repeats from beat 0 at transport frame 0,
at 120 bpm (the dummy transport has no tempo). Every note-on of the
repetitions that starts at or after the press sounds at its frame, with the
pattern's velocity scaled by the key's (v * VELOCITY / 127, rounded); a
note-on up to a 32nd note (an eighth of a beat) before the press whose note
still lasts sounds at the press; each note ends at its own end or at the
release, whichever comes first, and nothing sounds after the release. Times
match within TOLERANCE samples. A run in which JACK skipped a client's cycle
is repeated (up to --attempts).

  style_client.py TARGET PRINT CAPTURE [--attempts N]
"""

import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi_check import note_name, read_print  # noqa: E402
from transport_client import Listener, TransportClient, match, parse, parse_arguments, rewind, run_attempts  # noqa: E402

BPM = 120.0
BAR = 4.0
KEY = 48
VELOCITY = 100
LATE = 0.125
TOLERANCE = 3


class Presser(TransportClient):
    def __init__(self, target):
        super().__init__("presser")
        self.out = self.client.midi_outports.register("out")
        self.client.set_process_callback(self.process)
        self.client.activate()
        self.client.connect(self.out, target + ":in")

    def process(self, frames):
        self.out.clear_buffer()
        with self.lock:
            start = self.record_cycle()
            for message in self.pending:
                self.out.write_midi_event(0, message)
                self.messages.append((start, message))
            self.pending = []

    def send(self, message):
        with self.lock:
            self.pending.append(message)


def grid_model(notes, press_beat, release_beat, spb):
    """(frame, kind, pitch, velocity) the key must play between its press and release."""
    def frame_of(beat):
        return math.ceil(beat * spb - 1e-6)

    sounding = []  # (on beat, end beat, pitch, velocity)
    first_bar = math.floor(press_beat / BAR)
    onsets = sorted({start for start, _, _, _ in notes})
    missed = [s for s in onsets if first_bar * BAR + s < press_beat - 1e-9
              and press_beat - (first_bar * BAR + s) <= LATE]
    for start, length, pitch, velocity in notes:
        on = first_bar * BAR + start
        if missed and start == max(missed) and on + length > press_beat + 1e-9:
            sounding.append((press_beat, on + length, pitch, velocity))
    bar = first_bar
    while bar * BAR < release_beat:
        for start, length, pitch, velocity in notes:
            on = bar * BAR + start
            if press_beat - 1e-9 <= on < release_beat:
                sounding.append((on, on + length, pitch, velocity))
        bar += 1

    events = []
    for on, end, pitch, velocity in sounding:
        scaled = max(1, min(127, int(math.floor(velocity * VELOCITY / 127.0 + 0.5))))
        on_frame = frame_of(on) if on != press_beat else frame_of(press_beat)
        events.append((on_frame, "on", pitch, scaled))
        events.append((frame_of(min(end, release_beat)), "off", pitch, 0))
    return events


def compare(expected, got):
    missing, unexpected = match(expected, got, TOLERANCE)
    describe = lambda e: "note-%s %s v%d at frame %d" % (e[1], note_name(e[2]), e[3], e[0])
    problems = ["missing " + describe(e) for e in missing[:8]]
    problems += ["unexpected " + describe(e) for e in unexpected[:8]]
    return problems


def contiguous(cycles, block):
    return all(b[0] - a[0] == block for a, b in zip(cycles, cycles[1:]))


def attempt(presser, listener, notes, capture, number):
    client = listener.client
    spb = client.samplerate * 60.0 / BPM
    rewind(client)
    presser.take()
    listener.take()

    client.transport_start()
    time.sleep(0.9 + 0.137 * number)  # a press somewhere between the steps
    presser.send(bytes([0x90, KEY, VELOCITY]))
    time.sleep(2.6)
    presser.send(bytes([0x80, KEY, 0]))
    time.sleep(0.5)
    client.transport_stop()
    time.sleep(0.3)
    press_cycles, sent = presser.take()
    cycles, messages = listener.take()

    problems = []
    if len(sent) != 2:
        return ["the key's messages were not both sent"], 0
    if not contiguous(cycles, client.blocksize) or not contiguous(press_cycles, client.blocksize):
        return ["JACK skipped a cycle of a client"], 0

    # Transport frames of the press and release: the plug-in reads them in
    # the cycle the presser sent them in, at its first sample.
    frame_at = {start: frame for start, rolling, frame in press_cycles if rolling}
    if sent[0][0] not in frame_at or sent[1][0] not in frame_at:
        return ["the key was not held while the transport rolled"], 0
    origin = next(start - frame for start, rolling, frame in cycles if rolling)
    press_beat = frame_at[sent[0][0]] / spb
    release_beat = frame_at[sent[1][0]] / spb

    expected = grid_model(notes, press_beat, release_beat, spb)
    got = [(t - origin,) + parse(m) for t, m in messages]
    with open(capture, "a") as out:
        out.write("# attempt %d: press at beat %.4f, release at beat %.4f\n" % (number, press_beat, release_beat))
        for event in got:
            out.write("got %s %s v%d at frame %d\n" % (event[1], note_name(event[2]), event[3], event[0]))
        for event in expected:
            out.write("want %s %s v%d at frame %d\n" % (event[1], note_name(event[2]), event[3], event[0]))
    if any(kind == "other" for _, kind, _, _ in got):
        problems.append("messages other than notes")
    problems += compare(expected, got)
    if len(expected) < 20:
        problems.append("the model expects too little: %d messages" % len(expected))
    return problems, len(expected)


def main():
    args = parse_arguments(6)

    notes, _ = read_print(args.print_file)
    presser = Presser(args.target)
    listener = Listener("listener", args.target)
    try:
        return run_attempts(args.attempts,
                            lambda number: attempt(presser, listener, notes, args.capture, number),
                            "held C3 in Style on the rolling transport: %d messages on the grid as the model gives "
                            "(attempt %d)")
    finally:
        listener.client.transport_stop()
        presser.close()
        listener.close()


if __name__ == "__main__":
    sys.exit(main())
