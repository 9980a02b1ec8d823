/*
 * Builds preview captions in two steps: the view overload finds a name, from the frame's title, a
 * plain window's label or the document, and the string overload trims it and adds the suffix.
 */
#include "tvwin/PreviewTitle.h"

#include <wx/docview.h>
#include <wx/toplevel.h>

namespace Tarvex::TvWin
{
wxString PrintPreviewTitle(const wxString& windowTitle)
{
    const wxString title = windowTitle.Strip(wxString::both);
    return title.empty() ? wxString("Print Preview") : title + " - Print Preview";
}

wxString PrintPreviewTitle(const wxView& view)
{
    wxString title;
    if (const auto* frame = dynamic_cast<const wxTopLevelWindow*>(view.GetFrame()))
    {
        title = frame->GetTitle();
    }
    else if (const wxWindow* window = view.GetFrame())
    {
        title = window->GetLabel();
    }
    // Covers both a missing frame and a frame with an empty title.
    if (title.empty() && view.GetDocument())
    {
        title = view.GetDocument()->GetUserReadableName();
    }
    return PrintPreviewTitle(title);
}
} // namespace Tarvex::TvWin
