#!/usr/bin/env bash
# Plays the plug-in from keys in jalv (console host) on a private JACK server
# with the dummy backend. jalv loads a saved state that turns Keys on (its
# console cannot set our parameters, which are patch properties), and a JACK
# client (keys_client.py) sends C3, a black key and a sustain-pedal message
# into it and records what comes back:
#   1. Keys = Pads: C3 plays pad 1, the I chord, as the renderer voices a
#      one-chord strip "I" with the same parameters (a pad and a strip slot
#      without its own inversion are voiced alike);
#   2. Keys = Strip, a library progression on the strip: C3 plays its first
#      chord, as the renderer voices the progression in Chords mode without
#      the top line;
# in both, on channel 1 at the key's velocity, released by the key's
# note-off; the black key and the controller messages pass unchanged.
# Usage: jalv_keys.sh <LV2 bundle dir> <plugin uri> <state writer> <vantor-chords>
set -euo pipefail
test_name="jalv keys"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

jalv_client_setup "jalv_keys.sh" "$@"

# Parameters shared by the state and the renderer (plain values), none of
# them the default, so a chord voiced with the defaults shows as a fault.
shared="root 2
scale 0
inversion 1
octave -1
complexity 2
mode 0
topline 0"

# Writes an LV2 state folder $work/<name> holding the plug-in's state with
# the shared parameters and the given writer arguments.
write_state()
{
    local name=$1
    shift
    step="write the $name state"
    write_shared_state "$work/$name" "$work/$name-writer.log" --seed 7 --base64 "$@"
}

# Renders the expected notes: vantor-chords render <args> with the shared
# parameters, printed to $work/<name>.print.
render()
{
    local name=$1
    shift
    step="render the $name chord"
    render_shared "$work/$name" "$@"
}

# Runs jalv with the state of that name, plays the keys into it and stops it.
play_keys()
{
    local name=$1
    step="start jalv with the $name state"
    start_jalv_console "$work/$name" "$work/$name.in" "$work/$name-jalv.log"
    has_port vantor:in || fail "jalv shows no MIDI input port vantor:in" "$work/$name-jalv.log"

    step="play keys into the plug-in ($name)"
    # Later processes must not inherit the console FIFO (fd 3), or jalv would
    # not see it close.
    "$python" "$here/keys_client.py" vantor "$work/$name.print" "$work/$name-capture.txt" \
        >"$work/$name-client.log" 2>&1 3>&- \
        || fail "the keys did not play as expected" "$work/$name-client.log" "$work/$name-capture.txt" "$work/$name.print"
    if ! kill -0 $jalv_pid 2>/dev/null; then
        local status=0
        wait $jalv_pid || status=$?
        fail "jalv exited (status $status) while playing" "$work/$name-jalv.log" "$work/$name-client.log" "$work/jackd.log"
    fi
    echo "$name: $(tail -n 1 "$work/$name-client.log")"

    step="stop jalv ($name)"
    stop_jalv_console "$work/$name-jalv.log"
}

# A library progression that starts on another chord than pad 1's; the
# state writer takes its place in the library, the renderer its id.
library_id=vantor-009
find_library_index "$library_id"

write_state pads --param keys=1
render pads --chords I
write_state strip --param keys=2 --library $library_index
render strip "$library_id"

start_jack
play_keys pads
play_keys strip

echo "jalv: $uri played pad 1 and the strip's first chord ($library_id) from C3 and passed the rest unchanged"
