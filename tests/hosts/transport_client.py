"""What the JACK transport clients of the host tests share (imported, not run).

A TransportClient records every process cycle's start time, whether the
transport rolls and its frame; a Listener also records, with its time, every
MIDI message that TARGET:out writes. Captured and expected messages are
(time, kind, pitch, velocity) and are matched within a tolerance.
"""

import argparse
import threading
import time

import jack


class TransportClient:
    """A JACK client that records its cycles (start time, rolling, frame)."""

    def __init__(self, name):
        self.client = jack.Client(name, no_start_server=True)
        self.lock = threading.Lock()
        self.cycles = []  # (cycle start time, rolling, transport frame)
        self.messages = []  # (time, bytes)
        self.pending = []

    def record_cycle(self):
        state, position = self.client.transport_query_struct()
        start = self.client.last_frame_time
        self.cycles.append((start, state == jack.ROLLING, position.frame))
        return start

    def take(self):
        with self.lock:
            cycles, messages = self.cycles, self.messages
            self.cycles, self.messages = [], []
        return cycles, messages

    def close(self):
        self.client.deactivate()
        self.client.close()


class Listener(TransportClient):
    """Records what TARGET:out writes."""

    def __init__(self, name, target):
        super().__init__(name)
        self.inp = self.client.midi_inports.register("in")
        self.client.set_process_callback(self.process)
        self.client.activate()
        self.client.connect(target + ":out", self.inp)

    def process(self, frames):
        with self.lock:
            start = self.record_cycle()
            for offset, data in self.inp.incoming_midi_events():
                self.messages.append((start + offset, bytes(data)))


def parse(message):
    """(kind, pitch, velocity) of a MIDI message: "on", "off" or "other"."""
    status = message[0] & 0xF0
    if status == 0x90 and message[2] > 0:
        return "on", message[1], message[2]
    if status in (0x80, 0x90):
        return "off", message[1], 0
    return "other", message[1] if len(message) > 1 else 0, 0


def match(expected, got, tolerance):
    """Each expected event matched by one captured event equal in all but the
    time, which is within tolerance: (missing, unexpected)."""
    used = [False] * len(got)
    missing = []
    for want in expected:
        found = next((i for i, have in enumerate(got)
                      if not used[i] and have[1:] == want[1:] and abs(have[0] - want[0]) <= tolerance), None)
        if found is None:
            missing.append(want)
        else:
            used[found] = True
    unexpected = [have for i, have in enumerate(got) if not used[i]]
    return missing, unexpected


def parse_arguments(attempts):
    """TARGET PRINT CAPTURE [--attempts N], N by default as given."""
    parser = argparse.ArgumentParser()
    parser.add_argument("target")
    parser.add_argument("print_file")
    parser.add_argument("capture")
    parser.add_argument("--attempts", type=int, default=attempts)
    return parser.parse_args()


def run_attempts(attempts, attempt, passed):
    """Runs attempt(number) -> (problems, count) until one has no problems,
    printing each failed one's problems; then passed % (count, number).
    The exit status: 0 if an attempt passed, else 1."""
    for number in range(1, attempts + 1):
        problems, count = attempt(number)
        if not problems:
            print(passed % (count, number))
            return 0
        print("attempt %d:\n  %s" % (number, "\n  ".join(problems)))
    return 1


def rewind(client):
    """Stops the transport at frame 0 and lets the clients see it."""
    client.transport_stop()
    client.transport_locate(0)
    time.sleep(0.5)
