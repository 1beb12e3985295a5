#!/usr/bin/env bash
# Plays a key in Style in jalv (console host) on a private JACK server with
# the dummy backend, while the JACK transport rolls. jalv loads a saved state
# with Keys on Pads, Keys play Style and an arpeggio; a JACK client
# (style_client.py) starts the transport from frame 0, holds C3 for a few
# bars and stops the transport, recording every cycle's transport frame and
# every message the plug-in writes. The messages must be pad 1's chord
# through the arpeggio, as `vantor-chords render --chords I` prints one bar
# of it, placed on the transport's beat grid (beat 0 at frame 0, 120 bpm: the
# dummy transport has no tempo): from the press on, a step missed by up to a
# 32nd note sounded at the press, at the key's velocity times the pattern's
# accents, and everything ended at the key's release.
# Usage: jalv_style.sh <LV2 bundle dir> <plugin uri> <state writer> <vantor-chords>
set -euo pipefail
test_name="jalv style"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

jalv_client_setup "jalv_style.sh" "$@"

# Parameters shared by the state and the renderer (plain values).
shared="root 2
scale 0
complexity 2
mode 2
arp 1
rate 3
gate 0.6
arpOctaves 2
topline 0"

step="write the saved state"
write_shared_state "$work/state" "$work/writer.log" --seed 5 --base64 --param keys=1 --param keysPlay=1

step="render one bar of the pattern"
render_shared "$work/expected" --chords I --seed 5

start_jack

step="start jalv"
start_jalv_console "$work/state" "$work/console" "$work/jalv.log"

step="hold a key while the transport rolls"
run_jalv_client style_client.py "the key did not play the pattern on the transport's grid" "jalv exited while the transport rolled"

step="stop jalv"
stop_jalv_console "$work/jalv.log"
echo "jalv: $uri played pad 1 through the arpeggio on the JACK transport's grid"
