// Journeys through the polygonal excavations dialog with real mouse and keyboard events: a new
// excavation named in its name box, its first corner typed into the corner table (Enter moving
// on over cells whose text did not change), the other corners pasted with Ctrl+V and the
// context menu's Paste, a side's curves typed by name (a name not on the list refused and the
// side's curve kept), Escape asking before the entered outline is thrown away, and OK storing
// it in the model. Each step leaves a picture in <build>/screenshots/journey-excavation-*.png.

#include "groundel/testsupport/JourneySupport.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/gui/dialogs/PolylineDialogs.h"
#include "groundel/gui/plan/ViewGMCurves.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <string>

namespace
{
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
namespace Dlg = Groundel::Dialogs;
namespace TvWin = Tarvex::TvWin;

class JourneyPolygonalExcavation : public GroundelJourney::CJourneyTest {};
class JourneyCurveEditor : public JourneyPolygonalExcavation {};
class PolygonalExcavationColumns : public JourneyPolygonalExcavation {};

void ExcavationSnap(wxWindow* window, const std::string& step)
{
    GroundelJourney::Snap(window, "journey-excavation-" + step);
}

template <class Child> Child* FirstChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* found = dynamic_cast<Child*>(child))
        {
            return found;
        }
        if (auto* deeper = FirstChild<Child>(child))
        {
            return deeper;
        }
    }
    return nullptr;
}

void SetClipboardText(const std::string& text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

// Right-clicks a cell and, once the context menu is up, walks down `item` entries with the
// arrow key and takes that one with Enter, as a user at the keyboard would.
void RightClickAndChoose(wxGrid* grid, int row, int col, int item)
{
    wxUIActionSimulator keys;
    wxTimer timer;
    int ticks = 0;
    int shownTicks = 0;
    bool chosen = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (++ticks > 40 || chosen)
        {
            timer.Stop();
            return;
        }
        // A menu just mapped may not take keys yet: the keys go a tick after it shows.
        if (GroundelJourney::MenusOnScreen() == 0)
        {
            shownTicks = 0;
            return;
        }
        if (++shownTicks < 2)
        {
            return;
        }
        chosen = true;
        for (int i = 0; i < item; ++i)
        {
            keys.Char(WXK_DOWN);
        }
        keys.Char(WXK_RETURN);
    });
    timer.Start(150);
    CUser user;
    user.ClickCell(grid, row, col, wxMOUSE_BTN_RIGHT);
    PumpEvents([&] { return !timer.IsRunning(); }, 8000);
    timer.Stop();
    PumpEvents({}, 300);
}

