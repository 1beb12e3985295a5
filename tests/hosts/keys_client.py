#!/usr/bin/python3
"""Plays keys into the plug-in on a JACK server and checks what comes back.

A JACK client with a MIDI output (connected to TARGET:in) and a MIDI input
(fed by TARGET:out) sends, a step at a time:
    note-on C3 (48) velocity 90, its note-off,
    note-on C#3 (49) velocity 90, its note-off,
    CC 64 127, CC 64 0
and checks the messages that arrive after each step:
    C3 down: exactly the note-ons of the notes at beat 0 of PRINT (the
             output of `vantor-chords render ... --print`), channel 1,
             velocity 90, all at one sample;
    C3 up:   exactly the note-offs of those pitches, at one sample;
    the black key and the controller messages: themselves, byte for byte;
and that nothing arrives before the first step or after the last, and that
every note-on has its note-off. Each attempt starts once a pedal-up sent
through the plug-in comes back.

Without real-time scheduling a loaded machine can make JACK skip a client
for a cycle, which loses that cycle's MIDI for it: a failed attempt is
repeated (up to --attempts), after a second note-off for C3 that releases
anything it left held. A fault of the plug-in shows in every attempt.

  keys_client.py TARGET PRINT CAPTURE [--attempts N] [--gap SECONDS]

CAPTURE receives every message sent and received, with its frame time.
"""

import argparse
import collections
import os
import sys
import time

import jack

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi_check import note_name, read_print  # noqa: E402

KEY = 48
BLACK_KEY = 49
VELOCITY = 90

STEPS = [
    ("C3 down", bytes([0x90, KEY, VELOCITY])),
    ("C3 up", bytes([0x80, KEY, 0])),
    ("C#3 down", bytes([0x90, BLACK_KEY, VELOCITY])),
    ("C#3 up", bytes([0x80, BLACK_KEY, 0])),
    ("CC 64 on", bytes([0xB0, 64, 127])),
    ("CC 64 off", bytes([0xB0, 64, 0])),
]


def describe(message):
    status = message[0] & 0xF0
    channel = (message[0] & 0x0F) + 1
    if status == 0x90 and len(message) == 3 and message[2] > 0:
        return "note-on %s velocity %d ch %d" % (note_name(message[1]), message[2], channel)
    if status in (0x80, 0x90) and len(message) == 3:
        return "note-off %s ch %d" % (note_name(message[1]), channel)
    return "message " + " ".join("%02x" % b for b in message)


class Player:
    """The JACK client: sends queued messages at the start of its next cycle
    and records what arrives, both with their frame times."""

    def __init__(self, target):
        self.client = jack.Client("keys", no_start_server=True)
        self.out = self.client.midi_outports.register("out")
        self.inp = self.client.midi_inports.register("in")
        self.pending = collections.deque()
        self.sent = []
        self.received = []
        self.client.set_process_callback(self.process)
        self.client.activate()
        self.client.connect(self.out, target + ":in")
        self.client.connect(target + ":out", self.inp)

    def process(self, frames):
        self.out.clear_buffer()
        now = self.client.last_frame_time
        while self.pending:
            message = self.pending.popleft()
            self.out.write_midi_event(0, message)
            self.sent.append((now, message))
        for offset, data in self.inp.incoming_midi_events():
            self.received.append((now + offset, bytes(data)))

    def send(self, message):
        self.pending.append(message)

    def close(self):
        self.client.deactivate()
        self.client.close()


def check_chord(got, pitches, kind):
    """Problems of the messages of one key going down ("on") or up ("off")."""
    problems = []
    if kind == "on":
        wanted = sorted(bytes([0x90, p, VELOCITY]) for p in pitches)
        have = sorted(m for _, m in got)
    else:
        # A note-off may be written as 0x80 or as a note-on with velocity 0.
        wanted = sorted(bytes([0x80, p, 0]) for p in pitches)
        have = sorted(bytes([0x80, m[1], 0]) if len(m) == 3 and (m[0] == 0x80 or (m[0] == 0x90 and m[2] == 0))
                      else m for _, m in got)
    if have != wanted:
        problems.append("expected %s, got %s" % ([describe(m) for m in wanted], [describe(m) for _, m in got]))
    if len({when for when, _ in got}) > 1:
        problems.append("spread over frames %s" % sorted({when for when, _ in got}))
    return problems


