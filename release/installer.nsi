; The Korvel USB I/O installer. Per user and without administrator rights: the programs go into the user's own
; programs folder, where IoBench.INI beside IoBench stays writable, and that folder goes onto the user's own Path, so
; that kio runs from any new command window. It carries both builds and installs the one that matches the installed
; USB library TRELUSB.dll.
;
; Built by release/make-release with:
;   IDENTITY   the build's identity.nsh (VERSION, PRODUCT_NAME, COMPANY_NAME)
;   WIN64_DIR  WIN32_DIR   folders with the stripped Settings.exe, IoBench.exe and kio.exe of each architecture
;                          and the licences: LICENSE-libmodbus.txt, LICENSE-mosquitto*.txt,
;                          LICENSE-libwebsockets.txt, LICENSE-OpenSSL.txt
;   ICON       the installer's icon
;   OUTPUT     the installer to write
;
; The installer itself is a 64-bit program: it runs on 64-bit Windows only. For a 32-bit Windows there is the
; win32 portable zip.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be replaced (a program still running) offers Retry or Abort, never a silent skip.
AllowSkipFiles off

!include "${IDENTITY}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define FOLDER_NAME "Korvel USB IO"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KorvelUSBIO"
!define SETTINGS_SHORTCUT "$SMPROGRAMS\${FOLDER_NAME}\Korvel Settings.lnk"
!define IOBENCH_SHORTCUT "$SMPROGRAMS\${FOLDER_NAME}\Korvel IoBench.lnk"

!include "${__FILEDIR__}\UserPath.nsh"

Name "${PRODUCT_NAME} ${VERSION}"
OutFile "${OUTPUT}"
; The user's own programs folder (what Windows calls UserProgramFiles); an earlier installation's folder wins.
InstallDir "$LOCALAPPDATA\Programs\${FOLDER_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY_NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${COMPANY_NAME}"

Var Choice ; the sentence about the chosen build that the finish page shows

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_TITLE "${PRODUCT_NAME} ${VERSION} is installed"
!define MUI_FINISHPAGE_TEXT "$Choice$\r$\n$\r$\nStart Settings or IoBench from the Start menu, folder ${FOLDER_NAME}.\
$\r$\n$\r$\n$PathNote"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; MachineOf <path>: pushes "amd64", "x86", "other" (a program for another processor) or "" (missing, not a program).
; Decided by the Machine field of the file's PE header, not by the folder it was found in.
!macro MachineOf path
    Push "${path}"
    Call MachineOf
!macroend

Function MachineOf
    Exch $0 ; the path, then the result
    Push $1 ; the open file
    Push $2 ; bytes read
    Push $3
    Push $4
    StrCpy $4 ""
    ClearErrors
    FileOpen $1 $0 r
    ${IfNot} ${Errors}
        FileReadByte $1 $2
        FileReadByte $1 $3
        ${If} $2 = 77 ; "MZ"
        ${AndIf} $3 = 90
            ; The PE header's offset, a little-endian 32-bit number at 0x3C.
            FileSeek $1 0x3C SET
            FileReadByte $1 $2
            FileReadByte $1 $3
            IntOp $3 $3 << 8
            IntOp $2 $2 | $3
            FileReadByte $1 $3
            IntOp $3 $3 << 16
            IntOp $2 $2 | $3
            FileReadByte $1 $3
            IntOp $3 $3 << 24
            IntOp $2 $2 | $3
            FileSeek $1 $2 SET
            ; "PE\0\0", then the Machine field.
            FileReadByte $1 $2
            FileReadByte $1 $3
            ${If} $2 = 80
            ${AndIf} $3 = 69
                FileReadByte $1 $2
                FileReadByte $1 $3
                IntOp $2 $2 | $3
                FileReadByte $1 $3
                FileReadByte $1 $0
                IntOp $0 $0 << 8
                IntOp $3 $3 | $0
                ${IfNot} ${Errors}
                ${AndIf} $2 = 0
                    ${If} $3 = 0x8664
                        StrCpy $4 "amd64"
                    ${ElseIf} $3 = 0x014C
                        StrCpy $4 "x86"
                    ${Else}
                        StrCpy $4 "other"
                    ${EndIf}
                ${EndIf}
            ${EndIf}
        ${EndIf}
        FileClose $1
    ${EndIf}
    StrCpy $0 $4
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

Section "-Programs, 64-bit" ProgramsWin64
    SetOutPath "$INSTDIR"
    File "${WIN64_DIR}/Settings.exe"
    File "${WIN64_DIR}/IoBench.exe"
    File "${WIN64_DIR}/kio.exe"
    File "${WIN64_DIR}/LICENSE-libmodbus.txt"
    File "${WIN64_DIR}/LICENSE-mosquitto.txt"
    File "${WIN64_DIR}/LICENSE-mosquitto-EPL-V20.txt"
    File "${WIN64_DIR}/LICENSE-mosquitto-EDL-V10.txt"
    File "${WIN64_DIR}/LICENSE-libwebsockets.txt"
    File "${WIN64_DIR}/LICENSE-OpenSSL.txt"
