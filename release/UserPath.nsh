; The user's own Path (HKCU\Environment, value "Path"): the installer adds the installation folder to it, so that kio
; runs from any new command window, and the uninstaller takes exactly that entry out again. The value keeps its type
; (REG_EXPAND_SZ or REG_SZ; created as REG_EXPAND_SZ when missing) and every other entry; running programs are told
; that the environment changed.
;
; NSIS strings hold NSIS_MAX_STRLEN characters, the terminator included. A Path that could not be read and written
; whole within that is never cut: it is left as it was, and PathNote says so for the finish page and the log.
;
; The uninstall key keeps what was added: PathEntry, the exact text appended (the folder, after a ";" where one was
; needed), and PathCreated, 1 when the value did not exist before. A folder already on the Path is not added again, and
; then nothing is kept, so that an entry the user made stays.
;
; Needs UNINSTALL_KEY; include after LogicLib.nsh.

!include "WinCore.nsh"
!include "Win\WinNT.nsh"
!include "WinMessages.nsh"

!define USER_ENVIRONMENT "Environment"
!define USER_PATH "Path"
!define USER_PATH_KEY_ACCESS 0x0001 ; KEY_QUERY_VALUE

Var PathNote ; one sentence about the Path for the finish page, or empty
Var PathExists ; 1 when the value exists (set by ReadPathShape)
Var PathType ; its type: ${REG_SZ}, ${REG_EXPAND_SZ} or another
Var PathLength ; its length in characters, the terminator included

; Writes the text as the value, of the type it had.
!macro WRITE_USER_PATH text
    ${If} $PathType = ${REG_SZ}
        WriteRegStr HKCU "${USER_ENVIRONMENT}" "${USER_PATH}" "${text}"
    ${Else}
        WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "${USER_PATH}" "${text}"
    ${EndIf}
!macroend

!macro USER_PATH_FUNCTIONS un

; Reads the value's existence, type and length without reading the value itself, which a string too long for NSIS
; would come back cut.
Function ${un}ReadPathShape
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy $PathExists 0
    StrCpy $PathType 0
    StrCpy $PathLength 0
    System::Call 'advapi32::RegOpenKeyExW(p ${HKEY_CURRENT_USER}, w "${USER_ENVIRONMENT}", i 0, i ${USER_PATH_KEY_ACCESS}, *p .r3) i .r0'
    ${If} $0 = 0
        System::Call 'advapi32::RegQueryValueExW(p r3, w "${USER_PATH}", p 0, *i .r1, p 0, *i .r2) i .r0'
        ${If} $0 = 0
            StrCpy $PathExists 1
            StrCpy $PathType $1
            ; Bytes of UTF-16, a terminator stored or not: rounded up, so that a length is never too small.
            IntOp $PathLength $2 + 1
            IntOp $PathLength $PathLength / 2
        ${EndIf}
        System::Call 'advapi32::RegCloseKey(p r3)'
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Whether the value may be read and written as text within NSIS's strings once `extra` characters are added.
; Push extra; Call ReadablePath; Pop result (1 or 0). Needs ReadPathShape first.
Function ${un}ReadablePath
    Exch $0
    ${If} $PathType != ${REG_SZ}
    ${AndIf} $PathType != ${REG_EXPAND_SZ}
        StrCpy $0 0
    ${Else}
        IntOp $0 $0 + $PathLength
        ${If} $0 < ${NSIS_MAX_STRLEN}
            StrCpy $0 1
        ${Else}
            StrCpy $0 0
        ${EndIf}
    ${EndIf}
    Exch $0
FunctionEnd

; Tells running programs (Explorer above all, which starts the command windows) that the environment changed.
Function ${un}AnnounceEnvironment
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${USER_ENVIRONMENT}" /TIMEOUT=5000
FunctionEnd

; Takes out of the Path what an installation added: exactly the text appended when it is still at the end, otherwise
; the entry equal to the folder (with one separator beside it). The value is deleted when nothing else is left in a
; value the installation created. Push entry (PathEntry); Push created (PathCreated); Call TakeOutOfPath.
Function ${un}TakeOutOfPath
    Exch $1 ; created
    Exch
    Exch $0 ; entry
    Push $2 ; the Path
    Push $3
    Push $4
    Push $5
    Push $6
    Push $7
    Call ${un}ReadPathShape
    Push 0
    Call ${un}ReadablePath
    Pop $3
    ${If} $PathExists = 0
        Goto done
    ${ElseIf} $3 = 0
        DetailPrint "Your Path is longer than this uninstaller can change safely, so it was left as it was; take \
$INSTDIR out of it yourself."
        Goto done
    ${EndIf}
    ReadRegStr $2 HKCU "${USER_ENVIRONMENT}" "${USER_PATH}"
    StrLen $3 $0
    StrLen $4 $2
    StrCpy $5 $2 "" -$3
    ${If} $3 <= $4
    ${AndIf} $5 S== $0
        IntOp $4 $4 - $3
        StrCpy $2 $2 $4
    ${Else}
        ; The folder as one entry anywhere: from each entry's start $5, its end $6 is the next ";" or the end.
        StrCpy $7 $0 1
        ${If} $7 == ";"
            StrCpy $0 $0 "" 1
            StrLen $3 $0
        ${EndIf}
        StrCpy $5 0
        ${DoWhile} $5 <= $4
            StrCpy $6 $5
            ${Do}
                StrCpy $7 $2 1 $6
                ${IfThen} $7 == ";" ${|} ${ExitDo} ${|}
                ${IfThen} $6 >= $4 ${|} ${ExitDo} ${|}
                IntOp $6 $6 + 1
            ${Loop}
            IntOp $7 $6 - $5
            StrCpy $7 $2 $7 $5
            ${If} $7 S== $0
                ${If} $5 > 0
                    IntOp $5 $5 - 1
                ${ElseIf} $6 < $4
                    IntOp $6 $6 + 1
                ${EndIf}
                StrCpy $7 $2 $5
                StrCpy $2 $2 "" $6
                StrCpy $2 "$7$2"
                Goto write
            ${EndIf}
            IntOp $5 $6 + 1
        ${Loop}
        Goto done
    ${EndIf}
