// The shared window parts under a virtual display: drop-list frame, check tree, property panes,
// progress window, pick dialogs, the CSV dialogs' number fields and the grid report.

#include "pellar/gui/controls/GeoTrCtrl.h"
#include "pellar/gui/controls/ListCtrlDragSelection.h"
#include "pellar/gui/dialogs/CSVDialogs.h"
#include "pellar/gui/dialogs/DlgProgress.h"
#include "pellar/gui/dialogs/DlgSelectVectorIndex.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "pellar/gui/frames/PropertyPaneFrame.h"
#include "pellar/gui/frames/ViewMultiDroplist.h"
#include "pellar/gui/startup/SplashWnd.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/RepositionView.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/propgrid/propgrid.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace Pellar;

namespace
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("GDK_BACKEND", "x11", 0);
        static int argc = 1;
        static char name[] = "pellar_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
        wxInitAllImageHandlers();
        // Document frames ask the document manager for the active view.
        m_manager = new wxDocManager;
    }
    void TearDown() override
    {
        delete m_manager;
        wxEntryCleanup();
    }

private:
    wxDocManager* m_manager = nullptr;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

using Tarvex::TvWin::PumpEvents;

// <build>/screenshots, from the test program's place in <build>/bin.
fs::path SharedScreenshotDir()
{
    if (const char* dir = std::getenv("GROUNDEL_SCREENSHOT_DIR"))
    {
        return dir;
    }
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / "screenshots";
}

void SaveScreenshot(wxWindow* window, const std::string& name)
{
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(window, SharedScreenshotDir() / name));
}

template <class T> T* FindChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
        {
            return found;
        }
        if (auto* below = FindChild<T>(child))
        {
            return below;
        }
    }
    return nullptr;
}

void SendCommand(wxWindow* from, wxEventType type, int id, int selection = 0)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(from);
    event.SetInt(selection);
    from->GetEventHandler()->ProcessEvent(event);
}

// A settlement chart over stages, buildings and transects. Building 3 has no results, so the
// chart refuses it; transects beyond the building's count are clamped.
class CTestChart : public CViewMultiDroplistChart
{
public:
    CTestChart() { SetViewTitle("Settlement"); }

    void GetDroplistTitles(std::vector<SButtonSetSettings>& titles) override
    {
        titles = {{"Stage", 120, true, false}, {"Building", 200, true, true}, {"Transect", 100, true, false}};
    }
    void GetDroplistSelections(std::vector<int>& selections) override { selections = {1, 0, 0}; }
    bool GetDroplistContents(std::vector<int>& selections, DroplistContents& contents) override
    {
        if (selections.size() > 1 && selections[1] == 2)
        {
            return false;
        }
        if (selections.size() > 2 && selections[2] > 1)
        {
            selections[2] = 1;
        }
        contents = {{"Base", "Stage 1", "Stage 2"},
                    {"Building 1 - Station", "Building 2 - Depot", "Building 3 - School", "Building 4"},
                    {"Transect 1", "Transect 2"}};
        m_shown = selections;
        if (GetCanvas())
        {
            GetCanvas()->Refresh();
        }
        return true;
    }
    void OnToolbarButtonDots(int set) override { m_dots = set; }

    std::vector<int> m_shown;
    int m_dots = 0;

protected:
    void DrawGraph(wxDC& dc, const wxSize& size) override
    {
        if (m_shown.size() < 3)
        {
            return;
        }
        dc.SetPen(wxPen(*wxBLACK, 1));
        const int left = 60;
        const int top = 40;
        const int bottom = size.y - 50;
        const int right = size.x - 30;
        dc.DrawLine(left, top, left, bottom);
        dc.DrawLine(left, bottom, right, bottom);
        dc.DrawText(wxString::Format("Settlement, building %d, stage %d, transect %d", m_shown[1] + 1,
                                     m_shown[0], m_shown[2] + 1),
                    left, 10);
        dc.SetPen(wxPen(*wxBLUE, 2));
        wxPoint previous;
        for (int i = 0; i <= 40; ++i)
        {
            const double x = i / 40.0;
            const double depth =
                (m_shown[0] + 1) * (m_shown[1] + 1) * 0.15 * std::exp(-12 * (x - 0.5) * (x - 0.5));
            const wxPoint point(left + static_cast<int>(x * (right - left)),
                                top + static_cast<int>(depth * (bottom - top) / 2));
            if (i > 0)
            {
                dc.DrawLine(previous, point);
            }
            previous = point;
        }
    }
};

wxAuiMDIParentFrame* MakeParent(const wxString& title)
{
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(900, 560));
    parent->Show();
    return parent;
}

