#pragma once

// The caption of a print preview window. Every view's preview is named after the window it
// previews, so the plan, the charts, the 3D view and the text output read alike:
// "walk1.json : Plan - Print Preview".

#include <wx/string.h>

class wxView;

namespace Tarvex::TvWin
{
// `windowTitle` as its tab shows it; a view without one gives the plain "Print Preview".
wxString PrintPreviewTitle(const wxString& windowTitle);
// The same for a view, from its frame's title (or, without a frame, its document's name).
wxString PrintPreviewTitle(const wxView& view);
} // namespace Tarvex::TvWin
