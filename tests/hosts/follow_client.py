#!/usr/bin/python3
"""Moves the JACK transport under the plug-in and checks what it plays.

A JACK client with a MIDI input fed by TARGET:out locates the transport to
frame 0, starts it, locates it while it rolls (into the middle of a chord,
near the end of the loop so that the loop also wraps), and stops it. For
every process cycle it records the transport's state and frame; for every
MIDI message from the plug-in, its time. With Follow on, the plug-in must
play the progression of PRINT (the output of `vantor-chords render ...
--print`) with its beat 0 at transport frame 0, at 120 bpm (the dummy
JACK transport has no tempo): what was captured is compared, message for
message and within three samples (the print's beats have four decimals,
and a ten-thousandth of a beat is 2.4 samples), with what following that transport must give:
  - while the transport rolls on, the loop's notes at their frames;
  - at a start or a locate, the notes that were sounding end and the notes
    that span the new position start, at the cycle's first frame;
  - at the stop, every note ends at the cycle's first frame, and nothing
    plays afterwards.

Without real-time scheduling a loaded machine can make JACK skip a client
for a cycle, which loses that cycle's MIDI for it: a skipped cycle is taken
to continue the transport and what falls in it is not compared, and a
failed attempt is repeated (up to --attempts). A fault of the plug-in shows
in every attempt.

  follow_client.py TARGET PRINT CAPTURE [--attempts N]
"""

import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi_check import note_name, read_print  # noqa: E402
from transport_client import Listener, match, parse, parse_arguments, rewind, run_attempts  # noqa: E402

BPM = 120.0
TOLERANCE = 3


class Follower:
    """What following the transport must write, cycle by cycle."""

    def __init__(self, notes, loop_beats, rate, block):
        self.spb = rate * 60.0 / BPM
        self.loop = loop_beats
        self.block = block
        events = []
        for start, length, pitch, velocity in notes:
            events.append((start, False, pitch, velocity))
            events.append((start + length, True, pitch, 0))
        # At equal beats the note-offs first.
        self.events = sorted(events, key=lambda e: (e[0], not e[1]))
        self.counts = {}
        self.following = False
        self.next_end = None
        self.out = []

    def due(self, beat, at):
        return math.ceil((beat - at) * self.spb - 1e-6)

    def note_on(self, time, pitch, velocity):
        if self.counts.get(pitch, 0) > 0:
            self.out.append((time, "off", pitch, 0))
        self.out.append((time, "on", pitch, velocity))
        self.counts[pitch] = self.counts.get(pitch, 0) + 1

    def note_off(self, time, pitch):
        if self.counts.get(pitch, 0) > 0:
            self.counts[pitch] -= 1
            if self.counts[pitch] == 0:
                self.out.append((time, "off", pitch, 0))

    def release(self, time):
        for pitch in sorted(p for p, c in self.counts.items() if c > 0):
            self.out.append((time, "off", pitch, 0))
        self.counts = {}

    def chase(self, time, beat):
        self.cycle = math.floor(beat / self.loop) if beat > 0 else 0
        position = beat - self.cycle * self.loop
        target, velocity = {}, {}
        self.index = 0
        for when, off, pitch, vel in self.events:
            d = self.due(when, position)
            if not (d < 0 or (d == 0 and off)):
                break
            self.index += 1
            if off:
                target[pitch] = max(0, target.get(pitch, 0) - 1)
            else:
                target[pitch] = target.get(pitch, 0) + 1
                velocity[pitch] = vel
        for pitch in sorted(target):
            if target[pitch] > 0:
                self.out.append((time, "on", pitch, velocity[pitch]))
        self.counts = {p: c for p, c in target.items() if c > 0}

    def cycle_at(self, time, rolling, frame):
        if not rolling:
            if self.following:
                self.release(time)
            self.following = False
            return
        beat = frame / self.spb
        if self.following and frame != self.next_end:
            self.release(time)
            self.following = False
        if not self.following:
            self.chase(time, beat)
            self.following = True
        self.next_end = frame + self.block
        while True:
            base = self.cycle * self.loop
            while self.index < len(self.events):
                when, off, pitch, vel = self.events[self.index]
                d = max(0, self.due(base + when, beat))
                if d >= self.block:
                    return
                (self.note_off(time + d, pitch) if off else self.note_on(time + d, pitch, vel))
                self.index += 1
            end = max(0, self.due(base + self.loop, beat))
            if end >= self.block:
                return
            self.release(time + end)
            self.cycle += 1
            self.index = 0