// The chart's frame with its drop-list bar, shown and set up as the program opens a chart; null
// when the bar cannot be made.
CFrameMultiDroplistEx* ShowChartFrame(wxAuiMDIParentFrame* parent, Tarvex::CModelDoc& doc,
                                      CViewMultiDroplistChart* view)
{
    view->SetDoc(&doc);
    auto* frame = new CFrameMultiDroplistEx(&doc, view, parent);
    if (!frame->CreateBar())
        return nullptr;
    frame->SetViewWindow(view->CreateCanvas(frame));
    frame->Show();
    view->OnInitialUpdate();
    PumpEvents(300);
    return frame;
}
} // namespace

TEST(SplashWindow, OneAtATimeGoneAtAPressAndNoneWithoutItsPicture)
{
    EXPECT_EQ(GeoSplashWnd::BitmapIdFor("Groundel"), GeoSplashWnd::kGroundelBitmap);
    EXPECT_EQ(GeoSplashWnd::BitmapIdFor("Other"), GeoSplashWnd::kDefaultBitmap);
    int asked = 0;
    GeoSplashWnd::SetBitmapLoader([&asked](int) {
        ++asked;
        wxImage image(120, 80);
        image.SetRGB(wxRect(0, 0, 120, 80), 40, 90, 160);
        return wxBitmap(image);
    });
    GeoSplashWnd::EnableSplashScreen(0);
    GeoSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(GeoSplashWnd::Current(), nullptr) << "showing is not enabled";

    GeoSplashWnd::EnableSplashScreen(1);
    GeoSplashWnd::ShowSplashScreen(nullptr);
    GeoSplashWnd* first = GeoSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    GeoSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(GeoSplashWnd::Current(), first);
    EXPECT_EQ(asked, 1) << "a second show while one is up does nothing";
    Tarvex::TvWin::PumpEvents(100);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->GetClientSize(), wxSize(120, 80)) << "exactly the picture's size";
    EXPECT_TRUE(Tarvex::TvWin::SaveWindowPicture(first, SharedScreenshotDir() / "splash.png"));

    // Moves and releases pass; a press hides the window and is consumed.
    const wxEventType passing[] = {wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_KEY_UP};
    for (wxEventType type : passing)
    {
        wxMouseEvent event(type);
        EXPECT_FALSE(GeoSplashWnd::PreTranslateAppMessage(event));
        EXPECT_EQ(GeoSplashWnd::Current(), first);
    }
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    EXPECT_TRUE(GeoSplashWnd::PreTranslateAppMessage(press));
    EXPECT_EQ(GeoSplashWnd::Current(), nullptr);
    EXPECT_FALSE(GeoSplashWnd::PreTranslateAppMessage(press)) << "with no splash window nothing is consumed";
    Tarvex::TvWin::PumpEvents(50);

    GeoSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(GeoSplashWnd::Current(), nullptr);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_TRUE(GeoSplashWnd::PreTranslateAppMessage(key));
    EXPECT_EQ(GeoSplashWnd::Current(), nullptr);

    GeoSplashWnd::SetBitmapLoader([](int) { return wxNullBitmap; });
    GeoSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(GeoSplashWnd::Current(), nullptr) << "no picture, no window";
    GeoSplashWnd::SetBitmapLoader({});
    GeoSplashWnd::EnableSplashScreen(0);
    Tarvex::TvWin::PumpEvents(50);
}

