// The Graphics Settings sheet on the sample model: its pages, Apply without the displacement
// page ever opened, and pictures of the Elements and Displacement Locations pages; the
// elements tree under the mouse.

#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "TestPaths.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/gui/controls/DispTreeCtrl.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <stdexcept>
#include <string>

namespace
{
// A bare wx application with a sample model opened into it: all a sheet needs.
class CSheetHost
{
public:
    // GTK reads GDK_BACKEND while it starts, so it is set before wxEntryStart; the last argument 0
    // keeps a value already in the environment. A failure at either step doesn't throw but is left
    // for Ready() to report.
    explicit CSheetHost(const char* sample)
    {
        ::setenv("GDK_BACKEND", "x11", 0);
        // With an instance set beforehand, wxEntryStart uses this object instead of creating an
        // application of its own. wxEntryCleanup deletes it, so nothing here does.
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char program[] = "groundel";
        // argc counts the program name alone; the closing nullptr is the usual end of an argv
        // array.
        char* argv[] = {program, nullptr};
        m_started = wxEntryStart(argc, argv);
        if (m_started)
        {
            // This does the application's own start-up without entering a main loop. Events are
            // therefore handled only when a test pumps them.
            wxTheApp->CallOnInit();
            std::vector<std::string> messages;
            // Open works on the three members themselves, which the tests then read through host.
            // The messages are dropped; the outcome survives as m_opened alone.
            m_opened = Groundel::ModelFile::Open(std::string(GROUNDEL_EXAMPLES_DIR) + "/" + sample,
                                                 {model, history, units}, messages);
        }
    }
    // The body runs before the members are destroyed, so the model and units are still there while
    // wx shuts down. After a failed wxEntryStart there is nothing to clean up, hence the test.
    ~CSheetHost()
    {
        if (m_started)
        {
            wxEntryCleanup();
        }
    }
    // A copy would run wxEntryCleanup a second time from its own destructor.
    CSheetHost(const CSheetHost&) = delete;
    CSheetHost& operator=(const CSheetHost&) = delete;
    // When wx did not start, no file was opened and m_opened is still false, so one check covers
    // both failures.
    bool Ready() const { return m_started && m_opened; }

    GroundelData model;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;

private:
    bool m_started = false;
    bool m_opened = false;
};
} // namespace

TEST(GraphicsSettingsSheet, AppliesOnlyWhatWasShownAndDrawsItsPages)
{
    CSheetHost host("station-box.gnd");
    ASSERT_TRUE(host.Ready());
    {
        GroundelData& model = host.model;
        const Tarvex::Data::CUnit& units = host.units;
        Tarvex::TvWin::CScriptedPrompts prompts;
        // Declared after prompts, so it ends first and doesn't outlive the object it was given.
        Tarvex::TvWin::CPromptScope scope(prompts);
        // Plain auto makes a copy, so the Apply below can't change the values it is compared with.
        const auto before = model.GetGraphicSettings();
        std::vector<long> hints;
        // The callback holds hints by reference, so the vector has to outlive the sheet; the
        // Destroy and the pumping at the end of the block see to that.
        auto* sheet = new CPropertySheet3DGraphics(nullptr, model, units, ~0u, [&](long h) { hints.push_back(h); });
        sheet->SetPosition(wxPoint(30, 30));
        sheet->Show();
        // The window is laid out and painted while events are handled; a picture taken straight
        // after Show could be blank.
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 3u);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-elements.png");

        // Apply while only the elements page was seen: the displacement settings stay.
        ASSERT_TRUE(sheet->Apply());
        // Comparing the whole vector also proves that Apply sent a single hint and that merely
        // showing the sheet sent none.
        EXPECT_EQ(hints, std::vector<long>{Groundel::kHintGraphicSettingsApplied});
        EXPECT_EQ(model.GetGraphicSettings().GetContourStyle(), before.GetContourStyle());
        EXPECT_EQ(model.GetGraphicSettings().GetResultType(), before.GetResultType());
        // The displacement page was never selected, and this flag records it: it is still false
        // after Apply and turns true once page 1 is opened below.
        EXPECT_FALSE(sheet->Displacements()->Rules().shown);

        sheet->GetBookCtrl()->SetSelection(1);
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_TRUE(sheet->Displacements()->Rules().shown);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-displacements.png");
        sheet->GetBookCtrl()->SetSelection(2);
        GroundelGuiTest::PumpEvents({}, 200);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-general.png");

        sheet->Defaults();
        // Defaults reports a hint of its own and changes the model at once: the label style is
        // checked next with no Apply in between.
        EXPECT_EQ(hints.back(), Groundel::kHintGraphicSettingsReset);
        EXPECT_EQ(model.GetGraphicSettings().GetLabelStyle(), Tarvex::Data::CGraphicSettings().GetLabelStyle());
        // wx deletes a top-level window later, when events are handled. Pumping here lets that
        // happen while the model, the units and hints still exist.
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
}

