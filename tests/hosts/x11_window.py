#!/usr/bin/python3
"""Small X11 chores of the window tests, on the display in $DISPLAY.

  x11_window.py screenshot <file.png> <x> <y> <width> <height>
        saves that part of the screen (root window coordinates) as a PNG
  x11_window.py close <window id>
        asks a top-level window to close, as a window manager does when its
        close button is clicked: a WM_PROTOCOLS / WM_DELETE_WINDOW message
  x11_window.py atoms
        creates the window-management atoms that a window manager would have
        created on a desktop; run it on a fresh X server (started with
        -noreset, so that they outlive this client)

Needs Debian's python3-gi with the GTK 3 introspection data (screenshots)
and libX11 (close).
"""

import ctypes
import ctypes.util
import sys


def die(message):
    sys.exit("x11_window.py: " + message)


def screenshot(path, x, y, width, height):
    import gi

    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk

    root = Gdk.get_default_root_window()
    if root is None:
        die("no display")
    pixbuf = Gdk.pixbuf_get_from_window(root, x, y, width, height)
    if pixbuf is None:
        die("cannot read %dx%d+%d+%d from the screen" % (width, height, x, y))
    pixbuf.savev(path, "png", [], [])


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


# On a fresh X server nothing has created these yet. JUCE looks them up only
# if they exist: without WM_PROTOCOLS it neither announces WM_DELETE_WINDOW
# nor recognises it, so its windows could not be closed, and it asks the
# server for properties named by a missing atom (debug builds print each
# BadAtom error).
WINDOW_MANAGER_ATOMS = [
    b"WM_PROTOCOLS", b"WM_DELETE_WINDOW", b"WM_TAKE_FOCUS", b"WM_STATE", b"WM_CHANGE_STATE",
    b"_NET_WM_PING", b"_NET_WM_PID", b"_NET_WM_NAME", b"_NET_WM_STATE", b"_NET_WM_STATE_HIDDEN",
    b"_NET_WM_STATE_FULLSCREEN", b"_NET_WM_WINDOW_TYPE", b"_NET_WM_WINDOW_TYPE_NORMAL",
    b"_NET_WM_WINDOW_TYPE_COMBO", b"_NET_WM_ALLOWED_ACTIONS", b"_NET_FRAME_EXTENTS", b"_NET_WORKAREA",
    b"_MOTIF_WM_HINTS",
]


def open_display():
    name = ctypes.util.find_library("X11")
    if name is None:
        die("libX11 is not installed")
    x11 = ctypes.cdll.LoadLibrary(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        die("cannot open the display")
    return x11, display


def create_atoms():
    x11, display = open_display()
    for atom in WINDOW_MANAGER_ATOMS:
        x11.XInternAtom(display, atom, 0)
    x11.XCloseDisplay(display)


def close(window):
    x11, display = open_display()
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        die("cannot send WM_DELETE_WINDOW to window %#x" % window)
    x11.XCloseDisplay(display)  # flushes the request


def main(args):
    if len(args) == 6 and args[0] == "screenshot":
        screenshot(args[1], *(int(a) for a in args[2:]))
    elif len(args) == 2 and args[0] == "close":
        close(int(args[1], 0))
    elif args == ["atoms"]:
        create_atoms()
    else:
        die("usage: screenshot <file> <x> <y> <width> <height> | close <window id> | atoms")


if __name__ == "__main__":
    main(sys.argv[1:])
