; The Windows installer: puts the contents of the Windows zip into Program Files\RSA, adds a
; Start-menu entry for rsa.exe and an uninstaller that Add/Remove Programs lists. scripts/windows
; builds it with makensis and these definitions:
;   VERSION    the program's version, three numbers ("1.0.0")
;   OUTFILE    the installer to write
;   ICON       the program's icon, which the installer and the uninstaller show too
;   INSTALLS   an include file of SetOutPath and File lines, one File line per file of the zip
;   REMOVES    an include file that deletes exactly those files and then their folders
;   SIZE_KB    the installed size, which Add/Remove Programs shows
; The uninstaller removes what the installer wrote and nothing else: a file that the user put into
; the folder keeps the folder, and is not deleted with it.

Unicode true
; 64-bit: Program Files and the registry are the system's own, never their 32-bit views, and the
; installer does not start on a 32-bit Windows, where rsa.exe could not run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RSA"

Name "RSA ${VERSION}"
Caption "RSA ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\RSA"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "RSA"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "RSA ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" "2002-2026 RSA teaching tool developers, MIT licence"
VIAddVersionKey "CompanyName" "RSA teaching tool developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; The Start-menu entry is for every user of the machine, as Program Files is.
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "RSA"
  !include "${INSTALLS}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\RSA.lnk" "$INSTDIR\rsa.exe" "" "$INSTDIR\rsa.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "RSA"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\rsa.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\RSA.lnk"
  !include "${REMOVES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
