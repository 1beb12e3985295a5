#!/usr/bin/env python3
"""Checks that the manual page names every command of vantor-chords and,
in that command's section, every option its help shows: a command or option
added to the tool must reach the page.

    manpage_covers_cli.py CLI MANPAGE

The commands are read as a user finds them: the usage lines of
"vantor-chords --help" and the commands the tool lists as accepted when
given an unknown one; each command's options from "COMMAND --help" (or
"help COMMAND"). The page is read as text, without roff escapes.
"""

import gzip
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)")


def run(cli, args):
    result = subprocess.run([cli] + args, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def commands(cli, overview):
    found = []
    for line in overview.splitlines():
        match = re.match(r"\s+vantor-chords\s+([a-z][\w-]*)", line)
        if match:
            found.append(match.group(1))
    _, _, err = run(cli, ["not-a-command"])
    match = re.search(r"accepted:\s*(.*)$", err.strip(), re.MULTILINE)
    if not match:
        sys.exit("FAILED: \"vantor-chords not-a-command\" names no accepted commands: " + err.strip())
    found += [name for name in re.split(r"[,\s]+", match.group(1)) if re.fullmatch(r"[a-z][\w-]*", name)]
    return list(dict.fromkeys(found))


def help_text(cli, command):
    for args in ([command, "--help"], ["help", command]):
        code, out, _ = run(cli, args)
        if code == 0 and out.strip():
            return out
    return None


def plain(page):
    """The page's words as text: font and character escapes removed."""
    text = page.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")
    text = re.sub(r"\\f[BIRP]", "", text)
    text = re.sub(r"\\\[u([0-9A-F]{4})\]", lambda m: chr(int(m.group(1), 16)), text)
    return text


def sections(text):
    """Subsection title -> its text, for the .SS sections of COMMANDS."""
    result, title, body = {}, None, []
    for line in text.splitlines():
        if line.startswith((".SS", ".SH")):
            if title is not None:
                result[title] = "\n".join(body)
            title = line[3:].strip().strip('"') if line.startswith(".SS") else None
            body = []
        elif title is not None:
            body.append(line)
    if title is not None:
        result[title] = "\n".join(body)
    return result


def main():
    cli, manpage = sys.argv[1:3]
    opener = gzip.open if manpage.endswith(".gz") else open
    with opener(manpage, "rt", encoding="utf-8") as f:
        text = plain(f.read())
    by_title = sections(text)

    code, overview, _ = run(cli, ["--help"])
    if code != 0:
        sys.exit("FAILED: vantor-chords --help exited with %d" % code)

    missing = []
    for option in sorted(set(OPTION.findall(overview))):
        if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text):
            missing.append("%s (from vantor-chords --help)" % option)

    names = commands(cli, overview)
    for command in names:
        section = next((body for title, body in by_title.items()
                        if re.fullmatch(r"(vantor-chords\s+)?" + re.escape(command), title)), None)
        if section is None:
            missing.append("a section for the command \"%s\"" % command)
            continue
        text_of_help = help_text(cli, command)
        if text_of_help is None:
            if command != "help":
                missing.append("(the command \"%s\" has no help of its own)" % command)
            continue
        for option in sorted(set(OPTION.findall(text_of_help))):
            if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", section):
                missing.append("%s in the section of \"%s\"" % (option, command))

    if missing:
        print("FAILED: the manual page %s lacks:" % manpage)
        for item in missing:
            print("  " + item)
        print("It is written from the tool's help at build time by packaging/make_manpage.py:"
              " rebuild it, or teach the script the new help's layout.")
        sys.exit(1)
    print("the manual page names the commands %s and every option of their help" % ", ".join(names))


if __name__ == "__main__":
    main()
