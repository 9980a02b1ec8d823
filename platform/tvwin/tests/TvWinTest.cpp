#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WxPrompts.h"

#include <wx/config.h>
#include "tvwin/UnitProfile.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stdlib.h>

#include <wx/filedlg.h>

#include <string>

using namespace Tarvex::TvWin;

namespace
{
// A view without a window. It registers itself on construction, so the registry must exist first,
// and it counts how often it is asked to close.
struct FakeView : ITarvexView
{
    FakeView(CViewRegistry& r, int s, std::string t) : registry(r), slot(s), title(std::move(t)) { r.Add(this); }
    int TemplateSlot() const override { return slot; }
    std::string ViewTitle() const override { return title; }
    void CloseView() override
    {
        ++closes;
        // The view leaves the registry from inside the close call, so CloseTitle has to cope with
        // its list changing while it works through it.
        registry.Remove(this);
    }
    CViewRegistry& registry;
    int slot;
    std::string title;
    int closes = 0;
};

// A fresh folder named by an environment variable for the test's while: the variable and the
// folder are as they were afterwards.
struct SScratchEnvironment
{
    explicit SScratchEnvironment(const char* variable) : name(variable)
    {
        const char* old = std::getenv(variable);
        // Kept apart from the text, because a variable set to an empty value must be set again
        // afterwards, while one that was not set must be removed.
        had = old != nullptr;
        // The text is copied before setenv, which may invalidate the pointer getenv gave.
        previous = old ? old : "";
        // mkdtemp writes the final name into pattern itself. On failure folder stays empty, which
        // the tests assert against before they store anything.
        folder = mkdtemp(pattern) ? pattern : "";
        setenv(variable, folder.c_str(), 1);
    }
    ~SScratchEnvironment()
    {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
        // An empty folder means none was created, so there is nothing to remove.
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name;
    bool had = false;
    std::string previous;
    // Must be a writable array ending in six X characters, which mkdtemp replaces.
    char pattern[32] = "/tmp/groundel-env-XXXXXX";
    std::string folder;
};
} // namespace

TEST(Prompts, FileDialogsGetTheWxFormOfTheirFilterAndOnlyTheFlagsOfTheirKind)
{
    // Bars at the end are dropped whether there are two, one or none, and a filter of bars alone
    // becomes empty. The bars between description and pattern, and between entries, stay.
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
        // The first entry holds two patterns. "site.DXF" passes through *.dxf although its case
        // differs, while "station-box.gnd" matches neither and is dropped for an open dialog.
        request.filter = "Drawing exchange files (*.dxf)|*.dxf;*.dwg||";
        EXPECT_EQ(CWxPrompts::ProposedName(request), n.proposed) << n.fileName;
    }
    // Save As: the proposed name's extension follows another file type the user chose; an
    // extension the user typed stays, whatever the type (a name ending in .json is saved as JSON).
    const std::string types = "Groundel Data File (*.gnd; *.groundel)|*.gnd;*.groundel|Json Data File (*.json)|*.json";
    // Here first is the type the dialog opened with and index the one it ended with. The extension
    // changes only if the type changed and the name is still the proposed one, compared without
    // regard to case: m1.GROUNDEL going from 0 to 1 becomes m1.json. It stays if the chosen type
    // already covers it (.groundel under type 0), if no type lists it (.txt), if there is none, or
    // if the index is out of range (5).
    struct
    {
        const char* path;
        const char* proposed;
        int first, index;
        const char* saved;
    } followed[] = {
        {"/m/m1.gnd", "m1.gnd", 0, 1, "/m/m1.json"},
        {"/m/m1.json", "m1.json", 1, 0, "/m/m1.gnd"},
        {"/m/m1.GROUNDEL", "m1.groundel", 0, 1, "/m/m1.json"},
        {"/m/m1.groundel", "m1.groundel", 1, 0, "/m/m1.groundel"},
        {"/m/m1.txt", "m1.txt", 0, 1, "/m/m1.txt"},
        {"/m/m1", "m1", 0, 1, "/m/m1"},
        {"/m/m1.gnd", "m1.gnd", 0, 5, "/m/m1.gnd"},
        // Typed by the user, or the type left as the dialog opened: the name is kept.
        {"/m/m2.json", "m1.gnd", 0, 0, "/m/m2.json"},
        {"/m/m2.json", "m1.gnd", 0, 1, "/m/m2.json"},
        {"/m/m2.gnd", "m1.json", 1, 1, "/m/m2.gnd"},
        {"/m/m1.json", "m1.json", 0, 0, "/m/m1.json"},
    };
    for (const auto& f : followed)
    {
        EXPECT_EQ(CWxPrompts::FollowChosenFilter(f.path, types, f.index, f.proposed, f.first), f.saved)
            << f.path << " " << f.proposed << " " << f.first << " -> " << f.index;
    }
    SFileRequest open;
    // Both flags are set on both requests, so each style has to leave out the one that belongs to
    // the other kind.
    open.overwritePrompt = open.mustExist = true;
    EXPECT_EQ(CWxPrompts::FileDialogStyle(open), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    SFileRequest save = open;
    save.save = true;
    EXPECT_EQ(CWxPrompts::FileDialogStyle(save), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

TEST(ViewRegistry, ClosesEveryViewOfTheTitleOnceAndNoOther)
{
    CViewRegistry mine;
    // A second registry with a view of the same title shows that closing by title stays within one
    // registry.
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
    // With false the beginning of a title is enough to find the view; with true the whole title
    // has to match.
    EXPECT_EQ(mine.FindTitle("Rail Track - Twist", false), &c);
    EXPECT_EQ(mine.FindTitle("Rail Track - Twist", true), nullptr);
}

TEST(ViewRegistry, OpenTarvexViewReusesOpenViewAndAsksOpenerOtherwise)
{
    Tarvex::CModelDoc doc;
    FakeView open(doc.Views(), 2, "Problem Type");
    int asked = 0;
    // The opener would return the open view only for slot 1. Asking for slot 2 therefore gets it
    // from the registry, with the opener not called, and slot 40 reaches the opener and passes on
    // its null.
    Tarvex::CModelDoc::SetViewOpener([&](Tarvex::CModelDoc&, int slot) -> ITarvexView* {
        ++asked;
        return slot == 1 ? &open : nullptr;
    });
    EXPECT_EQ(Tarvex::OpenTarvexView(doc, 2), &open);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Tarvex::OpenTarvexView(doc, 40), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Tarvex::IsTarvexViewOpen(doc, "Problem Type"), &open);
    // The opener refers to locals of this test and would outlive them.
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

    // Too few numbers, letters, an index too high or negative, and a number too large for an
    // integer are all refused.
    struct Case
    {
        const char* text;
    } junk[] = {{""}, {"1,2,3"}, {"a,b,c,d,e,f,g,h,i,j,k,l"}, {"0,0,0,0,0,999,0,0,0,0,0,0"},
                {"0,0,0,0,0,-1,0,0,0,0,0,0"}, {"99999999999999999999,0,0,0,0,0,0,0,0,0,0,0"}};
    for (const Case& c : junk)
    {
        // A refused profile must leave the target as it was, even when valid numbers come before
        // the bad one, as the five zeros before 999 do.
        CUnit untouched = units;
        EXPECT_EQ(Tarvex::GeoGlobal::ParseGeoUnitProfile(c.text, untouched), 0) << c.text;
        EXPECT_TRUE(untouched == units) << c.text;
    }
}

// The folder a file dialog ended in is where the next one starts, also before anything else of
// the program has read its settings.
TEST(Prompts, FileDialogsRememberTheLastFolder)
{
    const SScratchEnvironment home("HOME");
    ASSERT_FALSE(home.folder.empty());
    // Set hands back the current configuration object, which may already be bound to the real home
    // folder. Deleting it makes the next use create one under the scratch HOME, so this has to
    // follow the change of the variable.
    delete wxConfigBase::Set(nullptr);
    const std::string chosen = home.folder + "/models";
    std::filesystem::create_directories(chosen);
    CWxPrompts::RememberFolder(wxString::FromUTF8(chosen));
    EXPECT_EQ(CWxPrompts::RememberedFolder(), chosen);
    EXPECT_EQ(Tarvex::TvWin::DialogStartFolder("", CWxPrompts::RememberedFolder()), chosen);
    // Dropped while the scratch folder still exists, so that later tests do not go on with a
    // configuration bound to a removed folder.
    delete wxConfigBase::Set(nullptr);
}

TEST(UnitProfile, WrittenToTheSettingsAndReadBack)
{
    const SScratchEnvironment config("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.folder.empty());
    Tarvex::Data::CUnit units;
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimForce, 1));
    EXPECT_TRUE(Tarvex::GeoGlobal::WriteGeoUnitProfile(units)) << "the write reports its result";
    Tarvex::Data::CUnit read;
    // A result of 1 means a stored profile was found and accepted, as with the parser.
    EXPECT_EQ(Tarvex::GeoGlobal::GetGeoUnitProfile(read), 1);
    EXPECT_EQ(read.GetCurSel(Tarvex::dimForce), 1);
}
