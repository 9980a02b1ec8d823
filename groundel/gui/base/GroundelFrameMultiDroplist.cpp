/*
 * Makes the frame's own kind of tool bar and, after initialising it, shows or hides the bar and
 * its scroller together, then lays out again.
 */
#include "groundel/gui/base/GroundelFrameMultiDroplist.h"

CToolBarMultiDroplist* CGroundelFrameMultiDroplist::CreateToolBarMultiDroplist()
{
    return new CGroundelToolBarMultiDroplist;
}

void CGroundelFrameMultiDroplist::Initialise(const wxString& title, double percentage)
{
    const bool filled = InitialiseBar(title, percentage);
    if (CToolBarMultiDroplist* bar = GetToolBarMultiDroplist())
    {
        bar->GetParent()->Show(filled); // the bar's scroller
        bar->Show(filled);
        Layout();
    }
}
