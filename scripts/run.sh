#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, installs the VST3 and LV2
# bundles for the current user and starts the Standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target VantorChords_VST3 VantorChords_LV2 VantorChords_Standalone vantor-chords

artefacts=build/release/VantorChords_artefacts/RelWithDebInfo
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Vantor Chords.vst3" "$HOME/.lv2/Vantor Chords.lv2"
cp -r "$artefacts/VST3/Vantor Chords.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Vantor Chords.lv2" "$HOME/.lv2/"
echo "Installed: $HOME/.vst3/Vantor Chords.vst3"
echo "Installed: $HOME/.lv2/Vantor Chords.lv2"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found, so the Standalone app was not started."
    echo "The plug-ins are installed above; the app is $artefacts/Standalone/Vantor Chords"
    demo_dir="$HOME/Vantor Chords demo"
    mkdir -p "$demo_dir"
    echo "Rendering a demo progression from the library instead:"
    build/release/tools/vantor-chords/vantor-chords render vantor-001 --mode Arp --arp Pendulum --rate 1/8 \
        -o "$demo_dir/vantor-001 Nebula Drift.mid"
    exit 0
fi
exec "$artefacts/Standalone/Vantor Chords"
