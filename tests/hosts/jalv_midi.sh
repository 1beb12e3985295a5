#!/usr/bin/env bash
# Runs the LV2 plug-in in jalv (console host) on a private JACK server with
# the dummy backend and records its MIDI output with jack_midi_dump:
#   1. while nothing is sent and the strip is not playing, it emits nothing,
#      also after parameters are set from the host's console;
#   2. MIDI notes sent by jack_midiseq come out unchanged: the same bytes
#      with the same sample distances between them;
#   3. once the input is disconnected, nothing more comes out.
# Usage: jalv_midi.sh <LV2 bundle dir> <plugin uri>
set -euo pipefail
test_name="jalv"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

[ $# -eq 2 ] || fail "usage: jalv_midi.sh <LV2 bundle dir> <plugin uri>"
require_tools jackd jack_lsp jack_connect jack_disconnect jack_midi_dump jack_midiseq jalv
bundle=$(copy_bundle "$1" "$work/lv2")
uri=$2

start_jack

step="start jalv"
mkfifo "$work/jalv.in"
# jalv quits when its console input closes: hold the FIFO open for the run.
LV2_PATH="$work/lv2" jalv -x -n vantor "$uri" <"$work/jalv.in" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
track_pid $jalv_pid
exec 3>"$work/jalv.in"
wait_for 30 jack_lsp vantor:out || fail "jalv did not instantiate the plug-in (no port vantor:out)" "$work/jalv.log"
jack_lsp vantor:in | grep -qx vantor:in || fail "jalv shows no MIDI input port vantor:in" "$work/jalv.log"

step="record the plug-in's output"
jack_midi_dump -r dump >"$work/out.txt" 2>"$work/dump.log" &
track_pid $!
wait_for 10 jack_lsp dump:input || fail "jack_midi_dump did not start" "$work/dump.log"
jack_connect vantor:out dump:input || fail "cannot connect vantor:out to the recorder"

step="idle with parameters set from the host"
for assignment in "vantor_chords_mode = 2" "vantor_chords_root = 3" "vantor_chords_gate = 0.5"; do
    echo "$assignment" >&3
done
sleep 2
kill -0 $jalv_pid 2>/dev/null || fail "jalv exited while idle" "$work/jalv.log"
[ ! -s "$work/out.txt" ] || fail "the plug-in emitted MIDI while the strip was not playing" "$work/out.txt"

step="send MIDI through the plug-in"
# A half-second loop at 48 kHz: C4, E4 and G4 with different lengths.
jack_midiseq seq 24000 0 60 2000 6000 64 3000 12000 67 1000 >"$work/seq.log" 2>&1 &
seq_pid=$!
track_pid $seq_pid
wait_for 10 jack_lsp seq:out || fail "jack_midiseq did not start" "$work/seq.log"
jack_connect seq:out vantor:in || fail "cannot connect the sequencer to vantor:in"
sleep 3
jack_disconnect seq:out vantor:in || fail "cannot disconnect the sequencer from vantor:in"
kill -0 $jalv_pid 2>/dev/null || fail "jalv exited while processing MIDI" "$work/jalv.log"

step="check the MIDI that came out"
sleep 0.5
sent=$(wc -l <"$work/out.txt")
sleep 1
[ "$(wc -l <"$work/out.txt")" -eq "$sent" ] || fail "the plug-in kept emitting MIDI after its input was disconnected" "$work/out.txt"

# jack_midi_dump -r prints "  <samples since previous event>: <bytes> <description>".
# One loop of the sequence as (distance, bytes); the first event of the
# recording has no meaningful distance and is compared by its bytes only.
cycle="11000 90 3c 40
2000 80 3c 40
4000 90 40 40
3000 80 40 40
3000 90 43 40
1000 80 43 40"
got=$(awk '{ sub(/^\+/, "", $1); sub(/:$/, "", $1); print $1, $2, $3, $4 }' "$work/out.txt")
events=$(wc -l <<<"$got")
[ "$events" -ge 24 ] || fail "expected at least 24 events from 3 s of input, got $events" "$work/out.txt"
repeated=$(for _ in $(seq $((events / 6 + 2))); do echo "$cycle"; done)
first_bytes=$(head -n 1 <<<"$got" | cut -d' ' -f2-)
rest=$(tail -n +2 <<<"$got")
grep -qx "[0-9]* $first_bytes" <<<"$cycle" || fail "unexpected first event '$first_bytes'" "$work/out.txt"
case "$repeated" in
    *"$rest"*) ;;
    *) fail "the output is not the input unchanged (bytes or sample distances differ)" "$work/out.txt" ;;
esac

step="stop jalv"
exec 3>&-
wait_for 15 bash -c "! kill -0 $jalv_pid" || fail "jalv did not exit when its console input closed" "$work/jalv.log"
echo "jalv: $uri ran, passed $events MIDI events through unchanged and emitted nothing while idle"