def describe(event, origin):
    time, kind, pitch, velocity = event
    extra = " velocity %d" % velocity if kind == "on" else ""
    return "note-%s %s%s at frame %+d" % (kind, note_name(pitch), extra, time - origin)


def compare(expected, got, origin):
    """Each expected message matched by one captured message within TOLERANCE samples."""
    missing, unexpected = match(expected, got, TOLERANCE)
    problems = ["missing " + describe(e, origin) for e in missing[:8]]
    problems += ["unexpected " + describe(e, origin) for e in unexpected[:8]]
    if len(missing) + len(unexpected) > 16:
        problems.append("(%d missing and %d unexpected in all)" % (len(missing), len(unexpected)))
    return problems


def fill_skipped(cycles, block):
    """The cycles with any that the client skipped put back, taken to
    continue the transport, and the time spans those cover."""
    out, skipped = [], []
    for cycle in cycles:
        if out and cycle[0] <= out[-1][0]:
            continue
        while out and cycle[0] - out[-1][0] > block:
            start, rolling, frame = out[-1]
            out.append((start + block, rolling, frame + block if rolling else frame))
            skipped.append((start + block, start + 2 * block))
        out.append(cycle)
    return out, skipped


def outside(events, spans):
    return [e for e in events if not any(a <= e[0] < b for a, b in spans)]


def attempt(recorder, notes, loop_beats, capture):
    client = recorder.client
    spb = client.samplerate * 60.0 / BPM
    rewind(client)
    recorder.take()

    client.transport_start()
    time.sleep(2.5)
    # Into the middle of a chord shortly before the loop's end.
    target_beat = loop_beats - 2.7
    client.transport_locate(int(target_beat * spb))
    time.sleep(2.5)
    client.transport_stop()
    time.sleep(0.6)
    cycles, messages = recorder.take()
    cycles, skipped = fill_skipped(cycles, client.blocksize)

    follower = Follower(notes, loop_beats, client.samplerate, client.blocksize)
    for start, rolling, frame in cycles:
        follower.cycle_at(start, rolling, frame)
    got = [(t,) + parse(m) for t, m in messages]

    origin = next((s - f for s, rolling, f in cycles if rolling), cycles[0][0] if cycles else 0)
    with open(capture, "a") as out:
        out.write("# attempt: %d cycles, %d messages, skipped cycles at %s\n"
                  % (len(cycles), len(got), [a for a, _ in skipped]))
        for start, rolling, frame in cycles:
            out.write("cycle %d %s %d\n" % (start, "rolling" if rolling else "stopped", frame))
        for event in got:
            out.write("got %s\n" % describe(event, origin))

    problems = []
    rolled = [frame for _, rolling, frame in cycles if rolling]
    if not rolled or min(rolled) > 0 or max(rolled) < target_beat * spb:
        problems.append("the transport did not roll from frame 0 and from the located frame")
    if any(kind == "other" for _, kind, _, _ in got):
        problems.append("messages other than notes")
    problems += compare(outside(follower.out, skipped), outside(got, skipped), origin)
    if not follower.out:
        problems.append("nothing was expected: the print holds no notes?")
    return problems, len(follower.out)


def main():
    args = parse_arguments(5)

    notes, loop_beats = read_print(args.print_file)
    if loop_beats is None:
        sys.exit("follow_client.py: no progression length in " + args.print_file)

    recorder = Listener("follower", args.target)
    try:
        return run_attempts(args.attempts,
                            lambda number: attempt(recorder, notes, loop_beats, args.capture),
                            "followed the transport: start, a locate near the loop's end, the wrap and the stop; "
                            "%d messages as expected (attempt %d)")
    finally:
        recorder.client.transport_stop()
        recorder.close()


if __name__ == "__main__":
    sys.exit(main())
