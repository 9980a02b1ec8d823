#pragma once

// Command ids of the program. The given numbers are 16-bit command ids; wx ids must stay below
// 0x8000, so an id at or above it is used without its top bit (WxId). Every menu, button and
// accelerator goes through WxId, so all of them send the same id.

#include "groundel/app/core/CommandNumbers.h"

namespace Groundel::Cmd
{
inline constexpr int FileNew = WxId(57600);
inline constexpr int FileOpen = WxId(57601);
inline constexpr int FileClose = WxId(57602);
inline constexpr int FileSave = WxId(57603);
inline constexpr int FileSaveAs = WxId(57604);
inline constexpr int FilePrintSetup = WxId(57606);
inline constexpr int FileSendMail = WxId(57612);
inline constexpr int FileMru1 = WxId(57616); // and the eleven ids after it, for twelve recent files
inline constexpr int AppExit = WxId(57665);
inline constexpr int AppAbout = WxId(57664);
inline constexpr int AboutGroundel = WxId(49812);
inline constexpr int HelpFile = WxId(49801);
inline constexpr int ReleaseNotes = WxId(31747);
inline constexpr int HelpPdf = WxId(49802);
inline constexpr int TarvexHome = WxId(49803);
inline constexpr int AppHome = WxId(49804);
inline constexpr int Documentation = WxId(49805);
inline constexpr int UserVoice = WxId(49806);
inline constexpr int Tutorials = WxId(49807);
inline constexpr int TechSupport = WxId(49808);
inline constexpr int ChangeLog = WxId(49810);
inline constexpr int CheckForUpdates = WxId(49811);
inline constexpr int ContactSupport = WxId(9633);
inline constexpr int StartDialog = WxId(31721);
inline constexpr int SaveManualBackup = WxId(33352);
inline constexpr int Analyse = WxId(31705);
inline constexpr int EditUndo = 284;
inline constexpr int EditRedo = 285;
inline constexpr int DataPolylines = WxId(31690);
inline constexpr int ResultsTextOutput = WxId(3899);
} // namespace Groundel::Cmd
