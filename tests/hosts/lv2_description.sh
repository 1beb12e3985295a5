#!/usr/bin/env bash
# Checks the built LV2 bundle as a host sees it: lilv's lv2info resolves the
# plug-in URI and lists a MIDI atom input and output port, and the bundle's
# description (read with serdi, a real Turtle parser) publishes the
# parameters (as the state writer lists the processor's parameter table) as
# patch:writable lv2:Parameter properties with their names, ranges, defaults
# and choice labels, in host order. Each label carries the
# plain value of its choice (the value a host sends back when the label is
# picked), and every preset has a name for the hosts' preset menus.
# Usage: lv2_description.sh <bundle dir> <plugin uri> <state writer>
set -euo pipefail
bundle=$(cd "$1" && pwd)
uri=$2
writer=$3

fail() { echo "FAILED [lv2 description: $1]"; shift; [ $# -gt 0 ] && printf '%s\n' "$@"; exit 1; }

for tool in lv2info serdi; do
    command -v "$tool" >/dev/null || fail "setup" "$tool is not installed"
done
[ -x "$writer" ] || fail "setup" "state writer $writer is not executable"

# lv2info scans a whole folder: give it one that holds only this bundle.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$bundle" "$work/plugin.lv2"

info=$(LV2_PATH="$work" timeout 60 lv2info "$uri" 2>"$work/lv2info.err") \
    || fail "lv2info" "lv2info could not find $uri in $bundle" "$(cat "$work/lv2info.err")"

# Port blocks of lv2info's listing that have both given types.
ports_with() {
    awk -v a="$1" -v b="$2" '
        /^\tPort [0-9]+:/ { if (block ~ a && block ~ b) n++; block = ""; inport = 1 }
        inport { block = block $0 "\n" }
        END { if (block ~ a && block ~ b) n++; print n + 0 }
    ' <<<"$info"
}
[ "$(ports_with 'atom#AtomPort' 'lv2core#InputPort')" -ge 1 ] || fail "ports" "no atom input port" "$info"
[ "$(ports_with 'atom#AtomPort' 'lv2core#OutputPort')" -ge 1 ] || fail "ports" "no atom output port" "$info"

# The whole description as N-Triples: one statement per line, full IRIs.
triples=$work/description.nt
for ttl in "$bundle"/*.ttl; do
    serdi -q -i turtle -o ntriples "file://$(sed 's/ /%20/g' <<<"$ttl")" >>"$triples" 2>>"$work/serdi.err" \
        || fail "description" "serdi cannot parse $ttl" "$(cat "$work/serdi.err")"
done

LV2=http://lv2plug.in/ns/lv2core#
ATOM=http://lv2plug.in/ns/ext/atom#
MIDI=http://lv2plug.in/ns/ext/midi#
PATCH=http://lv2plug.in/ns/ext/patch#
RDF=http://www.w3.org/1999/02/22-rdf-syntax-ns#
RDFS=http://www.w3.org/2000/01/rdf-schema#
PSET=http://lv2plug.in/ns/ext/presets#

# MIDI events on an atom port of each direction.
midi_ports() {
    awk -v plugin="<$uri>" -v dir="<$LV2$1>" -v atomport="<${ATOM}AtomPort>" \
        -v type="<${RDF}type>" -v port="<${LV2}port>" -v supports="<${ATOM}supports>" \
        -v midi="<${MIDI}MidiEvent>" '
        $1 == plugin && $2 == port { ports[$3] = 1 }
        $2 == type && $3 == dir { isdir[$1] = 1 }
        $2 == type && $3 == atomport { isatom[$1] = 1 }
        $2 == supports && $3 == midi { ismidi[$1] = 1 }
        END { for (p in ports) if (isdir[p] && isatom[p] && ismidi[p]) n++; print n + 0 }
    ' "$triples"
}
[ "$(midi_ports InputPort)" -ge 1 ] || fail "ports" "the atom input port does not take MIDI events"
[ "$(midi_ports OutputPort)" -ge 1 ] || fail "ports" "the atom output port does not carry MIDI events"

# One line per writable property, in the order the plug-in lists them:
#   id;label;minimum;maximum;default;choices by value as label=value, joined with |
published=$(awk -v plugin="<$uri>" -v prefix="<$uri:" \
    -v writable="<${PATCH}writable>" -v label="<${RDFS}label>" -v value="<${RDF}value>" \
    -v type="<${RDF}type>" -v parameter="<${LV2}Parameter>" \
    -v minimum="<${LV2}minimum>" -v maximum="<${LV2}maximum>" -v deflt="<${LV2}default>" \
    -v point="<${LV2}scalePoint>" '
    function literal(s) { sub(/^"/, "", s); sub(/"(\^\^<[^>]*>)?$/, "", s); return s }
    {
        object = $0; sub(/^[^ ]+ [^ ]+ /, "", object); sub(/ \.$/, "", object)
    }
    $1 == plugin && $2 == writable { order[++n] = $3 }
    $2 == type && $3 == parameter { isparam[$1] = 1 }
    $2 == label { labels[$1] = literal(object) }
    $2 == value { values[$1] = literal(object) + 0 }
    $2 == minimum { mins[$1] = literal(object) + 0 }
    $2 == maximum { maxs[$1] = literal(object) + 0 }
    $2 == deflt { defs[$1] = literal(object) + 0 }
    $2 == point { points[$1] = points[$1] " " $3 }
    END {
        for (i = 1; i <= n; i++) {
            p = order[i]; id = p; sub(prefix, "", id); sub(/>$/, "", id)
            if (! isparam[p]) id = id "(not an lv2:Parameter)"
            # Choice labels sorted by their value (insertion sort, few points).
            m = split(points[p], pts, " "); choices = ""
            for (a = 2; a <= m; a++) {
                x = pts[a]
                for (b = a - 1; b >= 1 && values[pts[b]] > values[x]; b--) pts[b + 1] = pts[b]
                pts[b + 1] = x
            }
            for (a = 1; a <= m; a++) choices = choices (a > 1 ? "|" : "") labels[pts[a]] "=" sprintf ("%g", values[pts[a]])
            printf "%s;%s;%g;%g;%g;%s\n", id, labels[p], mins[p], maxs[p], defs[p], choices
        }
    }' "$triples")

# The parameters as the processor states them, the choices in index order;
# each label's value must be its index in the parameter's plain range
# (minimum + index).
expected_choices=$("$writer" --parameters) || fail "setup" "the state writer cannot list the parameters"
expected=$(awk -F';' -v OFS=';' '
    $6 != "" { n = split($6, choices, "|"); $6 = ""
               for (i = 1; i <= n; i++) $6 = $6 (i > 1 ? "|" : "") choices[i] "=" ($3 + i - 1) }
    { print }' <<<"$expected_choices")

if [ "$published" != "$expected" ]; then
    fail "parameters" "the published parameters differ from the expected ones (< expected, > published):" \
        "$(diff <(echo "$expected") <(echo "$published") || true)"
fi

# The plug-in's presets (JUCE publishes one per program) and their names.
presets=$(awk -v plugin="<$uri>" -v type="<${RDF}type>" -v preset="<${PSET}Preset>" \
    -v applies="<${LV2}appliesTo>" -v label="<${RDFS}label>" '
    function literal(s) { sub(/^"/, "", s); sub(/"(\^\^<[^>]*>)?$/, "", s); return s }
    {
        object = $0; sub(/^[^ ]+ [^ ]+ /, "", object); sub(/ \.$/, "", object)
    }
    $2 == type && $3 == preset { ispreset[$1] = 1 }
    $2 == applies && $3 == plugin { ours[$1] = 1 }
    $2 == label { labels[$1] = literal(object) }
    END { for (p in ispreset) if (ours[p]) printf "%s \"%s\"\n", p, labels[p] }' "$triples")
[ -n "$presets" ] || fail "presets" "the description lists no preset of the plug-in"
if grep -q ' ""$' <<<"$presets"; then
    fail "presets" "a preset has no name (hosts would list a blank entry):" "$presets"
fi

echo "$uri: MIDI input and output ports, all $(wc -l <<<"$published") parameters with their choices' values and $(wc -l <<<"$presets") named preset(s) found"
