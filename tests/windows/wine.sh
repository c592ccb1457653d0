# Sourced by the Windows tests: runs Windows programs under Wine in the run's private prefix.
# Expects WINEPREFIX in the environment (tests/windows/CMakeLists.txt sets it).
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine links the prefix's Documents and Desktop to the home folder's: a home of the prefix's own
# keeps the tests' files out of the user's.
export HOME="$WINEPREFIX-home"
mkdir -p "$HOME"

# run_wine SECONDS PROGRAM [ARGUMENTS...]: Wine needs an X server even for JUCE's hidden message
# window, and a crash would start its debugger and wait for ever, hence the display and timeout.
# It returns once every process in the prefix has ended, so that a program that hands over to
# another (an uninstaller runs a copy of itself) has finished too, with the display still there.
run_wine() {
    local seconds=$1
    shift
    local display=()
    [ -n "${DISPLAY:-}" ] || display=(xvfb-run -a)
    timeout --kill-after=10 "$seconds" "${display[@]}" \
        sh -c 'wine "$@"; code=$?; wineserver -w; exit $code' run_wine "$@"
}

# windows_path PATH: the Unix path as Wine's Z: drive shows it.
windows_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

# check WHAT COMMAND [ARGUMENTS...]: runs one check of a test, prints ok or FAILED with what it
# checks, and counts the failures in $failures.
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
