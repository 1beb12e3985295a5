#!/usr/bin/python3
"""Checks MIDI that a host let the plug-in play against the notes that the
command-line renderer writes for the same progression and parameters.

The capture is the output of `jack_midi_dump -a` (absolute sample times):
    "  67584: 90 39 64 note on  (channel  0): pitch  57, velocity 100"
The expectation is the output of `vantor-chords render ... --print`:
    "# start  length  name  pitch  velocity" then one note per line (beats),
and the closing "wrote FILE (N notes, B beats, T bpm)", whose B is the
progression's length, the loop length.
Line numbers count the capture's lines from 0, as `wc -l` reports them
before a step.

  midi_check.py chord CAPTURE FROM TO PRINT
        lines FROM..TO-1 hold exactly the note-ons of the notes that start
        at beat 0 of PRINT, all at one sample, with their velocities
  midi_check.py release CAPTURE FROM TO PRINT
        lines FROM..TO-1 hold exactly the note-offs of those notes, at one sample
  midi_check.py loop CAPTURE FROM PRINT [--loops N] [--switch LINE] [options]
        playback started at the first note-on from line FROM (beat 0);
        the progression of PRINT loops from there at the tempo. Without
        --switch, the first N loops are compared; with it, one loop's worth
        of time is compared, starting --settle seconds (1) after the first
        event from line LINE, a line counted right after the pattern was
        changed while playing (the position carries on)
  midi_check.py files A.mid B.mid
        the two MIDI files hold the same format, resolution, tracks and
        messages (read with mido)

Loop options: --bpm (120), --rate (48000), --tolerance samples (1),
--wait seconds to wait for the capture to cover the compared time (30).

Every event in the compared time must be expected and every expected event
must be there, within the tolerance: the plug-in places an event at
ceil(beats x samples per beat - 1e-6), and the printed beats have four
decimals while the engine's lengths carry the float parameters' rounding
(a gate of 0.8f makes a 0.2-beat arpeggio step 0.2000000030 beats long,
which ends one sample later).
"""

import argparse
import math
import re
import sys
import time

NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]


