#pragma once

// The frame of a document view shown as a tab of the main window's notebook.

#include <wx/defs.h> // wxUSE_AUI, which tabmdi.h reads before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>

namespace Tarvex::TvWin
{
// wxAuiMDIChildFrame is a top-level window by type, but its widget is an ordinary child widget
// inside the notebook, not a GtkWindow. wx's top-level step on realizing (decorations, icons,
// resize grip) casts the widget to a GtkWindow, and GTK prints a warning and a critical each
// time a tab opens. A tab has none of those things, so it skips that step, as wx's own GTK
// notebook child frame does.
class CTabChildFrame : public wxAuiMDIChildFrame
{
public:
    using wxAuiMDIChildFrame::wxAuiMDIChildFrame;

#ifdef __WXGTK__
protected:
    void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
#endif
};

// The document child frame every view of the program opens in.
using CDocTabFrame = wxDocChildFrameAny<CTabChildFrame, wxAuiMDIParentFrame>;
} // namespace Tarvex::TvWin