namespace
{
using GroundelJourney::TreeChildren;

// Compares the whole text, case included, and returns the first match when several children carry
// the same one. With no match the item returned is invalid, so callers test IsOk() before using
// it.
wxTreeItemId ChildCalled(wxTreeCtrl& tree, const wxTreeItemId& node, const wxString& text)
{
    for (const wxTreeItemId& child : TreeChildren(&tree, node))
    {
        if (tree.GetItemText(child) == text)
        {
            return child;
        }
    }
    return {};
}
} // namespace

// The elements page under the user's mouse: an element's box turns its label on and off, and
// nothing reaches the model before Apply; Defaults rebuilds the tree with its two roots.
TEST(GraphicsSheetJourney, AnElementsBoxLeadsItsLabelAndDefaultsRebuildsTheTree)
{
    CSheetHost host("twin-tunnels.gnd");
    ASSERT_TRUE(host.Ready());
    {
        GroundelData& model = host.model;
        const Tarvex::Data::CUnit& units = host.units;
        // The test works on tunnel 0 and takes front() of the tunnels group, which needs at least
        // one entry.
        ASSERT_GT(model.NumTunnels(), 0);
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        std::vector<long> hints;
        auto* sheet = new CPropertySheet3DGraphics(nullptr, model, units, ~0u, [&](long h) { hints.push_back(h); });
        sheet->SetPosition(wxPoint(30, 30));
        sheet->Show();
        GroundelGuiTest::PumpEvents({}, 400);
        // The control stays the same through Defaults, so this reference remains good; the item
        // ids taken from it do not survive the rebuild.
        CElementsTrCtrl& tree = *sheet->Elements()->Tree();
        std::vector<wxTreeItemId> roots = tree.TopItems();
        ASSERT_EQ(roots.size(), 2u);
        // The first root holds the boxes of the elements themselves, the second the boxes of their
        // labels, with groups of the same name under both.
        const wxTreeItemId group = ChildCalled(tree, roots[0], "Tunnels");
        ASSERT_TRUE(group.IsOk());
        // The mouse needs a point on the tunnel's row, and a row in a collapsed group has none.
        tree.Expand(group);
        const wxTreeItemId first = TreeChildren(&tree, group).front();
        const wxTreeItemId labelGroup = ChildCalled(tree, roots[1], "Tunnels");
        ASSERT_TRUE(labelGroup.IsOk());
        tree.Expand(labelGroup);
        // An element and its label are paired by their text, the one thing the two branches share
        // here.
        const wxTreeItemId label = ChildCalled(tree, labelGroup, tree.GetItemText(first));
        ASSERT_TRUE(label.IsOk());
        const bool shownBefore = model.GetTunnelVisibility(0);
        // The clicks below are read as off, on, off, which holds only if the tunnel starts out
        // shown.
        ASSERT_TRUE(shownBefore) << "the sample shows its first tunnel";
        ASSERT_TRUE(tree.GetCheck(first));
        ASSERT_TRUE(tree.IsItemEnabled(label));

        wxUIActionSimulator mouse;
        // Finds a point on the item's check box, moves there and clicks. The simulator takes
        // screen coordinates, hence ClientToScreen, and the pump between move and click lets the
        // tree see the pointer arrive first. A failed ASSERT_NE leaves the lambda, not the test,
        // so the checks after the call still run.
        const auto click = [&](const wxTreeItemId& item) {
            const wxPoint box = GroundelJourney::TreeItemPart(&tree, item, wxTREE_HITTEST_ONITEMSTATEICON);
            ASSERT_NE(box, wxDefaultPosition) << tree.GetItemText(item);
            mouse.MouseMove(tree.ClientToScreen(box));
            GroundelGuiTest::PumpEvents({}, 100);
            mouse.MouseClick();
            GroundelGuiTest::PumpEvents({}, 300);
        };
        click(first);
        EXPECT_FALSE(tree.GetCheck(first));
        EXPECT_FALSE(tree.IsItemEnabled(label)) << "the label of a hidden tunnel can still be ticked";
        // The change waits in the page: it is marked as modified while the model, checked next,
        // still shows the tunnel.
        EXPECT_TRUE(sheet->Elements()->modified);
        EXPECT_EQ(model.GetTunnelVisibility(0), shownBefore) << "a click reached the model before Apply";
        click(first);
        EXPECT_TRUE(tree.GetCheck(first));
        EXPECT_TRUE(tree.IsItemEnabled(label));

        // Defaults while the page is up: the tree comes back once, with the records' own marks.
        click(first);
        // The third click left the box unticked and unapplied. The model still has the tunnel
        // shown, so a rebuild from the model must bring the tick back.
        sheet->Defaults();
        GroundelGuiTest::PumpEvents({}, 200);
        // The items were made anew, so the roots and the tunnel are looked up again instead of
        // using the old ids.
        roots = tree.TopItems();
        ASSERT_EQ(roots.size(), 2u);
        // Together with the two roots above, equal group counts show that neither branch was
        // filled twice or left short.
        EXPECT_EQ(TreeChildren(&tree, roots[0]).size(), TreeChildren(&tree, roots[1]).size());
        const wxTreeItemId again = TreeChildren(&tree, ChildCalled(tree, roots[0], "Tunnels")).front();
        EXPECT_TRUE(tree.GetCheck(again)) << "Defaults took the unapplied click as the tunnel's mark";
        // The reset is the sole hint of the whole test: three clicks on the box sent none.
        EXPECT_EQ(hints, std::vector<long>{Groundel::kHintGraphicSettingsReset});
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
}

namespace
{
// Searches the page and its descendants. The cast gives null both for a missing id and for a
// control of another type, so both end in the exception. It throws because a gtest ASSERT can't be
// used in a function that returns a value.
template <class T> T& Control(wxWindow& page, int id)
{
    T* control = dynamic_cast<T*>(wxWindow::FindWindowById(id, &page));
    if (control == nullptr)
    {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *control;
}

// SetSelection changes the list without sending an event, so the event a user would cause is built
// by hand. ProcessEvent runs the handlers before it returns, so callers can check the page at
// once.
void Choose(wxWindow& page, int id, int index)
{
    auto& list = Control<wxChoice>(page, id);
    list.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(&list);
    event.SetInt(index);
    list.GetEventHandler()->ProcessEvent(event);
}

// A radio button is chosen, a check box toggled, as a click would.
void Click(wxWindow& page, int id)
{
    // Asking for a plain wxWindow accepts either kind of control; the casts below then decide how
    // it is clicked.
    wxWindow& control = Control<wxWindow>(page, id);
    if (auto* radio = dynamic_cast<wxRadioButton*>(&control))
    {
        GroundelGuiTest::ClickRadio(*radio);
        return;
    }
    // The reference cast throws std::bad_cast if the id belongs to neither a radio button nor a
    // check box.
    auto& box = dynamic_cast<wxCheckBox&>(control);
    // SetValue sends no event either. The box is toggled before the event goes out so that a
    // handler reading it finds the new state, as after a real click.
    box.SetValue(!box.GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(&box);
    event.SetInt(box.GetValue());
    box.GetEventHandler()->ProcessEvent(event);
}

// The sheet over the document's model, shown with the given pages opened in turn.
CPropertySheet3DGraphics* ShowSheet(GroundelGuiTest::CProgramSession& program, CGroundelDoc& doc,
                                    std::initializer_list<std::size_t> pages)
{
    // The last argument, empty here, is where the first tests pass their hint callback. The caller
    // has to Destroy the sheet and pump events afterwards.
    auto* sheet = new CPropertySheet3DGraphics(program.Frame(), doc.Data(), doc.Files().Units(), ~0u, {});
    sheet->Show();
    for (std::size_t page : pages)
    {
        // The last page in the list is the one left in front, which matters to a test that presses
        // a button for the current page.
        sheet->GetBookCtrl()->SetSelection(page);
        GroundelGuiTest::PumpEvents({}, 200);
    }
    return sheet;
}

// Control ids of the Displacement Locations page.
constexpr int kUndeflected = 1135, kDeflected = 31629, kNodes = 1124, kValues = 1134, kFill = 1123;
// The page stores these as contourStyle 0, 1 and 2 for None, Fill and Line; the order of the ids
// is different.
constexpr int kStyleNone = 31623, kStyleFill = 31621, kStyleLine = 31622;
constexpr int kResult = 31664, kEditContouring = 31669, kMaximum = 31665;
} // namespace

// The page handlers on a solved model with every displacement entity shown: what a click on a
// shape box or a contour style leaves set, the result list, and a refused contour range.
TEST(GraphicsSettingsPages, HandlersSettleWhatAClickLeavesSet)
{
    GroundelGuiTest::CProgramSession program("graphics-pages");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    // Solved before the sheet is built, since the page needs results for its result list and for
    // the grid check below.
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    auto* sheet = ShowSheet(program, *doc, {1});
    CGrSettingDisplacementsPage& page = *sheet->Displacements();
    ASSERT_TRUE(IsGridsGroupChecked(*page.Tree()));
    ASSERT_TRUE(IsCheckedGridWithResults(*page.Tree(), page.Rules().GetRelativeStage()));
    // The first entry offered is "None"; the next two are displacements.
    ASSERT_GT(Control<wxChoice>(page, kResult).GetCount(), 2u);
    // In this test the position in the list equals the stored result type: entry 1 gives
    // resultType 1.
    Choose(page, kResult, 1);
    ASSERT_EQ(page.Rules().Values().resultType, 1);

    const int kOk = Tarvex::TvWin::kAnswerOk, kCancel = Tarvex::TvWin::kAnswerCancel;
    // One row sets the page's state, makes one click and gives the state expected after it. In the
    // first row only the deflected shape is shown (0, 1) with nodes and values on; Fill answered
    // with OK removes that shape, and with no shape left nodes and values drop to 0 while the
    // style becomes 1. The second row differs in having the undeflected shape on, so nodes and
    // values stay 1.
    struct SCase
    {
        const char* what;
        int undeflected, deflected, nodes, values, style; // before the click
        int click, answer;                                 // answer 0: no question expected
        int deflectedAfter, nodesAfter, valuesAfter, styleAfter;
    } cases[] = {
        {"contours chosen over a deflected shape, OK: the shape goes and nothing is drawn on it", 0, 1, 1, 1, 0,
         kStyleFill, kOk, 0, 0, 0, 1},
        {"the same with the undeflected shape shown: its nodes and values stay", 1, 1, 1, 1, 0, kStyleLine, kOk, 0,
         1, 1, 2},
        {"contours chosen over a deflected shape, Cancel: no contours", 0, 1, 1, 1, 0, kStyleFill, kCancel, 1, 1, 1,
         0},
        {"no contours chosen: no question", 0, 1, 1, 1, 1, kStyleNone, 0, 1, 1, 1, 0},
        {"deflected shape turned on over contours, Cancel: it stays off with its nodes and values", 0, 0, 1, 1, 2,
         kDeflected, kCancel, 0, 0, 0, 2},
        {"deflected shape turned on over contours, OK: contours go", 0, 0, 1, 1, 1, kDeflected, kOk, 1, 1, 1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A reference to the page's own values: writing here sets the page's state, and the checks
        // after the click read what the handler left.
        auto& v = page.Rules().Values();
        v.undeflected = c.undeflected;
        v.deflected = c.deflected;
        v.displayNodes = c.nodes;
        v.displayValues = c.values;
        v.contourStyle = c.style;
        // Brings the controls into line with the values just written; otherwise the click would
        // toggle a box still showing the previous row's state.
        page.TransferDataToWindow();
        // The prompts keep the messages of earlier rows, so a row is judged by how many it adds.
        const std::size_t asked = prompts.MessageTexts().size();
        if (c.answer != 0)
        {
            // Queued before the click because the handler asks its question while Click is still
            // running.
            prompts.QueueAnswer(c.answer);
        }
        Click(page, c.click);
        const auto texts = prompts.MessageTexts();
        // For rows with answer 0 this proves that no question was asked.
        ASSERT_EQ(texts.size(), asked + (c.answer != 0 ? 1 : 0));
        if (c.answer != 0)
        {
            EXPECT_EQ(texts.back(), GraphicsSettings::CDisplacementsPage::kDeflectedQuestion);
        }
        EXPECT_EQ(v.deflected, c.deflectedAfter);
        EXPECT_EQ(v.displayNodes, c.nodesAfter);
        EXPECT_EQ(v.displayValues, c.valuesAfter);
        EXPECT_EQ(v.contourStyle, c.styleAfter);
        EXPECT_EQ(v.fillPolygons, 0);
        // The box on screen must follow the stored value, also where the handler changed it
        // without a click on that box.
        EXPECT_EQ(Control<wxCheckBox>(page, kNodes).GetValue(), c.nodesAfter != 0);
        EXPECT_EQ(Control<wxCheckBox>(page, kUndeflected).GetValue(), c.undeflected != 0);
    }

    // Another result type turns Edit contouring values off, in the box as in the page, and the
    // defaults of the new type come back.
    auto& v = page.Rules().Values();
    // The last row left the deflected shape on and contours off; this turns it round so that
    // contour values can be edited.
    v.deflected = 0;
    v.contourStyle = 1;
    page.TransferDataToWindow();
    // Click toggles, so the assertion that follows also shows that the box was off before.
    Click(page, kEditContouring);
    ASSERT_EQ(v.editContouringValues, 1);
    // ChangeValue sends no text event. The number is just in the box when the result type changes,
    // and it must not end up in v.maximum.
    Control<wxTextCtrl>(page, kMaximum).ChangeValue("12345");
    Choose(page, kResult, 2);
    ASSERT_EQ(v.resultType, 2);
    EXPECT_EQ(v.editContouringValues, 0);
    EXPECT_FALSE(Control<wxCheckBox>(page, kEditContouring).GetValue());
    EXPECT_FALSE(Control<wxTextCtrl>(page, kMaximum).IsEnabled());
    EXPECT_NE(v.maximum, 12345.0);

    // A range the check refuses: the message, and the maximum takes the focus.
    Click(page, kEditContouring);
    ASSERT_EQ(v.editContouringValues, 1);
    Control<wxTextCtrl>(page, kMaximum).ChangeValue("-1e9");
    const std::size_t before = prompts.MessageTexts().size();
    // A refusal shows in three ways: Apply returns false, exactly one message appears, and the
    // focus moves to the box at fault.
    EXPECT_FALSE(sheet->Apply());
    ASSERT_EQ(prompts.MessageTexts().size(), before + 1);
    EXPECT_EQ(prompts.MessageTexts().back(), GraphicsSettings::CDisplacementsPage::kCheckMessage);
    // The focus change can depend on events still waiting, so they are handled before FindFocus is
    // asked.
    GroundelGuiTest::PumpEvents({}, 100);
    EXPECT_EQ(wxWindow::FindFocus(), &Control<wxTextCtrl>(page, kMaximum));
    sheet->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
}

// The General page: a new label style alone is a change to apply; the same style again is not.
TEST(GraphicsSettingsGeneralPage, LabelStyleClickEnablesApply)
{
    GroundelGuiTest::CProgramSession program("graphics-general");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    GroundelData& model = doc->Data();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    auto* sheet = ShowSheet(program, *doc, {2});
    CGrSettingGeneralPage& page = *sheet->General();
    const int style = model.GetGraphicSettings().GetLabelStyle();
    // Indexed by label style: style 0 is button 1223, style 1 is 1225 and style 2 is 1180.
    const int ids[] = {1223, 1225, 1180};
    ASSERT_FALSE(sheet->IsApplyEnabled());
    Click(page, ids[style]);
    EXPECT_FALSE(sheet->IsApplyEnabled()) << "the style already set";
    // Gives a different style within 0 to 2 whatever the current one is; style 2 wraps round to 0.
    const int other = (style + 1) % 3;
    Click(page, ids[other]);
    EXPECT_TRUE(sheet->IsApplyEnabled());
    ASSERT_TRUE(sheet->Apply());
    EXPECT_EQ(model.GetGraphicSettings().GetLabelStyle(), other);
    // Applying uses up the change, so the button is disabled again until something else is
    // altered.
    EXPECT_FALSE(sheet->IsApplyEnabled());
    sheet->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
}

// Contour values and a custom centre of rotation that the boxes show shortened: Apply with the
// boxes untouched leaves the stored values exactly as they were; a typed value is taken.
TEST(GraphicsSettingsValues, UntouchedBoxesKeepTheStoredValues)
{
    GroundelGuiTest::CProgramSession program("graphics-values");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    GroundelData& model = doc->Data();
    // A reference to the document's live settings: values set here are what the sheet loads, and
    // after Apply the same object shows what was stored.
    Tarvex::Data::CGraphicSettings& settings = model.GetGraphicSettings();
    settings.SetResultType(1);
    settings.SetContourStyle(1);
    settings.SetEditContouringValues(1);
    settings.SetDeflected(0);
    // These have more digits than the boxes show. If Apply read the shortened text back, the
    // comparisons below, which allow only a few units in the last place, would fail.
    const double interval = 0.00123456789, minimum = -0.0123456789, maximum = 0.0234567891;
    settings.SetContourInterval(interval);
    settings.SetMinValueToContour(minimum);
    settings.SetMaxValueToContour(maximum);
    settings.SetRotationCentre(1);
    // Kept as float, and the stored centre is cast to float for the comparison, so a difference
    // beyond float precision doesn't count.
    const float x = 12.3456789f, y = -7.654321f;
    settings.SetXCentre(x);
    settings.SetYCentre(y);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // Both pages are opened, so Apply has boxes on both that it could read back.
    auto* sheet = ShowSheet(program, *doc, {1, 2});
    CGrSettingDisplacementsPage& page = *sheet->Displacements();
    ASSERT_EQ(page.Rules().Values().editContouringValues, 1);
    ASSERT_TRUE(Control<wxTextCtrl>(page, kMaximum).IsEnabled());
    ASSERT_TRUE(sheet->Apply());
    // No message means that the stored range passed the page's check as it stood.
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_DOUBLE_EQ(settings.GetContourInterval(), interval);
    EXPECT_DOUBLE_EQ(settings.GetMinValueToContour(), minimum);
    EXPECT_DOUBLE_EQ(settings.GetMaxValueToContour(), maximum);
    EXPECT_FLOAT_EQ(static_cast<float>(settings.GetXCentre()), x);
    EXPECT_FLOAT_EQ(static_cast<float>(settings.GetYCentre()), y);

    // Typed in the user's units.
    const Tarvex::Data::CUnit& units = doc->Files().Units();
    // The box holds the user's units and the model holds the value divided by the conversion
    // factor: with a factor of 1000, a typed 30 would be stored as 0.03.
    Control<wxTextCtrl>(page, kMaximum).ChangeValue("30");
    Control<wxTextCtrl>(*sheet->General(), 1116).ChangeValue("5");
    ASSERT_TRUE(sheet->Apply());
    EXPECT_DOUBLE_EQ(settings.GetMaxValueToContour(), 30 / units.Conversion(Tarvex::dimDisplacement));
    // Typing in one box must not cause its untouched neighbours to be read back: the minimum, and
    // the Y centre below, keep all their digits.
    EXPECT_DOUBLE_EQ(settings.GetMinValueToContour(), minimum);
    EXPECT_FLOAT_EQ(static_cast<float>(settings.GetXCentre()),
                    static_cast<float>(5 / units.Conversion(Tarvex::dimLength)));
    EXPECT_FLOAT_EQ(static_cast<float>(settings.GetYCentre()), y);
    sheet->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
}

// Defaults pressed on one page: the other pages show the default values when opened next, and
// Apply keeps them (the boxes they had before are not read back over them).
TEST(GraphicsSettingsDefaults, OtherPagesShowTheDefaultsWhenOpened)
{
    GroundelGuiTest::CProgramSession program("graphics-defaults");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::Data::CGraphicSettings& settings = doc->Data().GetGraphicSettings();
    const Tarvex::Data::CGraphicSettings defaults;
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The page Defaults is pressed on; every page was shown once before.
    for (std::size_t pressedOn : {std::size_t{0}, std::size_t{1}, std::size_t{2}})
    {
        SCOPED_TRACE(pressedOn);
        // Four settings are set to the opposite of their defaults before the sheet is built, so a
        // page still showing or applying old values can't pass by chance. The round before left
        // them at the defaults, so this is repeated for every round.
        settings.SetLighting(!defaults.GetLighting());
        settings.SetPerspective(!defaults.GetPerspective());
        settings.SetUndeflected(!defaults.GetUndeflected());
        settings.SetWireFrame(!defaults.GetWireFrame());
        // Opens all three pages and then returns to the one under test, so Defaults is pressed
        // with that page in front.
        auto* sheet = ShowSheet(program, *doc, {1, 2, 0, pressedOn});
        // Confirms that the General page really loaded the non-default value; without this the
        // checks after Defaults would prove little.
        ASSERT_NE(Control<wxCheckBox>(*sheet->General(), 1136).GetValue(), defaults.GetLighting() != 0);
        sheet->Defaults();
        for (std::size_t page : {std::size_t{0}, std::size_t{1}, std::size_t{2}})
        {
            // A page may take up the defaults only when it is opened, so all three are visited
            // before their boxes are read.
            sheet->GetBookCtrl()->SetSelection(page);
            GroundelGuiTest::PumpEvents({}, 100);
        }
        EXPECT_EQ(Control<wxCheckBox>(*sheet->Elements(), 1080).GetValue(), defaults.GetWireFrame() != 0);
        EXPECT_EQ(Control<wxCheckBox>(*sheet->Displacements(), kUndeflected).GetValue(),
                  defaults.GetUndeflected() != 0);
        EXPECT_EQ(Control<wxCheckBox>(*sheet->General(), 1136).GetValue(), defaults.GetLighting() != 0);
        EXPECT_EQ(Control<wxCheckBox>(*sheet->General(), 1144).GetValue(), defaults.GetPerspective() != 0);
        // All pages have been shown by now, so Apply can take values from each; an outdated box
        // would put the old setting back.
        ASSERT_TRUE(sheet->Apply());
        EXPECT_EQ(settings.GetWireFrame(), defaults.GetWireFrame());
        EXPECT_EQ(settings.GetUndeflected(), defaults.GetUndeflected());
        EXPECT_EQ(settings.GetLighting(), defaults.GetLighting());
        EXPECT_EQ(settings.GetPerspective(), defaults.GetPerspective());
        // The sheet has to be gone before the next round changes the settings and builds a new one
        // over the same document.
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
}