TEST(DroplistFrame, RejectedStepSpringsBackAndCorrectionsAreAccepted)
{
    auto* parent = MakeParent("Drop lists");
    Tarvex::CModelDoc doc;
    doc.SetTitle("Model");
    auto* view = new CTestChart;
    auto* frame = ShowChartFrame(parent, doc, view);
    ASSERT_NE(frame, nullptr);

    EXPECT_EQ(frame->GetTitle(), "Model : Settlement");
    CToolBarMultiDroplist* bar = frame->GetToolBarMultiDroplist();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->NumSets(), 3);
    EXPECT_EQ(bar->GetList(0)->GetSelection(), 1);
    EXPECT_EQ(bar->GetList(1)->GetCount(), 4u);
    EXPECT_EQ(bar->GetTitleLabel(1)->GetLabel(), "Building");
    EXPECT_EQ(bar->GetList(3), nullptr);
    // Only the sets that show them have "+"/"-" and "...".
    EXPECT_NE(bar->FindTool(DroplistWxId(kDroplistDots, 1)), nullptr);
    EXPECT_EQ(bar->FindTool(DroplistWxId(kDroplistDots, 0)), nullptr);

    // "+" on the building list: building 2 is accepted...
    SendCommand(bar, wxEVT_TOOL, DroplistWxId(kDroplistPlus, 1));
    EXPECT_EQ(bar->GetList(1)->GetSelection(), 1);
    EXPECT_EQ(view->m_shown, (std::vector<int>{1, 1, 0}));
    // ...building 3 is refused and the list springs back.
    SendCommand(bar, wxEVT_TOOL, DroplistWxId(kDroplistPlus, 1));
    EXPECT_EQ(bar->GetList(1)->GetSelection(), 1);
    EXPECT_EQ(view->m_shown, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(frame->AcceptedSelections(), (std::vector<int>{1, 1, 0}));

    // Choosing in a list directly; the top of the stage list disables its "+".
    bar->GetList(0)->SetSelection(2);
    SendCommand(bar->GetList(0), wxEVT_CHOICE, DroplistWxId(kDroplistList, 0), 2);
    EXPECT_EQ(view->m_shown, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(bar->GetToolEnabled(DroplistWxId(kDroplistPlus, 0)));
    EXPECT_TRUE(bar->GetToolEnabled(DroplistWxId(kDroplistMinus, 0)));

    // "..." of the building set reaches the chart with its number.
    SendCommand(bar, wxEVT_TOOL, DroplistWxId(kDroplistDots, 1));
    EXPECT_EQ(view->m_dots, 2);

    // The lists share the width: the building list is the widest.
    ASSERT_EQ(bar->ListWidths().size(), 3u);
    EXPECT_GT(bar->ListWidths()[1], bar->ListWidths()[0]);
    EXPECT_FALSE(DroplistFrameRelayout(true, 800, 600));
    EXPECT_FALSE(DroplistFrameRelayout(false, 0, 600));

    SaveScreenshot(parent, "droplist-frame.png");
    // Child frames go before their parent, as the document manager closes them; closing, not
    // destroying, lets the frame delete its view.
    frame->Close(true);
    PumpEvents(100);
    parent->Destroy();
    PumpEvents(100);
}

namespace
{
// A chart of a large site: a stage list and a building list of `m_buildings` names, one of them
// much longer than the rest.
class CLongListChart : public CViewMultiDroplistChart
{
public:
    CLongListChart() { SetViewTitle("Settlement"); }

    void GetDroplistTitles(std::vector<SButtonSetSettings>& titles) override
    {
        titles = {{"Stage", 100, true, false}, {"Building", 200, true, false}};
    }
    void GetDroplistSelections(std::vector<int>& selections) override { selections = {0, 0}; }
    bool GetDroplistContents(std::vector<int>& selections, DroplistContents& contents) override
    {
        std::vector<wxString> names;
        for (int i = 0; i < m_buildings; ++i)
        {
            names.push_back(wxString::Format("%s %d", m_name, i + 1));
        }
        names[names.size() / 2] += " - Central Station and its ventilation shafts";
        contents = {{"Base", "Stage 1"}, names};
        m_shown = selections;
        return true;
    }

    int m_buildings = 1000;
    wxString m_name = "Building";
    std::vector<int> m_shown;
};

// What GTK does with one drop-down list, seen from outside: how often its text cell is given a
// row's text, and how many items its menu holds. Zero where the toolkit is not GTK.
struct SListCounts
{
    int textsApplied = 0;
    unsigned menuItems = 0;
};

template <class Call>
Call GtkCall(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, name));
}

struct SGtkList
{
    void* data;
    SGtkList* next;
    SGtkList* prev;
};

// Counts, from now on, every row text given to the list's cells.
void CountTextsApplied(wxChoice& list, SListCounts& counts)
{
    const auto cells = GtkCall<SGtkList* (*)(void*)>("gtk_cell_layout_get_cells");
    const auto connect = GtkCall<unsigned long (*)(void*, const char*, void*, void*, void*, int)>("g_signal_connect_data");
    ASSERT_TRUE(cells && connect);
    void (*counter)(void*, void*, void*) = [](void*, void*, void* data) { ++static_cast<SListCounts*>(data)->textsApplied; };
    for (SGtkList* cell = cells(list.GetHandle()); cell; cell = cell->next)
    {
        connect(cell->data, "notify::text", reinterpret_cast<void*>(counter), &counts, nullptr, 0);
    }
}

unsigned MenuItems(wxChoice& list)
{
    const auto menus = GtkCall<SGtkList* (*)(void*)>("gtk_menu_get_for_attach_widget");
    const auto children = GtkCall<SGtkList* (*)(void*)>("gtk_container_get_children");
    unsigned items = 0;
    for (SGtkList* menu = menus ? menus(list.GetHandle()) : nullptr; menu && children; menu = menu->next)
    {
        for (SGtkList* child = children(menu->data); child; child = child->next)
        {
            ++items;
        }
    }
    return items;
}
} // namespace

