#!/usr/bin/env bash
# Builds Tracktion's pluginval from the shared source archive, for this machine or for Windows,
# once per version of its inputs: the result is kept under a key made of the hashes of everything
# that goes into it (this script, the archive, the patch or the toolchain file, JUCE's files), so a
# new clone or a new build tree reuses it and a changed input builds afresh. Copies it to OUTPUT.
#
#   build_pluginval.sh linux PLUGINVAL_DIR OUTPUT
#       against Debian's JUCE, with PLUGINVAL_DIR/juce7.patch applied
#   build_pluginval.sh windows PLUGINVAL_DIR JUCE_SOURCE_DIR OUTPUT
#       with MinGW-w64 against the complete JUCE the Windows build fetched, unpatched
#
# Optimised for debugging (-Og) rather than speed: pluginval only drives the plug-in, whose own
# code is built as shipped, and -Og halves the time a new machine spends compiling JUCE for it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2; exit 2; }

platform=${1:-}
case "$platform" in
    linux) [ $# -eq 3 ] || usage; pluginval_dir=$2 juce_source=/usr/share/juce/modules output=$3
           extra_inputs=("$pluginval_dir/juce7.patch") ;;
    windows) [ $# -eq 4 ] || usage; pluginval_dir=$2 juce_source=$3 output=$4
             toolchain="$here/../../cmake/MingwW64Toolchain.cmake"
             extra_inputs=("$toolchain") ;;
    *) usage ;;
esac
archive="$pluginval_dir/pluginval-src.tar.gz"
binary_name=pluginval
[ "$platform" = linux ] || binary_name=pluginval.exe

juce_files_hash=$(cd "$juce_source" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)
key=$( (cat "$0" "$archive" "${extra_inputs[@]}"; echo "$juce_files_hash") | sha256sum | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ambrel-acoustic/pluginval-$platform/$key"

if [ ! -f "$cache/$binary_name" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/src"
    tar -xzf "$archive" -C "$work/src"
    options=(-G Ninja -DCMAKE_BUILD_TYPE=Release
             "-DCMAKE_CXX_FLAGS_RELEASE=-Og -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-Og -DNDEBUG")
    if [ "$platform" = linux ]; then
        patch -p1 --forward --quiet -d "$work/src" <"$pluginval_dir/juce7.patch"
        options+=(-DPLUGINVAL_FETCH_JUCE=OFF)
    else
        rm -rf "$work/src/modules/juce"
        cp -R "$juce_source" "$work/src/modules/juce"
        # In this source, PLUGINVAL_FETCH_JUCE only means add_subdirectory(modules/juce).
        options+=("-DCMAKE_TOOLCHAIN_FILE=$toolchain" -DPLUGINVAL_FETCH_JUCE=ON)
    fi
    if command -v ccache >/dev/null 2>&1; then
        export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$work"
    fi
    cmake -S "$work/src" -B "$work/build" "${options[@]}" >/dev/null
    cmake --build "$work/build" --parallel "$(nproc)" --target pluginval
    mkdir -p "$cache"
    # Into place in one step, so that a build cut short never leaves a half-written cache.
    cp "$work/build/pluginval_artefacts/Release/$binary_name" "$cache/$binary_name.partial"
    mv "$cache/$binary_name.partial" "$cache/$binary_name"
fi
mkdir -p "$(dirname "$output")"
cp "$cache/$binary_name" "$output"
echo "pluginval for $platform: $cache/$binary_name"
