#pragma once

// The windowing library's model document: a wxDocument that knows its views by template slot
// and title (for OpenTarvexView and IsTarvexViewOpen) and carries the flag that makes the
// next save ask for another file name.

#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>

#include <functional>
#include <string>

namespace Tarvex
{

class CModelDoc : public wxDocument
{
public:
    CModelDoc() = default;

    TvWin::CViewRegistry& Views() { return m_views; }
    const TvWin::CViewRegistry& Views() const { return m_views; }

    // What the views still hold (a row being typed) is stored before the question about saving
    // reads the modified flag; a refused entry keeps the document open.
    bool Close() override;

    // Set after a file of an older program version was opened: the next Save asks for a name.
    bool GetSaveAsOtherName() const { return m_bSaveAsOtherName; }
    void SetSaveAsOtherName(bool on) { m_bSaveAsOtherName = on; }

    // The views of every open document are opened through one opener, which the program sets:
    // it builds the view of a template slot and returns it, or null when the slot has none.
    using ViewOpener = std::function<TvWin::ITarvexView*(CModelDoc& doc, int slot)>;
    static void SetViewOpener(ViewOpener opener);
    static const ViewOpener& GetViewOpener();

private:
    TvWin::CViewRegistry m_views;
    bool m_bSaveAsOtherName = false;
};

// The view of the slot in this document: an open one that can show what is asked now
// (ITarvexView::Reopen) when there is one, else a new one from the opener; null when the slot
// has no view.
TvWin::ITarvexView* OpenTarvexView(CModelDoc& doc, int slot);
// The open view of the slot that shows what is asked now, brought up to date; null when none.
TvWin::ITarvexView* ReopenTarvexView(CModelDoc& doc, int slot);
// Closes one view of a model document: only the document's last view, closed by the user,
// closes the document (and so asks about saving it); a view closed by the program (result
// windows when results are deleted) never does. The view leaves the document's registry.
bool CloseModelDocView(wxView& view, TvWin::ITarvexView& registered, bool deleteWindow);
// An open view of this document with that title (exact, or its start), or null.
TvWin::ITarvexView* IsTarvexViewOpen(const CModelDoc& doc, const std::string& title, bool exact = true);

} // namespace Tarvex
