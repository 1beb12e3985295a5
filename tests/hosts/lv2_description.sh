#!/usr/bin/env bash
# Checks the built LV2 bundle as a host sees it: lilv's lv2info resolves the
# plug-in URI and lists an atom input and an atom output port, and the
# bundle's description declares MIDI events on both.
# Usage: lv2_description.sh <bundle dir> <plugin uri>
set -euo pipefail
bundle=$(cd "$1" && pwd)
uri=$2

info=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri") || {
    echo "lv2info could not find $uri in $(dirname "$bundle")"
    exit 1
}

# Port blocks of lv2info's listing that have both given types.
ports_with() {
    awk -v a="$1" -v b="$2" '
        /^\tPort [0-9]+:/ { if (block ~ a && block ~ b) n++; block = ""; inport = 1 }
        inport { block = block $0 "\n" }
        END { if (block ~ a && block ~ b) n++; print n + 0 }
    ' <<<"$info"
}

# Port descriptions ([ ... ] groups) of dsp.ttl that have the direction and MIDI.
midi_ports() {
    awk -v dir="$1" '
        /\]/ { if (block ~ dir && block ~ /atom:AtomPort/ && block ~ /midi:MidiEvent/) n++ }
        /\[/ { block = "" }
        { block = block $0 "\n" }
        END { print n + 0 }
    ' "$bundle/dsp.ttl"
}

fail() { echo "$1"; echo "$info"; exit 1; }
[ "$(ports_with 'atom#AtomPort' 'lv2core#InputPort')" -ge 1 ] || fail "no atom input port"
[ "$(ports_with 'atom#AtomPort' 'lv2core#OutputPort')" -ge 1 ] || fail "no atom output port"
[ "$(midi_ports 'lv2:InputPort')" -ge 1 ] || fail "the input port does not take MIDI events"
[ "$(midi_ports 'lv2:OutputPort')" -ge 1 ] || fail "the output port does not carry MIDI events"
echo "$uri: MIDI input and output ports found"
