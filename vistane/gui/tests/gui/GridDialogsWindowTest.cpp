// The construction-grid dialogs as windows: the lists, the editors they open and what OK stores.

#include "vistane/gui/dialogs/GridDialogs.h"

#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/grids/Grids.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Tarvex;

namespace
{
// Runs the modal dialogs the test opens with `answer`, restoring the real runner afterwards.
class CRunnerScope
{
public:
    // The initialiser copies the current runner before the body replaces it, so the destructor has
    // the earlier one to put back.
    explicit CRunnerScope(ModalRunner answer) : m_previous(GridDialogModalRunner())
    {
        GridDialogModalRunner() = std::move(answer);
    }
    // The lambdas passed in capture the test's locals by reference, so the runner must not keep
    // them once the block ends.
    ~CRunnerScope() { GridDialogModalRunner() = m_previous; }

private:
    ModalRunner m_previous;
};
} // namespace

TEST(GridDialogsWindow, TypedPlaneNumberOpensThatRecordAndIsListedAtThatNumber)
{
    CGrids grids;
    grids.SetGridPlane(1, CGridPlaneData("Ground"));
    grids.SetGridPlane(2, CGridPlaneData("Basement"));
    Data::CUnit units;
    CDlgCurrentGrid dialog(&grids, &units, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Current Grid Definition");
    // Two stored planes give four entries: "Default", the two names and "<new>".
    EXPECT_EQ(dialog.PlaneCombo()->GetCount(), 4u);
    EXPECT_EQ(dialog.PlaneCombo()->GetValue(), "Default");

    // Only planes 1 and 2 exist, so 5 skips two numbers. The editor takes its number and default
    // name from what was typed, while the grid set appends the plane as number 3.
    dialog.PlaneCombo()->TypeText("5");
    std::string number;
    std::string name;
    {
        CRunnerScope scope([&](wxDialog& opened) {
            // The cast to a reference throws if the button opened some other dialog, which fails
            // the test.
            auto& plane = dynamic_cast<CDlgGridPlane&>(opened);
            number = plane.NumberText()->GetLabel().ToStdString();
            name = plane.NameEdit()->GetValue().ToStdString();
            plane.ElevationEdit()->ChangeValue("-4.5");
            return plane.Accept() ? wxID_OK : wxID_CANCEL;
        });
        wxCommandEvent click(wxEVT_BUTTON, IDC_EDIT_PLANE);
        // The event is handled before this call returns, so the lambda has run and filled `number`
        // and `name` while the scope still holds the runner.
        dialog.ProcessWindowEvent(click);
    }
    EXPECT_EQ(number, "5");
    EXPECT_EQ(name, "Grid plane 5");
    ASSERT_EQ(grids.NumGridPlane(), 3);
    EXPECT_FLOAT_EQ(grids.GetGridPlane(3).GetElevation(), -4.5f);
    // The plane went to the end as plane 3, but the list runs to the number typed and selects it.
    const std::vector<wxString> listed = {"Default", "Ground", "Basement", "Grid plane 5", "", "", "<new>"};
    // The count must match before the loop, which reads the combo by the indices of `listed`.
    ASSERT_EQ(dialog.PlaneCombo()->GetCount(), listed.size());
    for (unsigned i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(dialog.PlaneCombo()->GetString(i), listed[i]) << i;
    }
    EXPECT_EQ(dialog.PlaneCombo()->GetSelection(), 5);
    int key = 0;
    // Entry 5 is one of the blank ones: its key is the number typed, not 3, the number under which
    // the plane was stored.
    EXPECT_EQ(dialog.PlaneCombo()->GetCurData(key), 0);
    EXPECT_EQ(key, 5);
    dialog.AcceptChoice();
    // Float's maximum is the usual start value of a minimum that nothing has lowered yet;
    // accepting the blank entry leaves it there.
    EXPECT_EQ(grids.GetConsGridOwnMinExt().x, std::numeric_limits<float>::max());
}

TEST(GridDialogsWindow, LayoutTypedBeyondTheEndIsListedAtThatNumber)
{
    CGrids grids;
    grids.SetGridLayout(1, CGridLayoutData("Site"));
    Data::CUnit units;
    CDlgCurrentGrid dialog(&grids, &units, nullptr);
    // With one layout stored, typing 4 appends the new one as number 2, still named after the 4.
    // Unlike the plane list, which pads with blanks, this list shows the bare numbers 3 and 4 in
    // the gap.
    dialog.LayoutCombo()->TypeText("4");
    std::string name;
    {
        CRunnerScope scope([&](wxDialog& opened) {
            auto& layout = dynamic_cast<CDlgGridLayout&>(opened);
            name = layout.NameEdit()->GetValue().ToStdString();
            return layout.Accept() ? wxID_OK : wxID_CANCEL;
        });
        wxCommandEvent click(wxEVT_BUTTON, IDC_EDIT_LAYOUT);
        dialog.ProcessWindowEvent(click);
    }
    EXPECT_EQ(name, "Grid layout 4");
    ASSERT_EQ(grids.NumGridLayout(), 2);
    EXPECT_EQ(grids.GetGridLayout(2).GetName(), "Grid layout 4");
    const std::vector<wxString> listed = {"Default", "Site", "Grid layout 4", "3", "4", "<new>"};
    ASSERT_EQ(dialog.LayoutCombo()->GetCount(), listed.size());
    for (unsigned i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(dialog.LayoutCombo()->GetString(i), listed[i]) << i;
    }
    EXPECT_EQ(dialog.LayoutCombo()->GetSelection(), 4);
}

TEST(GridDialogsWindow, LayoutEditorRefusesOutOfRangeValuesAndStoresMetres)
{
    CGrids grids;
    Data::CUnit units;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CDlgGridLayout layout(&grids, &units, nullptr);
    layout.SetUserDefined(true);
    layout.SetRecord(1);
    layout.SetCartesian(false);
    // The dialog is never shown, so nothing else fills its controls; the call comes after the
    // setters so that the controls reflect them.
    layout.TransferDataToWindow();
    EXPECT_EQ(layout.SecondLabel()->GetLabel(), "theta");
    EXPECT_EQ(layout.NameEdit()->GetValue(), "Grid layout 1");
    EXPECT_FALSE(layout.Edit(2)->IsEnabled()) << "automatic extents: the extents are read-only";
    // Zero lies below the lower limit of 1e-12, so Accept must refuse it, leave the message with
    // the scripted prompts and store no layout.
    layout.Edit(0)->ChangeValue("0");
    EXPECT_FALSE(layout.Accept());
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Please enter a number between 1e-12 and 1e+12."});
    EXPECT_EQ(grids.NumGridLayout(), 0);
    layout.Edit(0)->ChangeValue("2.5");
    layout.AutoExtents()->SetValue(false);
    // SetValue changes the box without sending an event, so the click is sent by hand to let the
    // dialog enable the extent fields.
    wxCommandEvent check(wxEVT_CHECKBOX, IDC_AUTO_EXTENTS);
    layout.ProcessWindowEvent(check);
    EXPECT_TRUE(layout.Edit(2)->IsEnabled());
    EXPECT_TRUE(layout.Accept());
    ASSERT_EQ(grids.NumGridLayout(), 1);
    EXPECT_FLOAT_EQ(grids.GetGridLayout(1).Spacing().x, 2.5f);
    // Clearing the automatic extents is stored as a locked extent.
    EXPECT_TRUE(grids.GetGridLayout(1).IsExtentLocked());
}

// Editors that end without storing: Cancel on a new plane or layout, and OK on the read-only
// "Default" entries. The grid set and both lists stay as they were.
TEST(GridDialogsWindow, CancelAndTheDefaultEntriesStoreNothing)
{
    const struct
    {
        const char* name;
        int button;
        int selection; // of the combo the button edits; -1 for "<new>"
        int answer;
    } cases[] = {
        {"new plane, Cancel", IDC_EDIT_PLANE, -1, wxID_CANCEL},
        {"Default plane, OK", IDC_EDIT_PLANE, 0, wxID_OK},
        {"new layout, Cancel", IDC_EDIT_LAYOUT, -1, wxID_CANCEL},
        {"Default layout, OK", IDC_EDIT_LAYOUT, 0, wxID_OK},
    };
    for (const auto& c : cases)
    {
        CGrids grids;
        grids.SetGridPlane(1, CGridPlaneData("Ground"));
        grids.SetGridLayout(1, CGridLayoutData("Site"));
        Data::CUnit units;
        CDlgCurrentGrid dialog(&grids, &units, nullptr);
        CKeyComboBoxX* combo = c.button == IDC_EDIT_PLANE ? dialog.PlaneCombo() : dialog.LayoutCombo();
        const unsigned items = combo->GetCount();
        // "<new>" is the last entry: with one record the list is "Default", the record and
        // "<new>", so -1 becomes index 2.
        combo->SetCurSel(c.selection < 0 ? static_cast<int>(items) - 1 : c.selection);
        // Without this flag a button that opened no editor would pass too, since every other check
        // expects no change.
        bool opened = false;
        {
            CRunnerScope scope([&](wxDialog& editor) {
                opened = true;
                if (c.answer == wxID_OK)
                {
                    // What the user typed into a read-only editor goes nowhere.
                    if (auto* plane = dynamic_cast<CDlgGridPlane*>(&editor))
                        EXPECT_TRUE(plane->Accept());
                    // One lambda serves both editors; the pointer casts give null for the other
                    // kind, so only the matching branch runs.
                    if (auto* layout = dynamic_cast<CDlgGridLayout*>(&editor))
                    {
                        EXPECT_FALSE(layout->Edit(0)->IsEnabled()) << c.name;
                        // Accept succeeds on a read-only entry; that nothing was stored shows only
                        // in the counts and names checked below.
                        EXPECT_TRUE(layout->Accept());
                    }
                }
                return c.answer;
            });
            wxCommandEvent click(wxEVT_BUTTON, c.button);
            dialog.ProcessWindowEvent(click);
        }
        EXPECT_TRUE(opened) << c.name;
        EXPECT_EQ(grids.NumGridPlane(), 1) << c.name;
        EXPECT_EQ(grids.NumGridLayout(), 1) << c.name;
        EXPECT_EQ(grids.GetGridPlane(1).GetName(), "Ground") << c.name;
        EXPECT_EQ(grids.GetGridLayout(1).GetName(), "Site") << c.name;
        EXPECT_EQ(combo->GetCount(), items) << c.name;
    }
}
