#!/usr/bin/env python3
"""JACK's server registry, as the host tests need it.

JACK keeps one registry of running servers per machine
(/dev/shm/jack-shm-registry), with room for eight. A server that stops
cleanly frees its entry; one that is killed or crashes leaves it behind, and
JACK only reclaims an entry when a server of the same name starts again. The
tests give every server a name of its own, so eight servers killed anywhere
on the machine (by a timeout, an interrupted run, the end of a session)
would stop every later test from starting JACK with "Too many servers
already active".

  jack_registry.py list   prints "<pid> <alive|dead> <name>" per entry
  jack_registry.py reap   frees the entries of servers that no longer run

Both take JACK's own registry lock (the System V semaphore JACK creates), so
they never race a server that is starting or stopping.
"""

import ctypes
import mmap
import os
import struct
import sys

REGISTRY = "/dev/shm/jack-shm-registry"
SEMAPHORE_KEY = 0x282929
MAGIC = 0x4A41434B  # "JACK" as JACK writes it
MAX_SERVERS = 8
SERVERS_OFFSET = 24  # magic, protocol, type, size, header and entry lengths
SEM_UNDO = 0x1000

libc = ctypes.CDLL(None, use_errno=True)


class SemBuf(ctypes.Structure):
    _fields_ = [("sem_num", ctypes.c_ushort),
                ("sem_op", ctypes.c_short),
                ("sem_flg", ctypes.c_short)]


class RegistryLock:
    """JACK's registry lock; a no-op when no server ever made it."""

    def __enter__(self):
        self.semid = libc.semget(SEMAPHORE_KEY, 0, 0)
        if self.semid >= 0:
            self._add(-1)
        return self

    def __exit__(self, *exc):
        if self.semid >= 0:
            self._add(1)

    def _add(self, value):
        op = SemBuf(0, value, SEM_UNDO)
        if libc.semop(self.semid, ctypes.byref(op), 1) != 0:
            err = ctypes.get_errno()
            raise OSError(err, "semop on JACK's registry lock: " + os.strerror(err))


def serving(pid):
    """Whether the process is still a JACK server. Process ids are reused (a
    container starts again from 1), so a live id counts only if the process
    has JACK's server library loaded."""
    try:
        with open(f"/proc/{pid}/maps") as maps:
            return "libjackserver" in maps.read()
    except FileNotFoundError:
        return False
    except (PermissionError, ProcessLookupError):
        return True  # another user's process: leave it alone


def server_slots(registry):
    """(offset, size, pid, name) of every used entry, or [] for a layout we do not know."""
    magic, = struct.unpack_from("<I", registry, 0)
    header_length, = struct.unpack_from("<I", registry, 16)
    slot_size = (header_length - SERVERS_OFFSET) // MAX_SERVERS
    if magic != MAGIC or slot_size < 8 or len(registry) < header_length:
        return []
    slots = []
    for i in range(MAX_SERVERS):
        offset = SERVERS_OFFSET + i * slot_size
        pid, = struct.unpack_from("<i", registry, offset)
        if pid != 0:
            raw = bytes(registry[offset + 4:offset + slot_size])
            slots.append((offset, slot_size, pid, raw.split(b"\0", 1)[0].decode(errors="replace")))
    return slots


def open_registry():
    try:
        fd = os.open(REGISTRY, os.O_RDWR)
    except FileNotFoundError:
        return None
    except PermissionError:
        return None  # another user's registry: nothing of ours to free
    try:
        return mmap.mmap(fd, 0)
    finally:
        os.close(fd)


def main(command):
    registry = open_registry()
    if registry is None:
        return 0
    with RegistryLock(), registry:
        for offset, size, pid, name in server_slots(registry):
            running = serving(pid)
            if command == "list":
                print(pid, "alive" if running else "dead", name)
            elif not running:
                registry[offset:offset + size] = bytes(size)
                print(f"freed the registry entry of the stopped JACK server {name} (pid {pid})")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("list", "reap"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
