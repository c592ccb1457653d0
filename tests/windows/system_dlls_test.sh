#!/usr/bin/env bash
# Each Windows binary may import only DLLs that every Windows installation has: the MinGW
# runtime (libstdc++, libgcc, winpthread) must be linked in, not needed beside the binary.
# Usage: system_dlls_test.sh BINARY...
set -euo pipefail

# Windows's own libraries, lower case; JUCE loads the rest it uses (dwmapi, d2d1, ...) itself.
system_dlls=(advapi32.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll dxgi.dll gdi32.dll
    imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll rpcrt4.dll setupapi.dll shell32.dll
    shlwapi.dll user32.dll version.dll winhttp.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll)

status=0
for binary in "$@"; do
    [ -f "$binary" ] || { echo "missing: $binary (run scripts/build-windows)"; status=1; continue; }
    imports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
    echo "$(basename "$binary"): $(echo $imports)"
    for dll in $imports; do
        [[ " ${system_dlls[*]} " == *" $dll "* ]] || { echo "  imports $dll, which Windows does not have"; status=1; }
    done
    [ -n "$imports" ] || { echo "  imports nothing: not a Windows binary?"; status=1; }
done
exit "$status"
