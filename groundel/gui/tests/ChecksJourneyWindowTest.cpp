// Journeys over damage results and typed values, with real mouse and keyboard events on the
// station box: its generic building analysed and the sense of its segments' curvature checked;
// a zero transect interval, a single point and a stage digging a polygonal excavation the model
// lacks, typed into their dialogs and reported by one failed run (the building's first failure
// only), whose window comes to the front; a negative interval refused by the dialog, which
// names the field and changes nothing. Each step leaves a picture in
// <build>/screenshots/checks-journey-*.png.

#include "groundel/testsupport/JourneySupport.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/BuildingDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;

// Every journey watches for wx assertions from its start to its end.
class ChecksJourney : public GroundelJourney::CJourneyTest
{
protected:
    void TearDown() override
    {
        m_scope.reset();
        m_session.reset();
        CJourneyTest::TearDown();
    }
    // The program on the station box, the questions scripted; null when it did not start.
    CGroundelDoc* Start(const std::string& name)
    {
        m_session = std::make_unique<GroundelGuiTest::CProgramSession>(name);
        if (!m_session->Started())
        {
            return nullptr;
        }
        Watch();
        m_scope = std::make_unique<Tarvex::TvWin::CPromptScope>(prompts);
        return m_session->Doc();
    }

    Tarvex::TvWin::CScriptedPrompts prompts;
    std::unique_ptr<GroundelGuiTest::CProgramSession> m_session;
    std::unique_ptr<Tarvex::TvWin::CPromptScope> m_scope;
};

// One suite per journey: each runs in a process of its own.
class ChecksJourneyCurvature : public ChecksJourney {};
class ChecksJourneyRefusal : public ChecksJourney {};

constexpr int kGenericBuildingsTable = 31800;
constexpr int kStagesTable = 32860;

void ChecksSnap(wxWindow* window, const std::string& step)
{
    GroundelJourney::Snap(window, "checks-journey-" + step);
}

CDlgDataCheckAnalProg* AnalysisWindowOf(CGroundelDoc* doc)
{
    return dynamic_cast<CDlgDataCheckAnalProg*>(
        doc->Views().FindSlot(Groundel::SlotOfView("CDlgDataCheckAnalProg")));
}

// Analyse from the ribbon and wait until the run is over.
CDlgDataCheckAnalProg* Analyse(GroundelGuiTest::CProgramSession& session)
{
    CGroundelDoc* doc = session.Doc();
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    CDlgDataCheckAnalProg* window = AnalysisWindowOf(doc);
    if (window)
    {
        PumpEvents([&] { return !doc->WorkerRunning() && window->AbortButton()->GetLabel() == "OK"; }, 120000);
        PumpEvents({}, 300);
    }
    return window;
}

// Opens record `record` of a table in its dialog with a click on the row and the Wizard key;
// `act` works the dialog and must close it. False when no dialog came up.
bool ThroughDialog(GroundelGuiTest::CProgramSession& session, CUser& user, int command, const char* viewClass,
                   int record, const std::function<void(wxDialog&)>& act)
{
    auto* view = GroundelGuiTest::OpenTableByCommand(session, command, viewClass);
    if (!view)
    {
        return false;
    }
    bool shown = false;
    GroundelGuiTest::WhenDialogShown<wxDialog>(
        [&](wxDialog& dialog)
        {
            shown = true;
            act(dialog);
        });
    user.ClickCell(view->Grid(), view->Table()->HeaderRows() + record - 1, 1);
    user.Press('W', wxMOD_CONTROL);
    PumpEvents([&] { return shown; }, 2000);
    PumpEvents({}, 300);
    return shown;
}

void Retype(CUser& user, wxDialog& dialog, int id, const std::string& text)
{
    wxWindow* box = dialog.FindWindow(id);
    ASSERT_NE(box, nullptr) << id;
    user.Retype(box, text);
}

} // namespace

