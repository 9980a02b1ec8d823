#pragma once

// What the files of the main frame share: the settings it keeps and how a button is drawn.
// Private to groundel/gui/app.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

namespace Groundel::FrameParts
{
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kLookEntry = "ApplicationLook";

// A text as a button shows it: without the access-key marks.
wxString Plain(const std::string& text);
// A stock picture where the toolkit has one; else a tile with the command's initials, coloured
// by the panel, so every button reads at a glance.
wxBitmap ButtonBitmap(int id, const std::string& text, int size, const wxColour& tint);
// The colour of the panel (or tool bar) at an index.
wxColour PanelTint(std::size_t panel);
} // namespace Groundel::FrameParts
