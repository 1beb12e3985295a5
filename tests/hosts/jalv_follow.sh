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
library_index=$("$renderer" list 2>/dev/null | awk -v id="$library_id" '$1 == id { print NR - 1 }')
[ -n "$library_index" ] || fail "vantor-chords list does not show $library_id"

# Parameters shared by the state and the renderer (plain values).
shared="root 4
scale 1
mode 1
rhythm 2
humanize 0.4
topline 1"

step="write the saved state"
writer_args=(--seed 11 --base64 --library "$library_index" --param follow=1)
while read -r id value; do writer_args+=(--param "$id=$value"); done <<<"$shared"
"$writer" "${writer_args[@]}" "$work/state.b64" >"$work/writer.log" 2>&1 || fail "the state writer failed" "$work/writer.log"
lv2_state_folder "$work/state" "$work/state.b64" "$uri"

step="render the progression"
render_args=("$library_id" --seed 11)
while read -r id value; do render_args+=("--$id" "$value"); done <<<"$shared"
"$renderer" render "${render_args[@]}" --print -o "$work/expected.mid" >"$work/expected.print" 2>&1 \
    || fail "vantor-chords render failed" "$work/expected.print"

start_jack

step="start jalv"
mkfifo "$work/console"
# jalv quits when its console input closes: hold the FIFO open for the run.
LV2_PATH="$work/lv2" jalv -x -n vantor -l "$work/state" "$uri" <"$work/console" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
track_pid $jalv_pid
exec 3>"$work/console"
wait_for 30 has_port vantor:out || fail "jalv did not instantiate the plug-in (no port vantor:out)" "$work/jalv.log"

step="move the transport and capture"
"$python" "$here/follow_client.py" vantor "$work/expected.print" "$work/capture.txt" >"$work/client.log" 2>&1 3>&- \
    || fail "the plug-in did not follow the transport" "$work/client.log" "$work/expected.print"
kill -0 $jalv_pid 2>/dev/null || fail "jalv exited while the transport moved" "$work/jalv.log"
echo "$(tail -n 1 "$work/client.log")"

step="stop jalv"
exec 3>&-
wait_for 15 eval "! kill -0 $jalv_pid" || fail "jalv did not exit when its console input closed" "$work/jalv.log"
echo "jalv: $uri followed the JACK transport ($library_id)"
