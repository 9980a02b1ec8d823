// The plan of the solved station box as a user meets it in a small window and with the mouse:
// a zoom-window drag in annotate mode, and the axes and key at 700 x 500; pictures under
// <build>/screenshots.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/PlanTestSupport.h"
#include "TestPaths.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/core/plan/PlanPicking.h"
#include "pellar/gui/plot/WxPainter.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/uiaction.h>

#include <algorithm>

using namespace GroundelGuiTest;

TEST(PlanZoomDragWindow, AZoomWindowDragInAnnotateModeWritesNoValue)
{
    CProgramSession program("plan-zoom-drag");
    AreaPlot* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    auto& s = plan->Display();
    plan->OnCommand(31726);
    plan->OnCommand(Groundel::Cmd::kPlanLineContours);
    plan->OnCommand(Groundel::Cmd::kPlanAnnotation);
    ASSERT_EQ(s.annotate, 1);
    plan->Canvas()->Refresh();
    PumpEvents({}, 400);
    const auto& g = program.Doc()->Data().GetDisplacementGrid(1);
    const auto frameOf = Groundel::Plan::FrameOf(g);
    const Tarvex::Draw::SPoint a = plan->Map().LPtoDP(plan->ToLogical(frameOf.xmin + (frameOf.xmax - frameOf.xmin) * 0.2,
                                                        frameOf.ymin + (frameOf.ymax - frameOf.ymin) * 0.2));
    const Tarvex::Draw::SPoint b = plan->Map().LPtoDP(plan->ToLogical(frameOf.xmin + (frameOf.xmax - frameOf.xmin) * 0.7,
                                                        frameOf.ymin + (frameOf.ymax - frameOf.ymin) * 0.7));
    const double xMinBefore = plan->m_look.xMin;
    wxUIActionSimulator mouse;
    const auto to = [&](const Tarvex::Draw::SPoint& p) {
        mouse.MouseMove(plan->Canvas()->ClientToScreen(wxPoint(p.x, p.y)));
        PumpEvents({}, 150);
    };
    to(a);
    mouse.MouseDown();
    PumpEvents({}, 150);
    to({(a.x + b.x) / 2, (a.y + b.y) / 2});
    to(b);
    mouse.MouseUp();
    PumpEvents({}, 400);
    EXPECT_NE(plan->m_look.xMin, xMinBefore) << "the drag zoomed";
    EXPECT_TRUE(s.annotations.empty()) << "the release of a zoom drag is no click";
    SaveScreenshot(plan->GetFrame(), "plan-zoom-drag.png");

    // A click where the drag ended still writes its value.
    mouse.MouseClick();
    PumpEvents({}, 400);
    EXPECT_EQ(s.annotations.size(), 1u);
}

TEST(PlanSmallWindow, XAxisValuesDoNotRunTogetherAt700By500)
{
    CProgramSession program("plan-small");
    AreaPlot* plan = OpenSolvedPlan(program);
    ASSERT_NE(plan, nullptr);
    plan->OnCommand(31726);
    plan->OnCommand(Groundel::Cmd::kPlanFillContours);
    program.Frame()->SetSize(700, 500);
    PumpEvents({}, 600);
    plan->Canvas()->Refresh();
    PumpEvents({}, 400);
    SaveScreenshot(program.Frame(), "plan-700x500.png");
    // The values written along the x axis, measured in the font the plot draws them with: a
    // millimetre at least between any two.
    class CMeasuring : public Tarvex::CWxPainter
    {
    public:
        using CWxPainter::CWxPainter;
        void Text(Tarvex::Draw::SPoint at, const std::string& utf8) override
        {
            texts.emplace_back(at, utf8);
            CWxPainter::Text(at, utf8);
        }
        std::vector<std::pair<Tarvex::Draw::SPoint, std::string>> texts;
    };
    wxClientDC client(plan->Canvas());
    CMeasuring painter(client, plan->Map(), false);
    plan->DrawAxes(painter);
    std::vector<std::pair<int, int>> spans; // left and right of each value below the plot
    for (const auto& [at, text] : painter.texts)
        if (at.y == plan->m_nYMinL)
        {
            const int width = std::abs(painter.TextExtent(text).x);
            spans.emplace_back(at.x - width / 2, at.x + width / 2);
        }
    ASSERT_GE(spans.size(), 2u);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LT(spans[i - 1].second + 10, spans[i].first) << "values " << i - 1 << " and " << i << " run together";
}