write:
    ${If} $2 == ""
    ${AndIf} $1 = 1
        DeleteRegValue HKCU "${USER_ENVIRONMENT}" "${USER_PATH}"
    ${Else}
        !insertmacro WRITE_USER_PATH $2
    ${EndIf}
    Call ${un}AnnounceEnvironment
done:
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

!macroend

!insertmacro USER_PATH_FUNCTIONS ""
!insertmacro USER_PATH_FUNCTIONS "un."

; Whether the folder is an entry of the Path text, with or without a separator at its end, in any case.
; Push text; Push folder; Call PathHasFolder; Pop result (1 or 0).
Function PathHasFolder
    Exch $1 ; folder
    Exch
    Exch $0 ; text
    Push $2
    Push $3
    Push $4
    Push $5
    StrCpy $2 "" ; the entry so far
    StrCpy $3 0
    StrLen $4 $0
    ${Do}
        StrCpy $5 $0 1 $3
        ${If} $3 >= $4
        ${OrIf} $5 == ";"
            ${If} $2 == $1
            ${OrIf} $2 == "$1\"
                StrCpy $0 1
                Goto found
            ${EndIf}
            ${IfThen} $3 >= $4 ${|} ${ExitDo} ${|}
            StrCpy $2 ""
        ${Else}
            StrCpy $2 "$2$5"
        ${EndIf}
        IntOp $3 $3 + 1
    ${Loop}
    StrCpy $0 0
found:
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; Adds the installation folder to the end of the Path, where the user's own entries keep their precedence, and notes
; in the uninstall key what was added. What an installation into another folder added is taken out first.
Function AddInstallFolderToPath
    Push $0
    Push $1
    Push $2
    Push $3
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
    ${If} $0 != ""
        StrCpy $1 $0 1
        StrCpy $2 $0
        ${IfThen} $1 == ";" ${|} StrCpy $2 $0 "" 1 ${|}
        ${If} $2 != $INSTDIR
            ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "PathCreated"
            Push $0
            Push $1
            Call TakeOutOfPath
            DeleteRegValue HKCU "${UNINSTALL_KEY}" "PathEntry"
            DeleteRegValue HKCU "${UNINSTALL_KEY}" "PathCreated"
        ${EndIf}
    ${EndIf}

    StrCpy $PathNote "kio, the command-line tool, runs from new command windows: $INSTDIR is on your Path."
    Call ReadPathShape
    StrLen $0 $INSTDIR
    IntOp $0 $0 + 1
    Push $0
    Call ReadablePath
    Pop $1
    ${If} $PathExists = 0
        WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "${USER_PATH}" $INSTDIR
        WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" $INSTDIR
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" 1
        Call AnnounceEnvironment
    ${ElseIf} $PathType != ${REG_SZ}
    ${AndIf} $PathType != ${REG_EXPAND_SZ}
        StrCpy $PathNote "Your Path is not a text value, so it was left as it was: to run kio from any command \
window, add $INSTDIR to it yourself."
    ${ElseIf} $1 = 0
        StrCpy $PathNote "Your Path is longer than this installer can change safely, so it was left as it was: to \
run kio from any command window, add $INSTDIR to it yourself."
    ${Else}
        ReadRegStr $2 HKCU "${USER_ENVIRONMENT}" "${USER_PATH}"
        Push $2
        Push $INSTDIR
        Call PathHasFolder
        Pop $1
        ${If} $1 = 0
            ; After a separator, unless the value is empty or ends in one.
            StrCpy $3 $2 1 -1
            ${If} $2 == ""
            ${OrIf} $3 == ";"
                StrCpy $0 $INSTDIR
            ${Else}
                StrCpy $0 ";$INSTDIR"
            ${EndIf}
            !insertmacro WRITE_USER_PATH "$2$0"
            WriteRegStr HKCU "${UNINSTALL_KEY}" "PathEntry" $0
            WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" 0
            Call AnnounceEnvironment
        ${EndIf}
    ${EndIf}
    DetailPrint $PathNote
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Takes out of the Path what this installation added, if it added anything.
Function un.RemoveInstallFolderFromPath
    Push $0
    Push $1
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PathEntry"
    ${If} $0 != ""
        ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "PathCreated"
        Push $0
        Push $1
        Call un.TakeOutOfPath
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd
