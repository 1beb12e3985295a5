#!/usr/bin/env bash
# Runs the plug-in in headless Ardour 7 (ardour7-lua, "None (Dummy)" backend)
# on a MIDI track between a Lua MIDI source and a Lua MIDI counter:
#   1. create a session, instantiate the plug-in, check that blocks run and
#      that MIDI passes through it unchanged, (VST3) that the host shows the
#      plug-in's default values, set all fifteen parameters from the host
#      (LV2: the choices by the values the description gives their labels),
#      save; the plug-in's own saved state must hold those values;
#   2. with a state writer: replace the saved state by a prepared one (same
#      parameter values, a seed and a library progression on the strip);
#   3. reopen the session, check it still processes, (VST3) that the host
#      shows the values set before, save again: the plug-in's state must come
#      back identical (and the prepared seed and strip must have survived).
# Ardour 7 shows an LV2 patch property only as the value it last set itself,
# never what the plug-in reports, so for LV2 the values are checked in the
# plug-in's saved state (and in jalv_values.sh).
# Usage: ardour_session.sh <LV2|VST3> <bundle dir> <LV2 uri or VST3 name> <state writer>
# (a folder inside a VST3 bundle stands for the bundle)
set -euo pipefail
format=${1:-}
test_name="ardour ${format}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