// The journey itself, run inside the dialog's modal loop.
void EnterAnExcavation(Dlg::CDlgPolygonalExcavations& dialog, CGroundelDoc& doc, TvWin::CScriptedPrompts& prompts)
{
    CUser user;
    const std::size_t before = dialog.Excavations().size();

    // New: the name box comes up and the name is typed into it.
    bool named = false;
    GroundelGuiTest::WhenDialogShown<Dlg::CDlgStringEditor>([&](Dlg::CDlgStringEditor& box) {
        named = true;
        auto* edit = FirstChild<wxTextCtrl>(&box);
        ASSERT_NE(edit, nullptr);
        user.Retype(edit, "Journey pit");
        user.ClickCentre(box.FindWindow(wxID_OK));
    });
    user.ClickCentre(dialog.FindWindow(Dlg::kIdCircNew));
    PumpEvents([&] { return dialog.Excavations().size() == before + 1; }, 3000);
    ASSERT_TRUE(named) << "New asks for the name";
    ASSERT_EQ(dialog.Excavations().size(), before + 1);
    EXPECT_EQ(dialog.Excavations().back().GetName(), "Journey pit");

    // The first corner typed: Enter moves on as Tab does, also over "Yes" typed onto "Yes".
    auto& corners = dialog.CornerGrid();
    auto* cornerGrid = dynamic_cast<wxGrid*>(dialog.FindWindow(Dlg::kIdPolyCornerGrid));
    ASSERT_NE(cornerGrid, nullptr);
    user.ClickCell(cornerGrid, corners.HeaderRows(), 1);
    for (const char* text : {"0", "0", "-12", "Yes", "No", "Yes"})
    {
        user.Type(text);
        user.Press(WXK_RETURN);
    }
    EXPECT_EQ(corners.GetCurrentRec(), 1);
    for (int i = 0; i < 12 && corners.GetCurrentRec() == 1; ++i)
    {
        user.Press(WXK_RETURN);
    }
    EXPECT_EQ(corners.GetCurrentRec(), 2) << "Enter over the row's end goes on to the next row";
    EXPECT_EQ(corners.GetCurrentField(), 1);
    ASSERT_EQ(dialog.Excavations().back().NumCoords(), 1) << "the row was stored as it was left";
    EXPECT_DOUBLE_EQ(dialog.Excavations().back().GetBaseLevel(1), -12.0) << "each value in its own column";
    ExcavationSnap(&dialog, "typed-corner");

    // Three more corners pasted with Ctrl+V on the append row: each value in its column.
    SetClipboardText("0\t30\t-12\n40\t30\t-12\n40\t0\t-14\n");
    user.Press('V', wxMOD_CONTROL);
    PumpEvents({}, 300);
    const CPolygonalExcavation& pit = dialog.Excavations().back();
    ASSERT_EQ(pit.NumCoords(), 4) << "Ctrl+V pasted three corners";
    EXPECT_DOUBLE_EQ(pit.GetCoord(2).y, 30.0);
    EXPECT_DOUBLE_EQ(pit.GetCoord(3).x, 40.0);
    EXPECT_DOUBLE_EQ(pit.GetBaseLevel(4), -14.0);
    EXPECT_EQ(corners.GetTotalRecs(), 4);
    EXPECT_EQ(corners.DisplayText(3, 2), "30.000");

    // The context menu's Paste (its third item) over corner 2's x and y.
    SetClipboardText("5\t31\n");
    RightClickAndChoose(cornerGrid, corners.HeaderRows() + 1, 1, 3);
    EXPECT_DOUBLE_EQ(dialog.Excavations().back().GetCoord(2).x, 5.0) << "right-click > Paste";
    EXPECT_DOUBLE_EQ(dialog.Excavations().back().GetCoord(2).y, 31.0);
    EXPECT_DOUBLE_EQ(dialog.Excavations().back().GetBaseLevel(2), -12.0) << "the columns not pasted keep theirs";
    ExcavationSnap(&dialog, "pasted-corners");

    // The sides tab: a curve typed by name. A name not on the list is refused and the side
    // keeps its curve; a listed one is taken.
    dialog.Tabs()->SetSelection(1);
    PumpEvents({}, 300);
    ASSERT_EQ(dialog.Tabs()->GetSelection(), 1);
    auto& sides = dialog.CurveGrid();
    auto* sideGrid = dynamic_cast<wxGrid*>(dialog.FindWindow(Dlg::kIdPolyCurveGrid));
    ASSERT_NE(sideGrid, nullptr);
    ASSERT_EQ(sides.GetTotalRecs(), 4);
    const int storedVertical = dialog.Excavations().back().GetExcavationCorner(1).GetGMCurve(VERTICAL);
    const std::string storedName = sides.DisplayText(1, 5);
    prompts.Clear();
    user.ClickCell(sideGrid, sides.HeaderRows(), 5);
    user.Type("No such curve");
    user.Press(WXK_RETURN);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0].rfind("Side 1, Vertical ground movement curve: there is no vertical curve", 0),
              0u)
        << prompts.MessageTexts()[0];
    ExcavationSnap(&dialog, "bad-curve-name");
    user.Press(WXK_ESCAPE);
    EXPECT_EQ(sides.DisplayText(1, 5), storedName) << "the side's curve is kept";
    EXPECT_EQ(dialog.Excavations().back().GetExcavationCorner(1).GetGMCurve(VERTICAL), storedVertical);

    const GroundelData& model = doc.Data();
    const int userCurve = model.NumGMCurves(VERTICAL); // the last vertical curve, 1-based
    ASSERT_TRUE(model.GetGMCurve(VERTICAL, userCurve).GetEditable()) << "a user-defined curve, outside the pairs";
    const std::string name = model.GetGMCurve(VERTICAL, userCurve).GetName();
    prompts.Clear();
    user.ClickCell(sideGrid, sides.HeaderRows(), 5);
    user.Type(name);
    user.Press(WXK_RETURN);
    EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
    EXPECT_EQ(dialog.Excavations().back().GetExcavationCorner(1).GetGMCurve(VERTICAL), userCurve - 1);
    EXPECT_EQ(sides.DisplayText(1, 5), name);
    ExcavationSnap(&dialog, "curve-by-name");

    prompts.Clear();
    user.ClickCentre(dialog.FindWindow(wxID_OK));
}

