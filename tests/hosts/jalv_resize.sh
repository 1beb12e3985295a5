#!/usr/bin/env bash
# The editor at another size in a real host window: jalv.gtk3 embeds the LV2
# editor on an X server of this run (Xvfb), on a private synchronous JACK
# dummy server. The host's window is made larger, as a person drags its
# corner; the editor follows, keeping its shape, and everything a person
# clicks must still be where it is drawn:
#   1. after the resize, the editor fills the window at a larger size, drawn
#      as the headless render of a fresh editor at that size;
#   2. holding a pad at its new position sounds its chord and releasing it
#      ends it;
#   3. that pad dragged onto the strip becomes a card (the window draws as
#      the render of that drop at that size), and pressing the card sounds
#      the chord it holds;
#   4. closing the window ends jalv cleanly.
# Usage: jalv_resize.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout>
set -euo pipefail
test_name="jalv resize"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"
source "$here/gui_common.sh"

[ $# -eq 4 ] || fail "usage: jalv_resize.sh <LV2 bundle dir> <plugin uri> <vantor-chords> <editor-layout>"
require_tools jackd jack_lsp jack_connect jack_midi_dump jalv.gtk3
require_gui_tools
copy_bundle "$1" "$work/lv2" >/dev/null
uri=$2
vantor_chords=$3
editor_layout=$4
pad=2
# jalv's window at 1350 x 1000 leaves its editor 1350 pixels across and
# more than 840 down: room for the editor at 150 %, which fills the width.
screen_width=2000
screen_height=1300
window_width=1350
window_height=1000

step="read the editor's layout at 100 %"
read_layout
render_print pad-chord --chords "$(layout_fact "pad.$pad.chord")"

start_xvfb
start_jack_sync
start_jalv_gtk "$uri"
echo "the editor shows at +$editor_x+$editor_y (${editor_width}x${editor_height}) in jalv's window $host_window"

record_output

# The editor's X window: the innermost window at the editor's origin.
editor_window_size()
{
    xwininfo -root -tree | awk -v at="+$editor_x+$editor_y" '
        { n = split($NF, p, "+"); if ("+" p[2] "+" p[3] == at) { match($0, /^ */);
          if (RLENGTH > depth) { depth = RLENGTH; split($(NF - 1), s, /[x+]/); size = s[1] " " s[2] } } }
        END { if (size == "") exit 1; print size }'
}

step="1. make jalv's window larger"
xdotool windowsize "$host_window" $window_width $window_height
sleep 2
read -r given_width given_height < <(editor_window_size) || fail "cannot find the editor's window after the resize"
# The editor keeps its 900:560 shape inside what the host gives it.
percent=$(awk -v w="$given_width" -v h="$given_height" 'BEGIN {
    s = w / 900; if (h / 560 < s) s = h / 560; if (s > 2) s = 2; if (s < 0.75) s = 0.75; printf "%d", s * 100 + 1e-6 }')
[ "$percent" -gt 100 ] || fail "the editor's window did not grow (${given_width}x${given_height})"
read_layout --size "$percent"
echo "the host gives the editor ${given_width}x${given_height}: it shows at ${percent} % (${editor_width}x${editor_height})"
"$editor_layout" render --size "$percent" "$work/fresh.png" 2>"$work/render.log" || fail "editor-layout render failed" "$work/render.log"
"$editor_layout" render --size "$percent" --pad $pad "$work/pad-dropped.png" 2>>"$work/render.log" \
    || fail "editor-layout render failed" "$work/render.log"
check_drawing resized "$work/fresh.png"

step="2. hold pad $pad ($(layout_fact "pad.$pad.name")) at the new size"
before=$(captured)
press_target "pad.$pad"
sleep 1
pressed=$(captured)
xdotool mouseup 1
sleep 1
released=$(captured)
midi_check chord "$work/midi.txt" "$before" "$pressed" "$work/pad-chord.txt" \
    || fail "holding the pad did not sound its chord" "$work/check.txt" "$work/pad-chord.txt"
midi_check release "$work/midi.txt" "$pressed" "$released" "$work/pad-chord.txt" \
    || fail "releasing the pad did not end its chord" "$work/check.txt"
echo "pad $pad sounded and released $(cat "$work/check.txt")"

step="3. drag pad $pad onto the strip and press the new card"
press_target "pad.$pad"
locate_target strip.drop
glide_to "$tx" "$ty"
sleep 0.3
xdotool mouseup 1
check_drawing pad-dropped "$work/pad-dropped.png"
read_layout --size "$percent" --pad $pad
before=$(captured)
press_target strip.card.0
sleep 1
pressed=$(captured)
xdotool mouseup 1
sleep 1
midi_check chord "$work/midi.txt" "$before" "$pressed" "$work/pad-chord.txt" \
    || fail "pressing the card did not sound the dropped chord" "$work/check.txt" "$work/pad-chord.txt"
echo "the card sounded the dropped chord: $(cat "$work/check.txt")"

step="4. close the window"
close_window_of "$host_window" $jalv_pid "$work/jalv.log"
check_log_clean "$work/jalv.log"
echo "jalv resize: every step passed ($((SECONDS)) s)"