[ $# -eq 4 ] && { [ "$format" = LV2 ] || [ "$format" = VST3 ]; } \
    || fail "usage: ardour_session.sh <LV2|VST3> <bundle dir> <LV2 uri or VST3 name> <state writer>"
require_tools ardour7-lua python3
source_bundle=$2
# $<TARGET_FILE_DIR> of a VST3 target is the folder inside the bundle.
[[ "$source_bundle" == *.vst3/* ]] && source_bundle="${source_bundle%%.vst3/*}.vst3"
plugin_id=$3
writer=$4
[ -x "$writer" ] || fail "state writer $writer is not executable"

# Ardour keeps its configuration, caches and plug-in scan results here only.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CACHE_HOME"
cp "$here"/ardour/vantor_test_midi_*.lua "$XDG_CONFIG_HOME/ardour7/scripts/"
unset LV2_PATH

step="install the plug-in for Ardour"
if [ "$format" = LV2 ]; then
    require_tools serdi
    export LV2_PATH="$work/lv2"
    bundle=$(copy_bundle "$source_bundle" "$work/lv2")
    state_kind=lv2
else
    bundle=$(copy_bundle "$source_bundle" "$HOME/.vst3")
    # Ardour takes a cached scan only when it is newer than the module.
    find "$bundle" -exec touch -h -d '2020-01-01 00:00' {} +
    scanner=/usr/lib/ardour7/ardour-vst3-scanner
    [ -x "$scanner" ] || fail "$scanner is missing"
    step="scan the VST3 bundle"
    LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f "$bundle" >"$work/scan.log" 2>&1 \
        || fail "ardour-vst3-scanner failed" "$work/scan.log"
    grep -q "Found Plugin: $plugin_id" "$work/scan.log" || fail "the scanner did not find $plugin_id" "$work/scan.log"
    state_kind=ardour
fi

# The value each parameter is set to from the host: plain, none of them the
# default.
declare -A set_value=([root]=4 [scale]=6 [inversion]=2 [spread]=0.75 [octave]=-1 [complexity]=3
    [mode]=2 [rhythm]=3 [arp]=5 [rate]=1 [gate]=0.45 [swing]=0.3 [arpOctaves]=3 [humanize]=0.25
    [topline]=0 [keys]=2 [follow]=1 [voiceLeading]=1 [keysPlay]=1 [bassChannel]=9 [scaleLock]=1)

# id|display name|minimum|maximum|default|value to set|for a choice or
# toggle, the label of that value; for every parameter the processor states.
step="list the plug-in's parameters"
table=$("$writer" --parameters) || fail "the state writer cannot list the parameters"
params=""
while IFS=';' read -r id name lo hi default labels; do
    [ -n "${set_value[$id]+set}" ] || fail "no value to set for the parameter $id: add one to set_value"
    value=${set_value[$id]}
    label=""
    if [ -n "$labels" ]; then
        IFS='|' read -ra choices <<<"$labels"
        label="|${choices[$((value - lo))]}"
    fi
    params+="${params:+;}$id|$name|$lo|$hi|$default|$value$label"
done <<<"$table"
expected_params=$(tr ';' '\n' <<<"$params" | awk -F'|' '{ printf "param %s %.4f\n", $1, $6 }' | LC_ALL=C sort)

# The value that the bundle's description gives a label of a parameter: what
# a host sends when the user picks that label (LV2).
published_value()
{
    awk -v param="<$plugin_id:$1>" -v label="\"$2\"" \
        -v point="<http://lv2plug.in/ns/lv2core#scalePoint>" \
        -v has_label="<http://www.w3.org/2000/01/rdf-schema#label>" \
        -v has_value="<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>" '
        { object = $0; sub(/^[^ ]+ [^ ]+ /, "", object); sub(/ \.$/, "", object) }
        $1 == param && $2 == point { points[$3] = 1 }
        $2 == has_label && object == label { labelled[$1] = 1 }
        $2 == has_value { sub(/^"/, "", object); sub(/"(\^\^<[^>]*>)?$/, "", object); values[$1] = object }
        END { for (p in points) if (labelled[p]) print values[p] }' "$work/description.nt"
}

# The parameters as the host sets them. An LV2 host sets a choice by its
# label, so it sends the value the description gives that label; the
# plug-in's saved state must then hold the label's choice.
host_params=""
if [ "$format" = LV2 ]; then
    step="read the choices' labels from the plug-in's description"
    for ttl in "$bundle"/*.ttl; do
        serdi -q -i turtle -o ntriples "file://$(sed 's/ /%20/g' <<<"$ttl")" >>"$work/description.nt" 2>>"$work/serdi.err" \
            || fail "serdi cannot parse $ttl" "$work/serdi.err"
    done
fi
picked=()
while IFS='|' read -r id name lo hi default value label; do
    if [ "$format" = LV2 ] && [ -n "$label" ]; then
        value=$(published_value "$id" "$label")
        [ "$(wc -w <<<"$value")" -eq 1 ] || fail "the description does not give $id one label \"$label\""
        picked+=("$id \"$label\" = $value")
    fi
    host_params+="${host_params:+;}$id|$name|$lo|$hi|$default|$value"
done < <(tr ';' '\n' <<<"$params")
if [ ${#picked[@]} -gt 0 ]; then
    joined=$(printf '%s, ' "${picked[@]}")
    echo "  labels picked in the host: ${joined%, }"
fi

session_dir="$work/session"
session_file="$session_dir/vantor.ardour"

run_ardour()
{
    local phase=$1 log="$work/ardour-$1.log"
    step="ardour $phase"
    VANTOR_PHASE=$phase VANTOR_SESSION_DIR="$session_dir" VANTOR_SESSION_NAME=vantor \
    VANTOR_FORMAT=$format VANTOR_PLUGIN="$plugin_id" VANTOR_PARAMS="$host_params" \
        timeout --kill-after=10 180 ardour7-lua "$here/ardour/session.lua" >"$log" 2>&1 </dev/null &
    local pid=$!
    track_pid $pid
    local rc=0
    wait $pid || rc=$?
    local failure
    failure=$(grep -m1 '^VANTOR-FAIL' "$log" || true)
    if [ -n "$failure" ]; then
        step="ardour $phase: $(sed 's/^VANTOR-FAIL //; s/:.*//' <<<"$failure")"
        fail "${failure#*: }" "$log"
    fi
    grep -q '^VANTOR-OK' "$log" || fail "ardour7-lua stopped (exit $rc) after step '$(grep '^VANTOR-STEP' "$log" | tail -n 1 | cut -d' ' -f2-)'" "$log"
    grep '^VANTOR-INFO' "$log" | sed "s/^VANTOR-INFO/  $phase:/"
}

# Where the session keeps the plug-in's saved state: sets state_file.
locate_state()
{
    if [ "$format" = LV2 ]; then
        local dir
        dir=$(grep -o 'state-dir="[^"]*"' "$session_file" | head -n 1 | cut -d'"' -f2)
        [ -n "$dir" ] || fail "the session holds no LV2 state directory"
        state_file=$(find "$session_dir/plugins" -path "*/$dir/state.ttl" | head -n 1)
        [ -n "$state_file" ] || fail "no $dir/state.ttl in the session's plugins folder"
    else
        state_file=$session_file
    fi
}

# The plug-in's saved state inside the session, summarised.
saved_state()
{
    python3 "$here/plugin_state.py" show "$state_kind" "$state_file" 2>"$work/state.err" \
        || fail "cannot read the plug-in's saved state" "$work/state.err"
}

run_ardour create
step="check the saved state after create"
[ -f "$session_file" ] || fail "no session file $session_file"
locate_state
after_create=$(saved_state)
got_params=$(grep '^param ' <<<"$after_create" | LC_ALL=C sort)
[ "$got_params" = "$expected_params" ] || fail "the plug-in did not save the values set from the host:
$(diff <(echo "$expected_params") <(echo "$got_params") || true)"
expected=$after_create

if [ -n "$writer" ]; then
    step="hand the plug-in a prepared state"
    writer_args=(--seed 3141592653 --library 17 --override 2=3)
    for assignment in $(tr ';' '\n' <<<"$params" | awk -F'|' '{ print $1 "=" $6 }'); do
        writer_args+=(--param "$assignment")
    done
    "$writer" "${writer_args[@]}" "$work/prepared.state" >"$work/writer.log" 2>&1 \
        || fail "the state writer failed" "$work/writer.log"
    expected=$(python3 "$here/plugin_state.py" show raw "$work/prepared.state")
    grep -q '^strip [1-9]' <<<"$expected" || fail "the prepared state has an empty strip"
    grep -q "inversionOverride=3" <<<"$expected" || fail "the prepared state lost its inversion override"
    python3 "$here/plugin_state.py" inject "$state_kind" "$state_file" "$work/prepared.state" 2>"$work/inject.err" \
        || fail "cannot put the prepared state into the session" "$work/inject.err"
fi

run_ardour reopen
step="compare the saved state after reopening"
locate_state
after_reopen=$(saved_state)
[ "$after_reopen" = "$expected" ] || fail "the plug-in's state changed across save, close and reopen (< before, > after):
$(diff <(echo "$expected") <(echo "$after_reopen") || true)"

echo "ardour $format: $plugin_id instantiated, processed,$([ "$format" = VST3 ] && echo " showed its values in the host,") took $(tr ';' '\n' <<<"$params" | wc -l) parameters from the host$([ "$format" = LV2 ] && echo " (choices by their labels)") and restored them$([ -n "$writer" ] && echo ", with a prepared strip and seed,") after save, close and reopen"
