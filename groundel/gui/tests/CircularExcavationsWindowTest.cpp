// The circular excavations dialog on the sample model: what it shows, the CIRIA pairing
// question, the diameter check of OK, and a declined save that puts the excavation back.

#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Groundel::Dialogs;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

TEST(CircularExcavationsWindow, PairsCurvesChecksDiameterAndDraws)
{
    GroundelGuiTest::CProgramSession session("circular-excavations");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->Data().GetCircularExcavations().size(), 1u);
    const auto stored = doc->Data().GetCircularExcavations();

    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    Groundel::Tables::Testing::CScriptedDialogs dialogs; // the name box answers Cancel
    auto* dialog = new CDlgCircularExcavations(session.Frame(), *doc, CCircularExcavation(), 0, false);
    dialog->Show();
    GroundelGuiTest::PumpEvents({}, 300);
    auto* ref = dynamic_cast<wxStaticText*>(dialog->FindWindow(kIdCircRef));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetLabel(), "1");
    auto* names = dynamic_cast<wxChoice*>(dialog->FindWindow(kIdCircNames));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetStringSelection().utf8_string(), stored[0].GetName());
    GroundelGuiTest::SaveScreenshot(dialog, "circular-excavations.png");

    // A CIRIA horizontal curve: the question names the horizontal curve first; Cancel keeps
    // the old curves, OK sets the vertical partner.
    auto* vertical = dynamic_cast<wxChoice*>(dialog->FindWindow(kIdCircVertical));
    auto* horizontal = dynamic_cast<wxChoice*>(dialog->FindWindow(kIdCircHorizontal));
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    const int oldVertical = vertical->GetSelection();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    dialog->OnCurveChosen(HORIZONTAL, 7);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_NE(prompts.MessageTexts()[0].find("Setting the horizontal curve to a CIRIA curve"), std::string::npos);
    EXPECT_EQ(vertical->GetSelection(), oldVertical);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    dialog->OnCurveChosen(HORIZONTAL, 7);
    EXPECT_EQ(horizontal->GetSelection(), 7);
    EXPECT_EQ(vertical->GetSelection(), 8);
    EXPECT_TRUE(dialog->Changed());

    // OK refuses a zero diameter.
    auto* diameter = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kIdCircDiameter));
    ASSERT_NE(diameter, nullptr);
    diameter->ChangeValue("0");
    EXPECT_FALSE(dialog->TransferDataFromWindow());
    EXPECT_EQ(prompts.MessageTexts().back(), kDiameterZero);
    diameter->ChangeValue("2");

    // Declining the save question before New puts the curves back as they were stored.
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    dialog->OnNew();
    EXPECT_EQ(prompts.MessageTexts().back(), kSaveCircularQuestion);
    EXPECT_EQ(dialog->Excavations()[0].GetGMCurve(HORIZONTAL), stored[0].GetGMCurve(HORIZONTAL));
    EXPECT_EQ(horizontal->GetSelection(), stored[0].GetGMCurve(HORIZONTAL));
    EXPECT_EQ(doc->Data().GetCircularExcavations()[0].GetGMCurve(VERTICAL), stored[0].GetGMCurve(VERTICAL));
    dialog->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
}

// A change the dialog stores is one Undo step, so the record numbers that later steps (an
// excavation drawn in the 3D view, say) log stay true.
TEST(CircularExcavationsUndo, AStoredChangeIsOneUndoStep)
{
    GroundelGuiTest::CProgramSession session("circular-excavations-undo");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->Data().GetCircularExcavations().size(), 1u);
    const double before = doc->Data().GetCircularExcavations()[0].GetDiameter();

    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    Groundel::Tables::Testing::CScriptedDialogs dialogs; // the name box answers Cancel
    auto* dialog = new CDlgCircularExcavations(session.Frame(), *doc, CCircularExcavation(), 0, false);
    dialog->Show();
    GroundelGuiTest::PumpEvents({}, 300);
    auto* diameter = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kIdCircDiameter));
    ASSERT_NE(diameter, nullptr);
    diameter->SetValue(wxString::Format("%g", before + 3.0)); // as typed: the dialog sees the change
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);            // store before New
    dialog->OnNew();
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back(), kSaveCircularQuestion);
    dialog->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
    ASSERT_NE(doc->Data().GetCircularExcavations()[0].GetDiameter(), before);

    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    GroundelGuiTest::PumpEvents({}, 200);
    EXPECT_EQ(doc->Data().GetCircularExcavations()[0].GetDiameter(), before);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    GroundelGuiTest::PumpEvents({}, 200);
    EXPECT_NE(doc->Data().GetCircularExcavations()[0].GetDiameter(), before);
}

// Cancel (Escape) closes both excavation dialogs at once, whatever was typed: what a save has
// not stored is dropped and the model stays as it was.
class CircularExcavationsCancel : public GroundelJourney::CJourneyTest
{
};

TEST_F(CircularExcavationsCancel, EscapeClosesWithoutAQuestionAndLeavesTheModel)
{
    GroundelGuiTest::CProgramSession session("circular-excavations-cancel");
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    const auto circular = doc->Data().GetCircularExcavations();
    ASSERT_FALSE(circular.empty());
    const auto polygonal = doc->Data().GetPolygonalExcavations();
    ASSERT_FALSE(polygonal.empty());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelJourney::CUser user;

    auto escapeAfterTyping = [&](wxDialog* dialog, int edit, const char* name)
    {
        dialog->Show();
        GroundelGuiTest::PumpEvents({}, 300);
        dialog->Raise();
        user.Retype(dialog->FindWindow(edit), "7.5");
        user.Press(WXK_ESCAPE);
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_TRUE(prompts.MessageTexts().empty()) << name << ": " << prompts.MessageTexts().front();
        EXPECT_FALSE(dialog->IsShown()) << name << ": Escape closes at once";
        dialog->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    };
    escapeAfterTyping(new CDlgCircularExcavations(session.Frame(), *doc, CCircularExcavation(), 0, false),
                      kIdCircDiameter, "circular");
    escapeAfterTyping(new CDlgPolygonalExcavations(session.Frame(), *doc, CPolygonalExcavation(), 0, false),
                      Groundel::Dialogs::kIdPolySurfaceLevel, "polygonal");
    EXPECT_EQ(doc->Data().GetCircularExcavations()[0].GetDiameter(), circular[0].GetDiameter());
    EXPECT_EQ(doc->Data().GetPolygonalExcavations()[0].GetSurfaceLevel(), polygonal[0].GetSurfaceLevel());
    EXPECT_FALSE(doc->IsModified());
}
