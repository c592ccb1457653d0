#!/usr/bin/env bash
# Prints two NSIS macros for the files under SOURCE_DIR: InstallNAME DESTINATION installs each of
# them there, RemoveNAME DESTINATION deletes exactly those files and then the folders, deepest
# first, that are left empty (a folder holding anything else, e.g. the user's presets, stays).
# Usage: file-macros.sh NAME SOURCE_DIR
set -euo pipefail
name=$1 source=$(realpath "$2")

windows_relative() {
    local relative=${1#"$source"}
    printf '%s' "${relative//\//\\}"
}

echo "!macro Install$name destination"
while IFS= read -r -d '' folder; do
    echo "    SetOutPath \"\${destination}$(windows_relative "$folder")\""
    while IFS= read -r -d '' file; do
        echo "    File \"$file\""
    done < <(find "$folder" -maxdepth 1 -type f -print0 | sort -z)
done < <(find "$source" -type d -print0 | sort -z)
echo "!macroend"

echo "!macro Remove$name destination"
while IFS= read -r -d '' file; do
    echo "    Delete \"\${destination}$(windows_relative "$file")\""
done < <(find "$source" -type f -print0 | sort -z)
while IFS= read -r -d '' folder; do
    echo "    RMDir \"\${destination}$(windows_relative "$folder")\""
done < <(find "$source" -depth -type d -print0)
echo "!macroend"