// A building list of 1000 names: it holds them all, shows the longest whole and has a menu item
// for each, also after it is filled with other names; and choosing another building gives the
// list's cells the text of the rows it shows, not of all 1000 (the list's size once came from
// measuring every name again, and its menu looked up each row among all its items: opening the
// chart of a large site held the window for a second).
TEST(DroplistFrame, LongListIsFilledAndSizedByWhatItShows)
{
    auto* parent = MakeParent("Long drop lists");
    Tarvex::CModelDoc doc;
    doc.SetTitle("Large site");
    auto* view = new CLongListChart;
    auto* frame = ShowChartFrame(parent, doc, view);
    ASSERT_NE(frame, nullptr);

    CToolBarMultiDroplist* bar = frame->GetToolBarMultiDroplist();
    ASSERT_NE(bar, nullptr);
    wxChoice* list = bar->GetList(1);
    ASSERT_EQ(list->GetCount(), 1000u);
    const wxString longest = list->GetString(500);
    EXPECT_TRUE(longest.EndsWith("ventilation shafts"));
    EXPECT_GE(list->GetSize().x, list->GetTextExtent(longest).x + list->FromDIP(24));
    EXPECT_GE(list->GetBestSize().x, list->GetTextExtent(longest).x);
#ifdef __WXGTK__
    EXPECT_EQ(MenuItems(*list), 1000u);
    SListCounts counts;
    CountTextsApplied(*list, counts);
    list->SetSelection(700);
    list->InvalidateBestSize();
    list->GetBestSize();
    PumpEvents(200);
    EXPECT_GT(counts.textsApplied, 0);
    EXPECT_LT(counts.textsApplied, 50);
#endif

    // Filled again with other names (and a short list after it): all there, the menu too.
    view->m_name = "Utility";
    frame->OnDroplist();
    PumpEvents(100);
    ASSERT_EQ(list->GetCount(), 1000u);
    EXPECT_EQ(list->GetString(0), "Utility 1");
    EXPECT_EQ(view->m_shown, (std::vector<int>{0, 0}));
#ifdef __WXGTK__
    EXPECT_EQ(MenuItems(*list), 1000u);
#endif
    view->m_buildings = 3;
    frame->OnDroplist();
    PumpEvents(100);
    ASSERT_EQ(list->GetCount(), 3u);
#ifdef __WXGTK__
    EXPECT_EQ(MenuItems(*list), 3u);
#endif
    list->SetSelection(2);
    SendCommand(list, wxEVT_CHOICE, DroplistWxId(kDroplistList, 1), 2);
    EXPECT_EQ(view->m_shown, (std::vector<int>{0, 2}));

    frame->Close(true);
    PumpEvents(100);
    parent->Destroy();
    PumpEvents(100);
}

