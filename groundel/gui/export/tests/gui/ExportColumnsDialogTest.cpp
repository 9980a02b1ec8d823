// The Export Columns dialogs of the generic-building and generic-utility CSV files under a
// virtual display: a click on a check box, OK saves the choice, Cancel keeps everything.

#include "groundel/gui/export/ColumnTrees.h"
#include "TestPaths.h"
#include "groundel/core/export/ExportColumns.h"
#include "pellar/gui/prefs/DlgPreferences.h"
#include "tvwin/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace Groundel::Export;

namespace
{

// googletest runs SetUp before the first test and TearDown after the last, so the tests here share
// one started toolkit. A fatal failure in SetUp keeps the tests from running at all.
class Environment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(Tarvex::TvWin::StartToolkit("groundelexport_gui_tests")); }
    void TearDown() override { wxEntryCleanup(); }
};
// The call has to happen during static initialisation, before main starts the tests; the variable
// exists to make it happen. googletest owns the object from here on and deletes it itself.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

fs::path ScreenshotDir()
{
#ifdef GROUNDEL_SCREENSHOT_DIR
    return GROUNDEL_SCREENSHOT_DIR;
#else
    return fs::temp_directory_path();
#endif
}

CDlgPageSetup* OpenDialog()
{
    // A closed dialog can stay in this list while hidden, so the IsShown test keeps a second
    // opening from finding the first dialog.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* dialog = dynamic_cast<CDlgPageSetup*>(window); dialog && dialog->IsShown())
        {
            return dialog;
        }
    }
    return nullptr;
}

// Runs `act` on the dialog once it is up (the command shows it modally).
void WhenOpen(std::function<void(CDlgPageSetup&)> act)
{
    // Must be called before the command that opens the dialog: that command blocks, and the
    // dialog's own event loop runs what is queued here. `act` is copied because the queued call
    // outlives this function.
    wxTheApp->CallAfter(
        [act]()
        {
            if (CDlgPageSetup* dialog = OpenDialog())
            {
                act(*dialog);
            }
            else
            {
                // Not up yet, so it queues itself again for a later turn of the loop. If the
                // dialog never shows, `act` never runs, which is what the `seen` flags in the
                // tests catch.
                WhenOpen(act);
            }
        });
}

void Press(CDlgPageSetup& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // ProcessEvent is synchronous and a button event travels up to the dialog, so the dialog's
    // handler has run by the time Press returns.
    button->GetEventHandler()->ProcessEvent(event);
}

wxTreeItemId Child(CGeoTrCtrl& tree, const wxTreeItemId& parent, const wxString& text)
{
    // The cookie carries the position between GetFirstChild and GetNextChild. Only direct children
    // are compared, by exact text; no match gives an invalid id, to be tested with IsOk.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie))
    {
        if (tree.GetItemText(item) == text)
        {
            return item;
        }
    }
    return {};
}

