#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run Vantor Chords.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache git
    clang libclang-rt-14-dev
    juce-modules-source
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libgl-dev
    libpng-dev libjpeg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    lilv-utils serdi jackd2 jalv ardour python3 python3-mido python3-jack-client
    fonts-dejavu-core fonts-inter
    xvfb xdotool x11-utils python3-gi gir1.2-gtk-3.0
    dpkg-dev file lintian desktop-file-utils librsvg2-bin man-db optipng
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