SectionEnd

Section /o "-Programs, 32-bit" ProgramsWin32
    SetOutPath "$INSTDIR"
    File "${WIN32_DIR}/Settings.exe"
    File "${WIN32_DIR}/IoBench.exe"
    File "${WIN32_DIR}/kio.exe"
    File "${WIN32_DIR}/LICENSE-libmodbus.txt"
    File "${WIN32_DIR}/LICENSE-mosquitto.txt"
    File "${WIN32_DIR}/LICENSE-mosquitto-EPL-V20.txt"
    File "${WIN32_DIR}/LICENSE-mosquitto-EDL-V10.txt"
    File "${WIN32_DIR}/LICENSE-libwebsockets.txt"
    File "${WIN32_DIR}/LICENSE-OpenSSL.txt"
SectionEnd

Section "-Start menu and uninstaller"
    DetailPrint "$Choice"
    ; The shortcuts start the programs in their own folder.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateDirectory "$SMPROGRAMS\${FOLDER_NAME}"
    CreateShortcut "${SETTINGS_SHORTCUT}" "$INSTDIR\Settings.exe" "" "$INSTDIR\Settings.exe" 0 SW_SHOWNORMAL "" \
        "Setup guide for the board"
    CreateShortcut "${IOBENCH_SHORTCUT}" "$INSTDIR\IoBench.exe" "" "$INSTDIR\IoBench.exe" 0 SW_SHOWNORMAL "" \
        "Switch outputs, watch inputs, name the signals"

    ${If} ${SectionIsSelected} ${ProgramsWin32}
        SectionGetSize ${ProgramsWin32} $0
    ${Else}
        SectionGetSize ${ProgramsWin64} $0
    ${EndIf}
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Settings.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "-Command line"
    Call AddInstallFolderToPath
SectionEnd

; The 64-bit build unless the only USB library installed is a 32-bit one: a program can load only a library of
; its own bitness. The library's own installer puts it into the system folders; both are looked at, and each file
; is judged by its header, since a library in the wrong folder is not unusual.
Function ChooseBuild
    StrCpy $Choice "The 64-bit programs are installed. No USB library TRELUSB.dll was found on this computer; \
IoBench needs the one that comes with the board's driver."
    StrCpy $0 ""
    ${ForEach} $1 0 1 + 1
        ${If} $1 = 0
            StrCpy $2 "$WINDIR\System32\TRELUSB.dll"
        ${Else}
            StrCpy $2 "$WINDIR\SysWOW64\TRELUSB.dll"
        ${EndIf}
        !insertmacro MachineOf $2
        Pop $3
        ${If} $3 == "amd64"
            StrCpy $Choice "The 64-bit programs are installed, to match the 64-bit USB library $2."
            StrCpy $0 "win64"
        ${ElseIf} $3 == "x86"
        ${AndIf} $0 == ""
            StrCpy $Choice "The 32-bit programs are installed, to match the 32-bit USB library $2."
            StrCpy $0 "win32"
        ${EndIf}
    ${Next}
    ${If} $0 == "win32"
        !insertmacro UnselectSection ${ProgramsWin64}
        !insertmacro SelectSection ${ProgramsWin32}
    ${EndIf}
FunctionEnd

Function .onInit
    SetShellVarContext current
    Call ChooseBuild
FunctionEnd

; Removes exactly what the installer put there, its entry of the Path included. IoBench.INI with the signal names, and
; anything else in the folder, stays, and so does the folder that holds it.
Section "Uninstall"
    SetShellVarContext current
    Call un.RemoveInstallFolderFromPath
    Delete "$INSTDIR\Settings.exe"
    Delete "$INSTDIR\IoBench.exe"
    Delete "$INSTDIR\kio.exe"
    Delete "$INSTDIR\LICENSE-libmodbus.txt"
    Delete "$INSTDIR\LICENSE-mosquitto.txt"
    Delete "$INSTDIR\LICENSE-mosquitto-EPL-V20.txt"
    Delete "$INSTDIR\LICENSE-mosquitto-EDL-V10.txt"
    Delete "$INSTDIR\LICENSE-libwebsockets.txt"
    Delete "$INSTDIR\LICENSE-OpenSSL.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "${SETTINGS_SHORTCUT}"
    Delete "${IOBENCH_SHORTCUT}"
    RMDir "$SMPROGRAMS\${FOLDER_NAME}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
