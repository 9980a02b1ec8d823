// The result-chart frame: its tool bar appears only once the chart has filled it.

#include "groundel/gui/base/GroundelFrameMultiDroplist.h"
#include "pellar/gui/frames/ViewMultiDroplist.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace
{
using Tarvex::TvWin::PumpEvents;

// Stands in for a real results chart. Both instances offer the same titles, selections and lists,
// so whatever differs between their frames comes from the flag alone.
class CStageChart : public CViewMultiDroplistChart
{
public:
    explicit CStageChart(bool valid) : m_valid(valid) { SetViewTitle("Settlement"); }
    void GetDroplistTitles(std::vector<Pellar::SButtonSetSettings>& titles) override
    {
        titles = {{"Stage", 100, true, false}, {"Building", 200, true, true}};
    }
    void GetDroplistSelections(std::vector<int>& selections) override { selections = {0, 0}; }
    // The lists are filled even when the answer is false, so a frame that showed them anyway would
    // be caught. Each inner list belongs to the title at the same index: two stages, one building.
    bool GetDroplistContents(std::vector<int>&, Pellar::DroplistContents& contents) override
    {
        contents = {{"Base", "Stage 1"}, {"Building 1"}};
        return m_valid;
    }

private:
    bool m_valid;
};
} // namespace

TEST(ResultChartFrame, ShowsTheToolBarOnlyWhenTheChartFilledIt)
{
    ::setenv("GDK_BACKEND", "x11", 0);
    // Set before wxEntryStart, which would otherwise look for an application object of its own to
    // create.
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char program[] = "groundel";
    char* argv[] = {program, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    auto* manager = new wxDocManager;
    {
        auto* parent =
            new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Charts", wxPoint(900, 560), wxSize(380, 460));
        parent->Show();
        // On the stack of this inner block, so it is destroyed before the manager and the
        // wxWidgets cleanup below.
        Tarvex::CModelDoc doc;
        doc.SetTitle("Model");

        auto* refused = new CStageChart(false);
        refused->SetDoc(&doc);
        auto* empty = new CGroundelFrameMultiDroplist(&doc, refused, parent);
        ASSERT_TRUE(empty->CreateBar());
        EXPECT_NE(dynamic_cast<CGroundelToolBarMultiDroplist*>(empty->GetToolBarMultiDroplist()), nullptr);
        empty->SetViewWindow(refused->CreateCanvas(empty));
        empty->Show();
        // Called by hand after the canvas is set, since no document template creates these views.
        refused->OnInitialUpdate();
        EXPECT_EQ(empty->GetTitle(), "Model : Settlement");
        EXPECT_EQ(empty->GetToolBarMultiDroplist()->NumSets(), 0);
        EXPECT_FALSE(empty->GetToolBarMultiDroplist()->IsShown());

        auto* accepted = new CStageChart(true);
        accepted->SetDoc(&doc);
        auto* filled = new CGroundelFrameMultiDroplist(&doc, accepted, parent);
        ASSERT_TRUE(filled->CreateBar());
        filled->SetViewWindow(accepted->CreateCanvas(filled));
        filled->Show();
        accepted->OnInitialUpdate();
        PumpEvents(200);
        // One set for each title, Stage and Building; the selections {0, 0} stand for "Base" and
        // "Building 1".
        EXPECT_EQ(filled->GetToolBarMultiDroplist()->NumSets(), 2);
        EXPECT_TRUE(filled->GetToolBarMultiDroplist()->IsShown());
        EXPECT_EQ(filled->AcceptedSelections(), (std::vector<int>{0, 0}));

        // Closed, as the user closes them: each frame deletes its view.
        empty->Close(true);
        filled->Close(true);
        PumpEvents(100);
        // Destroy only queues a top-level window for deletion, so events are pumped once more
        // while the document still exists.
        parent->Destroy();
        PumpEvents(100);
    }
    delete manager;
    wxEntryCleanup();
}
