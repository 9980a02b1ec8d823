// The Preferences and Units dialogs and the preference grids under a virtual display.

#include "groundelcal/model/PrefData.h"
#include "pellar/gui/prefs/DlgPreferences.h"
#include "pellar/gui/prefs/GeoUnitsDialog.h"
#include "pellar/gui/prefs/PrefsPropGridUtils.h"
#include "tvdata/model/Settings.h"
#include "tvutil/geo/Country.h"
#include "tvutil/units/Unit.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// GROUNDEL_SCREENSHOT_DIR wins when it is set. Otherwise the folder is found from the running
// program: /b/bin/tests gives /b/screenshots, because the two parent_path calls strip the file
// name and its folder. A link that cannot be read yields an empty path through the error_code
// overload, not an exception, and the result is then the relative folder "screenshots".
fs::path PrefsScreenshotDir()
{
    if (const char* dir = std::getenv("GROUNDEL_SCREENSHOT_DIR"))
    {
        return dir;
    }
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "screenshots";
}

// A child's position is relative to its parent, so two results compare properly only for controls
// with the same parent. A control at y 100 that is 24 high gives 124.
int Bottom(const wxWindow* w)
{
    return w->GetPosition().y + w->GetSize().y;
}
} // namespace

// Two dialogs are filled from the same preferences, one with its optional rows and one without, so
// a difference in height can only come from the rows. The smaller one is then driven through
// refused and accepted edits, and its values reach the preferences only at StoreData.
TEST(PreferencesDialog, HiddenRowsShrinkTheDialogAndBadFiguresAreRefused)
{
    Tarvex::Data::CPrefData prefs;
    prefs.SetSave(true);
    prefs.SetSaveValue(15);
    // This dialog is prepared but not shown; it serves only as the height to compare with.
    CDlgPreferences full(true);
    full.OpenFileNewInstanceOption(true);
    full.Initialise(&prefs);
    full.Prepare();
    CDlgPreferences dlg(false);
    dlg.NewModelWizardOption(false);
    dlg.Initialise(&prefs);
    dlg.Prepare();
    dlg.SetPosition(wxPoint(40, 40));
    dlg.Show();
    Tarvex::TvWin::PumpEvents(200);
    EXPECT_LT(dlg.GetSize().y, full.GetSize().y);
    // The hidden controls still exist and are found by id; they are only not shown. The units
    // dialog differs here: there a left-out row has no window at all.
    EXPECT_FALSE(dlg.FindWindow(PrefIds::kSaveAfterAnalysis)->IsShown());
    EXPECT_FALSE(dlg.FindWindow(PrefIds::kWizard)->IsShown());
    // OK and Cancel stay below the last visible control.
    EXPECT_GT(dlg.FindWindow(wxID_OK)->GetPosition().y, Bottom(dlg.FindWindow(PrefIds::kUndoSteps)));
    EXPECT_GT(dlg.FindWindow(wxID_CANCEL)->GetPosition().y, Bottom(dlg.FindWindow(PrefIds::kUndoSteps)));
    EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kSaveValue))->GetValue(), "15");
    EXPECT_TRUE(dlg.FindWindow(PrefIds::kSaveValue)->IsEnabled());
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(&dlg, PrefsScreenshotDir() / "preferences.png"));

    // From here to the end of the test, messages are recorded in prompts, so the checks can count
    // and read them.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // ChangeValue sends no text event, unlike SetValue, so the refusal comes from
    // TransferDataFromWindow alone and exactly one message is expected.
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kEngSigFig))->ChangeValue("13");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "Please enter an integer between 1 and 12.");
    // 12 is the top of the accepted range. Putting it back first means that the next refusal can
    // only be due to the interval.
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kEngSigFig))->ChangeValue("12");
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kSaveValue))->ChangeValue("0");
    EXPECT_FALSE(dlg.TransferDataFromWindow()) << "an interval of 0 minutes would never save";
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kSaveValue))->ChangeValue("90");
    EXPECT_TRUE(dlg.TransferDataFromWindow()) << "typed, an interval may be longer than the spin button goes";
    // The accepted 90 was not stored, since StoreData had not been called; 20 is the figure that
    // reaches the preferences below.
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kSaveValue))->ChangeValue("20");
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    dlg.StoreData(&prefs);
    EXPECT_EQ(prefs.EngSigFig(), 12);
    EXPECT_EQ(prefs.GetSaveValue(), 20);

    // Restore Defaults through its button keeps the JSON choice, and replaces a bad edit
    // without a word about it.
    dynamic_cast<wxCheckBox*>(dlg.FindWindow(PrefIds::kJSONLossless))->SetValue(true);
    // 13 is out of range again, and the message count taken next shows whether the button checks
    // the old edits before replacing them.
    static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kEngSigFig))->ChangeValue("13");
    const std::size_t told = prompts.MessageTexts().size();
    // The click is built by hand and processed before ProcessEvent returns, so the results can be
    // read at once without pumping events.
    wxCommandEvent click(wxEVT_BUTTON, PrefIds::kRestoreDefaults);
    dlg.FindWindow(PrefIds::kRestoreDefaults)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(prompts.MessageTexts().size(), told);
    // The preferences hold 12 by now, so the 5 comes from the built-in defaults and not from the
    // stored figures.
    EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kEngSigFig))->GetValue(), "5");
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg.FindWindow(PrefIds::kJSONLossless))->GetValue());
    dlg.Hide();
}

