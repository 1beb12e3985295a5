#!/usr/bin/env bash
# Undo and redo from the keyboard in a real host window: jalv.gtk3 embeds the
# LV2 editor on an X server of this run (Xvfb), on a private synchronous JACK
# dummy server, and xdotool clicks and types at positions taken from the
# editor's own layout (editor-layout points). What the strip holds is heard:
# Space plays it and jack_midi_dump records it, against vantor-chords render
# --print of the progression expected there.
#   1. LIBRARY opens the drawer; a click on row 0 loads its progression, a
#      click on row 1 loads another in its place; Escape closes the drawer;
#   2. Ctrl+Z brings the first progression back (chords and scale): Space
#      loops it;
#   3. Ctrl+Shift+Z loads the second again: Space loops it;
#   4. closing the window ends jalv cleanly.
# Usage: jalv_undo.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout>
set -euo pipefail
test_name="jalv undo"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"
source "$here/gui_common.sh"

[ $# -eq 4 ] || fail "usage: jalv_undo.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout>"
require_tools jackd jack_lsp jack_connect jack_midi_dump jalv.gtk3
require_gui_tools
copy_bundle "$1" "$work/lv2" >/dev/null
uri=$2
vantor_chords=$3
editor_layout=$4

step="read the editor's layout"
read_layout
first=$(layout_fact "library.row.0.entry")
second=$(layout_fact "library.row.1.entry")
[ -n "$first" ] && [ -n "$second" ] || fail "the layout shows no library rows 0 and 1" "$work/layout.txt"

render_print first-chords "$first"
render_print second-chords "$second"

start_xvfb
start_jack_sync

start_jalv_gtk "$uri"

record_output

# Space plays the strip; what it loops must be the named progression.
hear_strip()
{
    local expected=$1 before
    pointer_away
    before=$(captured)
    xdotool key space
    midi_check loop "$work/midi.txt" "$before" "$work/$expected.txt" \
        || fail "Space did not loop the expected progression ($expected)" "$work/check.txt" "$work/$expected.txt"
    echo "Space looped the $expected: $(cat "$work/check.txt")"
    xdotool key space
    sleep 0.5
}

step="1. load library row 0 ($first), then row 1 ($second), and close the drawer"
click_target header.library
sleep 1
click_target library.row.0
sleep 0.5
click_target library.row.1
sleep 0.5
xdotool key Escape
sleep 0.5
keep_screen second-loaded

step="2. Ctrl+Z brings back $first"
xdotool key ctrl+z
sleep 0.5
keep_screen undone
hear_strip first-chords

step="3. Ctrl+Shift+Z loads $second again"
xdotool key ctrl+shift+z
sleep 0.5
keep_screen redone
hear_strip second-chords

step="4. close the window"
close_window_of "$host_window" $jalv_pid "$work/jalv.log"
check_log_clean "$work/jalv.log"
echo "jalv undo: every step passed ($((SECONDS)) s)"
