#!/usr/bin/env bash
# A person's path through the editor in a real host window: jalv.gtk3 embeds
# the LV2 editor on an X server of this run (Xvfb), on a private synchronous
# JACK dummy server; xdotool moves the pointer and presses buttons and keys
# at positions taken from the editor's own layout (editor-layout points), and
# jack_midi_dump records what the plug-in plays. The expected notes come from
# vantor-chords render --print with the plug-in's default parameters. No
# JACK client is timebase master, so jalv passes no tempo on and the
# plug-in plays at 120 bpm.
#   1. the editor draws as the headless render of a fresh editor;
#   2. holding a pad sounds its chord, voiced as the strip would play it;
#      releasing it sends the note-offs of all of its notes;
#   3. a pad dragged onto the strip becomes a card (the window draws as the
#      render of that drop), and the play button loops its chord;
#   4. LIBRARY opens the drawer, a click on a row loads its progression,
#      Escape closes the drawer (the window draws as the render of that
#      state), and play loops the progression chord by chord, top line
#      included, in bar time;
#   5. ARP on the mode switch, while it plays, turns the output into the
#      arpeggio of the same progression, step by step;
#   6. closing the window ends jalv cleanly: exit status 0, and nothing on
#      its output about a crash, a JUCE assertion or leaked objects.
# Usage: jalv_gui.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout> <editor-snapshot>
set -euo pipefail
test_name="jalv window"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"
source "$here/gui_common.sh"

[ $# -eq 5 ] || fail "usage: jalv_gui.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout> <editor-snapshot>"
require_tools jackd jack_lsp jack_connect jack_midi_dump jalv.gtk3
require_gui_tools
copy_bundle "$1" "$work/lv2" >/dev/null
uri=$2
vantor_chords=$3
editor_layout=$4
editor_snapshot=$5
held_pad=1    # the half-diminished chord: a quality suffix outside ASCII on its way through --chords
dragged_pad=4
library_row=0

step="read the editor's layout and render the expected drawings"
read_layout
"$editor_snapshot" "$work/renders" editor >"$work/renders.log" 2>&1 || fail "editor-snapshot failed" "$work/renders.log"
"$editor_layout" render --pad $dragged_pad "$work/renders/pad-dropped.png" 2>>"$work/renders.log" \
    || fail "editor-layout render failed" "$work/renders.log"
entry=$(layout_fact "library.row.$library_row.entry")
[ -n "$entry" ] || fail "the layout shows no library row $library_row" "$work/layout.txt"
"$editor_layout" render --pad $dragged_pad --library "$entry" "$work/renders/library-loaded.png" 2>>"$work/renders.log" \
    || fail "editor-layout render failed" "$work/renders.log"

render_print held-chord --chords "$(layout_fact "pad.$held_pad.chord")"
render_print dragged-chord --chords "$(layout_fact "pad.$dragged_pad.chord")"
render_print library-chords "$entry"
render_print library-arp "$entry" --mode Arp

start_xvfb
start_jack_sync

start_jalv_gtk "$uri"
echo "the editor shows at +$editor_x+$editor_y in jalv's window $host_window"

record_output

step="1. the editor draws"
check_drawing fresh "$work/renders/editor.png"

step="2. hold pad $held_pad ($(layout_fact "pad.$held_pad.name"))"
before=$(captured)
press_target "pad.$held_pad"
sleep 1
pressed=$(captured)
keep_screen pad-held
xdotool mouseup 1
sleep 1
released=$(captured)
midi_check chord "$work/midi.txt" "$before" "$pressed" "$work/held-chord.txt" \
    || fail "holding the pad did not sound its chord" "$work/check.txt" "$work/held-chord.txt"
midi_check release "$work/midi.txt" "$pressed" "$released" "$work/held-chord.txt" \
    || fail "releasing the pad did not end its chord" "$work/check.txt"
echo "pad $held_pad sounded and released $(cat "$work/check.txt")"

step="3. drag pad $dragged_pad ($(layout_fact "pad.$dragged_pad.name")) onto the strip"
press_target "pad.$dragged_pad"
locate_target strip.drop
glide_to "$tx" "$ty"
sleep 0.3
xdotool mouseup 1
check_drawing pad-dropped "$work/renders/pad-dropped.png"

step="3. play the dropped chord"
before=$(captured)
click_target strip.play
midi_check loop "$work/midi.txt" "$before" "$work/dragged-chord.txt" --loops 2 \
    || fail "the strip did not loop the dropped chord at 120 bpm" "$work/check.txt" "$work/dragged-chord.txt"
echo "the dropped chord looped: $(cat "$work/check.txt")"
keep_screen playing-pad
click_target strip.play

step="4. load library row $library_row ($entry) and close the drawer with Escape"
click_target header.library
sleep 1
keep_screen library-open
click_target "library.row.$library_row"
sleep 0.5
keep_screen library-loaded
xdotool key Escape
check_drawing library-loaded "$work/renders/library-loaded.png"

step="4. play the loaded progression"
before=$(captured)
click_target strip.play
midi_check loop "$work/midi.txt" "$before" "$work/library-chords.txt" \
    || fail "the strip did not play $entry chord by chord in bar time" "$work/check.txt" "$work/library-chords.txt"
echo "$entry played: $(cat "$work/check.txt")"

step="5. switch to ARP while playing"
click_target mode.arp
switched=$(captured)
midi_check loop "$work/midi.txt" "$before" "$work/library-arp.txt" --switch "$switched" \
    || fail "after ARP the output is not the arpeggio of $entry" "$work/check.txt" "$work/library-arp.txt"
echo "the arpeggio played: $(cat "$work/check.txt")"
keep_screen playing-arp
click_target strip.play
sleep 0.5

step="6. close the window"
close_window_of "$host_window" $jalv_pid "$work/jalv.log"
check_log_clean "$work/jalv.log"
echo "jalv window: every step passed ($((SECONDS)) s)"
