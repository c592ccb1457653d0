#!/usr/bin/env bash
# Installs the Windows installer silently under Wine, checks every file it puts in place (the
# same bytes as the build's: the VST3, the CLAP, the programs and the presets), the Start-menu
# entry and the uninstaller's registration, runs pluginval on the installed VST3, runs the
# installed renderer and Standalone (which must write nothing into their own folder), then
# uninstalls silently and checks that everything it put there is gone and the user's own preset
# stayed.
# Usage: installer_test.sh SETUP_EXE WINDOWS_ARTEFACTS WINDOWS_RENDER PRESET_DIR PLUGINVAL_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

setup=$1 artefacts=$2 render=$3 preset_source=$4 pluginval=$5
drive="$WINEPREFIX/drive_c"
product="ORU Ambrel Acoustic"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Holmvane ORU Ambrel Acoustic'

vst3="$drive/Program Files/Common Files/VST3/$product.vst3"
clap="$drive/Program Files/Common Files/CLAP/$product.clap"
program_folder="$drive/Program Files/Holmvane/$product"
documents=$(find "$drive/users" -mindepth 2 -maxdepth 2 -name Documents -not -path '*/Public/*' | head -1)
presets="$documents/VST3 Presets/Holmvane/$product"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Holmvane/$product.lnk"

# What the prefix holds outside Wine's own folders and temporary files. The shared VST3, CLAP and
# VST3 preset folders may stay: other makers' plug-ins live there too.
listing() {
    (cd "$drive" && find . -not -path './windows*' -not -path '*/Temp*' -not -path './Program Files/Common Files/VST3' \
        -not -path './Program Files/Common Files/CLAP' -not -path '*/Documents/VST3 Presets' | sort)
}

before=$(listing)
run_wine 300 "$setup" /S

check "the VST3 bundle, byte for byte" diff -r "$artefacts/VST3/$product.vst3" "$vst3"
check "the CLAP plug-in" cmp "$artefacts/CLAP/$product.clap" "$clap"
check "the Standalone" cmp "$artefacts/Standalone/$product.exe" "$program_folder/$product.exe"
check "the renderer" cmp "$render" "$program_folder/ambrel-render.exe"
check "the uninstaller" test -f "$program_folder/Uninstall.exe"
check "the factory presets" diff -r "$preset_source" "$presets"
check "the Start-menu entry" test -f "$shortcut"
check "the uninstaller's registration" \
    bash -c "source '$here/wine.sh'; run_wine 60 reg query '$uninstall_key' /v UninstallString | grep -q 'Uninstall.exe'"

# Without its editor tests, which Windows.Pluginval runs on the build's copy of the same bundle.
check "pluginval on the installed VST3" bash "$here/pluginval_test.sh" "$pluginval" "$vst3" --skip-gui-tests

# Program Files is read-only to users: the programs run from it must never write beside themselves.
# (Root's tests cannot make a folder Wine sees as read-only, so nothing written there is the check.)
folder_state() { (cd "$program_folder" && find . -printf '%p %s %T@\n' | sort); }
installed_state=$(folder_state)
work=$(mktemp -d)
check "the installed renderer renders" run_wine 120 "$program_folder/ambrel-render.exe" \
    "$(windows_path "$here/../../demo/steel-string-phrase.wav")" "$(windows_path "$work/out.wav")" --quiet
rm -rf "$work"
# The Standalone runs until Wine is told to end it: still running after 10 s is a start.
standalone_keeps_running() {
    timeout --kill-after=10 60 xvfb-run -a sh -c \
        'wine "$1" & pid=$!; sleep 10; kill -0 $pid; running=$?; wineserver -k; wait; exit $running' \
        run "$program_folder/$product.exe" >/dev/null 2>&1
}
check "the installed Standalone starts and keeps running" standalone_keeps_running
check "nothing written into the program folder" test "$(folder_state)" = "$installed_state"

printf 'the user keeps this' >"$presets/My Own Sound.vstpreset"
run_wine 300 "$program_folder/Uninstall.exe" /S

check "the user's own preset stays" test "$(cat "$presets/My Own Sound.vstpreset")" = "the user keeps this"
rm "$presets/My Own Sound.vstpreset"
rmdir "$presets" "$(dirname "$presets")"
check "nothing else is left" diff <(echo "$before") <(listing)
check "the registration is gone" \
    bash -c "source '$here/wine.sh'; ! run_wine 60 reg query '$uninstall_key' >/dev/null 2>&1"

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