TEST(CheckTree, TicksPassOnAndGreyItemsCannotBeChosen)
{
    CDlgSelectVectorIndices dialog(nullptr);
    dialog.m_names = {"Station box", "Ventilation shaft", "Cross passage", "Crossover cavern",
                      "Escape shaft"};
    dialog.PopulateTree();
    CGeoTrCtrl* tree = dialog.GetTree();
    const std::vector<wxTreeItemId> top = tree->TopItems();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(tree->GetItemText(top[0]), "All");
    wxTreeItemIdValue cookie;
    std::vector<wxTreeItemId> items;
    for (wxTreeItemId child = tree->GetFirstChild(top[0], cookie); child.IsOk();
         child = tree->GetNextChild(top[0], cookie))
    {
        items.push_back(child);
    }
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(tree->GetItemText(items[2]), "3: Cross passage");

    int notified = 0;
    dialog.Bind(wxEVT_TREE_SEL_CHANGED,
                [&](wxTreeEvent& event)
                {
                    ++notified;
                    event.Skip();
                });
    tree->EnableItem(items[3], false);
    EXPECT_EQ(tree->GetItemValue(items[3]), 0x80000003u);
    tree->ClickCheckBox(top[0]); // "All" ticks every enabled item
    EXPECT_TRUE(tree->GetCheck(items[0]));
    EXPECT_FALSE(tree->GetCheck(items[3]));
    EXPECT_EQ(tree->GetItemState(items[0]), 1);
    tree->ClickCheckBox(items[1]);
    EXPECT_FALSE(tree->GetCheck(items[1]));
    EXPECT_TRUE(tree->GetCheck(top[0]));
    const int before = notified;
    tree->ClickCheckBox(items[3]); // grey: mark kept, owner still told
    EXPECT_FALSE(tree->GetCheck(items[3]));
    EXPECT_EQ(notified, before + 1);

    dialog.Move(940, 0); // beside the other tests' windows, which may be open at the same time
    dialog.Show();
    tree->ExpandTreeItem(top[0], CBaseTreeControl::kExpand);
    tree->SelectItem(items[4]);
    PumpEvents(100);
    tree->SelectItem(items[3]); // refused: the grey item never becomes the selection
    PumpEvents(200);
    EXPECT_NE(tree->GetFocusedItem(), items[3]);
    EXPECT_FALSE(tree->IsSelected(items[3]));
    SaveScreenshot(&dialog, "check-tree.png");

    // The check box of a grey item is a refused attempt to select it: the selection goes,
    // and the item's mark stays.
    tree->SelectItem(items[4]);
    PumpEvents(100);
    ASSERT_TRUE(tree->IsSelected(items[4]));
    tree->ClickCheckBox(items[3]);
    PumpEvents(200);
    EXPECT_FALSE(tree->IsSelected(items[4]));
    EXPECT_FALSE(tree->IsSelected(items[3]));
    EXPECT_FALSE(tree->GetCheck(items[3]));

    // A real click on a check box toggles the mark once and passes it on.
    wxRect text;
    ASSERT_TRUE(tree->GetBoundingRect(items[1], text, true));
    int flags = 0;
    wxPoint box(text.x - 2, text.y + text.height / 2);
    for (int x = text.x - 1; x > 0; --x)
    {
        if (tree->HitTest(wxPoint(x, box.y), flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
        {
            box.x = x;
            break;
        }
    }
    ASSERT_TRUE(tree->HitTest(box, flags) == items[1] && (flags & wxTREE_HITTEST_ONITEMSTATEICON));
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(box);
    down.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(tree->GetCheck(items[1]));
    EXPECT_TRUE(tree->IsSelected(items[1]));
    tree->ClickCheckBox(items[1]); // back to the earlier marks

    EXPECT_TRUE(dialog.OnOK());
    std::vector<int> selection;
    EXPECT_TRUE(dialog.GetSelection(selection));
    EXPECT_EQ(selection, (std::vector<int>{0, 2, 4}));

    // Without "All" and without items OK keeps the dialog open; with "All" it closes empty.
    CDlgSelectVectorIndices bare("Chart Selection", "Select", true, false, nullptr);
    bare.PopulateTree();
    EXPECT_FALSE(bare.OnOK());
    CDlgSelectVectorIndices withAll(nullptr);
    withAll.PopulateTree();
    EXPECT_TRUE(withAll.OnOK());
    EXPECT_FALSE(withAll.GetSelection(selection));
}

TEST(SegmentList, ClickDragAndShiftClick)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Segments", wxPoint(940, 500), wxSize(300, 300));
    auto* list = new CListCtrlDragSelection(parent, wxID_ANY);
    list->AppendColumn("Segment", wxLIST_FORMAT_LEFT, 200);
    for (int i = 0; i < 6; ++i)
    {
        list->InsertItem(i, wxString::Format("Segment %d", i + 1));
    }
    parent->Show();
    PumpEvents(200);
    auto centre = [list](int row)
    {
        wxRect rect;
        list->GetItemRect(row, rect);
        const wxPoint inList(rect.x + rect.width / 2, rect.y + rect.height / 2);
        return list->RowsWindow()->ScreenToClient(list->ClientToScreen(inList));
    };
    auto selected = [list]()
    {
        std::vector<int> rows;
        for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        {
            rows.push_back(static_cast<int>(row));
        }
        return rows;
    };
    ASSERT_EQ(list->RowAt(centre(2)), 2);
    list->PressAt(centre(1), false);
    list->MoveTo(centre(2));
    list->MoveTo(centre(3));
    list->Release();
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    list->PressAt(centre(5), true);
    EXPECT_EQ(selected(), (std::vector<int>{1, 4, 5})); // 2 and 3 toggle off, 4 and 5 on
    // A real click on empty space below the rows clears the selection.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, list->RowsWindow()->GetClientSize().y - 3));
    down.SetEventObject(list->RowsWindow());
    list->RowsWindow()->GetEventHandler()->ProcessEvent(down);
    list->Release();
    EXPECT_TRUE(selected().empty());
    parent->Destroy();
    PumpEvents(100);
}

TEST(PickDialogs, SingleSelection)
{
    CDlgSelectVectorIndex empty(nullptr);
    empty.Fill();
    empty.OnOK();
    EXPECT_EQ(empty.GetSelection(), -1);

    CDlgSelectVectorIndex pick("Item Selection", "Select item", true, nullptr);
    pick.m_names = {"A", "B", "C"};
    pick.Fill();
    EXPECT_EQ(pick.GetSelection(), -1);
    auto* list = FindChild<wxChoice>(&pick);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetString(2), "3 : C");
    EXPECT_EQ(list->GetSelection(), 0);
    list->SetSelection(2);
    pick.OnOK();
    EXPECT_EQ(pick.GetSelection(), 2);
}

