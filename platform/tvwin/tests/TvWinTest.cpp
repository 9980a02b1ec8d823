#include "tvwin/core/LogEvent.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WxPrompts.h"
#include "tvwin/UnitProfile.h"
#include "tvwin/core/UserFolders.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace Tarvex::TvWin;

TEST(Prompts, ScriptedAnswersInOrderAndSilentAfter)
{
    CScriptedPrompts script;
    script.QueueAnswer(kAnswerCancel);
    script.QueuePath(std::string("/tmp/a.gnd"));
    CPromptScope scope(script);
    EXPECT_EQ(MessageBox("first", kOkCancel), kAnswerCancel);
    EXPECT_EQ(MessageBox("second", kYesNo), kAnswerYes); // nothing queued: first button
    EXPECT_EQ(Prompts().FileDialog({}), std::optional<std::string>("/tmp/a.gnd"));
    EXPECT_FALSE(Prompts().FolderDialog("Pick", {}).has_value());
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(script.Records().size(), 4u);
}

TEST(Prompts, TextChoiceFontAndColourAreScriptedAndRecorded)
{
    CScriptedPrompts script;
    script.QueueText(std::string("Renamed"));
    script.QueueText(std::nullopt);
    script.QueueChoice(1);
    script.QueueChoice(5); // beyond the list: no dialog could answer it
    script.QueueChoice(CScriptedPrompts::kAcceptSelection);
    const SFontChoice serif{"Serif", 11.5, 700, true, false};
    script.QueueFont(serif);
    script.QueueColour(SRgb{255, 128, 0});
    CPromptScope scope(script);
    EXPECT_EQ(Prompts().AskText("Name", "Rename", "Old"), std::optional<std::string>("Renamed"));
    EXPECT_FALSE(Prompts().AskText("Name", "Rename", "Old").has_value());
    const std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(Prompts().ChooseOne("Pick one", "List", list, 2), std::optional<std::size_t>(1));
    EXPECT_FALSE(Prompts().ChooseOne("Pick one", "List", list, 0).has_value());
    EXPECT_EQ(Prompts().ChooseOne("Pick one", "List", list, 2), std::optional<std::size_t>(2));
    EXPECT_EQ(Prompts().ChooseFont({}), serif);
    EXPECT_EQ(Prompts().ChooseColour({10, 0, 255}), (SRgb{255, 128, 0}));
    EXPECT_EQ(script.PendingAnswers(), 0u);
    // Nothing queued: Cancel, so that nothing changes.
    EXPECT_FALSE(Prompts().AskText("Name", "Rename", "Old").has_value());
    EXPECT_FALSE(Prompts().ChooseFont(serif).has_value());
    EXPECT_FALSE(Prompts().ChooseColour({}).has_value());

    const auto& records = script.Records();
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].kind, SPromptRecord::Text);
    EXPECT_EQ(records[0].text, "Name");
    EXPECT_EQ(records[0].caption, "Rename");
    EXPECT_EQ(records[0].initial, "Old");
    EXPECT_EQ(records[2].kind, SPromptRecord::Choice);
    EXPECT_EQ(records[2].choices, list);
    EXPECT_EQ(records[2].initial, "c");
    EXPECT_EQ(records[5].kind, SPromptRecord::Font);
    EXPECT_EQ(records[6].kind, SPromptRecord::Colour);
    EXPECT_EQ(records[6].initial, "#0a00ff");
    EXPECT_TRUE(script.MessageTexts().empty());

    // The silent service of batch runs cancels the same questions.
    CSilentPrompts silent;
    EXPECT_FALSE(silent.AskText("Name", "Rename", "Old").has_value());
    EXPECT_FALSE(silent.ChooseOne("Pick one", "List", list, 0).has_value());
}

TEST(Prompts, ScopeRestoresPreviousService)
{
    CScriptedPrompts outer;
    CPromptScope a(outer);
    {
        CScriptedPrompts inner;
        CPromptScope b(inner);
        MessageBox("inner");
        EXPECT_EQ(inner.MessageTexts().size(), 1u);
    }
    MessageBox("outer");
    EXPECT_EQ(outer.MessageTexts(), std::vector<std::string>{"outer"});
}

namespace
{
struct FakeView : ITarvexView
{
    FakeView(CViewRegistry& r, int s, std::string t) : registry(r), slot(s), title(std::move(t)) { r.Add(this); }
    int TemplateSlot() const override { return slot; }
    std::string ViewTitle() const override { return title; }
    void CloseView() override
    {
        ++closes;
        registry.Remove(this);
    }
    CViewRegistry& registry;
    int slot;
    std::string title;
    int closes = 0;
};
} // namespace