def note_name(pitch):
    return "%s%d (%d)" % (NAMES[pitch % 12], pitch // 12 - 1, pitch)


class Event:
    def __init__(self, time, kind, pitch, velocity, line=None):
        self.time, self.kind, self.pitch, self.velocity, self.line = time, kind, pitch, velocity, line

    def describe(self, origin, samples_per_beat):
        beats = (self.time - origin) / samples_per_beat
        what = "note-on" if self.kind == "on" else "note-off" if self.kind == "off" else "message"
        velocity = " velocity %d" % self.velocity if self.kind == "on" else ""
        return "%s %s%s at sample %+d (beat %.4f)" % (what, note_name(self.pitch), velocity, self.time - origin, beats)


def read_capture(path):
    events = []
    with open(path, errors="replace") as capture:
        for number, line in enumerate(capture):
            fields = line.split()
            if len(fields) < 4 or not fields[0].endswith(":"):
                continue
            try:
                when = int(fields[0][:-1])
                status, data1, data2 = (int(f, 16) for f in fields[1:4])
            except ValueError:
                continue
            kind = status & 0xF0
            if kind == 0x90 and data2 > 0:
                events.append(Event(when, "on", data1, data2, number))
            elif kind == 0x80 or kind == 0x90:
                events.append(Event(when, "off", data1, 0, number))
            else:
                events.append(Event(when, "other", data1, data2, number))
    return events


def read_print(path):
    """The notes (start, length, pitch, velocity) and the progression's length in beats."""
    notes = []
    length = None
    with open(path) as table:
        for line in table:
            written = re.match(r"wrote .* \(\d+ notes?, ([0-9.]+) beats?,", line)
            if written:
                length = float(written.group(1))
                continue
            fields = line.split()
            if line.startswith("#") or len(fields) != 5:
                continue
            start, duration, _, pitch, velocity = fields
            notes.append((float(start), float(duration), int(pitch), int(velocity)))
    if not notes:
        sys.exit("midi_check.py: no notes in " + path)
    return notes, length


def lines_between(events, first, last):
    return [e for e in events if first <= e.line < last]


def check_chord(events, first, last, notes, kind):
    expected = sorted((p, v) for s, _, p, v in notes if s == 0.0)
    got = lines_between(events, first, last)
    what = "note-ons" if kind == "on" else "note-offs"
    problems = []
    if any(e.kind != kind for e in got):
        problems.append("messages other than %s: %s" % (what, ", ".join(e.describe(0, 1) for e in got if e.kind != kind)))
    if len({e.time for e in got}) > 1:
        problems.append("the %s are spread over samples %s" % (what, sorted({e.time for e in got})))
    pitches = sorted((e.pitch, e.velocity if kind == "on" else 0) for e in got if e.kind == kind)
    wanted = expected if kind == "on" else sorted((p, 0) for p, _ in expected)
    if pitches != wanted:
        problems.append("expected %s of %s, got %s" % (what, [note_name(p) for p, _ in wanted], [note_name(p) for p, _ in pitches]))
    return problems


def loop_events(notes, samples_per_beat, loop_samples, origin, begin, end):
    """The expected events with begin <= time < end of the progression looping from origin."""
    def at(beats):
        return math.ceil(beats * samples_per_beat - 1e-6)

    expected = []
    first_loop = max(0, (begin - origin) // loop_samples - 1)
    loop = first_loop
    while origin + loop * loop_samples < end:
        base = origin + loop * loop_samples
        for start, length, pitch, velocity in notes:
            for when, kind, vel in ((base + at(start), "on", velocity), (base + at(start + length), "off", 0)):
                if begin <= when < end:
                    expected.append(Event(when, kind, pitch, vel))
        loop += 1
    return expected


def compare(expected, got, begin, end, tolerance, origin, samples_per_beat):
    """Every expected event matched by one captured event (same message, time
    within tolerance), and no unmatched captured event inside the compared time."""
    candidates = [e for e in got if begin - tolerance <= e.time < end + tolerance]
    used = [False] * len(candidates)
    missing = []
    for want in sorted(expected, key=lambda e: e.time):
        match = None
        for i, have in enumerate(candidates):
            if (not used[i] and have.kind == want.kind and have.pitch == want.pitch
                    and have.velocity == want.velocity and abs(have.time - want.time) <= tolerance):
                match = i
                break
        if match is None:
            missing.append(want)
        else:
            used[match] = True
    unexpected = [have for i, have in enumerate(candidates)
                  if not used[i] and begin + tolerance <= have.time < end - tolerance]
    problems = []
    for e in missing[:8]:
        problems.append("missing " + e.describe(origin, samples_per_beat))
    for e in unexpected[:8]:
        problems.append("unexpected " + e.describe(origin, samples_per_beat))
    if len(missing) + len(unexpected) > 16:
        problems.append("(%d missing and %d unexpected in all)" % (len(missing), len(unexpected)))
    return problems


def check_loop(args):
    notes, loop_beats = read_print(args.print_file)
    if loop_beats is None:
        sys.exit("midi_check.py: no progression length (the \"wrote\" line) in " + args.print_file)
    samples_per_beat = args.rate * 60.0 / args.bpm
    loop_samples = round(loop_beats * samples_per_beat)

    deadline = time.monotonic() + args.wait
    while True:
        events = read_capture(args.capture)
        started = [e for e in events if e.line >= args.first and e.kind == "on"]
        begin = end = None
        if started:
            origin = started[0].time
            if args.switch is None:
                begin, end = origin, origin + args.loops * loop_samples
            else:
                after = [e for e in events if e.line >= args.switch]
                if after:
                    begin = after[0].time + round(args.rate * args.settle)
                    end = begin + loop_samples
        # Covered once the capture holds an event past the compared time.
        if end is not None and events and events[-1].time >= end + args.tolerance:
            break
        if time.monotonic() > deadline:
            sys.exit("midi_check.py: the capture did not cover the compared time within %g s (%s)"
                     % (args.wait, "no note-on after line %d" % args.first if not started else
                        "last event at sample %+d" % (events[-1].time - started[0].time)))
        time.sleep(0.2)

    expected = loop_events(notes, samples_per_beat, loop_samples, origin, begin, end)
    problems = compare(expected, events, begin, end, args.tolerance, origin, samples_per_beat)
    compared = "samples %+d to %+d (beats %.2f to %.2f) of a %g-beat loop from sample %d" % (
        begin - origin, end - origin, (begin - origin) / samples_per_beat, (end - origin) / samples_per_beat,
        loop_beats, origin)
    return problems, "%d events matched in %s" % (len(expected), compared)


def check_files(first, second):
    import mido

    a, b = mido.MidiFile(first), mido.MidiFile(second)
    problems = []
    if (a.type, a.ticks_per_beat, len(a.tracks)) != (b.type, b.ticks_per_beat, len(b.tracks)):
        problems.append("format %d, %d ticks per beat, %d tracks against format %d, %d ticks, %d tracks"
                        % (a.type, a.ticks_per_beat, len(a.tracks), b.type, b.ticks_per_beat, len(b.tracks)))
    for n, (ta, tb) in enumerate(zip(a.tracks, b.tracks)):
        ma, mb = list(ta), list(tb)
        for i, (x, y) in enumerate(zip(ma, mb)):
            if x != y:
                problems.append("track %d message %d: %s against %s" % (n, i, x, y))
                break
        if len(ma) != len(mb):
            problems.append("track %d has %d messages against %d" % (n, len(ma), len(mb)))
    notes = sum(1 for t in a.tracks for m in t if m.type == "note_on" and m.velocity > 0)
    return problems, "%d tracks, %d notes, identical messages" % (len(a.tracks), notes)


def main():
    parser = argparse.ArgumentParser(description="checks captured MIDI against vantor-chords' notes")
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("chord", "release"):
        p = sub.add_parser(name)
        p.add_argument("capture")
        p.add_argument("first", type=int)
        p.add_argument("last", type=int)
        p.add_argument("print_file")
    p = sub.add_parser("loop")
    p.add_argument("capture")
    p.add_argument("first", type=int)
    p.add_argument("print_file")
    p.add_argument("--loops", type=int, default=1)
    p.add_argument("--switch", type=int)
    p.add_argument("--settle", type=float, default=1.0)
    p.add_argument("--bpm", type=float, default=120.0)
    p.add_argument("--rate", type=float, default=48000.0)
    p.add_argument("--tolerance", type=int, default=1)
    p.add_argument("--wait", type=float, default=30.0)
    p = sub.add_parser("files")
    p.add_argument("first")
    p.add_argument("second")
    args = parser.parse_args()

    if args.command in ("chord", "release"):
        notes, _ = read_print(args.print_file)
        problems = check_chord(read_capture(args.capture), args.first, args.last, notes,
                               "on" if args.command == "chord" else "off")
        summary = "%d notes" % sum(1 for n in notes if n[0] == 0.0)
    elif args.command == "loop":
        problems, summary = check_loop(args)
    else:
        problems, summary = check_files(args.first, args.second)

    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(summary)


if __name__ == "__main__":
    main()
