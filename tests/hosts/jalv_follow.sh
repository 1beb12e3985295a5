#!/usr/bin/env bash
# Follows the JACK transport in jalv (console host) on a private JACK server
# with the dummy backend. jalv loads a saved state with Follow on, a library
# progression on the strip and a rhythm with its top line; a JACK client
# (follow_client.py) starts the transport, locates it while it rolls (into a
# chord near the loop's end) and stops it, recording the transport's frame at
# every cycle and every message the plug-in writes. The messages must be the
# progression as `vantor-chords render` prints it, looped from transport
# frame 0 at 120 bpm (the dummy transport has no tempo), with the chords that
# span a new position started at once and everything ended at the stop.
# Usage: jalv_follow.sh <LV2 bundle dir> <plugin uri> <state writer> <vantor-chords>
set -euo pipefail
test_name="jalv follow"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

jalv_client_setup "jalv_follow.sh" "$@"

library_id=vantor-014
find_library_index "$library_id"

# Parameters shared by the state and the renderer (plain values).
shared="root 4
scale 1
mode 1
rhythm 2
humanize 0.4
topline 1"

step="write the saved state"
write_shared_state "$work/state" "$work/writer.log" --seed 11 --base64 --library "$library_index" --param follow=1

step="render the progression"
render_shared "$work/expected" "$library_id" --seed 11

start_jack

step="start jalv"
start_jalv_console "$work/state" "$work/console" "$work/jalv.log"

step="move the transport and capture"
run_jalv_client follow_client.py "the plug-in did not follow the transport" "jalv exited while the transport moved"

step="stop jalv"
stop_jalv_console "$work/jalv.log"
echo "jalv: $uri followed the JACK transport ($library_id)"