TEST_F(JourneyPolygonalExcavation, EnteredTypedAndPastedThroughItsCornerTableWithACurveTypedByName)
{
    GroundelGuiTest::CProgramSession session("journey-excavation");
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    const std::size_t before = doc->Data().GetPolygonalExcavations().size();
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);

    bool shown = false;
    GroundelGuiTest::WhenDialogShown<Dlg::CDlgPolygonalExcavations>([&](Dlg::CDlgPolygonalExcavations& dialog) {
        shown = true;
        EnterAnExcavation(dialog, *doc, prompts);
        // A failed step leaves the dialog up: it goes, so that the test ends.
        if (dialog.IsShown())
        {
            dialog.EndModal(wxID_CANCEL);
        }
    });
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kDataPolygonalExcavations));
    PumpEvents({}, 300);
    ASSERT_TRUE(shown);

    const auto& stored = doc->Data().GetPolygonalExcavations();
    ASSERT_EQ(stored.size(), before + 1) << "OK stored the new excavation";
    EXPECT_EQ(stored.back().GetName(), "Journey pit");
    ASSERT_EQ(stored.back().NumCoords(), 4);
    EXPECT_DOUBLE_EQ(stored.back().GetCoord(2).x, 5.0);
    EXPECT_EQ(stored.back().GetExcavationCorner(1).GetGMCurve(VERTICAL), doc->Data().NumGMCurves(VERTICAL) - 1);
    ExcavationSnap(session.Frame(), "stored");
}