// A real mouse click on the item's check box.
void ClickBox(CGeoTrCtrl& tree, const wxTreeItemId& item)
{
    // An item outside the visible area has no bounding rectangle, so it is scrolled into view and
    // the events are pumped before anything is measured.
    tree.EnsureVisible(item);
    Tarvex::TvWin::PumpEvents(100);
    wxRect text;
    ASSERT_TRUE(tree.GetBoundingRect(item, text, true));
    int flags = 0;
    wxPoint box(text.x - 2, text.y + text.height / 2);
    // Walks left from the label one pixel at a time until the tree itself reports the check box:
    // with the label at x = 60 it tries 59, 58 and so on. No icon width has to be known here.
    for (int x = text.x - 1; x > 0; --x)
    {
        if (tree.HitTest(wxPoint(x, box.y), flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
        {
            box.x = x;
            break;
        }
    }
    // Also catches a scan that found nothing, since the box is then still at its first guess
    // beside the label.
    ASSERT_TRUE(tree.HitTest(box, flags) == item && (flags & wxTREE_HITTEST_ONITEMSTATEICON));
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(box);
    down.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(down);
}

class ExportColumnsDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The optional tells a variable that was not set from one set to an empty text, so
        // TearDown can restore either state.
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
        {
            m_saved = value;
        }
        // mkdtemp writes the final name over the X's in place, so m_root can be taken from
        // `pattern` only after the call.
        std::string pattern = (fs::temp_directory_path() / "export_columns_gui_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        ::setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        m_previous = SetColumnChoices(&m_choices);
    }
    void TearDown() override
    {
        // The pointer set in SetUp leads into this fixture, so the earlier one goes back before
        // m_choices is destroyed.
        SetColumnChoices(m_previous);
        if (m_saved)
        {
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        }
        else
        {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(m_root);
    }

    SExportColumnChoices m_choices;
    SExportColumnChoices* m_previous = nullptr;
    fs::path m_root;
    std::optional<std::string> m_saved;
};

} // namespace

TEST_F(ExportColumnsDialogs, BuildingColumnsAreSavedOnOKAndKeptOnCancel)
{
    // The checks in the lambda run only if the dialog opens; without this flag a command that
    // opened nothing could pass them unseen.
    bool seen = false;
    WhenOpen(
        [&](CDlgPageSetup& dialog)
        {
            seen = true;
            EXPECT_EQ(dialog.GetTitle(), "Export Columns");
            CGeoTrCtrl& tree = *dialog.GetTree();
            EXPECT_EQ(tree.TopItems().size(), 22u);
            const wxTreeItemId lh = Child(tree, tree.GetRootItem(), "L/H");
            ASSERT_TRUE(lh.IsOk());
            EXPECT_TRUE(tree.GetCheck(lh));
            dialog.Move(40, 40);
            ClickBox(tree, lh);
            EXPECT_FALSE(tree.GetCheck(lh));
            EXPECT_TRUE(
                Tarvex::TvWin::SaveWindowPicture(&dialog, ScreenshotDir() / "export-columns-building.png"));
            Press(dialog, wxID_OK);
        });
    ChooseBuildingExportColumns();
    ASSERT_TRUE(seen);
    // Comparing the whole object with the defaults less L/H shows that no other column changed
    // either.
    CBDAExportItems expected;
    expected.SetLH(false);
    EXPECT_TRUE(m_choices.building == expected);
    // A fresh object read from the stored settings shows that OK wrote the choice and did not just
    // change it in memory.
    CBDAExportItems saved;
    saved.RestoreFromRegistry();
    EXPECT_FALSE(saved.GetLH());

    WhenOpen(
        [&](CDlgPageSetup& dialog)
        {
            CGeoTrCtrl& tree = *dialog.GetTree();
            EXPECT_FALSE(tree.GetCheck(Child(tree, tree.GetRootItem(), "L/H")));
            // A change that Cancel must drop, both in m_choices and in the stored settings read
            // again below.
            tree.ClickCheckBox(Child(tree, tree.GetRootItem(), "Damage Category"));
            Press(dialog, wxID_CANCEL);
        });
    ChooseBuildingExportColumns();
    EXPECT_TRUE(m_choices.building == expected);
    saved.RestoreFromRegistry();
    EXPECT_TRUE(saved.GetDamageCat());
}

TEST_F(ExportColumnsDialogs, UtilityColumnsOpenExpandedAndAGroupClickClearsItsTable)
{
    bool seen = false;
    WhenOpen(
        [&](CDlgPageSetup& dialog)
        {
            seen = true;
            CGeoTrCtrl& tree = *dialog.GetTree();
            const std::vector<wxTreeItemId> groups = tree.TopItems();
            ASSERT_EQ(groups.size(), 3u);
            for (const wxTreeItemId& group : groups)
            {
                EXPECT_TRUE(tree.IsExpanded(group));
                EXPECT_TRUE(tree.GetCheck(group));
            }
            dialog.Move(40, 40);
            tree.ClickCheckBox(groups[2]); // "Strains": every leaf of it unchecked
            tree.ScrollTo(groups[0]);
            const wxTreeItemId startY = Child(tree, groups[0], "Transect Start Y");
            ClickBox(tree, startY);
            EXPECT_FALSE(tree.GetCheck(startY));
            tree.ScrollTo(groups[0]);
            EXPECT_TRUE(
                Tarvex::TvWin::SaveWindowPicture(&dialog, ScreenshotDir() / "export-columns-utility.png"));
            Press(dialog, wxID_OK);
        });
    ChooseUtilityExportColumns();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(m_choices.strains.None());
    // Start X is still on, so the click on Start Y reached that one leaf and not its neighbours.
    EXPECT_FALSE(m_choices.disps.GetTransectInfo().GetStartY());
    EXPECT_TRUE(m_choices.disps.GetTransectInfo().GetStartX());
    // No box of this table was clicked, so it must still equal a default-constructed one.
    EXPECT_TRUE(m_choices.pullouts == CUDAExportCSVPR());
    SExportColumnChoices saved;
    saved.RestoreFromRegistry();
    EXPECT_TRUE(saved.strains.None());
    EXPECT_TRUE(saved.disps == m_choices.disps);
}