// Here the check is set off by the text event that SetValue sends, with no call to
// TransferDataFromWindow. Both edits start with the focus on OK, and events are pumped after each
// step so that focus changes and any delayed handling are done before the messages are counted.
TEST(PreferencesDialog, TypingInTheUndoStepsChecksTheEditsAtOnce)
{
    Tarvex::Data::CPrefData prefs;
    CDlgPreferences dlg(true);
    dlg.Initialise(&prefs);
    dlg.Prepare();
    dlg.Show();
    dlg.FindWindow(wxID_OK)->SetFocus();
    Tarvex::TvWin::PumpEvents(100);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    auto* steps = static_cast<wxTextCtrl*>(dlg.FindWindow(PrefIds::kUndoSteps));
    steps->SetValue("x");
    Tarvex::TvWin::PumpEvents(100);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "Please enter a positive integer.");
    dlg.FindWindow(wxID_OK)->SetFocus();
    Tarvex::TvWin::PumpEvents(100);
    steps->SetValue("250");
    Tarvex::TvWin::PumpEvents(100);
    // The record is cumulative: the one message is still the refusal of "x".
    EXPECT_EQ(prompts.MessageTexts().size(), 1u) << "a good value is taken without a word";
    dlg.StoreData(&prefs);
    EXPECT_EQ(prefs.GetUndoSteps(), 250u);
    dlg.Hide();
}

// The dialog keeps its own unit choices: a preset or a changed row shows at once in its labels,
// while the caller's set is only written by GetValues.
TEST(UnitsDialog, PresetsChangeRowsLiveAndCancelLeavesTheCallersUnits)
{
    Tarvex::Data::CUnit caller;
    GeoUnitsDialog all;
    all.Initialise(true, true, true, true, true, true, true, true, caller);
    GeoUnitsDialog dlg;
    // The eight flags choose the rows; with only two of them on, this dialog must come out shorter
    // than the one with all eight.
    dlg.Initialise(false, true, false, false, true, false, false, false, caller);
    EXPECT_LT(dlg.GetSize().y, all.GetSize().y) << "hidden rows take no room";
    // A row that is left out has no windows, so a lookup by id gives null and must be checked
    // before use.
    EXPECT_EQ(dlg.FindWindow(GeoUnitsDialog::kFirstLabel + 2), nullptr);

    all.SetPosition(wxPoint(60, 60));
    all.Show();
    all.Preset("kip-in");
    EXPECT_EQ(all.Combo(2)->GetStringSelection(), "in");
    // One kip is 4448.2216152605 N, so the factor per newton is its inverse, which %g writes with
    // six significant digits as 0.000224809.
    EXPECT_EQ(all.ConversionLabel(1)->GetLabel(), wxString::Format("%g per N", 1.0 / 4448.2216152605));
    // SetSelection sends no event, so the choice event is made by hand below. It carries the index
    // in SetInt, as an event from the user would. Entry 1 is kN, hence 0.001 per N.
    all.Combo(1)->SetSelection(1);
    wxCommandEvent change(wxEVT_CHOICE, all.Combo(1)->GetId());
    change.SetInt(1);
    all.Combo(1)->GetEventHandler()->ProcessEvent(change);
    EXPECT_EQ(all.ConversionLabel(1)->GetLabel(), "0.001 per N");
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(&all, PrefsScreenshotDir() / "units.png"));
    all.Hide();
    EXPECT_EQ(caller.GetCurSel(Tarvex::dimLength), 0) << "nothing reaches the caller before OK";
    // The order matters: the rows are first taken from the window, and then GetValues copies them
    // to the caller.
    ASSERT_TRUE(all.TransferDataFromWindow());
    all.GetValues(caller);
    EXPECT_EQ(caller.UnitString(Tarvex::dimLength), "in");
    // The force row was changed after the kip-in preset, so the result is a mix: inches from the
    // preset and kN from the row.
    EXPECT_EQ(caller.UnitString(Tarvex::dimForce), "kN");
}