TEST(CSVDialogs, ANumberFieldThatIsNotANumberIsRefusedOnOK)
{
    Tarvex::Data::CUnit units;
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The import options: the tolerance is read only as a number, and only while it is offered.
    struct SCase
    {
        bool skip;
        const char* text;
        bool accepted;
        double tolerance; // metres, once accepted
    } cases[] = {
        {true, "abc", false, 0.001}, {true, "", false, 0.001},   {true, "0.002", true, 0.002},
        {true, "-3", true, -3.0},    {false, "abc", true, 0.001},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CDlgCSVImport dialog(units, {c.skip, 0.001}, nullptr);
        auto* tolerance = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(Pellar::kIdImportTolerance));
        ASSERT_NE(tolerance, nullptr);
        tolerance->ChangeValue(c.text);
        const std::size_t asked = prompts.MessageTexts().size();
        EXPECT_EQ(dialog.TransferDataFromWindow(), c.accepted);
        EXPECT_EQ(prompts.MessageTexts().size(), asked + (c.accepted ? 0 : 1));
        if (!c.accepted)
        {
            EXPECT_EQ(prompts.MessageTexts().back(), "Please enter a number.");
        }
        EXPECT_DOUBLE_EQ(dialog.GetImportSettings().m_dTolerance, c.tolerance);
    }

    // The results export: OK with a tolerance that is not a number keeps the dialog open and
    // says why; the value before stays.
    Tarvex::Data::SinkelGroundelData model;
    Tarvex::Data::SinkelGroundelData::SCSVExportData initial;
    initial.m_bDisplacements = true;
    initial.m_bSkipDuplicates = true;
    initial.m_dTolerance = 0.001;
    auto* dialog = new CDlgCSVExport(&model, 1, {}, {0}, units, initial, {"Base model", "All stages"}, 0, {}, {},
                                     nullptr);
    dialog->Show();
    auto* tolerance = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(31705));
    ASSERT_NE(tolerance, nullptr);
    ASSERT_TRUE(tolerance->IsEnabled());
    tolerance->ChangeValue("1 mm");
    const std::size_t asked = prompts.MessageTexts().size();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->GetEventHandler()->ProcessEvent(ok);
    ASSERT_EQ(prompts.MessageTexts().size(), asked + 1);
    EXPECT_EQ(prompts.MessageTexts().back(), "Please enter a number.");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_DOUBLE_EQ(dialog->GetSelection().m_dTolerance, 0.001);
    dialog->Destroy();
    Tarvex::TvWin::PumpEvents(50);
}

TEST(CSVDialogs, AnUntouchedToleranceKeepsItsValue)
{
    // More figures than the box shows: left alone it comes back as given, typed it is taken.
    const double tolerance = 0.00123456789;
    Tarvex::Data::CUnit units;
    CDlgCSVImport import(units, {true, tolerance}, nullptr);
    ASSERT_TRUE(import.TransferDataFromWindow());
    EXPECT_DOUBLE_EQ(import.GetImportSettings().m_dTolerance, tolerance);

    Tarvex::Data::SinkelGroundelData model;
    Tarvex::Data::SinkelGroundelData::SCSVExportData initial;
    initial.m_bDisplacements = true;
    initial.m_bSkipDuplicates = true;
    initial.m_dTolerance = tolerance;
    auto* dialog = new CDlgCSVExport(&model, 1, {}, {0}, units, initial, {"Base model", "All stages"}, 0, {}, {},
                                     nullptr);
    dialog->Refresh(); // what every click in the dialog does
    dialog->Refresh();
    EXPECT_DOUBLE_EQ(dialog->GetSelection().m_dTolerance, tolerance);
    auto* box = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(31705));
    ASSERT_NE(box, nullptr);
    box->ChangeValue("0.5");
    dialog->Refresh();
    EXPECT_DOUBLE_EQ(dialog->GetSelection().m_dTolerance, 0.5);
    dialog->Destroy();
    Tarvex::TvWin::PumpEvents(50);
}

