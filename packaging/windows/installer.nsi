; The Windows installer: the program, a Start-menu shortcut and an uninstaller that
; Add/Remove Programs lists, for the user who runs it or for every user of the machine.
; Built by the setup target:
;   makensis -DMUX_VERSION=1.0.0 -DMUX_EXE=<program> -DMUX_ICON=<icon> -DMUX_OUTFILE=<file> installer.nsi
; With -DMUX_AMD64 it is a 64-bit installer of a 64-bit program, for machines and Wine
; set-ups that run no 32-bit code; the shipped one is the 32-bit installer.
; With -DMUX_SIGN=<command> the uninstaller is signed before it is packed, and the installer
; once written: NSIS runs the command with the file's path added.
Unicode true
!ifdef MUX_AMD64
  Target amd64-unicode
  !define MULTIUSER_USE_PROGRAMFILES64
!endif
SetCompressor /SOLID lzma
; The installer carries no file times, so the same program gives the same installer.
SetDateSave off
!ifdef MUX_SIGN
  !uninstfinalize '${MUX_SIGN} "%1"' = 0
  !finalize '${MUX_SIGN} "%1"' = 0
!endif

!define PRODUCT "Vessiro MUX Wizard"
!define PROGRAM "vessiro-mux-wizard.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VessiroMuxWizard"

; Run by an administrator it asks to elevate and installs for all users, as a page offers;
; run by anyone else it installs for that user alone (the user's own programs folder,
; Start menu and registry hive) without asking for rights the user does not have.
; /AllUsers and /CurrentUser choose without the page. An installation of the chosen kind
; that exists already is updated where it is.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "Install ${PRODUCT} for anyone who uses this computer, or only for yourself."
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "Anyone who uses this computer (all users)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "Only for me"
; The uninstaller finds its kind by where it lies (un.onInit), not by the user's rights.
!define MULTIUSER_NOUNINSTALL
!include MultiUser.nsh
!include LogicLib.nsh

Name "${PRODUCT}"
OutFile "${MUX_OUTFILE}"
Icon "${MUX_ICON}"
UninstallIcon "${MUX_ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${MUX_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "Vessiro"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${MUX_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${MUX_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Vessiro"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; A folder given with /D= wins over the default of the chosen kind.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; An update replaces the installation of its kind in place: the old version's own
; uninstaller removes what that version made, files that the new one no longer ships
; included, so the folder keeps no stale file and Add/Remove Programs one entry. Whether
; that installation made the folder above its own carries over into $1.
Function RemovePreviousVersion
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\uninstall.exe"
    Return
  ${EndIf}
  ; _?= runs it from where it lies and waits for it; so it cannot delete itself.
  ExecWait '"$0\uninstall.exe" /S _?=$0'
  Delete "$0\uninstall.exe"
  RMDir "$0"
FunctionEnd

Section "Install"
  StrCpy $1 ""
  Call RemovePreviousVersion
  ; The per-user programs folder is made when the first program goes there; the
  ; uninstaller removes it again if an installer of ours made it and it is empty then.
  ${IfNot} ${FileExists} "$INSTDIR\..\*.*"
    StrCpy $1 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM}" "${MUX_EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${MUX_VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Vessiro"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $1 == 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeParentFolder" 1
  ${EndIf}
SectionEnd

; The uninstaller removes the installation it belongs to: the user's own when it lies in
; the folder that the user's entry names, else the one for all users, which needs rights.
Function un.onInit
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext current
    Return
  ${EndIf}
  SetShellVarContext all
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for all users of this computer; removing it needs administrator rights." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only empty folders go: files someone put there stay.
  RMDir "$INSTDIR"
  ${If} $1 == 1
    RMDir "$INSTDIR\.."
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