namespace
{
// Supplies the hooks the grid helper asks for. The preferences are borrowed: the test sets the
// pointer before adding properties and keeps the object alive.
class TestPrefsGrid : public Tarvex::PreferencesPropGridUtils
{
public:
    bool IsEditable() const override { return true; }
    Tarvex::Data::CPrefData* GetPrefData() const override { return m_prefs; }
    Tarvex::Data::CPrefData* m_prefs = nullptr;
};

// A read-only titles grid whose data are borrowed pointers set by the test. A null m_location
// stands for a model without a location, for which no location group is made.
class TestTitlesGrid : public Tarvex::TitlesPropGridUtils
{
public:
    bool IsEditable() const override { return false; }
    Tarvex::Data::CTitles* GetTitles() const override { return m_titles; }
    Tarvex::Data::CLocation* GetLocation() const override { return m_location; }
    // The location read back is kept apart from the one shown, so the test can check both the new
    // values and that the source was left alone.
    void SetLocation(const Tarvex::Data::CLocation& location) override { m_stored = location; }
    const Tarvex::Data::CUnit* GetUnitSet() const override { return m_units; }
    // Counts the call and then passes it on, so that the work of the base class still runs and its
    // effects on the document can be checked.
    void CheckerChanged() override
    {
        ++m_checkerChanges;
        TitlesPropGridUtils::CheckerChanged();
    }
    Tarvex::Data::CTitles* m_titles = nullptr;
    Tarvex::Data::CLocation* m_location = nullptr;
    Tarvex::Data::CUnit* m_units = nullptr;
    Tarvex::Data::CLocation m_stored;
    int m_checkerChanges = 0;
};
} // namespace

