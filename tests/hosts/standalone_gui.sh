#!/usr/bin/env bash
# The Standalone app in a real window on an X server of this run (Xvfb),
# driven by xdotool at positions taken from the editor's own layout
# (editor-layout points):
#   1. the whole editor draws: the window, found by its title, holds the
#      headless render of a fresh Standalone editor (editor-layout render
#      --standalone: its header has SOUND and TEMPO) within the
#      reference-image tolerance; where it lies in the window (inside a
#      title bar and a border) is found by matching that render, and every
#      later position is relative to it;
#   2. with JACK (a private dummy server) as its audio device, holding pad 0
#      sounds that pad's chord through the built-in instrument: recorded
#      from the app's JACK outputs (sound_check.py), each of its notes, as
#      vantor-chords render voices the pad's chord, stands clear in the
#      spectrum, nothing clips, and the sound ends after the release;
#   3. LIBRARY, a click on a row and Escape load that progression and close
#      the drawer: the window draws as the render of that state;
#   4. the DRAG MIDI button dragged with the pointer onto a small GTK 3
#      window that accepts text/uri-list delivers a MIDI file, written in a
#      drag folder of its own under $XDG_RUNTIME_DIR/vantor-chords, whose
#      messages, read with mido, equal those of vantor-chords render for the
#      same progression and parameters (the app's own tempo, 120 bpm by
#      default, as the renderer's);
#   5. closing the window ends the app cleanly: exit status 0, and nothing
#      on its output about a crash, a JUCE assertion or leaked objects.
# Usage: standalone_gui.sh <Standalone executable> <vantor-chords> <editor-layout> <editor-snapshot>
set -euo pipefail
test_name="Standalone window"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"
source "$here/gui_common.sh"

