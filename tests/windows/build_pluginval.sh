#!/usr/bin/env bash
# Builds pluginval for Windows (MinGW-w64, no patch) from the shared source archive against the
# complete JUCE the Windows build fetched, once per version of its inputs: the result is kept under
# a key made of the hashes of the pluginval archive, of JUCE's files and of the toolchain file, so
# a new clone or a new build tree reuses it and a changed input builds afresh. Copies it to OUTPUT.
# Usage: build_pluginval.sh PLUGINVAL_ARCHIVE JUCE_SOURCE_DIR OUTPUT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pluginval_archive=$1 juce_source=$2 output=$3
toolchain="$here/../../cmake/MingwW64Toolchain.cmake"

juce_files_hash=$(cd "$juce_source" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)
key=$( (cat "$pluginval_archive" "$toolchain"; echo "$juce_files_hash") | sha256sum | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ambrel-acoustic/pluginval-windows/$key"
if [ ! -f "$cache/pluginval.exe" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/src"
    tar -xzf "$pluginval_archive" -C "$work/src"
    rm -rf "$work/src/modules/juce"
    cp -R "$juce_source" "$work/src/modules/juce"
    if command -v ccache >/dev/null 2>&1; then
        export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$work"
    fi
    # In this source, PLUGINVAL_FETCH_JUCE only means add_subdirectory(modules/juce).
    cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPLUGINVAL_FETCH_JUCE=ON >/dev/null
    cmake --build "$work/build" --parallel "$(nproc)" --target pluginval
    mkdir -p "$cache"
    # Into place in one step, so that a build cut short never leaves a half-written cache.
    cp "$work/build/pluginval_artefacts/Release/pluginval.exe" "$cache/pluginval.exe.partial"
    mv "$cache/pluginval.exe.partial" "$cache/pluginval.exe"
fi
cp "$cache/pluginval.exe" "$output"
echo "pluginval for Windows: $cache/pluginval.exe"
