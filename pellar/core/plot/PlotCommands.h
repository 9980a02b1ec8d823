#pragma once

// The plot view's command ids. Ids at or above 0x8000 serve as wx ids without their top bit, as
// every menu, ribbon button and accelerator of the program sends them.

namespace Tarvex::PlotCmd
{
constexpr int WxId(int commandId) { return commandId >= 0x8000 ? commandId - 0x8000 : commandId; }

inline constexpr int ID_TARVEXPLOT_AXES = 49700;
inline constexpr int ID_TARVEXPLOT_AUTOSCALE = 49701;
inline constexpr int ID_TARVEXPLOT_SETSCALE = 49702;
inline constexpr int ID_TARVEXPLOT_SAVEWMF = 49703;
inline constexpr int ID_TARVEXPLOT_COPY = 49704;
inline constexpr int ID_TARVEXPLOT_UNZOOM = 49705;
inline constexpr int ID_TARVEXPLOT_BITMAP = 49708;
inline constexpr int ID_TARVEXPLOT_FONTBIGGER = 49709;
inline constexpr int ID_TARVEXPLOT_FONTSMALLER = 49710;
inline constexpr int ID_TARVEXPLOT_EDITCOLORS = 49711;
inline constexpr int ID_TARVEXPLOT_RULER = 49713;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_TABBED_PRINT_PREVIEW = 49023;
inline constexpr int ID_CUSTOM_FONT = 32999;
inline constexpr int ID_QUICK_FONT = 33000;

// The texts under which the ribbon offers the commands, and the string table's descriptions.
inline constexpr const char* kAxesText = "Edit Axes";
inline constexpr const char* kSetScaleText = "Set Scale";
inline constexpr const char* kUnzoomText = "Unzoom";
inline constexpr const char* kEditColoursText = "Edit Colours";
inline constexpr const char* kPrintPreviewText = "Print Preview";
inline constexpr const char* kCustomFontText = "Custom Font";
inline constexpr const char* kQuickFontText = "Quick Font";
inline constexpr const char* kEditColoursPrompt = "Edit the line and fill colours\nEdit colours";
inline constexpr const char* kCustomFontPrompt = "Specify custom font scale\nCustom font";
inline constexpr const char* kQuickFontPrompt = "Select font scale from list\nQuick font";
} // namespace Tarvex::PlotCmd
