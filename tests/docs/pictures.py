#!/usr/bin/env python3
"""Renders the documents' pictures with scripts/render-docs.sh into a
scratch folder and checks them against README.md and docs/guide.md: every
picture a document shows renders (its scene still exists and draws), has the
size of the committed file, and is shown at half its width (the pictures are
2x renders); every committed or rendered picture is shown somewhere.

    pictures.py SOURCE-DIR EDITOR-SNAPSHOT EDITOR-LAYOUT
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

DOCUMENTS = ["README.md", "docs/guide.md"]
IMAGE = re.compile(r'<img\s+[^>]*src="(?:\.\./)?(?:docs/)?images/([^"]+\.png)"[^>]*>')
WIDTH = re.compile(r'\bwidth="(\d+)"')


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    return struct.unpack(">II", header[16:24])


def main():
    source, snapshot, layout = sys.argv[1:4]
    images = os.path.join(source, "docs", "images")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        result = subprocess.run(["bash", os.path.join(source, "scripts", "render-docs.sh"), "--into", scratch,
                                 "--snapshot", snapshot, "--layout", layout],
                                capture_output=True, text=True, timeout=240)
        if result.returncode != 0:
            print("FAILED: scripts/render-docs.sh could not render the pictures:\n" + result.stdout + result.stderr)
            return 1

        rendered_names = {name for name in os.listdir(scratch) if name.endswith(".png")}
        shown = set()
        for document in DOCUMENTS:
            with open(os.path.join(source, document), encoding="utf-8") as f:
                text = f.read()
            for tag in IMAGE.finditer(text):
                name = tag.group(1)
                shown.add(name)
                rendered = os.path.join(scratch, name)
                committed = os.path.join(images, name)
                if not os.path.exists(rendered):
                    failures.append("%s shows %s, which render-docs.sh does not render" % (document, name))
                    continue
                size = png_size(rendered)
                if not os.path.exists(committed):
                    failures.append("%s shows %s, which is not in docs/images" % (document, name))
                elif png_size(committed) != size:
                    failures.append("docs/images/%s is %dx%d, a render is %dx%d: run scripts/render-docs.sh"
                                    % ((name,) + png_size(committed) + size))
                width = WIDTH.search(tag.group(0))
                if width is None or int(width.group(1)) * 2 != size[0]:
                    failures.append("%s shows %s at width %s, not at half its %d pixels"
                                    % (document, name, width.group(1) if width else "(none)", size[0]))
            if not IMAGE.search(text) and document == "README.md":
                failures.append("README.md shows no picture of the editor")

    for name in sorted(os.listdir(images)):
        if name.endswith(".png") and name not in shown:
            failures.append("docs/images/%s is shown by no document: remove it" % name)
    for name in sorted(rendered_names - shown):
        failures.append("render-docs.sh renders %s, which no document shows" % name)

    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        return 1
    print("the documents' %d pictures render from their scenes and are shown at half size" % len(shown))
    return 0


if __name__ == "__main__":
    sys.exit(main())
