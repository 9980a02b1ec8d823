#pragma once

// The frame of every result chart and of the text output: the shared drop-list frame with the
// program's own tool bar, which appears only once the view has filled it.

#include "pellar/gui/frames/FrameMultiDroplist.h"

class CGroundelToolBarMultiDroplist : public CToolBarMultiDroplistEx
{
};

class CGroundelFrameMultiDroplist : public CFrameMultiDroplistEx
{
public:
    using CFrameMultiDroplistEx::CFrameMultiDroplistEx;

    // Fills the lists from the view and shows the tool bar; a view that rejects its first
    // selections leaves the bar empty and hidden.
    void Initialise(const wxString& title, double percentage) override;

protected:
    CToolBarMultiDroplist* CreateToolBarMultiDroplist() override;
};
