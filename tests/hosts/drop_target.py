#!/usr/bin/python3
"""A small GTK 3 window that accepts files dropped on it (text/uri-list),
the way a host's track or a file manager does.

  drop_target.py <folder> <x> <y> <width> <height>

Each dropped file is copied into <folder> at once (the dragging program may
reuse its file), then its original path and the copy's path are appended as
one line "<original>\t<copy>" to <folder>/dropped.txt. Runs until killed.
"""

import os
import shutil
import sys
import urllib.parse

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main(folder, x, y, width, height):
    window = Gtk.Window(title="drop target")
    window.set_default_size(width, height)
    window.move(x, y)
    window.add(Gtk.Label(label="drop MIDI here"))
    window.drag_dest_set(Gtk.DestDefaults.ALL, [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
    received = [0]

    def on_data(widget, context, px, py, data, info, time):
        for uri in data.get_uris():
            parsed = urllib.parse.urlparse(uri)
            if parsed.scheme != "file":
                continue
            original = urllib.parse.unquote(parsed.path)
            received[0] += 1
            copy = os.path.join(folder, "dropped-%d%s" % (received[0], os.path.splitext(original)[1]))
            shutil.copyfile(original, copy)
            with open(os.path.join(folder, "dropped.txt"), "a") as listing:
                listing.write("%s\t%s\n" % (original, copy))

    window.connect("drag-data-received", on_data)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: drop_target.py <folder> <x> <y> <width> <height>")
    main(sys.argv[1], *(int(a) for a in sys.argv[2:]))
