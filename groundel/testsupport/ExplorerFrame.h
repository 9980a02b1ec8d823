#pragma once

// The input and output explorers side by side in a frame of their own, 680 x 1000 at the
// screen's corner, so that nothing else of the program moves or covers them. Not shown yet:
// the test binds what it watches first.

#include "groundel/gui/app/explorers/ExplorerPanes.h"

#include <wx/frame.h>
#include <wx/sizer.h>

namespace GroundelGuiTest
{

struct SExplorerFrame
{
    wxFrame* frame = nullptr;
    CInputExplorer* input = nullptr;
    COutputExplorer* output = nullptr;
};

inline SExplorerFrame MakeExplorerFrame()
{
    SExplorerFrame made;
    made.frame = new wxFrame(nullptr, wxID_ANY, "Explorers", wxPoint(0, 0), wxSize(680, 1000));
    made.input = new CInputExplorer(made.frame);
    made.output = new COutputExplorer(made.frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(made.input, 1, wxEXPAND | wxALL, 4);
    sizer->Add(made.output, 1, wxEXPAND | wxALL, 4);
    made.frame->SetSizer(sizer);
    return made;
}

} // namespace GroundelGuiTest