[ $# -eq 4 ] || fail "usage: standalone_gui.sh <Standalone executable> <vantor-chords> <editor-layout> <editor-snapshot>"
require_gui_tools
app=$1
vantor_chords=$2
editor_layout=$3
editor_snapshot=$4
library_row=0
[ -x "$app" ] || fail "no Standalone app at $app"
"$debian_python" -c 'import mido' 2>/dev/null || fail "python3-mido is not installed"

step="read the editor's layout and render the expected drawings"
read_layout
mkdir -p "$work/renders"
"$editor_layout" render --standalone "$work/renders/editor.png" >"$work/renders.log" 2>&1 \
    || fail "editor-layout render failed" "$work/renders.log"
entry=$(layout_fact "library.row.$library_row.entry")
[ -n "$entry" ] || fail "the layout shows no library row $library_row" "$work/layout.txt"
"$editor_layout" render --standalone --library "$entry" "$work/renders/library-loaded.png" 2>>"$work/renders.log" \
    || fail "editor-layout render failed" "$work/renders.log"
"$vantor_chords" render "$entry" -o "$work/expected.mid" >"$work/expected.txt" 2>&1 \
    || fail "vantor-chords render $entry failed" "$work/expected.txt"

# The pad's chord as the renderer voices a one-chord strip with the app's
# default parameters, without the top line: the pitches at beat 0.
pad_chord=$(layout_fact "pad.0.chord")
"$vantor_chords" render --chords "$pad_chord" --topline off --print -o "$work/pad.mid" >"$work/pad.print" 2>&1 \
    || fail "vantor-chords render --chords $pad_chord failed" "$work/pad.print"
pad_pitches=$(awk 'NF == 5 && $1 == "0.0000" { printf "%s%s", sep, $4; sep = "," }' "$work/pad.print")
[ -n "$pad_pitches" ] || fail "no notes at beat 0 for pad 0 ($pad_chord)" "$work/pad.print"

start_xvfb
start_jack_sync
# JACK is the app's audio device (JUCE's Standalone keeps it in its settings).
mkdir -p "$work/home/.config"
cat >"$work/home/.config/Vantor Chords.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
SETTINGS

step="start the Standalone app"
# Its settings (audio device, window position) go to a home of this run, its
# drag-out files to a runtime folder of this run (private, as the system's is).
mkdir -m 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" "$app" >"$work/app.log" 2>&1 &
app_pid=$!
track_pid $app_pid
app_window=""
find_app_window() { app_window=$(xdotool search --onlyvisible --name '^Vantor Chords$' | head -n 1) && [ -n "$app_window" ]; }
wait_for 30 find_app_window || fail "the app shows no window titled 'Vantor Chords'" "$work/app.log"
eval "$(xdotool getwindowgeometry --shell "$app_window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
window_x=$X
window_y=$Y
window_width=$WIDTH
window_height=$HEIGHT
echo "the app's window $app_window is ${window_width}x${window_height}+$window_x+$window_y"
[ "$window_width" -ge "$editor_width" ] && [ "$window_height" -ge "$editor_height" ] \
    || fail "the window (${window_width}x$window_height) is smaller than the editor (${editor_width}x$editor_height)"

step="1. the whole editor draws"
pointer_away
for attempt in 1 2 3; do
    sleep 1
    # Without an audio device the app shows a note about it; Escape closes it.
    xdotool key Escape
    sleep 0.5
    screenshot "$work/01-window.png" "$window_x" "$window_y" "$window_width" "$window_height" || fail "cannot take a screenshot"
    "$editor_layout" locate "$work/01-window.png" "$work/renders/editor.png" "$work/01-window-differences.png" \
        >"$work/compare-window.txt" 2>&1 && break
    [ $attempt -lt 3 ] \
        || fail "the window does not hold the headless render of a fresh editor ($(tail -n 1 "$work/compare-window.txt")); see $work/01-window.png and $work/01-window-differences.png" "$work/compare-window.txt"
done
read -r _ origin_x origin_y < <(grep '^origin ' "$work/compare-window.txt")
editor_x=$((window_x + origin_x))
editor_y=$((window_y + origin_y))
shot_count=1
echo "the editor draws at +$origin_x+$origin_y in the window: $(tail -n 1 "$work/compare-window.txt")"

step="2. hold pad 0: the app sounds its chord ($pad_chord: $pad_pitches)"
"$debian_python" "$here/sound_check.py" "Vantor Chords" "$pad_pitches" "$work/listening" "$work/stop-listening" \
    >"$work/sound.txt" 2>&1 &
listener_pid=$!
track_pid $listener_pid
wait_for 20 test -s "$work/listening" || fail "the recording client did not start" "$work/sound.txt" "$work/app.log"
press_target pad.0
sleep 1.2
xdotool mouseup 1
sleep 0.2
touch "$work/stop-listening"
wait $listener_pid || fail "the app did not sound pad 0's chord as expected" "$work/sound.txt" "$work/app.log"
echo "$(tail -n 1 "$work/sound.txt")"

step="3. load library row $library_row ($entry) and close the drawer with Escape"
click_target header.library
sleep 1
keep_screen library-open
click_target "library.row.$library_row"
sleep 0.5
xdotool key Escape
check_drawing library-loaded "$work/renders/library-loaded.png"

step="4. drag DRAG MIDI onto a drop target"
# A target left of the app's window, clear of it.
target_width=240
target_height=160
target_x=$((window_x - target_width - 40))
target_y=$((window_y + 40))
[ $target_x -ge 0 ] || fail "no room for the drop target left of the app's window"
mkdir -p "$work/dropped"
"$debian_python" "$here/drop_target.py" "$work/dropped" $target_x $target_y $target_width $target_height \
    >"$work/drop-target.log" 2>&1 &
track_pid $!
wait_for 20 eval "xdotool search --onlyvisible --name '^drop target$' >/dev/null" \
    || fail "the drop target window did not show" "$work/drop-target.log"
sleep 0.5
drop_x=$((target_x + target_width / 2))
drop_y=$((target_y + target_height / 2))

press_target strip.drag
glide_to "$drop_x" "$drop_y" 40
# JUCE hands a drag over to the system once the pointer has moved outside
# its windows for 700 ms; keep moving over the target meanwhile, as a hand does.
for i in $(seq 30); do
    xdotool mousemove $((drop_x + i % 3 - 1)) $((drop_y + i % 2))
    sleep 0.05
done
keep_screen dragging
xdotool mouseup 1
# The drop itself is quick, but on a loaded machine the X drag hand-shake
# between JUCE and GTK has been seen to take nine seconds.
wait_for 30 test -s "$work/dropped/dropped.txt" \
    || fail "no file arrived at the drop target (see $last_shot)" "$work/drop-target.log" "$work/app.log"
IFS=$'\t' read -r original copy <"$work/dropped/dropped.txt"
echo "dropped: $original"
case "$original" in
    "$work/runtime/vantor-chords/drag-"*/*.mid) ;;
    *) fail "the dragged file $original is not in a drag folder of its own under \$XDG_RUNTIME_DIR/vantor-chords" ;;
esac
"$debian_python" "$here/midi_check.py" files "$copy" "$work/expected.mid" >"$work/check.txt" 2>&1 \
    || fail "the dropped file is not what vantor-chords render writes for $entry" "$work/check.txt"
echo "the dropped file equals vantor-chords render $entry: $(cat "$work/check.txt")"
check_drawing after-drag "$work/renders/library-loaded.png"

step="5. close the window"
close_window_of "$app_window" $app_pid "$work/app.log"
check_log_clean "$work/app.log"
echo "Standalone window: every step passed ($((SECONDS)) s)"
