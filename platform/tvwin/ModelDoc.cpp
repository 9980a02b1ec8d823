/*
 * Looks up, reopens and closes the views of a model document through its view registry. A request
 * for a slot first tries the views already open and falls back to the process-wide opener. Closing
 * goes the other way: the document is asked first where needed, and only then does the view leave
 * the registry.
 */
#include "tvwin/ModelDoc.h"

namespace Tarvex
{

namespace
{
CModelDoc::ViewOpener& RegisteredOpener()
{
    static CModelDoc::ViewOpener opener;
    return opener;
}
} // namespace

bool CModelDoc::Close()
{
    return m_views.CommitEdits() && wxDocument::Close();
}

void CModelDoc::SetViewOpener(ViewOpener opener)
{
    RegisteredOpener() = std::move(opener);
}

const CModelDoc::ViewOpener& CModelDoc::GetViewOpener()
{
    return RegisteredOpener();
}

TvWin::ITarvexView* ReopenTarvexView(CModelDoc& doc, int slot)
{
    // A copy: a view may not outlive its Reopen.
    const std::vector<TvWin::ITarvexView*> views = doc.Views().Views();
    for (TvWin::ITarvexView* view : views)
    {
        // The slot is tested first, so Reopen runs only on views of that slot; one that refuses
        // leaves the search going.
        if (view->TemplateSlot() == slot && view->Reopen())
        {
            return view;
        }
    }
    return nullptr;
}

TvWin::ITarvexView* OpenTarvexView(CModelDoc& doc, int slot)
{
    if (TvWin::ITarvexView* open = ReopenTarvexView(doc, slot))
    {
        return open;
    }
    const auto& opener = CModelDoc::GetViewOpener();
    return opener ? opener(doc, slot) : nullptr;
}

bool CloseModelDocView(wxView& view, TvWin::ITarvexView& registered, bool deleteWindow)
{
    auto* doc = dynamic_cast<CModelDoc*>(view.GetDocument());
    if (!doc)
    {
        return true;
    }
    // The qualified call runs the base OnClose, not an override. If it refuses, the view stays
    // registered.
    if (!doc->Views().ClosingByProgram() && doc->GetViewsVector().size() <= 1 &&
        !view.wxView::OnClose(deleteWindow))
    {
        return false;
    }
    doc->Views().Remove(&registered);
    return true;
}

TvWin::ITarvexView* IsTarvexViewOpen(const CModelDoc& doc, const std::string& title, bool exact)
{
    return doc.Views().FindTitle(title, exact);
}

} // namespace Tarvex
