#!/usr/bin/env python3
"""Reads and replaces the plug-in's saved state where hosts keep it.

The state is JUCE's binary XML framing ("VC2!", little-endian text length,
UTF-8 XML, a zero byte). Hosts wrap it:
  lv2     an LV2 state.ttl: the <plugin uri>:StateString literal, in JUCE's
          own base64 dialect ("<size>.<6-bit digits>")
  ardour  an Ardour session file: the base64 <chunk> of the VST3 processor
          (a VST3 preset stream whose component part holds the state)
  raw     the state bytes themselves

  plugin_state.py show   <kind> <file>           prints a normalised summary
  plugin_state.py inject <kind> <file> <raw>     replaces the state in file
"""

import base64
import re
import struct
import sys
import xml.etree.ElementTree as ET

MAGIC = b"VC2!"
JUCE_DIGITS = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def die(message):
    sys.exit("plugin_state.py: " + message)


def juce_b64decode(text):
    size, _, digits = text.partition(".")
    value = 0
    for i, c in enumerate(digits):
        value |= JUCE_DIGITS.index(c) << (6 * i)
    return value.to_bytes(int(size), "little")


def juce_b64encode(data):
    value = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(JUCE_DIGITS[(value >> (6 * i)) & 63] for i in range(count)))


def framed_span(data):
    """(start, end) of the framed state inside data."""
    start = data.find(MAGIC)
    if start < 0:
        die("no saved state (VC2! block) found")
    length = struct.unpack_from("<I", data, start + 4)[0]
    return start, start + 8 + length + 1


# ---- where the hosts keep it ----------------------------------------------------

LV2_STATE = re.compile(r'(<[^>]*:StateString>\s*")([^"]*)(")')
CHUNK = re.compile(r"(<Processor[^>]*type=\"vst3\"[^>]*>.*?<chunk>)([^<]*)(</chunk>)", re.S)


def read_container(kind, path):
    text = open(path, "rb").read()
    if kind == "raw":
        return text
    text = text.decode("utf-8")
    if kind == "lv2":
        match = LV2_STATE.search(text)
        if not match:
            die("no StateString in " + path)
        return juce_b64decode(match.group(2))
    if kind == "ardour":
        match = CHUNK.search(text)
        if not match:
            die("no VST3 chunk in " + path)
        return base64.b64decode(match.group(2))
    die("unknown kind " + kind)


def replace_vst3_component(preset, state):
    """A VST3 preset stream with the plug-in state in its component part
    replaced; later parts and the chunk list move accordingly."""
    if preset[:4] != b"VST3":
        die("the VST3 chunk is not a preset stream")
    list_offset = struct.unpack_from("<q", preset, 40)[0]
    if preset[list_offset:list_offset + 4] != b"List":
        die("the VST3 chunk has no chunk list")
    count = struct.unpack_from("<i", preset, list_offset + 4)[0]
    entries = []
    for i in range(count):
        base = list_offset + 8 + 20 * i
        ident = preset[base:base + 4]
        offset, size = struct.unpack_from("<qq", preset, base + 4)
        entries.append([ident, preset[offset:offset + size]])
    for entry in entries:
        if entry[0] == b"Comp":
            start, end = framed_span(entry[1])
            entry[1] = entry[1][:start] + state + entry[1][end:]
            break
    else:
        die("the VST3 chunk has no component state")
    body = bytearray(preset[:48])
    table = b""
    for ident, data in entries:
        table += ident + struct.pack("<qq", len(body), len(data))
        body += data
    struct.pack_into("<q", body, 40, len(body))
    return bytes(body + b"List" + struct.pack("<i", count) + table)


def inject(kind, path, state):
    if kind == "raw":
        open(path, "wb").write(state)
        return
    text = open(path, encoding="utf-8").read()
    if kind == "lv2":
        text, n = LV2_STATE.subn(lambda m: m.group(1) + juce_b64encode(state) + m.group(3), text, count=1)
    elif kind == "ardour":
        def chunk(m):
            preset = replace_vst3_component(base64.b64decode(m.group(2)), state)
            return m.group(1) + base64.b64encode(preset).decode("ascii") + m.group(3)
        text, n = CHUNK.subn(chunk, text, count=1)
    else:
        die("unknown kind " + kind)
    if n != 1:
        die("no state to replace in " + path)
    open(path, "w", encoding="utf-8").write(text)


# ---- the document -----------------------------------------------------------------

def document(data):
    start, end = framed_span(data)
    text = data[start + 8:end - 1]
    try:
        return ET.fromstring(text.decode("utf-8"))
    except (ET.ParseError, UnicodeDecodeError) as error:
        die("the saved state is not an XML document: %s" % error)


def summary(root):
    """One line per parameter (id and value rounded to 4 places), the seed
    and the strip with every attribute, in document order."""
    if root.tag != "PARAMS":
        die("the saved state's root is %s, not PARAMS" % root.tag)
    lines = []
    for param in root.findall("PARAM"):
        lines.append("param %s %.4f" % (param.get("id"), float(param.get("value"))))
    lines.sort()
    lines.append("seed %s" % root.get("seed", "(none)"))
    strip = root.find("STRIP")
    if strip is None:
        lines.append("strip (none)")
    else:
        lines.append("strip %d slots" % len(strip))
        for slot in strip:
            lines.append("slot " + " ".join("%s=%s" % kv for kv in slot.attrib.items()))
            for note in slot:
                lines.append("  note " + " ".join("%s=%s" % kv for kv in note.attrib.items()))
    return "\n".join(lines)


def main(argv):
    if len(argv) == 4 and argv[1] == "show":
        print(summary(document(read_container(argv[2], argv[3]))))
    elif len(argv) == 5 and argv[1] == "inject":
        state = open(argv[4], "rb").read()
        document(state)
        inject(argv[2], argv[3], state)
        if read_container(argv[2], argv[3])[slice(*framed_span(read_container(argv[2], argv[3])))] != state:
            die("the state did not round-trip through " + argv[3])
    else:
        die("usage: show <lv2|ardour|raw> <file> | inject <lv2|ardour|raw> <file> <raw state>")


if __name__ == "__main__":
    main(sys.argv)