// The same helper is tried first without a document, where it must add nothing and change nothing,
// and then with one, where values go from the data to the grid and back. The titles grid follows,
// first without a location and then with one. Property names are the item ids written as text.
TEST(PreferenceGrids, NothingWithoutADocumentAndValuesBothWaysWithOne)
{
    // Reading the grid back saves the preferences: into a folder of this test's own.
    const fs::path config = fs::temp_directory_path() / ("pellar-prefs-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The frame owns the grids made below as its children and deletes them with itself, so the
    // test does not delete them.
    wxFrame frame(nullptr, wxID_ANY, "grids");
    auto* grid = new wxPropertyGrid(&frame, wxID_ANY);
    Tarvex::Data::CPrefData prefs;
    prefs.SetEngSigFig(7);
    TestPrefsGrid utils;
    utils.m_prefs = &prefs;
    utils.SetGrid(grid);
    EXPECT_EQ(utils.CreatePropertyDesc(99), "Engineering significant figures");

    // The empty-grid checks hold only while no document is open, so a document left by another
    // test stops this one here.
    ASSERT_EQ(wxDocManager::GetDocumentManager()->GetCurrentDocument(), nullptr);
    utils.AddProperties();
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u) << "no document, no items";
    // The figure is changed after AddProperties, so a GetValues that wrote back anything older,
    // such as 7, would show.
    prefs.SetEngSigFig(8);
    utils.GetValues();
    EXPECT_EQ(prefs.EngSigFig(), 8);

    // The test deletes this document itself at the end, after taking it out of the manager.
    auto* doc = new Tarvex::CModelDoc;
    wxDocManager::GetDocumentManager()->AddDocument(doc);
    if (utils.IsValidDocData())
    {
        utils.AddProperties();
        EXPECT_EQ(grid->GetPropertyByName("1")->GetValue().GetLong(), 8);
        // Setting the property from code does not touch the preferences; the 4 arrives there
        // through GetValues.
        grid->GetPropertyByName("1")->SetValue(4L);
        utils.GetValues();
        EXPECT_EQ(prefs.EngSigFig(), 4);
        // The backup period takes any whole number of minutes from 1, as the timer does.
        wxPGProperty* period = grid->GetPropertyByName("7");
        // ValidateValue takes both the value and this object by non-const reference, so each needs
        // a named variable.
        wxPGValidationInfo validation;
        wxVariant typed(90L);
        EXPECT_TRUE(period->ValidateValue(typed, validation)) << "90 minutes is a period the timer takes";
        wxVariant none(0L);
        EXPECT_FALSE(period->ValidateValue(none, validation)) << "at 0 the timer would never start";

        Tarvex::Data::CTitles titles;
        // A checker is already present, so the later "CD" tests a change of checker and not a
        // first entry.
        titles.m_checker = "AB";
        TestTitlesGrid titleUtils;
        titleUtils.m_titles = &titles;
        auto* titleGrid = new wxPropertyGrid(&frame, wxID_ANY);
        titleUtils.SetGrid(titleGrid);
        titleUtils.AddProperties();
        EXPECT_TRUE(titleGrid->GetPropertyByName("7")->IsEnabled()) << "checking is allowed during a run";
        EXPECT_FALSE(titleGrid->GetPropertyByName("15")->IsEnabled());
        EXPECT_FALSE(titleGrid->GetPropertyByName("1")->IsEnabled());
        // A known title and a cleared modified flag make sure that what is checked below was
        // caused by GetValues.
        doc->SetTitle("T");
        doc->Modify(false);
        titleGrid->GetPropertyByName("7")->SetValue("CD");
        titleUtils.GetValues();
        EXPECT_EQ(titles.m_checker, "CD");
        EXPECT_TRUE(doc->IsModified()) << "a new checker changes the document";
        EXPECT_EQ(doc->GetTitle(), "T [ Checked CD ]");
        EXPECT_EQ(titles.m_dateChecked.size(), 11u);
        EXPECT_EQ(titleUtils.m_checkerChanges, 1);
        EXPECT_EQ(titleGrid->GetPropertyByName("9"), nullptr) << "no location, no location group";
        EXPECT_EQ(titleGrid->GetPropertyByLabel("Location Information"), nullptr);

        // With a location: its group, shown in the user's units and read back in SI.
        Tarvex::Data::CLocation location;
        // With n countries' offset from NumContinent(), code n + 2 is expected to show as list
        // entry 3, while entry 0 is the blank one and reads back as -1.
        location.SetCountry(Tarvex::Util::CCountry::NumContinent() + 2);
        // Angle and elevation are held in radians and metres. With degrees and millimetres chosen
        // below, pi/2 shows as 90 and 12.5 as 12500.
        location.SetAngleToNorth(M_PI / 2);
        location.SetElevation(12.5);
        location.SetCurrency(3);
        Tarvex::Data::CUnit units;
        units.SetCurSel(Tarvex::dimAngle, units.FindUnit(Tarvex::dimAngle, "\u00B0"));
        units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "mm"));
        TestTitlesGrid placeUtils;
        placeUtils.m_titles = &titles;
        placeUtils.m_location = &location;
        placeUtils.m_units = &units;
        auto* placeGrid = new wxPropertyGrid(&frame, wxID_ANY);
        placeUtils.SetGrid(placeGrid);
        placeUtils.AddProperties();
        ASSERT_NE(placeGrid->GetPropertyByLabel("Location Information"), nullptr);
        // These are fatal checks because the lines below use the properties without testing for
        // null.
        for (int id = 9; id <= 14; ++id)
        {
            ASSERT_NE(placeGrid->GetPropertyByName(std::to_string(id)), nullptr) << id;
        }
        EXPECT_EQ(placeGrid->GetPropertyByName("9")->GetValue().GetLong(), 3);
        EXPECT_NEAR(placeGrid->GetPropertyByName("10")->GetValue().GetDouble(), 90.0, 1e-9);
        EXPECT_NEAR(placeGrid->GetPropertyByName("11")->GetValue().GetDouble(), 12500.0, 1e-6);
        // The currency shows under its own code, 3 for 3, unlike the country, whose code is
        // shifted to a list index.
        EXPECT_EQ(placeGrid->GetPropertyByName("14")->GetValue().GetLong(), 3);
        EXPECT_EQ(placeUtils.CreatePropertyDesc(11), "Elevation of ground (Z) " + units.UnitString(Tarvex::dimLength, true));
        EXPECT_EQ(placeUtils.CreatePropertyDesc(9), "Country");
        placeGrid->GetPropertyByName("9")->SetValue(0L); // the blank entry: no country
        placeGrid->GetPropertyByName("10")->SetValue(45.0);
        placeUtils.GetValues();
        EXPECT_EQ(placeUtils.m_stored.GetCountry(), -1);
        EXPECT_NEAR(placeUtils.m_stored.GetAngleToNorth(), M_PI / 4, 1e-12);
        // The elevation was not edited, so this checks the round trip: 12.5 m to 12500 mm and back
        // without drift.
        EXPECT_NEAR(placeUtils.m_stored.GetElevation(), 12.5, 1e-12);
        EXPECT_EQ(placeUtils.m_stored.GetCurrency(), 3);
        EXPECT_EQ(location.GetCountry(), Tarvex::Util::CCountry::NumContinent() + 2) << "the owner stores it";
        EXPECT_EQ(Tarvex::TitlesPropGridUtils::CountryIndex(-1), 0);
        EXPECT_EQ(Tarvex::TitlesPropGridUtils::CountryCode(Tarvex::TitlesPropGridUtils::CountryIndex(12)), 12);
        EXPECT_EQ(Tarvex::TitlesPropGridUtils::CountryOptions().front(), "   ");
        // The list has one entry more than there are currencies.
        EXPECT_EQ(Tarvex::TitlesPropGridUtils::CurrencyOptions().size(),
                  static_cast<std::size_t>(Tarvex::Util::CCurrency::NumCurrency()) + 1);
    }
    else
    {
        // A non-fatal failure, so the clean-up below still runs when this branch is taken.
        ADD_FAILURE() << "the document manager did not take the document";
    }
    // Taken out before it is deleted, so the manager is not left with a pointer to a dead document
    // and a later test starts without one.
    wxDocManager::GetDocumentManager()->RemoveDocument(doc);
    delete doc;
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}

