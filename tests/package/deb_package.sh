#!/usr/bin/env bash
# Packages the already built tree with CPack (nothing is built again) and
# checks the Debian package as a user's system would get it: its file list,
# its control fields and file name, stripped binaries and modes, the desktop
# entry (desktop-file-validate), the manual pages (man --warnings), the LV2
# bundle as lilv reads it from the unpacked package, and lintian.
# Installing and removing it is scripts/package.sh --check (root).
# Usage: deb_package.sh <build dir> <source dir> <version> <plugin uri>
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: deb_package.sh <build dir> <source dir> <version> <plugin uri>"; exit 2; }
build=$1 source=$2 version=$3 uri=$4

step="setup"
work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-deb.XXXXXX")
trap '[ -n "${VANTOR_KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/fail.sh"
for tool in cpack dpkg-deb dpkg-parsechangelog desktop-file-validate man lintian lv2info file readelf; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done

step="cpack"
arch=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || fail "cpack failed" "$work/cpack.log"
deb="$work/out/vantor-chords_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/out")" "$work/cpack.log"

step="file list"
lv2="usr/lib/lv2/Vantor Chords.lv2"
expected=(
    "usr/bin/vantor-chords"
    "usr/bin/vantor-chords-app"
    "$lv2/libVantor Chords.so" "$lv2/manifest.ttl" "$lv2/dsp.ttl" "$lv2/ui.ttl"
    "usr/lib/vst3/Vantor Chords.vst3/Contents/x86_64-linux/Vantor Chords.so"
    "usr/share/applications/vantor-chords.desktop"
    "usr/share/icons/hicolor/scalable/apps/vantor-chords.svg"
    "usr/share/man/man1/vantor-chords.1.gz"
    "usr/share/man/man1/vantor-chords-app.1.gz"
    "usr/share/doc/vantor-chords/copyright"
    "usr/share/doc/vantor-chords/changelog.gz"
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/vantor-chords.png")
done
# dpkg-deb -c: "mode owner size date time ./path" (symlinks: "./path -> target").
dpkg-deb -c "$deb" | grep -v '^d' | sed -e 's/^\([^ ]* *\)\{5\}\.\///' -e 's/ -> .*$//' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >"$work/files.diff" ||
    fail "the package's files differ from the expected (- missing, + unexpected)" "$work/files.diff"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "files not owned by root"

step="control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantor-chords ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
# Computed from the binaries (shlibdeps), beside the X libraries JUCE opens at run time.
depends=$(field Depends)
for lib in libc6 libstdc++6 libasound2 libfreetype6 libpng16-16 libx11-6 libxrandr2; do
    [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no long text"

step="changelog"
mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/vantor-chords"
zcat "$doc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not $version: add one to packaging/changelog" "$work/changelog"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
    fail "the copyright file is not in Debian's format"

step="binaries"
for binary in usr/bin/vantor-chords usr/bin/vantor-chords-app "$lv2/libVantor Chords.so" \
              "usr/lib/vst3/Vantor Chords.vst3/Contents/x86_64-linux/Vantor Chords.so"; do
    path="$work/root/$binary"
    file -b "$path" | grep -q "ELF.*, stripped" || fail "$binary is not a stripped ELF file: $(file -b "$path")"
    ! readelf -S "$path" | grep -qE '\.(comment|symtab) ' || fail "$binary keeps a .comment or .symtab section"
    mode=$(stat -c %a "$path")
    case "$binary" in
        usr/bin/*) [ "$mode" = 755 ] || fail "$binary has mode $mode, not 755" ;;
        *) [ "$mode" = 644 ] || fail "$binary has mode $mode, not 644" ;;
    esac
done
"$work/root/usr/bin/vantor-chords" list --genre Pop >"$work/list.txt" 2>&1 || fail "the packaged vantor-chords does not run" "$work/list.txt"

step="desktop entry"
entry="$work/root/usr/share/applications/vantor-chords.desktop"
desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate" "$work/desktop.log"
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate has remarks" "$work/desktop.log"
grep -qx "Exec=vantor-chords-app" "$entry" || fail "the entry does not start vantor-chords-app"
grep -qx "Icon=vantor-chords" "$entry" || fail "the entry's icon is not vantor-chords"
grep -q "^Categories=.*Audio;.*Music;.*Midi;" "$entry" || fail "the entry is not in Audio, Music and Midi"
grep -q "^Comment=." "$entry" || fail "the entry has no comment"

step="manual pages"
man1="$work/root/usr/share/man/man1"
[ "$(readlink "$man1/vantor-chords-app.1.gz")" = vantor-chords.1.gz ] || fail "vantor-chords-app(1) is not the page of vantor-chords"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man1/vantor-chords.1.gz" >"$work/man.txt" 2>"$work/man.log" ||
    fail "man cannot show vantor-chords(1)" "$work/man.log"
[ ! -s "$work/man.log" ] || fail "man --warnings has warnings for vantor-chords(1)" "$work/man.log"
for heading in NAME SYNOPSIS DESCRIPTION COMMANDS "THE APP" "EXIT STATUS" FILES EXAMPLES; do
    grep -qx "$heading" "$work/man.txt" || fail "vantor-chords(1) has no $heading section" "$work/man.txt"
done

step="LV2 bundle"
LV2_PATH="$work/root/usr/lib/lv2" lv2info "$uri" >"$work/lv2info.txt" 2>&1 ||
    fail "lilv cannot read the packaged LV2 bundle" "$work/lv2info.txt"
grep -q "Vantor Chords" "$work/lv2info.txt" || fail "lv2info does not show the plug-in's name" "$work/lv2info.txt"

step="lintian"
lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian reports errors or warnings" "$work/lintian.log"

echo "package: $(basename "$deb"), ${#expected[@]} files, Depends: $depends; lintian: $(grep -c '^[EW]:' "$work/lintian.log" || true) errors or warnings"
