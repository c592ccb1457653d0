#!/usr/bin/env bash
# scripts/install-plugins into throwaway folders: the two bundles and the CLAP, the LV2 presets inside theirs,
# and the VST3 factory presets in the per-user preset folder; a preset the user saved there stays.
#   install_plugins_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
target=$(mktemp -d)
trap 'rm -rf "$target"' EXIT
presets="$target/presets/Holmvane/ORU Ambrel Acoustic"
mkdir -p "$presets"
echo mine > "$presets/My Own.vstpreset"

VST3_PATH="$target/vst3" LV2_PATH="$target/lv2" CLAP_PATH="$target/clap" VST3_PRESET_PATH="$target/presets" AMBREL_BUILD_DIR="$build_dir" \
    "$source_dir/scripts/install-plugins" > /dev/null

fail() { echo "install-plugins: $*" >&2; exit 1; }
[ -d "$target/vst3/ORU Ambrel Acoustic.vst3/Contents" ] || fail "no VST3 bundle"
[ -f "$target/lv2/ORU Ambrel Acoustic.lv2/manifest.ttl" ] || fail "no LV2 bundle"
[ -f "$target/lv2/ORU Ambrel Acoustic.lv2/presets.ttl" ] || fail "no LV2 presets in the bundle"
[ -f "$target/clap/ORU Ambrel Acoustic.clap" ] || fail "no CLAP"
for preset in "$build_dir"/tools/presets/vst3/*.vstpreset; do
    cmp -s "$preset" "$presets/$(basename "$preset")" || fail "$(basename "$preset") not installed"
done
[ "$(cat "$presets/My Own.vstpreset")" = mine ] || fail "the user's own preset was touched"
echo "install-plugins: bundles and presets in place"