// The curve editor's coordinates: a paste of several columns fills from the current cell across,
// with the cell's editor open or not, and the rows that go past the end are added.
TEST_F(JourneyCurveEditor, PasteOfSeveralColumnsFillsFromTheCurrentCellAcross)
{
    GroundelGuiTest::CProgramSession session("journey-curve-paste");
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    CGMCurve curve(true, VERTICAL, CGMCurve::POLYNOMIAL, "Journey curve");
    curve.SetSurfaceOnly(false);
    curve.SetXOrder(1);
    curve.SetYOrder(1);
    curve.SetDataCoords({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 5}});
    auto curves = doc->Data().GetGMCurves(VERTICAL);
    curves.push_back(curve);
    doc->Data().SetGMCurves(VERTICAL, curves);
    doc->m_iGMCurveDirection = 1;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);

    session.Command(Groundel::Cmd::kDataGMCurves);
    PumpEvents({}, 600);
    CViewGMCurves* editor = nullptr;
    for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
    {
        editor = editor ? editor : dynamic_cast<CViewGMCurves*>(view);
    }
    ASSERT_NE(editor, nullptr);
    auto& form = editor->Form();
    editor->SelectName(static_cast<int>(curves.size()) - 1);
    ASSERT_TRUE(form.Selected());
    ASSERT_EQ(form.Selected()->GetName(), "Journey curve");
    auto* grid = dynamic_cast<wxGrid*>(editor->Panel()->FindWindow(1045));
    ASSERT_NE(grid, nullptr);
    const int top = form.Grid().HeaderRows();
    CUser user;
    const auto point = [&](int n) { return form.Selected()->GetDataCoords().at(static_cast<std::size_t>(n - 1)); };

    // Ctrl+V on row 2's x: two rows of three columns.
    user.ClickCell(grid, top + 1, 1);
    SetClipboardText("10\t20\t30\n40\t50\t60\n");
    user.Press('V', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_EQ(point(2), Vec3<double>(10, 20, 30));
    EXPECT_EQ(point(3), Vec3<double>(40, 50, 60));
    EXPECT_EQ(point(1), Vec3<double>(0, 0, 1)) << "the rows above are left alone";

    // Ctrl+V with row 1's y being typed in: the cells go across from y, not into the editor.
    user.ClickCell(grid, top, 2);
    user.Press(WXK_F2);
    ASSERT_TRUE(grid->IsCellEditControlShown());
    SetClipboardText("7\t8\n");
    user.Press('V', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_EQ(point(1), Vec3<double>(0, 7, 8));
    EXPECT_EQ(form.Grid().DisplayText(1, 3), "8.000");

    // Past the last row the pasted rows are added.
    user.ClickCell(grid, top + 3, 1);
    SetClipboardText("2\t2\t9\n3\t3\t10\n");
    user.Press('V', wxMOD_CONTROL);
    PumpEvents({}, 300);
    ASSERT_EQ(form.Selected()->GetDataCoords().size(), 5u);
    EXPECT_EQ(point(5), Vec3<double>(3, 3, 10));
    EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
    ExcavationSnap(editor->GetFrame(), "curve-paste");

    // An x order as high as the number of points: the form says the fit has too few
    // coordinates, with no r².
    auto* xOrder = dynamic_cast<wxChoice*>(editor->Panel()->FindWindow(1033));
    ASSERT_NE(xOrder, nullptr);
    const int five = xOrder->FindString("5");
    ASSERT_NE(five, wxNOT_FOUND);
    xOrder->SetSelection(five);
    wxCommandEvent chosen(wxEVT_CHOICE, xOrder->GetId());
    chosen.SetEventObject(xOrder);
    chosen.SetInt(five);
    xOrder->GetEventHandler()->ProcessEvent(chosen);
    PumpEvents({}, 300);
    EXPECT_EQ(editor->EquationShown(), "z = Insufficient coordinates for specified order of polynomial.");
    EXPECT_EQ(form.m_strRSquared, "-");
    ExcavationSnap(editor->GetFrame(), "curve-too-few-points");
}

// With smoothing on the corner table has its two widest columns more: the dialog opens wide
// enough for every column of both tables.
TEST_F(PolygonalExcavationColumns, EveryColumnShowsOnBothTabsWithSmoothingOn)
{
    GroundelGuiTest::CProgramSession session("polygonal-columns");
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    CReEntrantCornerOptions options = doc->Data().GetReEntrantCornerOptions();
    options.SetReEntrantCornerSmoothing(true);
    doc->Data().SetReEntrantCornerOptions(options);
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);

    auto* dialog = new Dlg::CDlgPolygonalExcavations(session.Frame(), *doc, CPolygonalExcavation(), 0, false);
    dialog->Show();
    PumpEvents({}, 500);
    ASSERT_EQ(dialog->CornerGrid().GetTotalFields(), 14);
    const auto columnsFit = [](wxGrid* grid) {
        int width = grid->GetRowLabelSize();
        for (int c = 0; c < grid->GetNumberCols(); ++c)
        {
            width += grid->IsColShown(c) ? grid->GetColSize(c) : 0;
        }
        return width <= grid->GetClientSize().x;
    };
    auto* corners = dynamic_cast<wxGrid*>(dialog->FindWindow(Dlg::kIdPolyCornerGrid));
    ASSERT_NE(corners, nullptr);
    EXPECT_TRUE(columnsFit(corners)) << "dialog " << dialog->GetSize().x << " wide";
    ExcavationSnap(dialog, "columns-corners");
    ASSERT_TRUE(dialog->SwitchTab(1));
    PumpEvents({}, 300);
    auto* sides = dynamic_cast<wxGrid*>(dialog->FindWindow(Dlg::kIdPolyCurveGrid));
    ASSERT_NE(sides, nullptr);
    EXPECT_TRUE(columnsFit(sides));
    ExcavationSnap(dialog, "columns-sides");
    dialog->Destroy();
    PumpEvents({}, 200);
}

} // namespace
