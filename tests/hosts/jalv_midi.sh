#!/usr/bin/env bash
# Runs the LV2 plug-in in jalv (console host) on a private JACK server with
# the dummy backend and records its MIDI output with jack_midi_dump:
#   1. while nothing is sent and the strip is not playing, it emits nothing;
#   2. MIDI notes sent by jack_midiseq come out unchanged: the same bytes
#      with the same sample distances between them as a second recorder
#      connected straight to the sequencer sees (up to three runs, see below);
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
wait_for 30 has_port vantor:out || fail "jalv did not instantiate the plug-in (no port vantor:out)" "$work/jalv.log"
has_port vantor:in || fail "jalv shows no MIDI input port vantor:in" "$work/jalv.log"

step="record the plug-in's output"
# Later processes must not inherit the console FIFO (fd 3), or jalv would
# not see it close.
jack_midi_dump -r dump >"$work/out.txt" 2>"$work/dump.log" 3>&- &
track_pid $!
wait_for 10 has_port dump:input || fail "jack_midi_dump did not start" "$work/dump.log"
jack_connect vantor:out dump:input || fail "cannot connect vantor:out to the recorder"

# jalv 1.6's console sets only control ports, and the plug-in publishes its
# parameters as patch properties, so parameters are set in the Ardour tests.
step="idle"
sleep 2
kill -0 $jalv_pid 2>/dev/null || fail "jalv exited while idle" "$work/jalv.log"
[ ! -s "$work/out.txt" ] || fail "the plug-in emitted MIDI while the strip was not playing" "$work/out.txt"

# jack_midi_dump -r prints "  +<samples since previous event>: <bytes> <description>".
events_of() { awk '{ sub(/^\+/, "", $1); sub(/:$/, "", $1); print $1, $2, $3, $4 }' "$1"; }

# One run of the sequencer into the plug-in, recorded before (reference) and
# after it. Returns 1 with the reason in $mismatch when the recordings differ.
pass_through()
{
    local n=$1 out="$work/out$1.txt" ref="$work/reference$1.txt"
    step="send MIDI through the plug-in (run $n)"
    jack_midi_dump -r "out$n" >"$out" 2>"$work/dump$n.log" 3>&- &
    track_pid $!
    jack_midi_dump -r "reference$n" >"$ref" 2>"$work/reference$n.log" 3>&- &
    track_pid $!
    # A half-second loop at 48 kHz: C4, E4 and G4 with different lengths.
    jack_midiseq "seq$n" 24000 0 60 2000 6000 64 3000 12000 67 1000 >"$work/seq$n.log" 2>&1 3>&- &
    track_pid $!
    wait_for 10 has_port "out$n:input" || fail "jack_midi_dump did not start" "$work/dump$n.log"
    wait_for 10 has_port "reference$n:input" || fail "the reference jack_midi_dump did not start" "$work/reference$n.log"
    wait_for 10 has_port "seq$n:out" || fail "jack_midiseq did not start" "$work/seq$n.log"
    jack_connect vantor:out "out$n:input" || fail "cannot connect vantor:out to the recorder"
    jack_connect "seq$n:out" "reference$n:input" || fail "cannot connect the sequencer to the reference recorder"
    sleep 0.3
    jack_connect "seq$n:out" vantor:in || fail "cannot connect the sequencer to vantor:in"
    sleep 3
    jack_disconnect "seq$n:out" vantor:in || fail "cannot disconnect the sequencer from vantor:in"
    kill -0 $jalv_pid 2>/dev/null || fail "jalv exited while processing MIDI" "$work/jalv.log"

    step="check the MIDI that came out (run $n)"
    sleep 0.5
    local sent
    sent=$(wc -l <"$out")
    sleep 1
    [ "$(wc -l <"$out")" -eq "$sent" ] || fail "the plug-in kept emitting MIDI after its input was disconnected" "$out"
    jack_disconnect vantor:out "out$n:input" || fail "cannot disconnect the recorder"

    # The first event of a recording has no meaningful distance: it is
    # compared by its bytes only.
    local got reference first_bytes nl=$'\n'
    got=$(events_of "$out")
    reference=$(events_of "$ref")
    events=$(wc -l <<<"$got")
    [ "$events" -ge 24 ] || { mismatch="expected at least 24 events from 3 s of input, got $events"; return 1; }
    first_bytes=$(head -n 1 <<<"$got" | cut -d' ' -f2-)
    grep -q "^[0-9]* $first_bytes\$" <<<"$reference" || { mismatch="unexpected first event '$first_bytes'"; return 1; }
    # Bytes must match exactly; each distance may differ from the
    # sequencer's by up to two JACK periods, the jitter of a client that is
    # scheduled late on a loaded machine without real-time priority.
    awk -v tolerance=512 '
        NR == FNR { rb[NR] = $2 " " $3 " " $4; rg[NR] = $1; rn = NR; next }
        FNR > 1 { gb[FNR - 1] = $2 " " $3 " " $4; gg[FNR - 1] = $1; gn = FNR - 1 }
        END {
            for (k = 1; k + gn - 1 <= rn; k++) {
                ok = 1
                for (i = 1; i <= gn && ok; i++) {
                    d = rg[k + i - 1] - gg[i]
                    if (rb[k + i - 1] != gb[i] || d > tolerance || -d > tolerance) ok = 0
                }
                if (ok) exit 0
            }
            exit 1
        }' <(printf '%s\n' "$reference") <(printf '%s\n' "$got") && return 0
    mismatch="the output is not the input unchanged (bytes differ, or sample distances by more than two periods, from the sequencer's)"
    return 1
}

# Without real-time scheduling a loaded machine can make JACK skip a client
# for a cycle, which loses that cycle's MIDI for it. A fault of the plug-in
# shows in every run; a skipped cycle hardly twice in a row.
for run in 1 2 3; do
    pass_through $run && break
    echo "run $run: $mismatch"
    [ $run -lt 3 ] || fail "$mismatch" "$work/out$run.txt" "$work/reference$run.txt"
done

step="stop jalv"
exec 3>&-
wait_for 15 eval "! kill -0 $jalv_pid" || fail "jalv did not exit when its console input closed" "$work/jalv.log"
echo "jalv: $uri ran, passed $events MIDI events through unchanged and emitted nothing while idle"