#include "pellar/gui/controls/DispTreeCtrl.h"
#include "tvdata/model/SinkelGroundelData.h"

// Each point appears twice in the tree, under a root for showing and a root for labelling. A click
// under the first must enable the matching item under the second, and the outcome is read from the
// tree's own maps after ApplySettings.
TEST(DisplacementTree, HiddenPointsLabelIsDisabledUntilThePointIsShown)
{
    // Declared before the frame, so it is destroyed after it and the pointer given to SetData
    // stays good for as long as the tree exists.
    Tarvex::Data::SinkelGroundelData model;
    Tarvex::Data::CDisplacementPoint a("North"), b("South");
    b.SetShow(false);
    b.SetLabel(true);
    model.SetDisplacementPoint(1, a);
    model.SetDisplacementPoint(2, b);
    model.SetDisplacementLine(1, Tarvex::Data::CDisplacementLine("Axis"));
    model.SetDisplacementGrid(1, Tarvex::Data::CDisplacementGrid("Site"));

    wxFrame frame(nullptr, wxID_ANY, "Displacement tree", wxPoint(80, 80), wxSize(320, 420));
    auto* tree = new CDispTreeCtrl(&frame, 31620);
    tree->SetData(&model);
    tree->PopulateTree();
    tree->PopulateTree(); // builds afresh: no second copy
    tree->InsertItems();
    EXPECT_EQ(tree->TopItems().size(), 2u);
    // The roots themselves count as well: 2 x (1 + 3 + 4) = 16. A second copy from the repeated
    // PopulateTree would raise the number.
    EXPECT_EQ(tree->State().Count(), 16); // under each of 2 roots: 3 groups and 4 entities
    int notified = 0;
    // The tree's event travels up to its parent, so binding on the frame tests what an owner would
    // receive.
    frame.Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent&) { ++notified; });
    frame.Show();
    // The group reads as checked although South is hidden, so one hidden point does not clear it.
    EXPECT_TRUE(IsPointsGroupChecked(*tree));
    EXPECT_TRUE(IsGridsGroupChecked(*tree));
    EXPECT_FALSE(IsImportedGroupChecked(*tree));
    EXPECT_FALSE(IsCheckedGridWithResults(*tree, 0));

    // Both are references into the tree, so the state looked up here follows the click below.
    // Despite its name, model2 describes the layout of the tree and is not a second data model.
    const auto& state = tree->State();
    const auto& model2 = tree->TreeModel();
    const auto labels = model2.LabelRoot(state);
    // Items are found by their texts, level by level: root, group, then number and name. IdOf
    // turns the node found into the toolkit's tree item.
    const auto southLabel = Pellar::CMirroredTree::Child(state, Pellar::CMirroredTree::Child(state, labels, "Points"), "2 : South");
    EXPECT_FALSE(tree->IsItemEnabled(tree->IdOf(southLabel)));
    const auto south = Pellar::CMirroredTree::Child(
        state, Pellar::CMirroredTree::Child(state, model2.ShowRoot(state), "Points"), "2 : South");
    tree->ClickCheckBox(tree->IdOf(south));
    EXPECT_TRUE(tree->IsItemEnabled(tree->IdOf(southLabel)));
    EXPECT_GE(notified, 1) << "the owner hears of the click";
    // The maps below are read only after this call, which takes over the ticks. South's label, set
    // in the model, comes out true although its item started disabled.
    tree->ApplySettings();
    EXPECT_EQ(tree->PointsShown(), (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_EQ(tree->PointsLabelled(), (std::map<int, bool>{{1, false}, {2, true}}));
    EXPECT_TRUE(model.GetDisplacementPoint(2).GetShow() == false) << "the tree never changes the model";
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(&frame, PrefsScreenshotDir() / "displacement-tree.png"));
}

