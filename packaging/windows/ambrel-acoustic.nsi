; The Windows installer: the VST3 into the common VST3 folder, the factory presets where Windows
; VST3 hosts look for them, the Standalone and the renderer into Program Files with a Start-menu
; entry, the CLAP plug-in into the common CLAP folder (a part the user may leave out), and an
; uninstaller that removes exactly these.
;
; scripts/build-windows runs makensis with VERSION, OUTFILE, STANDALONE, CLAP_FILE, RENDER and
; FILE_LISTS defined; FILE_LISTS is an include it writes with the Install/Remove macros of the
; bundle's and the presets' files.

Unicode true
; A 64-bit stub: 64-bit-only Windows installations (and Wine prefixes) cannot start the 32-bit one.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "ORU Ambrel Acoustic"
!define MAKER "Holmvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${MAKER} ${PRODUCT}"
!define VST3_FOLDER "$COMMONFILES64\VST3"
!define PRESET_FOLDER "$DOCUMENTS\VST3 Presets\${MAKER}\${PRODUCT}"
!define CLAP_FOLDER "$COMMONFILES64\CLAP"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${MAKER}\${PRODUCT}"

!include "${FILE_LISTS}"
!include "LogicLib.nsh"
!include "MUI2.nsh"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetRegView 64
    ; The presets go to the installing user's Documents, the shortcut to every user's Start menu.
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext current
FunctionEnd

Section "${PRODUCT} (VST3, Standalone, renderer)" MainSection
    SectionIn RO
    !insertmacro InstallVst3Bundle "${VST3_FOLDER}\${PRODUCT}.vst3"
    !insertmacro InstallPresets "${PRESET_FOLDER}"

    SetOutPath "$INSTDIR"
    File "/oname=${PRODUCT}.exe" "${STANDALONE}"
    File "/oname=ambrel-render.exe" "${RENDER}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\${MAKER}"
    CreateShortcut "$SMPROGRAMS\${MAKER}\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
    SetShellVarContext current

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "CLAP plug-in" ClapSection
    SetOutPath "${CLAP_FOLDER}"
    File "/oname=${PRODUCT}.clap" "${CLAP_FILE}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "ClapInstalled" 1
SectionEnd

Section "Uninstall"
    !insertmacro RemoveVst3Bundle "${VST3_FOLDER}\${PRODUCT}.vst3"
    ; Only the factory presets: the user's own in the same folder stay, and so does the folder.
    !insertmacro RemovePresets "${PRESET_FOLDER}"
    RMDir "$DOCUMENTS\VST3 Presets\${MAKER}"
    ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "ClapInstalled"
    ${If} $0 == 1
        Delete "${CLAP_FOLDER}\${PRODUCT}.clap"
    ${EndIf}

    SetShellVarContext all
    Delete "$SMPROGRAMS\${MAKER}\${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${MAKER}"
    SetShellVarContext current

    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\ambrel-render.exe"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${MAKER}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
