#!/usr/bin/env bash
# Loads a saved state into the LV2 plug-in in jalv.gtk3 (generic controls, on
# a private Xvfb display and JACK server) and checks that the plug-in tells
# the host every value it restored: a host's controls for LV2 patch
# properties show only what the plug-in reports (a patch:Set message for each
# change; the plug-in does not answer the host's patch:Get). jalv's dump of
# the plug-in's messages must hold the saved value of each of its
# parameters.
# Usage: jalv_values.sh <LV2 bundle dir> <plugin uri> <state writer>
set -euo pipefail
test_name="jalv values"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_common.sh"

[ $# -eq 3 ] || fail "usage: jalv_values.sh <LV2 bundle dir> <plugin uri> <state writer>"
require_tools jackd jack_lsp jalv.gtk3 Xvfb stdbuf
copy_bundle "$1" "$work/lv2" >/dev/null
uri=$2
writer=$3
[ -x "$writer" ] || fail "state writer $writer is not executable"

# id and saved value (none of them the default), in the plug-in's order.
saved="root 4
scale 6
inversion 2
spread 0.75
octave -1
complexity 3
mode 2
rhythm 3
arp 5
rate 1
gate 0.45
swing 0.3
arpOctaves 3
humanize 0.25
topline 0
keys 2
follow 1
voiceLeading 1
keysPlay 1
bassChannel 9
scaleLock 1"

step="check that every parameter has a saved value"
missing=$(comm -23 <("$writer" --parameters | cut -d';' -f1 | LC_ALL=C sort) \
                   <(cut -d' ' -f1 <<<"$saved" | LC_ALL=C sort))
[ -z "$missing" ] || fail "no saved value for the parameters: $(tr '\n' ' ' <<<"$missing")"

step="write the saved state"
writer_args=(--seed 7 --base64)
while read -r id value; do writer_args+=(--param "$id=$value"); done <<<"$saved"
"$writer" "${writer_args[@]}" "$work/state.b64" >"$work/writer.log" 2>&1 \
    || fail "the state writer failed" "$work/writer.log"
lv2_state_folder "$work/state" "$work/state.b64" "$uri"

step="start Xvfb"
# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 5 -nolisten tcp -screen 0 800x600x24 5>"$work/display" >"$work/xvfb.log" 2>&1 &
track_pid $!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start" "$work/xvfb.log"
export DISPLAY=":$(head -n 1 "$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

start_jack

step="start jalv.gtk3 with the saved state"
# -g: jalv's own controls, not the plug-in's editor; -d: dump the messages
# between plug-in and controls (line-buffered, so nothing is lost on exit).
LV2_PATH="$work/lv2" stdbuf -oL jalv.gtk3 -g -d -l "$work/state" -x --jack-name vantor "$uri" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
track_pid $jalv_pid
wait_for 30 has_port vantor:out || fail "jalv.gtk3 did not instantiate the plug-in" "$work/jalv.log"

# The last value the plug-in reported for each property.
reported()
{
    awk -v prefix="$uri:" '
        /^## / { fromplugin = ($0 ~ /^## Plugin => UI/) }
        fromplugin && /patch:property </ { id = $0; sub(/.*patch:property </, "", id); sub(/>.*/, "", id)
                                           sub(prefix, "", id) }
        fromplugin && /patch:value "/ { v = $0; sub(/.*patch:value "/, "", v); sub(/".*/, "", v)
                                        if (! (id in value)) order[++n] = id
                                        value[id] = v + 0 }
        END { for (i = 1; i <= n; i++) printf "%s %g\n", order[i], value[order[i]] }' "$work/jalv.log"
}
want=$(awk '{ printf "%s %g\n", $1, $2 }' <<<"$saved" | LC_ALL=C sort)
all_reported() { [ "$(reported | LC_ALL=C sort)" = "$want" ]; }

step="wait for the restored values"
wait_for 20 all_reported || true
kill -0 $jalv_pid 2>/dev/null || fail "jalv.gtk3 exited" "$work/jalv.log"
got=$(reported | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "the values the plug-in reported differ from the saved ones (< saved, > reported):
$(diff <(echo "$want") <(echo "$got") || true)" "$work/jalv.log"

echo "jalv.gtk3: $uri restored a saved state and reported all $(wc -l <<<"$got") parameter values to the host"
