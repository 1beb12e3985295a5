#!/usr/bin/env python3
"""Writes the manual page vantor-chords(1) from its template and the tool's
own help, so that the synopsis and every command with its options stay what
the tool accepts.

    make_manpage.py CLI TEMPLATE VERSION DATE OUTPUT.1 [OUTPUT.1.gz]

The commands are the ones the overview's "Usage:" lines show, plus any the
tool names as accepted when given an unknown command; each command's text is
its "COMMAND --help" (or "help COMMAND"). Help texts are read as blocks
separated by blank lines: a line at the left margin is prose (a "Title:"
line before a list starts a sub-list), a line indented by two spaces starts
an option ("OPTION   text", the text in a column of its own), a line
indented further continues the one above.
"""

import gzip
import re
import subprocess
import sys

PROGRAM = "vantor-chords"


def run_cli(cli, args):
    result = subprocess.run([cli] + args, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def commands_of(cli, overview):
    """The commands in the overview's usage lines, then any others the tool
    lists as accepted for an unknown command."""
    commands = []
    for line in overview.splitlines():
        match = re.match(r"\s+" + re.escape(PROGRAM) + r"\s+([a-z][\w-]*)", line)
        if match and match.group(1) not in commands:
            commands.append(match.group(1))
    _, _, err = run_cli(cli, ["no-such-command-for-the-manual"])
    match = re.search(r"accepted:\s*(.*)$", err.strip(), re.MULTILINE)
    if match:
        for name in re.split(r"[,\s]+", match.group(1)):
            if re.fullmatch(r"[a-z][\w-]*", name) and name not in commands:
                commands.append(name)
    return commands


def help_of(cli, command):
    """A command's own help text, or None when it has none."""
    for args in ([command, "--help"], ["help", command]):
        code, out, _ = run_cli(cli, args)
        if code == 0 and out.strip():
            return out
    return None


def roff(text):
    """Escapes text for a roff text line: backslashes, hyphens that start a
    word (options, minus signs), characters beyond ASCII, and a leading
    control character."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"(?<![A-Za-z0-9])-+", lambda m: "\\-" * len(m.group(0)), text)
    text = "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def code(text):
    """Escapes text that is typed as it stands (usage lines, examples):
    every hyphen is one."""
    return roff(text).replace("-", "\\-").replace("\\\\-", "\\-")


def blocks_of(text):
    block = []
    for line in text.splitlines():
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def split_option(line):
    """'  --seed N        pattern seed' -> ('--seed N', 'pattern seed')."""
    body = line[2:]
    parts = re.split(r"\s{2,}", body, maxsplit=1)
    if len(parts) == 2:
        return parts[0], parts[1]
    # An option as wide as its column leaves a single space before the text.
    words = body.split(" ")
    head = [words[0]]
    for word in words[1:]:
        if re.fullmatch(r"[A-Z][A-Z0-9.-]*|\[.*\]|-\S*,?|\|", word):
            head.append(word)
        else:
            break
    return " ".join(head), " ".join(words[len(head):])


def options_roff(lines):
    """Option lines and their continuation lines as .TP paragraphs."""
    out = []
    for line in lines:
        if re.match(r"  \S", line):
            option, text = split_option(line)
            out += [".TP", "\\fB" + code(option) + "\\fR"] if option else []
            if text:
                out.append(roff(text))
        else:
            out.append(roff(line.strip()))
    return out


def help_body_roff(text):
    """A command's help after its usage line: prose and option lists, in
    the order they come."""
    out = []
    for block in blocks_of(text):
        if block[0].startswith("Usage:"):
            continue
        run, is_options = [], None
        for line in block + [None]:
            kind = None if line is None else line.startswith("  ")
            if run and kind != is_options:
                out += options_roff(run) if is_options else [".PP"] + [roff(l.strip()) for l in run]
                run = []
            if line is not None:
                run.append(line)
                is_options = kind
    return out


def usage_lines(text):
    """The usage lines of a help text (the 'Usage:' line and any indented
    under it), without the 'Usage:' label."""
    for block in blocks_of(text):
        if block[0].startswith("Usage:"):
            first = block[0][len("Usage:"):].strip()
            rest = [line.strip() for line in block[1:] if line.startswith("  ")]
            return ([first] if first else []) + rest
    return []


def synopsis_line(usage):
    if usage.startswith(PROGRAM):
        return "\\fB" + code(PROGRAM) + "\\fR" + code(usage[len(PROGRAM):])
    return code(usage)


def titled_block(text, title):
    for block in blocks_of(text):
        if block[0].strip() == title + ":":
            return [line.strip() for line in block[1:]]
    return []


def overview_roff(overview):
    """The overview's prose: everything but its usage and examples."""
    out = []
    for index, block in enumerate(blocks_of(overview)):
        if block[0].strip() in ("Usage:", "Examples:"):
            continue
        lines = [line.strip() for line in block]
        if index == 0 and lines[0].startswith(PROGRAM + ":"):
            lines[0] = lines[0][len(PROGRAM) + 1:].strip()
            lines[0] = "It " + lines[0]
        out += [".PP"] + [roff(line) for line in lines]
    return out


def command_roff(cli, command, overview_usage):
    usage_in_overview = [u for u in overview_usage if re.match(re.escape(PROGRAM) + r"\s+" + command + r"\b", u)]
    text = help_of(cli, command)
    out = [".SS " + code(command)]
    usages = usage_lines(text) if text else usage_in_overview
    for index, usage in enumerate(usages):
        out += ([".PP"] if index == 0 else [".br"]) + [synopsis_line(usage)]
    if text:
        out += help_body_roff(text)
    elif command == "help":
        out += [".PP", "Prints the overview above, or the help of the command named; "
                + "\\fB" + code("COMMAND --help") + "\\fR is the same."]
    else:
        # Never a reason to fail the build: the manual page test reports it.
        out += [".PP", "(This command prints no help of its own.)"]
    return out


def main():
    if len(sys.argv) not in (6, 7):
        raise SystemExit(__doc__)
    cli, template_path, version, date, output = sys.argv[1:6]
    code_, overview, _ = run_cli(cli, ["--help"])
    if code_ != 0:
        raise SystemExit("make_manpage: \"%s --help\" failed" % cli)

    overview_usage = usage_lines(overview)
    commands = commands_of(cli, overview)
    synopsis = []
    for index, usage in enumerate(overview_usage):
        synopsis += ([] if index == 0 else [".br"]) + [synopsis_line(usage)]
    # Commands the overview's usage does not show get a synopsis line too.
    for command in commands:
        if not any(re.match(re.escape(PROGRAM) + r"\s+" + command + r"\b", u) for u in overview_usage):
            text = help_of(cli, command)
            for usage in usage_lines(text) if text else []:
                synopsis += [".br", synopsis_line(usage)]

    sections = []
    for command in commands:
        sections += command_roff(cli, command, overview_usage)
    examples = []
    for line in titled_block(overview, "Examples"):
        examples += [".PP", ".RS", ".nf", code(line), ".fi", ".RE"]

    with open(template_path, encoding="utf-8") as f:
        page = f.read()
    for key, value in (("@SYNOPSIS@", synopsis), ("@OVERVIEW@", overview_roff(overview)),
                       ("@COMMANDS@", sections), ("@EXAMPLES@", examples)):
        page = page.replace(key, "\n".join(value))
    page = page.replace("@VERSION@", version).replace("@DATE@", date)

    with open(output, "w", encoding="utf-8") as f:
        f.write(page)
    if len(sys.argv) == 7:
        # Debian's way: best compression, no name or time stamp in the header.
        with open(sys.argv[6], "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
                z.write(page.encode("utf-8"))


if __name__ == "__main__":
    main()