TEST_F(ChecksJourneyCurvature, GenericBuildingSegmentsAndOneRunThatListsEveryFault)
{
    CGroundelDoc* doc = Start("checks-journey-curvature");
    ASSERT_NE(doc, nullptr);
    GroundelGuiTest::CProgramSession& session = *m_session;
    CUser user;
    GroundelData& model = doc->Data();

    CDlgDataCheckAnalProg* window = Analyse(session);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->LogText().find("Analysis complete"), std::string::npos) << window->LogText();
    ChecksSnap(session.Frame(), "analysed");

    // The street frontage settles in a shallow, even trough: every segment has a deflection
    // ratio, and none lies a millimetre off its chord at mid-span, so none has a sense of
    // curvature ("None" in the report and the charts).
    ASSERT_EQ(model.NumGenericBuildings(), 1);
    CGenericBuilding& building = model.GetGenericBuilding(1);
    ASSERT_GT(building.NumTransects(), 0);
    int segments = 0;
    double largestRatio = 0.0;
    double largestOffset = 0.0;
    for (int t = 1; t <= building.NumTransects(); ++t)
    {
        for (int stage = 0; stage < model.NumStages(true, false); ++stage)
        {
            for (int k = 0; k < building.NumLOverH(); ++k)
            {
                for (const CBuildingDamageResult& r : building.GetTransect(t).GetBuildingDamageResults(stage, false, 0, k))
                {
                    ++segments;
                    EXPECT_EQ(r.GetCurvature(), Tarvex::GeoGlobal::NoCurvature) << "transect " << t;
                    largestRatio = std::max(largestRatio, r.GetDeflectionRatio());
                    // The mid-point lies no further off the chord than the largest deflection.
                    largestOffset = std::max(largestOffset, r.GetDeflectionRatio() * (r.GetEnd() - r.GetStart()));
                }
            }
        }
    }
    EXPECT_GT(segments, 100);
    EXPECT_GT(largestRatio, 1e-5);
    EXPECT_LT(largestOffset, 0.001);

    // A zero transect interval and a single point pass the dialog (the data check reports them) ...
    EXPECT_TRUE(ThroughDialog(session, user, kGenericBuildingsTable, "CTableGenericBuildings", 1,
                              [&](wxDialog& d)
                              {
                                  Retype(user, d, Groundel::Dialogs::kIdGbInterval, "0");
                                  Retype(user, d, Groundel::Dialogs::kIdGbPoints, "1");
                                  ChecksSnap(&d, "interval-zero");
                                  user.ClickCentre(d.FindWindow(wxID_OK));
                              }));
    ASSERT_EQ(building.GetInterval(), 0.0) << "the dialog stores a zero interval";
    EXPECT_EQ(building.GetDispPoints(), 1);
    // ... and so does a stage that digs polygonal excavation 5 of 1.
    EXPECT_TRUE(ThroughDialog(session, user, kStagesTable, "CTableStages", 1,
                              [&](wxDialog& d)
                              {
                                  Retype(user, d, Groundel::Dialogs::kIdStagePolygonal, "5");
                                  ChecksSnap(&d, "stage-excavation-5");
                                  user.ClickCentre(d.FindWindow(wxID_OK));
                              }));
    ASSERT_EQ(model.GetStage(1).GetPolygonalExcavations().String(), "5");
    EXPECT_FALSE(model.ResultsExist(-1)) << "the edits deleted the results";

    // The stages table is in front; the run's window comes forward and lists both records' faults.
    auto* parent = session.Frame();
    ASSERT_NE(static_cast<wxWindow*>(parent->GetActiveChild()), window->GetFrame());
    const std::size_t asked = prompts.MessageTexts().size();
    ASSERT_EQ(Analyse(session), window) << "the open analysis window runs again";
    EXPECT_EQ(static_cast<wxWindow*>(parent->GetActiveChild()), window->GetFrame()) << "the failed run's window is in front";
    const std::string log = window->LogText();
    const std::size_t buildings = log.find("Errors : Generic Buildings");
    const std::size_t stages = log.find("Errors : Stages");
    ASSERT_NE(buildings, std::string::npos) << log;
    ASSERT_NE(stages, std::string::npos) << log;
    EXPECT_NE(log.find("Transect Interval input for Generic Building 1 is zero.", buildings), std::string::npos) << log;
    EXPECT_EQ(log.find("Only one displacement point is specified for transects of Generic Building 1."),
              std::string::npos)
        << "only the building's first failure is reported\n"
        << log;
    EXPECT_NE(log.find("Stage: Excavate to first prop refers to Polygonal Excavation 5 which does not exist.", stages),
              std::string::npos)
        << log;
    const auto texts = prompts.MessageTexts();
    ASSERT_GT(texts.size(), asked);
    EXPECT_EQ(texts.back(), "Analysis cannot proceed with these errors.\n\n");
    ChecksSnap(session.Frame(), "errors-in-front");
}

TEST_F(ChecksJourneyRefusal, NegativeIntervalIsRefusedByNameAndTheBuildingKept)
{
    CGroundelDoc* doc = Start("checks-journey-refusal");
    ASSERT_NE(doc, nullptr);
    GroundelGuiTest::CProgramSession& session = *m_session;
    CUser user;
    const CGenericBuilding before = doc->Data().GetGenericBuilding(1);

    bool stayedOpen = false;
    bool focusOnInterval = false;
    std::vector<std::string> refusal;
    EXPECT_TRUE(ThroughDialog(session, user, kGenericBuildingsTable, "CTableGenericBuildings", 1,
                              [&](wxDialog& d)
                              {
                                  Retype(user, d, Groundel::Dialogs::kIdGbInterval, "-1");
                                  const std::size_t asked = prompts.MessageTexts().size();
                                  user.ClickCentre(d.FindWindow(wxID_OK));
                                  PumpEvents({}, 300);
                                  const auto texts = prompts.MessageTexts();
                                  refusal.assign(texts.begin() + static_cast<long>(asked), texts.end());
                                  stayedOpen = d.IsShown();
                                  focusOnInterval = wxWindow::FindFocus() == d.FindWindow(Groundel::Dialogs::kIdGbInterval);
                                  ChecksSnap(&d, "interval-refused");
                                  user.ClickCentre(d.FindWindow(wxID_CANCEL));
                              }));
    EXPECT_EQ(refusal, std::vector<std::string>{"Transect Interval must not be negative."});
    EXPECT_TRUE(stayedOpen) << "the dialog stays open on the refused value";
    EXPECT_TRUE(focusOnInterval) << "the focus goes to the refused field";
    const CGenericBuilding& after = doc->Data().GetGenericBuilding(1);
    EXPECT_EQ(after.GetInterval(), before.GetInterval());
    EXPECT_EQ(after.GetLength(), before.GetLength());
    EXPECT_EQ(after.GetDispPoints(), before.GetDispPoints());
    EXPECT_FALSE(doc->IsModified()) << "Cancel after a refusal changes nothing";
    ChecksSnap(session.Frame(), "interval-kept");
}