namespace
{
class CTestUtils : public Tarvex::CPropGridUtils
{
public:
    explicit CTestUtils(std::vector<std::pair<wxString, wxString>> items) : m_items(std::move(items)) {}
    void AddProperties() override
    {
        for (const auto& [label, value] : m_items)
        {
            GetGrid()->Append(new wxStringProperty(label, wxPG_LABEL, value));
        }
    }

private:
    std::vector<std::pair<wxString, wxString>> m_items;
};

class CTestPaneFrame : public CPropertyPaneFrame
{
public:
    void SetFramePaneState(wxWindow* child, int state) override
    {
        if (auto* frame = dynamic_cast<CFrameMultiDroplist*>(child))
        {
            frame->SetPaneState(state);
        }
    }
    unsigned PaneID(int type) const override { return 3905u + static_cast<unsigned>(type); }
    Tarvex::CPaneModifyProperties* CreatePaneProperties(int type) override
    {
        ++m_created;
        switch (type)
        {
        case 0:
            return new Tarvex::CPaneModifyProperties(
                std::make_unique<CTestUtils>(std::vector<std::pair<wxString, wxString>>{
                    {"Job title", "Station box"}, {"Job number", "J1042"}}));
        case 1:
            return new Tarvex::CPaneModifyProperties(
                std::make_unique<CTestUtils>(std::vector<std::pair<wxString, wxString>>{
                    {"Length", "m"}, {"Displacement", "mm"}, {"Strain", "%"}}));
        default:
            return new Tarvex::CPaneModifyProperties(std::make_unique<CTestUtils>(
                std::vector<std::pair<wxString, wxString>>{{"Tolerance", "0.002"}}));
        }
    }
    wxString PaneTitle(int type) const override
    {
        static const wxString titles[] = {"Titles", "Units", "Preferences"};
        return type >= 0 && type < 3 ? titles[type] : wxString("Analysis Options");
    }
    int NumPanes() const override { return 3; }

    int m_created = 0;
};
} // namespace

TEST(PropertyPanes, DockAsOneTabbedGroupAndCloseDirectly)
{
    Tarvex::CModelDoc doc;
    auto* frame = new CTestPaneFrame;
    ASSERT_TRUE(frame->Create(wxDocManager::GetDocumentManager(), nullptr, wxID_ANY, "Panes", wxPoint(0, 570),
                              wxSize(900, 450)));
    frame->InitialisePanes();
    frame->Show();

    // A child carrying pane state 0 is never moved.
    auto* child = new CFrameMultiDroplistEx(&doc, nullptr, frame, "Chart");
    child->SetPaneState(0);
    child->Show();
    PumpEvents(100);

    frame->OnDataPropertyPaneItem(1);
    frame->OnDataPropertyPaneItem(0);
    PumpEvents(200);
    EXPECT_EQ(frame->PaneIndex(1), 0);
    EXPECT_EQ(frame->PaneIndex(0), 1);
    wxAuiNotebook* group = frame->PaneGroup();
    ASSERT_EQ(group->GetPageCount(), 2u);
    EXPECT_EQ(group->GetPageText(0), "Units");
    EXPECT_EQ(group->GetPageText(1), "Titles");
    EXPECT_TRUE(frame->DockManager().GetPane(group).IsShown());
    EXPECT_TRUE(frame->DockManager().GetPane(group).dock_direction == wxAUI_DOCK_RIGHT);
    const wxRect before = child->GetRect();
    frame->RepositionViews();
    frame->RepositionFrame(child, 0);
    EXPECT_EQ(child->GetRect(), before);
    EXPECT_EQ(child->GetPaneState(), 0);
    EXPECT_GT(frame->GetUsableClientRect().width, 0);
    EXPECT_LT(frame->GetUsableClientRect().width, frame->GetClientSize().x);
    SaveScreenshot(frame, "property-panes.png");

    // The user closes the titles tab; asking for units destroys it at once and moves it last.
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, group->GetId());
    close.SetEventObject(group);
    close.SetSelection(1);
    group->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(group->GetPageCount(), 1u);
    frame->OnDataPropertyPaneItem(1);
    EXPECT_EQ(frame->Pane(0), nullptr);
    EXPECT_EQ(frame->PaneIndex(0), 1);
    EXPECT_EQ(frame->PaneIndex(1), 0);
    // Asked for again, the titles pane comes back as a tab.
    frame->OnDataPropertyPaneItem(0);
    EXPECT_EQ(group->GetPageCount(), 2u);
    EXPECT_EQ(group->GetPageText(1), "Titles");

    // A pane of its own docks on the side asked for; a dialog pane takes its default size.
    auto* explorer = new wxPanel;
    ASSERT_TRUE(frame->CreateAndDockPane(explorer, "Explorer", 3901, wxAUI_DOCK_LEFT));
    EXPECT_EQ(frame->DockManager().GetPane(explorer).dock_direction, wxAUI_DOCK_LEFT);
    auto* dialogPane = new CPaneDialogPlus; // the frame owns it
    ASSERT_TRUE(dialogPane->Create("Pane", frame, true, 0, 0, 3902, wxSize(250, 150)));
    EXPECT_EQ(dialogPane->GetSize(), wxSize(250, 150));
    CPaneDialogPlus orphan;
    EXPECT_FALSE(orphan.Create("Pane", nullptr, true, 0, 0, 3903, wxSize(0, 0)));

    frame->ClosePropertyPanes();
    EXPECT_EQ(frame->PaneIndex(1), -1);
    child->Destroy();
    PumpEvents(100);
    frame->Destroy();
    PumpEvents(100);
}