def check_unchanged(got, message):
    if [m for _, m in got] != [message]:
        return ["expected %s unchanged, got %s" % (describe(message), [describe(m) for _, m in got] or "nothing")]
    return []


def unpaired(received):
    """Pitches whose note-ons outnumber their note-offs at the end."""
    held = collections.Counter()
    for _, m in received:
        if len(m) == 3 and m[0] & 0xF0 == 0x90 and m[2] > 0:
            held[(m[0] & 0x0F, m[1])] += 1
        elif len(m) == 3 and m[0] & 0xF0 in (0x80, 0x90):
            held[(m[0] & 0x0F, m[1])] -= 1
    return sorted(note_name(pitch) for (_, pitch), count in held.items() if count > 0)


def answers(player, seconds):
    """Whether a pedal-up sent through the plug-in comes back within the
    time: a host just started on a loaded machine can miss many cycles."""
    deadline = time.monotonic() + seconds
    probe = bytes([0xB0, 64, 0])
    while time.monotonic() < deadline:
        first = len(player.received)
        player.send(probe)
        time.sleep(0.1)
        if any(m == probe for _, m in player.received[first:]):
            return True
    return False


def attempt(player, pitches, gap):
    """Runs the steps once; returns the problems and a log of the attempt."""
    problems = []
    if not answers(player, 3.0):
        return ["nothing came back through the plug-in within 3 s"], []
    time.sleep(gap)
    player.sent.clear()
    player.received.clear()

    time.sleep(gap)
    if player.received:
        problems.append("before any key: got %s" % [describe(m) for _, m in player.received])

    # Each step's window runs until the next step is sent; the last one's
    # until the end, so that anything arriving late counts against it.
    starts = []
    for _, message in STEPS:
        starts.append(len(player.received))
        player.send(message)
        time.sleep(gap)
    time.sleep(gap)
    ends = starts[1:] + [len(player.received)]
    marks = [(name, message, player.received[begin:end])
             for (name, message), begin, end in zip(STEPS, starts, ends)]

    for name, message, got in marks:
        if name == "C3 down":
            found = check_chord(got, pitches, "on")
        elif name == "C3 up":
            found = check_chord(got, pitches, "off")
        else:
            found = check_unchanged(got, message)
        problems += ["%s: %s" % (name, p) for p in found]

    stuck = unpaired(player.received)
    if stuck:
        problems.append("notes left sounding (a note-on without its note-off): %s" % ", ".join(stuck))

    log = ["sent %d: %s" % (when, " ".join("%02x" % b for b in m)) for when, m in player.sent]
    log += ["%d: %s" % (when, " ".join("%02x" % b for b in m)) for when, m in player.received]
    return problems, log


def main():
    parser = argparse.ArgumentParser(description="plays keys into the plug-in and checks the chords")
    parser.add_argument("target", help="the plug-in's JACK client name")
    parser.add_argument("print_file", help="vantor-chords render --print output of the expected chord")
    parser.add_argument("capture", help="file for the messages sent and received")
    parser.add_argument("--attempts", type=int, default=3)
    parser.add_argument("--gap", type=float, default=0.4, help="seconds between steps")
    args = parser.parse_args()

    notes, _ = read_print(args.print_file)
    pitches = sorted(p for start, _, p, _ in notes if start == 0.0)
    player = Player(args.target)
    try:
        if not answers(player, 10.0):
            print("nothing came back through the plug-in within 10 s of connecting to it")
            return 1
        with open(args.capture, "w") as capture:
            for n in range(1, args.attempts + 1):
                problems, log = attempt(player, pitches, args.gap)
                capture.write("# attempt %d\n%s\n" % (n, "\n".join(log)))
                capture.flush()
                if not problems:
                    print("attempt %d: C3 played %s at velocity %d and released them; C#3 and CC 64 passed unchanged"
                          % (n, " ".join(note_name(p) for p in pitches), VELOCITY))
                    return 0
                print("attempt %d:\n  %s" % (n, "\n  ".join(problems)))
                # Releases whatever a lost note-off left held before the next attempt.
                player.send(bytes([0x80, KEY, 0]))
                time.sleep(args.gap)
    finally:
        player.close()
    return 1


if __name__ == "__main__":
    sys.exit(main())
