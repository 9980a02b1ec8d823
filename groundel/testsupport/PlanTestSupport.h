#pragma once

// The plan view as the window tests reach it.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/testsupport/GuiTestSupport.h"

namespace GroundelGuiTest
{

// The example solved and its plan opened by the ribbon's command; null when either fails.
inline AreaPlot* OpenSolvedPlan(CProgramSession& program)
{
    CGroundelDoc* doc = program.Started() ? program.Doc() : nullptr;
    if (doc == nullptr)
        return nullptr;
    doc->SolveSynchronously();
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kViewPlan));
    PumpEvents({}, 800);
    return dynamic_cast<AreaPlot*>(doc->Views().FindSlot(Groundel::SlotOfView("AreaPlot")));
}

} // namespace GroundelGuiTest
