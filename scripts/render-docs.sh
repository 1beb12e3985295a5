#!/usr/bin/env bash
# Renders the pictures of README.md and docs/guide.md from the editor's own
# snapshot scenes (editor-snapshot) and the Standalone app's editor
# (editor-layout render --standalone), at 2x, into docs/images/, optimised
# for size. The documents show them at half their width.
#   scripts/render-docs.sh
#       installs what is missing, builds the two tools (build/release) and
#       writes docs/images/<scene>@2x.png
#   scripts/render-docs.sh --into DIR --snapshot EDITOR-SNAPSHOT --layout EDITOR-LAYOUT
#       renders into DIR with those tools, unoptimised (the test's way)
set -euo pipefail
cd "$(dirname "$0")/.."

# The snapshot scenes the documents show, by name.
scenes=(
    strip-four-cards    # the editor with a progression: README, pads and the strip
    library-mine        # the library drawer with My progressions
    style-arp           # SHAPE and the style panel in ARP
    keys-pads           # KEYS set to Pads: each pad shows its key
    strip-playhead      # the strip playing
    strip-chord-editor  # the chord editor over the strip
    editor-hint         # the hint shown when previews make no sound
    editor-scale-75     # the editor at 75 %
)
# The Standalone app's editor, from editor-layout, at 200 % (= 2x).
standalone=standalone

into="" snapshot="" layout=""
while [ $# -gt 0 ]; do
    case "$1" in
        --into) into=$2; shift 2 ;;
        --snapshot) snapshot=$2; shift 2 ;;
        --layout) layout=$2; shift 2 ;;
        *) echo "usage: scripts/render-docs.sh [--into DIR --snapshot PATH --layout PATH]" >&2; exit 2 ;;
    esac
done

optimise=false
if [ -z "$into" ]; then
    bash scripts/install-deps.sh
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/release -j"${VANTOR_JOBS:-$(nproc)}" --target editor-snapshot editor-layout
    into=docs/images
    snapshot=build/release/tools/editor-snapshot/editor-snapshot
    layout=build/release/tools/editor-layout/editor-layout
    optimise=true
fi
# The renders need no display. Without a DISPLAY, JUCE would connect to ":0",
# where another program's X server may come and go: point it at none.
export DISPLAY=:999
unset WAYLAND_DISPLAY

[ -x "$snapshot" ] && [ -x "$layout" ] || { echo "render-docs: editor-snapshot or editor-layout missing" >&2; exit 2; }
mkdir -p "$into"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for scene in "${scenes[@]}"; do
    # editor-snapshot renders every scene whose name contains the word, at 1x and 2x.
    "$snapshot" "$scratch" "$scene" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
    [ -f "$scratch/$scene@2x.png" ] || { echo "render-docs: the scene $scene did not render at 2x" >&2; exit 1; }
    cp "$scratch/$scene@2x.png" "$into/$scene@2x.png"
done
"$layout" render --standalone --size 200 "$into/$standalone@2x.png"

if $optimise; then
    command -v optipng >/dev/null || { echo "render-docs: optipng is missing (scripts/install-deps.sh)" >&2; exit 1; }
    optipng -quiet -o2 -strip all "$into"/*.png
fi
ls -1 "$into"/*.png
