// What a user edits in the main window is kept or asked about: titles, units and graphics
// settings mark the model modified so that Close asks about saving; Save As renames only the
// document's own tab; the text output exports from the File menu; the company details of the
// Preferences pane survive; a file already open comes to the front instead of opening twice.

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "tvwin/CompanyDialogs.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/filehistory.h>
#include <wx/propgrid/propgrid.h>

#include <filesystem>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;
namespace fs = std::filesystem;

namespace
{
// The titles of the tabs of the document's views.
std::vector<std::string> TabTitles(CGroundelDoc& doc)
{
    std::vector<std::string> titles;
    for (wxView* view : doc.GetViewsVector())
    {
        if (auto* child = wxDynamicCast(view->GetFrame(), wxAuiMDIChildFrame))
        {
            titles.push_back(child->GetTitle().utf8_string());
        }
    }
    return titles;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

CGroundelPaneModifyProperties* ShowPane(GroundelGuiTest::CProgramSession& program, int command, int type)
{
    program.Command(WxId(command));
    PumpEvents({}, 300);
    return dynamic_cast<CGroundelPaneModifyProperties*>(program.Frame()->Pane(type));
}
} // namespace

TEST(DocumentEditsWindow, PaneAndSettingsEditsAreAskedAboutOnClose)
{
    GroundelGuiTest::CProgramSession program("edits");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CScriptedPrompts prompts;
    CPromptScope scope(prompts);
    const std::string question = "Save changes to station-box.gnd?";

    // A title typed into the Titles pane is unsaved work: Close asks (and Cancel keeps it open).
    CGroundelPaneModifyProperties* titles = ShowPane(program, 31719, 0);
    ASSERT_NE(titles, nullptr);
    ASSERT_FALSE(doc->IsModified());
    ASSERT_TRUE(titles->GetGrid()->ChangePropertyValue("3", wxString("Station box, revision B")));
    EXPECT_EQ(doc->Data().GetTitles().m_jobTitle, "Station box, revision B");
    EXPECT_TRUE(doc->IsModified());
    GroundelGuiTest::SaveScreenshot(program.Frame(), "document-edits-titles.png");
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    program.Command(WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 200);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{question});
    ASSERT_EQ(program.Doc(), doc);

    // The units are the model file's too; the pane's descriptions quote the new factor.
    doc->Modify(false);
    CGroundelPaneModifyProperties* units = ShowPane(program, 31704, 1);
    ASSERT_NE(units, nullptr);
    wxPGProperty* length = units->GetGrid()->GetPropertyByName("4");
    ASSERT_NE(length, nullptr);
    const wxString before = length->GetHelpString();
    const int other = length->GetChoiceSelection() == 0 ? 1 : 0;
    ASSERT_TRUE(units->GetGrid()->ChangePropertyValue("4", static_cast<long>(other)));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(length->GetHelpString(), before);

    // Preferences are the user's, not the file's: editing them leaves the model unmodified.
    doc->Modify(false);
    CGroundelPaneModifyProperties* preferences = ShowPane(program, 31840, 2);
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(preferences->GetGrid()->ChangePropertyValue("13", wxString("Tarvex Ground Ltd\nLondon")));
    EXPECT_FALSE(doc->IsModified());
    // The company name is kept, and a fresh pane (as after a restart) shows it again.
    EXPECT_EQ(Tarvex::ReadCompanyInfo().name, "Tarvex Ground Ltd\nLondon");
    program.Frame()->RenewPropertyPanes();
    preferences = dynamic_cast<CGroundelPaneModifyProperties*>(program.Frame()->Pane(2));
    ASSERT_NE(preferences, nullptr);
    ASSERT_NE(preferences->GetGrid()->GetPropertyByName("13"), nullptr);
    EXPECT_EQ(preferences->GetGrid()->GetPropertyByName("13")->GetValue().GetString(), "Tarvex Ground Ltd\nLondon");

    // Unticking "Restore Defaults" restores them, in the preferences and the grid, and the item
    // stands ticked again for the next time.
    auto& prefs = program.App()->Preferences();
    ASSERT_TRUE(preferences->GetGrid()->ChangePropertyValue("2", 2L));
    ASSERT_EQ(prefs.DecDecPla(), 2);
    ASSERT_TRUE(preferences->GetGrid()->ChangePropertyValue("5", false));
    EXPECT_EQ(prefs.DecDecPla(), 5);
    EXPECT_EQ(preferences->GetGrid()->GetPropertyByName("2")->GetValue().GetLong(), 5);
    EXPECT_TRUE(preferences->GetGrid()->GetPropertyByName("5")->GetValue().GetBool());
    EXPECT_FALSE(doc->IsModified());

    // The Graphics Settings sheet's Defaults write the model's settings: modified again.
    doc->GraphicSettingsChanged(200040);
    EXPECT_TRUE(doc->IsModified());
    prompts.Clear();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    program.Command(WxId(Groundel::Cmd::kFileClose));
    PumpEvents([&] { return program.App()->DocManager()->GetDocumentsVector().empty(); }, 2000);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{question});
}

