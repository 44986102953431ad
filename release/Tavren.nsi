; The installer of Tavren: タヴレン.scr and タヴレン.data side by side in the system folder, the
; choice of Tavren as the current screensaver, and an uninstaller in the installed-programs list.
; It speaks Japanese on a Japanese Windows and English on every other, and is drawn at the
; display's resolution. Making Tavren the current screensaver remembers the one chosen before,
; which the uninstaller gives back.
; makensis -DVERSION=x.y.z -DDIST=<folder of the two files> -DICON=<icon> -DREADME=<read-me>
;          -DOUTFILE=<installer>
; Silent use: /S installs; /S /ACTIVE also makes Tavren the current screensaver. The
; uninstaller: /S removes; /S /REMOVEDATA also removes C:\Tavren_Data.
; A 64-bit installer for the 64-bit programs: the system folder is the 64-bit one.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define SAVER "タヴレン.scr"
!define PACKAGE "タヴレン.data"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavren"
!define DESKTOP_KEY "Control Panel\Desktop"
; The user's screensaver before Tavren: its SCRNSAVE.EXE and ScreenSaveActive, each only where
; it had one, and Remembered = 1.
!define REMEMBER_KEY "Software\Tavren\Previous screensaver"

Name "$(ProductName) ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavren"
BrandingText "Tavren ${VERSION}"
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; English first: the language of a Windows that speaks neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString ProductName ${LANG_JAPANESE} "タヴレン"
LangString ProductName ${LANG_ENGLISH} "Tavren"

LangString SaverSection ${LANG_JAPANESE} "タヴレン スクリーンセーバー"
LangString SaverSection ${LANG_ENGLISH} "Tavren screensaver"
LangString ActiveSection ${LANG_JAPANESE} "現在のスクリーンセーバーにする"
LangString ActiveSection ${LANG_ENGLISH} "Make it the current screensaver"
LangString RemoveData ${LANG_JAPANESE} "データフォルダ C:\Tavren_Data も削除しますか？"
LangString RemoveData ${LANG_ENGLISH} "Remove the data folder C:\Tavren_Data as well?"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "タヴレン"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "タヴレン セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "(C) Tavren"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Tavren"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Tavren setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "(C) Tavren"

Section "!$(SaverSection)" SectionSaver
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "${DIST}/${SAVER}"
  File "${DIST}/${PACKAGE}"

  SetOutPath "$INSTDIR"
  File "/oname=ReadMe.txt" "${README}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetRegView 64
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "タヴレン (Tavren)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tavren"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\${SAVER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SectionSaver} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Copies a string value from one key of HKCU to another, or deletes it in the other where the
; first has none.
!macro CopyOrDeleteValue FROM TO NAME
  ClearErrors
  ReadRegStr $0 HKCU "${FROM}" "${NAME}"
  ${If} ${Errors}
    DeleteRegValue HKCU "${TO}" "${NAME}"
  ${Else}
    WriteRegStr HKCU "${TO}" "${NAME}" $0
  ${EndIf}
!macroend

Section "$(ActiveSection)" SectionActive
  ; The screensaver chosen before, unless that is Tavren already (installed again).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "$SYSDIR\${SAVER}"
    DeleteRegKey HKCU "${REMEMBER_KEY}"
    !insertmacro CopyOrDeleteValue "${DESKTOP_KEY}" "${REMEMBER_KEY}" "SCRNSAVE.EXE"
    !insertmacro CopyOrDeleteValue "${DESKTOP_KEY}" "${REMEMBER_KEY}" "ScreenSaveActive"
    WriteRegDWORD HKCU "${REMEMBER_KEY}" "Remembered" 1
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\${SAVER}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

Function .onInit
  ; Asked for on the components page; silently only with /ACTIVE.
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ACTIVE" $1
    ${If} ${Errors}
      SectionSetFlags ${SectionActive} 0
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SYSDIR\${SAVER}"
  Delete "$SYSDIR\${PACKAGE}"

  ; Where Tavren is still the screensaver, the one chosen before it comes back (none where
  ; there was none); a screensaver chosen since stays.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\${SAVER}"
    ReadRegDWORD $1 HKCU "${REMEMBER_KEY}" "Remembered"
    ${If} $1 == 1
      !insertmacro CopyOrDeleteValue "${REMEMBER_KEY}" "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      !insertmacro CopyOrDeleteValue "${REMEMBER_KEY}" "${DESKTOP_KEY}" "ScreenSaveActive"
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${REMEMBER_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Tavren"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    RMDir /r "C:\Tavren_Data"
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "$(RemoveData)" /SD IDNO IDNO keepData
    RMDir /r "C:\Tavren_Data"
    keepData:
  ${EndIf}

  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  SetRegView 64
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd
