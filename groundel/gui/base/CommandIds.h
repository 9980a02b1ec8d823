#pragma once

// The wx ids of the commands that windows send or catch by name (the command ids themselves
// and WxId are in core/Commands.h).

#include "groundel/core/commands/Commands.h"

namespace Groundel::Cmd
{
inline constexpr int FileNew = WxId(kFileNew);
inline constexpr int FileOpen = WxId(kFileOpen);
inline constexpr int FileClose = WxId(kFileClose);
inline constexpr int FileSave = WxId(kFileSave);
inline constexpr int FileSaveAs = WxId(kFileSaveAs);
inline constexpr int FilePrintSetup = WxId(kFilePrintSetup);
inline constexpr int FileSendMail = WxId(kFileSendMail);
inline constexpr int FileMru1 = WxId(kFileMru1); // and the eleven ids after it, for twelve recent files
inline constexpr int AppExit = WxId(kAppExit);
inline constexpr int AppAbout = WxId(kAppAbout);
inline constexpr int AboutGroundel = WxId(kAboutGroundel);
inline constexpr int HelpFile = WxId(kManual);
inline constexpr int ReleaseNotes = WxId(kReleaseNotes);
inline constexpr int HelpPdf = WxId(kManualPdf);
inline constexpr int TarvexHome = WxId(kTarvexHome);
inline constexpr int AppHome = WxId(kAppHome);
inline constexpr int Documentation = WxId(kDocumentation);
inline constexpr int UserVoice = WxId(kUserVoice);
inline constexpr int Tutorials = WxId(kTutorials);
inline constexpr int TechSupport = WxId(kTechSupport);
inline constexpr int ChangeLog = WxId(kChangeLog);
inline constexpr int CheckForUpdates = WxId(kCheckForUpdates);
inline constexpr int ContactSupport = WxId(kContactSupport);
inline constexpr int StartDialog = WxId(kStartDialog);
inline constexpr int SaveManualBackup = WxId(kSaveManualBackup);
inline constexpr int Analyse = WxId(kAnalyse);
inline constexpr int EditUndo = kEditDocUndo;
inline constexpr int EditRedo = kEditDocRedo;
inline constexpr int DataPolylines = WxId(kDataPolylines);
inline constexpr int ResultsTextOutput = WxId(kTextOutputResults);
} // namespace Groundel::Cmd