#include "pellar/gui/prefs/NewTitle.h"

namespace
{
// Refuses a text with anything but digits, without a box of its own.
class CDigitsOnly : public wxValidator
{
public:
    // SetValidator keeps a clone and not the object passed in, so a temporary is enough. There is
    // no state to copy.
    wxObject* Clone() const override { return new CDigitsOnly; }
    // Empty text is refused too. "J-17" fails at its first character and "17" passes. The cast
    // requires that the validator is set on a text control.
    bool Validate(wxWindow*) override
    {
        const wxString text = static_cast<wxTextCtrl*>(GetWindow())->GetValue();
        return !text.empty() && text.find_first_not_of("0123456789") == wxString::npos;
    }
    // The wxValidator versions return false, which would make a transfer fail; there is nothing to
    // move here, so both report success.
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }
};
} // namespace

namespace GroundelGuiTest
{
std::vector<std::string> ToolkitFaults(); // kept by the window tests' main
}

// Follows the page through a refused Next, an accepted one, a return to the page and the
// recent-jobs choice. Stored titles and the texts in the controls are separate: only an accepted
// Next moves text to the titles, and showing the page moves the titles back.
TEST(NewTitlePage, NextKeepsThePageWhenAControlRefusesAndShowingItAgainShowsTheStoredTitles)
{
    // Only the difference from this count matters, so faults recorded by earlier tests do not fail
    // this one.
    const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();
    // Next saves the recent jobs: into a folder of this test's own.
    const fs::path config = fs::temp_directory_path() / ("pellar-newtitle-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    wxFrame frame(nullptr, wxID_ANY, "New Model Wizard : Titles and Units");
    auto* page = new CNewTitle(&frame);
    // The page at its own size, as the wizard shows it: a frame's default size squeezes its notes
    // box below the height of its scroll bar.
    frame.SetClientSize(page->GetBestSize());
    frame.Show();
    Tarvex::TvWin::PumpEvents(200);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaults().size(), faultsBefore) << "the page is laid out at a size GTK accepts";
    auto edit = [&](int id) { return static_cast<wxTextCtrl*>(page->FindWindow(id)); };
    // These ids must match those the page gives its controls; an id that is not found would make
    // the lookup above return null.
    constexpr int kJobNumber = 6033, kJobTitle = 6028, kNotes = 6031, kSubtitle = 6029;
    const std::size_t jobsBefore = page->RecentJobs().Jobs().size();

    // A job number that its control refuses: Next stays and nothing is stored.
    edit(kJobNumber)->SetValidator(CDigitsOnly());
    edit(kJobNumber)->ChangeValue("J-17");
    // This title is valid by itself, so finding it still empty in the stored titles shows that a
    // refusal stores nothing, not even the good fields.
    edit(kJobTitle)->ChangeValue("Station box");
    EXPECT_FALSE(page->OnWizardNext());
    EXPECT_EQ(page->GetTarvexTitles().m_jobTitle, "");
    EXPECT_EQ(page->RecentJobs().Jobs().size(), jobsBefore);

    // The digits-only validator is still attached, so this passes through the same check that
    // refused "J-17".
    edit(kJobNumber)->ChangeValue("17");
    edit(kNotes)->ChangeValue("Second pass");
    ASSERT_TRUE(page->OnWizardNext());
    const Tarvex::Data::CTitles titles = page->GetTarvexTitles();
    EXPECT_EQ(titles.m_jobNumber, "17");
    EXPECT_EQ(titles.m_jobTitle, "Station box");
    EXPECT_EQ(titles.m_notes, "Second pass");
    EXPECT_EQ(page->RecentJobs().Jobs().front(), (Pellar::CRecentJobs::SJob{"17", "Station box", ""}));

    // Back on the page: the controls show the stored titles, not what was typed since.
    edit(kJobTitle)->ChangeValue("Typed after Next");
    // Hiding first matters: Show does nothing on a window that is already shown, so the controls
    // would not be refilled.
    page->Hide();
    page->Show();
    EXPECT_EQ(edit(kJobTitle)->GetValue(), "Station box");
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(&frame, PrefsScreenshotDir() / "new-title-page.png"));

    // Recent Jobs: the job chosen fills number, title and subtitle; Cancel leaves the texts.
    page->RecentJobs().InsertJob({"9", "Shaft", "North portal"});
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The answer is queued before the call because the prompt takes it while OnRecentJobs runs;
    // nullopt stands for Cancel.
    prompts.QueueChoice(std::nullopt);
    edit(kJobTitle)->ChangeValue("Typed");
    page->OnRecentJobs();
    EXPECT_EQ(edit(kJobTitle)->GetValue(), "Typed");
    ASSERT_EQ(prompts.Records().size(), 1u);
    const auto& asked = prompts.Records().front();
    EXPECT_EQ(asked.kind, Tarvex::TvWin::SPromptRecord::Choice);
    EXPECT_EQ(asked.text, "Select a recent job");
    EXPECT_EQ(asked.caption, "Recent Jobs");
    ASSERT_GE(asked.choices.size(), 2u);
    EXPECT_EQ(asked.choices[0], "17  Typed"); // what the page shows goes first
    // The entry is searched for by its text, number and title with two spaces between, so the test
    // does not depend on its place in the list.
    const auto shaft = std::find(asked.choices.begin(), asked.choices.end(), "9  Shaft");
    // Must hold before the subtraction below, since the end iterator would give an index one past
    // the last choice.
    ASSERT_NE(shaft, asked.choices.end());
    prompts.QueueChoice(static_cast<std::size_t>(shaft - asked.choices.begin()));
    page->OnRecentJobs();
    EXPECT_EQ(edit(kJobNumber)->GetValue(), "9");
    EXPECT_EQ(edit(kJobTitle)->GetValue(), "Shaft");
    EXPECT_EQ(edit(kSubtitle)->GetValue(), "North portal");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}
