#!/usr/bin/env bash
# pluginval for Windows at strictness 10 on the Windows VST3 under Wine, editor tests included.
# Usage: pluginval_test.sh PLUGINVAL_EXE VST3_BUNDLE [pluginval options...]
set -euo pipefail
source "$(dirname "$0")/wine.sh"

pluginval=$1 bundle=$2
shift 2
run_wine 900 "$pluginval" --strictness-level 10 --timeout-ms 120000 "$@" --validate "$(windows_path "$bundle")"