TEST(Prompts, FileDialogsGetTheWxFormOfTheirFilterAndOnlyTheFlagsOfTheirKind)
{
    const struct
    {
        const char* filter;
        const char* wildcard;
    } filters[] = {
        {"Drawing exchange files (*.dxf)|*.dxf||", "Drawing exchange files (*.dxf)|*.dxf"},
        {"Comma separated files (*.csv)|*.csv|", "Comma separated files (*.csv)|*.csv"},
        {"A (*.a)|*.a|All Files (*.*)|*.*", "A (*.a)|*.a|All Files (*.*)|*.*"},
        {"||", ""},
        {"", ""},
    };
    for (const auto& f : filters)
    {
        EXPECT_EQ(CWxPrompts::Wildcard(f.filter), f.wildcard) << f.filter;
    }
    // An open dialog proposes only a name its first filter shows; a save dialog any name.
    const struct
    {
        bool save;
        const char* fileName;
        const char* proposed;
    } names[] = {
        {false, "station-box.gnd", ""},
        {false, "site.DXF", "site.DXF"},
        {true, "station-box.gnd", "station-box.gnd"},
    };
    for (const auto& n : names)
    {
        SFileRequest request;
        request.save = n.save;
        request.fileName = n.fileName;
        request.filter = "Drawing exchange files (*.dxf)|*.dxf;*.dwg||";
        EXPECT_EQ(CWxPrompts::ProposedName(request), n.proposed) << n.fileName;
    }
    SFileRequest open;
    open.overwritePrompt = open.mustExist = true;
    EXPECT_EQ(CWxPrompts::FileDialogStyle(open), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    SFileRequest save = open;
    save.save = true;
    EXPECT_EQ(CWxPrompts::FileDialogStyle(save), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

TEST(ViewRegistry, ClosesEveryViewOfTheTitleOnceAndNoOther)
{
    CViewRegistry mine;
    CViewRegistry other;
    FakeView a(mine, 26, "Rail Track - Cant Chart");
    FakeView b(mine, 26, "Rail Track - Cant Chart");
    FakeView c(mine, 27, "Rail Track - Twist (short base) Chart");
    FakeView d(other, 26, "Rail Track - Cant Chart");
    EXPECT_EQ(mine.CloseTitle("Rail Track - Cant Chart"), 2);
    EXPECT_EQ(a.closes, 1);
    EXPECT_EQ(b.closes, 1);
    EXPECT_EQ(c.closes, 0);
    EXPECT_EQ(d.closes, 0);
    EXPECT_EQ(mine.Views().size(), 1u);
    EXPECT_EQ(mine.FindSlot(27), &c);
    EXPECT_EQ(mine.FindTitle("Rail Track - Twist", false), &c);
    EXPECT_EQ(mine.FindTitle("Rail Track - Twist", true), nullptr);
}

TEST(ViewRegistry, OpenTarvexViewReusesOpenViewAndAsksOpenerOtherwise)
{
    Tarvex::CModelDoc doc;
    FakeView open(doc.Views(), 2, "Problem Type");
    int asked = 0;
    Tarvex::CModelDoc::SetViewOpener([&](Tarvex::CModelDoc&, int slot) -> ITarvexView* {
        ++asked;
        return slot == 1 ? &open : nullptr;
    });
    EXPECT_EQ(Tarvex::OpenTarvexView(doc, 2), &open);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Tarvex::OpenTarvexView(doc, 40), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Tarvex::IsTarvexViewOpen(doc, "Problem Type"), &open);
    Tarvex::CModelDoc::SetViewOpener({});
}

TEST(UnitProfile, ReadsTwelveIntegersAndRejectsJunk)
{
    using Tarvex::Data::CUnit;
    CUnit units;
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimDisplacement, 1));
    const std::string stored = Tarvex::GeoGlobal::FormatGeoUnitProfile(units);
    CUnit read;
    EXPECT_EQ(Tarvex::GeoGlobal::ParseGeoUnitProfile(stored, read), 1);
    EXPECT_EQ(read.GetCurSel(Tarvex::dimDisplacement), 1);

    struct Case
    {
        const char* text;
    } junk[] = {{""}, {"1,2,3"}, {"a,b,c,d,e,f,g,h,i,j,k,l"}, {"0,0,0,0,0,999,0,0,0,0,0,0"},
                {"0,0,0,0,0,-1,0,0,0,0,0,0"}, {"99999999999999999999,0,0,0,0,0,0,0,0,0,0,0"}};
    for (const Case& c : junk)
    {
        CUnit untouched = units;
        EXPECT_EQ(Tarvex::GeoGlobal::ParseGeoUnitProfile(c.text, untouched), 0) << c.text;
        EXPECT_TRUE(untouched == units) << c.text;
    }
}

TEST(LogEvent, AppendsToAPrivateLogUnderXdgState)
{
    const fs::path root = fs::temp_directory_path() / ("tvwin-log-" + std::to_string(::getpid()));
    fs::remove_all(root);
    ::setenv("XDG_STATE_HOME", root.c_str(), 1);
    ClearLoggedEvents();
    LogEvent("file::open");
    LogEvent("analyse");
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"file::open", "analyse"}));
    struct stat info{};
    ASSERT_EQ(::stat((root / "groundel").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream log(root / "groundel" / "usage.log");
    std::string line;
    int lines = 0;
    while (std::getline(log, line))
    {
        ++lines;
        EXPECT_NE(line.find('\t'), std::string::npos);
    }
    EXPECT_EQ(lines, 2);
    fs::remove_all(root);
    ::unsetenv("XDG_STATE_HOME");
}

TEST(PromptService, FileDialogsStartWhereTheCallerSaysElseWhereTheUserWasLast)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tvwin-folders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "models");
    std::filesystem::create_directories(root / "exports");
    const std::string models = (root / "models").string();
    const std::string exports = (root / "exports").string();
    using Tarvex::TvWin::DialogStartFolder;
    EXPECT_EQ(DialogStartFolder(models, exports), models);
    EXPECT_EQ(DialogStartFolder("", exports), exports);
    EXPECT_EQ(DialogStartFolder((root / "gone").string(), exports), exports);
    EXPECT_EQ(DialogStartFolder("", (root / "gone").string()), "");
    std::filesystem::remove_all(root);
}