TEST(ProgressWindow, LargeRangesEnterEscapeAndLaterCalls)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Export", wxPoint(940, 500), wxSize(300, 200));
    parent->Show();
    CDlgProgress progress("Export Progress", 0, 40000, 1, parent);
    progress.SetMessage("Stage 1");
    ASSERT_TRUE(progress.Show());
    wxDialog* window = progress.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Export Progress");
    EXPECT_EQ(progress.StepIt(), 0);
    for (int i = 1; i < 33000; ++i)
    {
        progress.StepIt();
    }
    auto* gauge = FindChild<wxGauge>(window);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetRange(), 40000);
    EXPECT_EQ(gauge->GetValue(), 33000);

    // A heading from a worker thread arrives on the UI thread.
    std::thread worker([&progress]() { progress.SetMessage(std::string("Checking for errors")); });
    worker.join();
    PumpEvents(100);
    EXPECT_EQ(progress.GetMessage(), "Checking for errors");

    auto key = [window](int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        PumpEvents(100);
    };
    key(WXK_RETURN);
    EXPECT_NE(progress.GetWindow(), nullptr);
    key(WXK_ESCAPE);
    EXPECT_EQ(progress.GetWindow(), nullptr);
    // The caller goes on reporting: nothing happens, nothing fails.
    progress.SetMessage("Stage 2");
    EXPECT_EQ(progress.StepIt(), 33000);
    progress.SetPos(5);
    progress.SetStep(3);
    EXPECT_EQ(progress.Range().Position(), 33000);
    parent->Destroy();
    PumpEvents(100);
}

namespace
{
class CTestReport : public CViewMultiDroplistReport
{
public:
    wxString WindowTitle() const override { return "Output"; }
    void GetDroplistTitles(std::vector<SButtonSetSettings>& titles) override
    {
        titles = {{"Stage", 100, true, true}};
    }
    void GetDroplistSelections(std::vector<int>& selections) override { selections.assign(1, 0); }
    bool GetDroplistContents(std::vector<int>&, DroplistContents& contents) override
    {
        contents = {{"Base"}};
        return true;
    }

protected:
    void ProduceOutput() override { SetOutput("<h2>Groundel output</h2>\nItem\tValue\nSettlement\t12.5"); }
};

class CTestGrid : public CTvtViewGridGeo
{
};
} // namespace

TEST(GridReport, ShowsTheLinkedReportAndForgetsItWhenItCloses)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(940, 500), wxSize(300, 200));
    parent->Show();
    CTestGrid grid;
    grid.CreateOutputWindow(parent);
    EXPECT_EQ(grid.WindowTitle(), "Grid Output");
    grid.RecreateOutputView();
    EXPECT_EQ(grid.GetOutputWindow()->GetCellValue(0, 0), "Formatting output");

    auto* report = new CTestReport;
    wxWindow* window = report->CreateOutputWindow(parent);
    wxStyledTextCtrl* text = report->GetOutputWindow()->Styled();
    report->RecreateOutputView();
    EXPECT_TRUE(text->GetValue().Contains("Settlement"));
    // The printed document holds the window's text paragraph for paragraph, with its styles.
    wxRichTextBuffer printed;
    report->FillPrintBuffer(printed);
    EXPECT_EQ(printed.GetText(), text->GetValue());
    const int heading = text->GetStyleAt(1);
    const int row = text->GetStyleAt(text->FindText(0, text->GetLength(), "Settlement") + 1);
    EXPECT_GT(text->StyleGetSize(heading), text->StyleGetSize(row));
    EXPECT_TRUE(text->StyleGetBold(heading));
    EXPECT_EQ(text->StyleGetFaceName(row), "DejaVu Sans Mono");
    grid.SetRichView(report);
    report->SetGridView(&grid);
    grid.RecreateOutputView();
    EXPECT_EQ(grid.GetOutputWindow()->GetCellValue(0, 0), "Groundel output");
    EXPECT_EQ(grid.GetOutputWindow()->GetCellValue(2, 1), "12.5");

    // The report's window goes: the grid shows the heading, not stale text.
    window->Destroy();
    PumpEvents(50);
    grid.RecreateOutputView();
    EXPECT_EQ(grid.GetOutputWindow()->GetCellValue(0, 0), "Formatting output");
    // The report itself goes: the link is cleared, not left dangling.
    delete report;
    EXPECT_EQ(grid.GetRichView(), nullptr);
    grid.RecreateOutputView();
    EXPECT_EQ(grid.GetOutputWindow()->GetCellValue(0, 0), "Formatting output");
    parent->Destroy();
    PumpEvents(100);
}
