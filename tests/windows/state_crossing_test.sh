#!/usr/bin/env bash
# States cross between the platforms in the plug-in's own format: a state the Linux VST3 saves
# loads in the Windows CLAP under Wine to the same parameter values, and a state the Windows CLAP
# saves loads in the Linux VST3 to the same values. Each way has its own setting, away from every
# default, so that neither can pass by leaving the other's values behind.
# Usage: state_crossing_test.sh LINUX_VST3_STATE_TOOL LINUX_VST3 WINDOWS_CLAP_HOST_TOOL WINDOWS_CLAP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"

vst3_state=$1 vst3=$2 clap_tool=$3 clap=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

linux_setting=(BYPASS=1 IN_GAIN=7.5 OUT_GAIN=-4.2 INPUT_SOURCE=2 HPF_STATE=0 LPF_STATE=1 CUERPO=3.3
    MADERA=-9.1 FOCO=11.9 BRILLO=-14.5 COMPRESOR=0.625 COMP_ROUTING=0)
windows_setting=(BYPASS=0 IN_GAIN=-18.3 OUT_GAIN=2.7 INPUT_SOURCE=1 HPF_STATE=1 LPF_STATE=0 CUERPO=-6.1
    MADERA=4.4 FOCO=-2.8 BRILLO=9.6 COMPRESOR=0.071 COMP_ROUTING=1)

# same_values WHERE EXPECTED_SETTING... < ID=value lines: every parameter reported once, each
# within 1e-4 of the setting.
same_values() {
    /usr/bin/python3 -c '
import sys
where, expected = sys.argv[1], dict(a.split("=") for a in sys.argv[2:])
seen = dict(l.strip().split("=") for l in sys.stdin if "=" in l)
wrong = [f"{k}={seen.get(k)} (set {v})" for k, v in expected.items() if k not in seen or abs(float(seen[k]) - float(v)) > 1e-4]
extra = sorted(set(seen) - set(expected))
print(f"{where}: " + ("the same values" if not wrong and not extra else "differs: " + ", ".join(wrong + extra)))
sys.exit(1 if wrong or extra else 0)' "$@"
}

failures=0
"$vst3_state" save "$vst3" "$out/linux.state" "${linux_setting[@]}" >/dev/null
run_wine 120 "$clap_tool" "$(windows_path "$clap")" --load-state "$(windows_path "$out/linux.state")" --print-values \
    | tr -d '\r' | same_values "the Linux VST3's state in the Windows CLAP" "${linux_setting[@]}" || failures=$((failures + 1))

sets=()
for setting in "${windows_setting[@]}"; do sets+=(--set "$setting"); done
run_wine 120 "$clap_tool" "$(windows_path "$clap")" "${sets[@]}" --save-state "$(windows_path "$out/windows.state")" >/dev/null
"$vst3_state" load "$vst3" "$out/windows.state" \
    | same_values "the Windows CLAP's state in the Linux VST3" "${windows_setting[@]}" || failures=$((failures + 1))

[ "$failures" -eq 0 ]
