; The Windows installer: the program into Program Files, a Start-menu shortcut and an
; uninstaller that Add/Remove Programs lists. Built by the setup target:
;   makensis -DMUX_VERSION=1.0.0 -DMUX_EXE=<program> -DMUX_ICON=<icon> -DMUX_OUTFILE=<file> installer.nsi
; With -DMUX_AMD64 it is a 64-bit installer of a 64-bit program, for machines and Wine
; set-ups that run no 32-bit code; the shipped one is the 32-bit installer.
Unicode true
!ifdef MUX_AMD64
  Target amd64-unicode
  !define MUX_PROGRAM_FILES "$PROGRAMFILES64"
!else
  !define MUX_PROGRAM_FILES "$PROGRAMFILES"
!endif
SetCompressor /SOLID lzma

!define PRODUCT "Vessiro MUX Wizard"
!define PROGRAM "vessiro-mux-wizard.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VessiroMuxWizard"

Name "${PRODUCT}"
OutFile "${MUX_OUTFILE}"
Icon "${MUX_ICON}"
UninstallIcon "${MUX_ICON}"
InstallDir "${MUX_PROGRAM_FILES}\${PRODUCT}"
; A repair or update goes where the first install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${MUX_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "Vessiro"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${MUX_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${MUX_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Vessiro"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  ; The shortcut and the uninstall entry belong to every user of the machine.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM}" "${MUX_EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${MUX_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vessiro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: files someone put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
