; The Windows installer of VELDOR Solvane Pro: a per-user installation (no
; administrator rights) into %LOCALAPPDATA%\Programs\Solvane, a Start-menu and
; a desktop shortcut, an entry in the user's installed programs, and an
; uninstaller that never touches the user's data. "/S" installs silently
; (updates). Built by scripts/package-windows:
;   makensis -DVERSION=x.y.z -DPROGRAM_DIR=<programs> -DICON=<.ico> -DOUTFILE=<setup.exe> installer.nsi

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "VELDOR Solvane Pro"
!define PUBLISHER "VELDOR"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.veldor.solvane"
; The WebView2 runtime's client key, per machine (64-bit view) or per user.
!define WEBVIEW2_CLIENT "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Solvane"
BrandingText "${PUBLISHER}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Solvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${PRODUCT}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

LangString RuntimeMissing ${LANG_FRENCH} "${PRODUCT} a besoin du composant Microsoft Edge WebView2 Runtime, \
qui est absent de cet ordinateur.$\r$\n$\r$\nL'installation continue, mais l'application ne pourra \
démarrer qu'une fois ce composant installé : téléchargez-le gratuitement sur le site de Microsoft \
(page « Microsoft Edge WebView2 », programme « Evergreen Bootstrapper »)."
LangString StillRunning ${LANG_FRENCH} "${PRODUCT} est encore ouvert. Fermez l'application, puis \
choisissez Réessayer."

Function .onInit
  SetShellVarContext current
  ; Installed per machine, per user, or in the 32-bit view of an older install.
  SetRegView 64
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${WEBVIEW2_CLIENT}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKLM "SOFTWARE\${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(RuntimeMissing)" /SD IDOK
  ${EndIf}
FunctionEnd

Section "Programme"
  SetOutPath "$INSTDIR"
  ; An update replaces a running program only once it is closed.
  retry:
  ClearErrors
  File "${PROGRAM_DIR}\Solvane.exe"
  ${If} ${Errors}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
  File "${PROGRAM_DIR}\WebView2Loader.dll"
  File "${PROGRAM_DIR}\solvane-host-cli.exe"
  WriteUninstaller "$INSTDIR\Desinstaller.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Solvane.exe"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\Solvane.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Solvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Desinstaller.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Desinstaller.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Only what the installer put there: the web view's folder, the team state
; file and the saved documents stay where they are.
Section "Uninstall"
  Delete "$INSTDIR\Solvane.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\solvane-host-cli.exe"
  Delete "$INSTDIR\Desinstaller.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