TEST(DocumentCheckerWindow, TheCheckerTypedIntoTheTitlesPaneShowsInTheWindowTitle)
{
    GroundelGuiTest::CProgramSession program("checker");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CScriptedPrompts prompts;
    CPromptScope scope(prompts);
    CGroundelPaneModifyProperties* titles = ShowPane(program, 31719, 0);
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(titles->GetGrid()->ChangePropertyValue("7", wxString("JB")));
    PumpEvents({}, 200);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(program.Frame()->GetLabel().utf8_string(), "station-box.gnd [ Checked JB ] - Tarvex Groundel 20.2");
    // Another checker takes the place of the first.
    ASSERT_TRUE(titles->GetGrid()->ChangePropertyValue("7", wxString("CD")));
    PumpEvents({}, 200);
    EXPECT_EQ(program.Frame()->GetLabel().utf8_string(), "station-box.gnd [ Checked CD ] - Tarvex Groundel 20.2");
    GroundelGuiTest::SaveScreenshot(program.Frame(), "document-edits-checker.png");
    // The close question names the file, not the mark.
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    program.Command(WxId(Groundel::Cmd::kFileClose));
    PumpEvents([&] { return program.App()->DocManager()->GetDocumentsVector().empty(); }, 2000);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Save changes to station-box.gnd?"});
}

TEST(DocumentSaveAsWindow, KeepsViewTabsAndExportAndReopenWork)
{
    GroundelGuiTest::CProgramSession program("saveas");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CScriptedPrompts prompts;
    CPromptScope scope(prompts);

    program.Command(WxId(Groundel::Cmd::kDataTunnels)); // the Tunnels table beside the model's own tab
    PumpEvents({}, 300);
    const std::vector<std::string> before = TabTitles(*doc);
    ASSERT_TRUE(Contains(before, "station-box.gnd"));
    ASSERT_GE(before.size(), 2u);

    const fs::path renamed = program.Home() / "models" / "renamed.gnd";
    prompts.QueuePath(renamed.string());
    program.Command(WxId(Groundel::Cmd::kFileSaveAs));
    PumpEvents({}, 200);
    ASSERT_TRUE(fs::exists(renamed));
    std::vector<std::string> expected = before;
    std::replace(expected.begin(), expected.end(), std::string("station-box.gnd"), std::string("renamed.gnd"));
    EXPECT_EQ(TabTitles(*doc), expected);

    // The recent list holds the file once, however it was reached.
    wxFileHistory* history = program.App()->DocManager()->GetFileHistory();
    program.App()->AddRecentFile((renamed.parent_path() / "." / "renamed.gnd").string());
    size_t rows = 0;
    for (size_t i = 0; i < history->GetCount(); ++i)
    {
        rows += fs::path(history->GetHistoryFile(i).utf8_string()).filename() == "renamed.gnd" ? 1 : 0;
    }
    EXPECT_EQ(rows, 1u);

    // File > Export > Export Tabular Output exports the report, opening it when none is open.
    const fs::path exported = program.Home() / "report.txt";
    prompts.QueuePath(exported.string());
    prompts.Clear();
    program.Command(WxId(Groundel::Cmd::kFileExportText));
    PumpEvents({}, 300);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].initial, "renamed.rtf") << "the file name proposed is the document's";
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_GT(fs::file_size(exported), 100u);

    // Opening the same file again shows the open document instead of a second editable copy.
    const size_t documents = program.App()->DocManager()->GetDocumentsVector().size();
    EXPECT_EQ(program.App()->OpenDocumentFile(renamed.string()), doc);
    EXPECT_EQ(program.App()->DocManager()->GetDocumentsVector().size(), documents);
    GroundelGuiTest::SaveScreenshot(program.Frame(), "document-edits-saveas.png");
}

TEST(DocumentSendMailWindow, OkRunsTheSaveCommandWhichAsksForANameWhereTheFileIsGone)
{
    GroundelGuiTest::CProgramSession program("sendmail");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CScriptedPrompts prompts;
    CPromptScope scope(prompts);

    // The file the model came from has gone: Save asks for a name, and so must Send Mail's OK.
    const fs::path file = doc->Files().CurrentFilePath();
    ASSERT_TRUE(fs::remove(file));
    doc->Modify(true);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    prompts.QueuePath(std::nullopt); // the Save As dialog is cancelled: nothing is sent
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileSendMail));
    PumpEvents({}, 200);
    ASSERT_EQ(prompts.Records().size(), 2u);
    EXPECT_EQ(prompts.Records()[0].text, Groundel::DocumentTexts::kSaveBeforeSending);
    EXPECT_EQ(prompts.Records()[1].kind, Tarvex::TvWin::SPromptRecord::File);
    EXPECT_EQ(prompts.Records()[1].caption, "Save As");
    EXPECT_FALSE(fs::exists(file)) << "nothing is written under a name the user was not asked for";
    EXPECT_TRUE(doc->IsModified());
    doc->Modify(false);
}
