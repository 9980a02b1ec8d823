/*
 * Keeps a list of non-owned view pointers in the order they were added and searches, commits or
 * closes views through it. Lookups return the earliest match. Closing calls out to views that may
 * change the list, so membership is checked again before each one.
 */
#include "tvwin/ViewRegistry.h"

#include <algorithm>

namespace Tarvex::TvWin
{

void CViewRegistry::Add(ITarvexView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
    {
        m_views.push_back(view);
    }
}

void CViewRegistry::Remove(ITarvexView* view)
{
    std::erase(m_views, view);
}

bool CViewRegistry::CommitEdits() const
{
    // A commit may refresh other views, never add or remove one; a copy keeps it safe anyway.
    const std::vector<ITarvexView*> views = m_views;
    // Stops at the first refusal, when the views before it have already committed; an empty
    // registry gives true.
    return std::all_of(views.begin(), views.end(), [](ITarvexView* view) { return view->CommitEdits(); });
}

ITarvexView* CViewRegistry::FindSlot(int slot) const
{
    for (ITarvexView* view : m_views)
    {
        if (view->TemplateSlot() == slot)
        {
            return view;
        }
    }
    return nullptr;
}

ITarvexView* CViewRegistry::FindTitle(const std::string& title, bool exact) const
{
    for (ITarvexView* view : m_views)
    {
        const std::string text = view->ViewTitle();
        if (exact ? text == title : text.starts_with(title))
        {
            return view;
        }
    }
    return nullptr;
}

int CViewRegistry::CloseTitle(const std::string& title)
{
    // Closing changes the list: work from a copy, and close only views still registered.
    std::vector<ITarvexView*> matching;
    for (ITarvexView* view : m_views)
    {
        if (view->ViewTitle() == title)
        {
            matching.push_back(view);
        }
    }
    int closed = 0;
    // The earlier value is put back at the end, so a CloseTitle called from within a CloseView
    // does not clear the flag for the outer one.
    const bool outer = m_closingByProgram;
    m_closingByProgram = true;
    for (ITarvexView* view : matching)
    {
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        {
            view->CloseView();
            // Does nothing if the view has already left the list; only the pointer's value is
            // compared, since the view may be gone by now.
            Remove(view);
            ++closed;
        }
    }
    m_closingByProgram = outer;
    return closed;
}

} // namespace Tarvex::TvWin
