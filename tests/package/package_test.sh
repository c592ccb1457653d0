#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it. scripts/package builds it; an earlier build of it is
# installed with dpkg and upgraded to this one; Ardour 7 (headless), lv2ls and lv2info and the
# shell must then find everything in the system folders, with the factory presets in both formats;
# removing it must leave none of its files and a user's own presets as they were.
# Needs root (exit 77, skipped, without it).
#   package_test.sh SOURCE_DIR BUILD_DIR LV2_URI
set -euo pipefail
source_dir=$1 build_dir=$2 lv2_uri=$3
package=oru-ambrel-acoustic
name="ORU Ambrel Acoustic"
tests_dir=$(cd "$(dirname "$0")" && pwd)

fail() { echo "package test: $*" >&2; exit 1; }
step() { echo "[$SECONDS s] $*"; }

if [ "$(id -u)" -ne 0 ]; then
    echo "package test: installing with dpkg needs root; skipped"
    exit 77
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed'; then
    fail "$package is already installed on this machine (by hand, or by a run of this test that is still going);" \
         "'dpkg --purge $package' frees the machine for the test"
fi

# Other apt and dpkg runs on the machine hold dpkg's lock at times: wait up to ten minutes for it.
dpkg_waiting() {
    local deadline=$((SECONDS + 600)) output
    while ! output=$(dpkg "$@" 2>&1); do
        if [[ $output != *"lock"* ]]; then
            echo "$output" >&2
            return 1
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "$output" >&2
            echo "package test: another process held dpkg's lock for ten minutes" >&2
            return 1
        fi
        sleep 5
    done
}

work=$(mktemp -d)
installed=false
cleanup() {
    if $installed; then
        dpkg_waiting --purge "$package" >/dev/null || echo "package test: could not remove $package again" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A user with a preset of their own, in the folder the factory presets also use per user.
home=$work/home
user_preset="$home/.vst3/presets/Holmvane/$name/My Own.vstpreset"
mkdir -p "$(dirname "$user_preset")" "$home/.config" "$home/.cache"
echo "the user's own" > "$user_preset"
as_user=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache")

step "scripts/package"
AMBREL_BUILD_DIR="$build_dir" AMBREL_DIST_DIR="$work/dist" "$source_dir/scripts/package" > "$work/package.log" 2>&1 \
    || { cat "$work/package.log" >&2; fail "scripts/package failed"; }
sed -n '/^lintian/,$p' "$work/package.log"
deb=$(find "$work/dist" -name "${package}_*_amd64.deb")
version=$(dpkg-deb -f "$deb" Version)

# The earlier build: the same files under a lower version, with one factory preset more that the
# upgrade must take away.
dpkg-deb -R "$deb" "$work/previous"
sed -i "s/^Version: .*/Version: $version~previous1/" "$work/previous/DEBIAN/control"
factory_preset=$(cd "$work/previous" && find usr/share/vst3/presets -name '*.vstpreset' | sort | head -1)
[ -n "$factory_preset" ] || fail "the package holds no VST3 presets under /usr/share/vst3/presets"
retired="$(dirname "$factory_preset")/Retired Preset.vstpreset"
cp "$work/previous/$factory_preset" "$work/previous/$retired"
(cd "$work/previous" && md5sum "$retired" >> DEBIAN/md5sums)
dpkg-deb --root-owner-group -Znone --build "$work/previous" "$work/previous.deb" > /dev/null

# Everything the two builds put on the machine that was not there before, to look for after removal.
mapfile -t added < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' | grep . \
    | while IFS= read -r path; do [ -e "$path" ] || echo "$path"; done)
added+=("/$retired")

step "dpkg -i the earlier build"
dpkg_waiting -i "$work/previous.deb" || fail "the earlier build did not install (see dpkg's words above)"
installed=true
[ -f "/$retired" ] || fail "the earlier build's extra preset is not installed"

step "dpkg -i $(basename "$deb") over it"
dpkg_waiting -i "$deb" || fail "the upgrade did not install (see dpkg's words above)"
[ "$(dpkg-query -W -f='${Version}' "$package")" = "$version" ] || fail "after the upgrade dpkg does not hold $version"
[ ! -e "/$retired" ] || fail "the upgrade left the earlier build's extra preset behind"
verify=$(dpkg --verify "$package") || true
[ -z "$verify" ] || fail "installed files differ from the package: $verify"

step "ambrel-render --version from /usr/bin"
answer=$(cd / && PATH=/usr/bin:/bin ambrel-render --version) || fail "ambrel-render --version failed"
[ "$answer" = "ambrel-render $version" ] || fail "ambrel-render --version says '$answer', the package is $version"
mapfile -t presets < <(ambrel-render --list-presets | sed -E 's/  +.*$//')
[ "${#presets[@]}" -gt 0 ] || fail "ambrel-render lists no factory presets"

step "lv2ls and lv2info"
"${as_user[@]}" lv2ls | grep -qxF "$lv2_uri" || fail "lv2ls does not list $lv2_uri"
"${as_user[@]}" lv2info "$lv2_uri" > "$work/lv2info.txt" || fail "lv2info does not know $lv2_uri"
grep -qE "^\s*Bundle: +file:///usr/lib/lv2/${name// /%20}\.lv2/$" "$work/lv2info.txt" \
    || fail "lv2info finds the LV2 elsewhere than /usr/lib/lv2: $(grep -m1 Bundle: "$work/lv2info.txt")"
for preset in "${presets[@]}"; do
    grep -qE "^\s+$preset$" "$work/lv2info.txt" || fail "lv2info lists no preset '$preset'"
done

step "Ardour 7, headless"
"${as_user[@]}" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst3-scanner -q \
    "/usr/lib/vst3/$name.vst3" > /dev/null || fail "Ardour's VST3 scanner could not read /usr/lib/vst3/$name.vst3"
grep -q "version=\"$version\"" "$home"/.cache/ardour7/vst/*.v3i \
    || fail "the VST3 does not report version $version to Ardour's scanner"
(cd "$work" && "${as_user[@]}" timeout 120 ardour7-lua "$tests_dir/list_plugins.lua" "$work/session" "$name" \
    "${presets[@]}") > /dev/null 2> "$work/ardour.txt" || { tail -20 "$work/ardour.txt" >&2; fail "ardour7-lua failed"; }
grep -E '^(PLUGIN|PRESET|FAIL)' "$work/ardour.txt" | sed 's/^/  /'
! grep -q '^FAIL' "$work/ardour.txt" || fail "Ardour could not open the plug-in"
grep -qxF "PLUGIN LV2 $lv2_uri" "$work/ardour.txt" || fail "Ardour does not list the LV2 from /usr/lib/lv2"
grep -q "^PLUGIN VST3 " "$work/ardour.txt" || fail "Ardour does not list the VST3 from /usr/lib/vst3"
for format in LV2 VST3; do
    for preset in "${presets[@]}"; do
        grep -qxF "PRESET $format [$preset] factory" "$work/ardour.txt" \
            || fail "Ardour finds no factory preset '$preset' for the $format"
    done
    grep -qxF "PRESET $format [] missing" "$work/ardour.txt" || fail "Ardour finds an unnamed $format preset"
done

step "dpkg --purge"
dpkg_waiting --purge "$package" || fail "removal failed (see dpkg's words above)"
installed=false
for path in "${added[@]}"; do
    [ ! -e "$path" ] || fail "removal left $path behind"
done
[ "$(cat "$user_preset")" = "the user's own" ] || fail "the user's own preset was touched"
step "installed, upgraded and removed cleanly"
