#!/usr/bin/env bash
# Builds the Debian package from a Release build:
#   scripts/package.sh          writes build/package/vantor-chords_<version>_amd64.deb
#   scripts/package.sh --check  then, as root, installs it, runs lv2ls, vantor-chords
#                               list and jalv on the installed LV2, removes it and
#                               checks that nothing it installed is left
# VANTOR_JOBS sets the number of build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
    "") ;;
    --check) check=true ;;
    *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac
if $check && [ "$(id -u)" -ne 0 ]; then
    echo "scripts/package.sh --check installs the package: run it as root" >&2
    exit 2
fi

bash scripts/install-deps.sh

tree=build/package-tree
out=build/package
# Debian's hardening flags, as dpkg-buildflags gives them to Debian's own packages.
hardening_cxx="-D_FORTIFY_SOURCE=2 -fstack-protector-strong"
hardening_ld="-Wl,-z,relro -Wl,-z,now"
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release \
    -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$hardening_cxx" -DCMAKE_CXX_FLAGS="$hardening_cxx" \
    -DCMAKE_EXE_LINKER_FLAGS="$hardening_ld" -DCMAKE_SHARED_LINKER_FLAGS="$hardening_ld" \
    -DCMAKE_MODULE_LINKER_FLAGS="$hardening_ld"
cmake --build "$tree" -j"${VANTOR_JOBS:-$(nproc)}" \
    --target VantorChords_VST3 VantorChords_LV2 VantorChords_Standalone vantor-chords vantor_package_files

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$tree/CPackConfig.cmake")
deb="$out/vantor-chords_${version}_amd64.deb"
rm -f "$deb"
cpack --config "$tree/CPackConfig.cmake" -B "$out"
[ -f "$deb" ] || { echo "cpack did not write $deb" >&2; exit 1; }
echo "Package: $deb"

$check || exit 0

# ---- install, use and remove the package ---------------------------------------------

test_name="package --check"
source tests/hosts/host_common.sh   # work folder, fail, wait_for, start_jack, cleanup
uri=https://vantor.audio/plugins/vantor-chords
installed_by_us=false
finish()
{
    if $installed_by_us; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vantor-chords >/dev/null 2>&1 || true
    fi
    cleanup
}
trap finish EXIT

step="install"
if dpkg-query -W -f='${db:Status-Status}' vantor-chords 2>/dev/null | grep -q installed; then
    fail "vantor-chords is installed already: remove it first (apt remove vantor-chords)"
fi
# A user of this machine, with files of their own in ~/.config; nothing points
# the hosts at the plug-ins.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset LV2_PATH VST3_PATH
mkdir -p "$XDG_CONFIG_HOME/Vantor Chords"
echo '<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="sizePercent" val="125"/></PROPERTIES>' \
    >"$XDG_CONFIG_HOME/Vantor Chords/editor.settings"
user_files=$(cd "$HOME" && find . -type f -exec sha256sum {} + | sort)

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >"$work/install.log" 2>&1 ||
    fail "apt-get install ./$deb failed" "$work/install.log"
installed_by_us=true
dpkg-query -L vantor-chords >"$work/files"
echo "installed: $(grep -c . "$work/files") paths"

step="lv2ls"
lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"
lv2info "$uri" 2>/dev/null | grep -q "file:///usr/lib/lv2/Vantor%20Chords.lv2/" ||
    fail "lilv finds the plug-in, but not in /usr/lib/lv2"
echo "lv2ls: $uri (from /usr/lib/lv2)"

step="vantor-chords list"
[ "$(command -v vantor-chords)" = /usr/bin/vantor-chords ] || fail "vantor-chords is not /usr/bin/vantor-chords"
count=$(vantor-chords list | grep -c .) || fail "vantor-chords list failed"
[ "$count" -ge 220 ] || fail "vantor-chords list printed $count progressions, expected the library's 220"
man -w vantor-chords >/dev/null && man -w vantor-chords-app >/dev/null || fail "man does not find the manual pages"
echo "vantor-chords list: $count progressions; man vantor-chords and vantor-chords-app found"

step="desktop entry"
desktop-file-validate /usr/share/applications/vantor-chords.desktop || fail "the installed desktop entry is not valid"
[ "$(command -v vantor-chords-app)" = /usr/bin/vantor-chords-app ] || fail "the app is not /usr/bin/vantor-chords-app"
[ -f /usr/share/icons/hicolor/48x48/apps/vantor-chords.png ] || fail "no 48x48 icon"
echo "desktop entry: valid, starts vantor-chords-app, icon in hicolor"

step="jalv"
start_jack
mkfifo "$work/jalv.in"
jalv -x -n vantor "$uri" <"$work/jalv.in" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
track_pid $jalv_pid
exec 3>"$work/jalv.in"
wait_for 30 has_port vantor:out || fail "jalv did not instantiate the installed plug-in" "$work/jalv.log"
has_port vantor:in || fail "jalv shows no MIDI input port vantor:in" "$work/jalv.log"
exec 3>&-
wait_for 15 eval "! kill -0 $jalv_pid" || fail "jalv did not exit when its console input closed" "$work/jalv.log"
echo "jalv: ran $uri from /usr/lib/lv2 (ports vantor:in, vantor:out)"

step="remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vantor-chords >"$work/remove.log" 2>&1 ||
    fail "apt-get remove vantor-chords failed" "$work/remove.log"
installed_by_us=false
status=$(dpkg-query -W -f='${db:Status-Status}' vantor-chords 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "after removal the package is '$status', not gone"
left=()
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # Shared folders (/usr/bin, /usr/lib/lv2, the icon theme ...) belong to others too.
    [ -d "$path" ] && [ ! -L "$path" ] && ! [[ "$path" == *"Vantor Chords"* || "$path" == */vantor-chords ]] && continue
    left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
# The user's files stay as they were (running the programs may have added
# files of the user's own, such as a lock file beside the progressions).
(cd "$HOME" && sha256sum --check --quiet - <<<"$user_files") >"$work/user-files.log" 2>&1 ||
    fail "the user's files in ~/.config changed or went" "$work/user-files.log"
echo "removed: nothing it installed is left; ~/.config kept ($(cd "$HOME" && find . -type f | wc -l) files)"
echo "package --check: passed ($deb)"
