/*
 * Runs the modal windows of the bulk chart export: which charts and stage to export and which to
 * ignore, the image format and size, and how folders and file names are made up. Each window edits
 * working values, either local variables or a separate options copy, and stores them in its result
 * members only when OK passes its check, so a refused OK or a Cancel leaves the earlier results
 * alone. The chart tree is held twice, as visible items and as a check-state model, linked by maps
 * filled in the constructor. The file paths window also borrows the frame's status bar for a live
 * sample and has to give it back however it closes.
 */
#include "groundel/gui/dialogs/ChartExportDialogs.h"

#include "groundel/gui/base/ExplorerImages.h"
#include "groundel/gui/base/TreeExpansion.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundel/core/dialogs/ChartDialogs.h"
#include "groundel/core/export/ChartImages.h"
#include "groundelcal/model/GroundelData.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

using namespace Groundel::Dialogs;

namespace
{
constexpr int kHelpContext = 211;
constexpr int kChartLeafImage = 4;

// Keeps ids within the signed 16-bit range of wxWidgets: 33333 becomes 565, and 31994 is
// unchanged.
constexpr int Id(int id)
{
    return id >= 0x8000 ? id - 0x8000 : id;
}

// Unchecked, checked and partly checked boxes as the tree's state pictures.
wxImageList* CheckImages(wxWindow& window)
{
    // The caller passes the list to AssignStateImageList, which makes the tree its owner and
    // deletes it with the tree.
    auto* images = new wxImageList(16, 16, true, 3);
    // The order fixes the picture numbers: 0 unchecked, 1 checked, 2 partly checked. The numbers
    // the model returns as state images index this list.
    for (const int flags : {0, static_cast<int>(wxCONTROL_CHECKED), static_cast<int>(wxCONTROL_UNDETERMINED)})
    {
        wxBitmap bitmap(16, 16, 24);
        {
            // The inner scope destroys the DC before the bitmap is added, since a bitmap should
            // not be used elsewhere while it is selected into a memory DC.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxRendererNative::Get().DrawCheckBox(&window, dc, wxRect(1, 1, 14, 14), flags);
        }
        images->Add(bitmap);
    }
    return images;
}

// F1 opens the export's help page; the dialogs have only OK and Cancel.
void BindHelp(wxDialog& dialog)
{
    BindDialogHelp(dialog, kHelpContext);
}

} // namespace

// ---- selections

CDlgChartExportSelections::CDlgChartExportSelections(const GroundelData& data, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Chart Export - Selections", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_data(data), m_stages(data.NumStages(true, false))
{
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* stageRow = new wxBoxSizer(wxHORIZONTAL);
    stageRow->Add(new wxStaticText(this, wxID_ANY, "Stage:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_stageList = new wxChoice(this, 1076);
    // List positions are 0-based stage indices, and the all-stages entry lands at position
    // m_stages. With 3 stages, positions 0 to 2 are single stages and 3 means all of them.
    for (int i = 0; i < m_stages; ++i)
    {
        std::string text;
        data.GetStageDescription(text, i, false, true);
        m_stageList->Append(wxString::FromUTF8(text));
    }
    m_stageList->Append(Groundel::Dialogs::kAllStagesText);
    stageRow->Add(m_stageList, 1);
    top->Add(stageRow, 0, wxEXPAND | wxALL, FromDIP(10));

    auto* chartBox = new wxStaticBoxSizer(wxVERTICAL, this, "Chart Types");
    m_tree = new wxTreeCtrl(chartBox->GetStaticBox(), Id(32002), wxDefaultPosition, FromDIP(wxSize(380, 300)),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    // Assign, unlike Set, hands the image list over to the tree.
    m_tree->AssignImageList(Groundel::ExplorerImages(Groundel::EExplorer::Output));
    m_tree->AssignStateImageList(CheckImages(*m_tree));
    chartBox->Add(m_tree, 1, wxEXPAND | wxALL, gap);
    top->Add(chartBox, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    // The tree as the rules build it: groups checked, a leaf per available chart.
    const std::vector<SChartTreeNode> nodes = ChartExportTree(data);
    // Runs parallel to nodes, so a node's parent position finds the parent's tree item. A parent
    // must therefore come before its children in the list.
    std::vector<wxTreeItemId> items;
    for (const SChartTreeNode& n : nodes)
    {
        // The parent position is used directly as the model's node number too, so the model has to
        // number its nodes in the order they are added here. Leaving out a node in only one of the
        // two structures would attach later children to the wrong parent.
        const int parentModel = n.parent < 0 ? Groundel::CChartExportTree::kRoot : n.parent;
        const int model = m_model.Add(parentModel, n.data, true);
        // A wxTreeCtrl takes a single root, so the list may hold just one node without a parent.
        const wxTreeItemId item =
            n.parent < 0 ? m_tree->AddRoot(wxString::FromUTF8(n.caption), 0)
                         : m_tree->AppendItem(items[static_cast<std::size_t>(n.parent)], wxString::FromUTF8(n.caption),
                                              n.group ? 0 : kChartLeafImage);
        items.push_back(item);
        // Every item gets an entry, groups included; clicks, repainting and OK all go from item to
        // model node through this map.
        m_nodes[item] = model;
        if (!n.group)
        {
            // Leaves are keyed by chart code, which is what OK collects. Groups stay out, so a
            // group's own data never ends up among the exported codes.
            m_leaves[n.data] = item;
        }
    }
    Groundel::FollowTreeExpansionImages(*m_tree);
    if (!items.empty())
    {
        m_tree->Expand(items.front());
    }
    m_tree->Bind(wxEVT_LEFT_DOWN,
                 [this](wxMouseEvent& event)
                 {
                     int flags = 0;
                     const wxTreeItemId item = m_tree->HitTest(event.GetPosition(), flags);
                     // Only a hit on the check picture toggles. That click is swallowed by
                     // returning without Skip, while a click on the label or the expand button
                     // goes on to the tree's normal handling.
                     if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
                     {
                         ClickCheckBox(item);
                         return;
                     }
                     event.Skip();
                 });
    m_tree->Bind(wxEVT_CONTEXT_MENU,
                 [this](wxContextMenuEvent& event)
                 {
                     // A menu opened from the keyboard has no position, so the mouse position
                     // stands in. The point is kept because the expand and collapse commands for
                     // one item arrive later and use it to find that item.
                     m_menuPoint = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
                     Groundel::ShowTreeExpansionMenu(*m_tree, m_menuPoint, *this);
                 });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Groundel::TreeExpandAll(*m_tree); }, Id(33333));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Groundel::TreeExpandItemAt(*m_tree, m_menuPoint); }, Id(33337));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Groundel::TreeCollapseAll(*m_tree); }, Id(33334));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Groundel::TreeCollapseItemAt(*m_tree, m_menuPoint); }, Id(33338));

    auto* skipBox = new wxStaticBoxSizer(wxVERTICAL, this, "Ignore (charts with)");
    wxWindow* panel = skipBox->GetStaticBox();
    m_allZero = new wxCheckBox(panel, 1081, "All values zero");
    skipBox->Add(m_allZero, 0, wxALL, gap);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    m_utilityRail = new wxCheckBox(panel, Id(33381), "Utility/rail damage less than");
    m_levels = new wxChoice(panel, 1077);
    for (const char* level : Groundel::Dialogs::kLevelTexts)
    {
        m_levels->Append(level);
    }
    m_building = new wxCheckBox(panel, Id(33378), "Building damage less than");
    m_categories = new wxChoice(panel, 1078);
    for (const std::string& category : DamageCategoryTexts())
    {
        m_categories->Append(wxString::FromUTF8(category));
    }
    grid->Add(m_utilityRail, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_levels, 0, wxEXPAND);
    grid->Add(m_building, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_categories, 0, wxEXPAND);
    skipBox->Add(grid, 0, wxALL, gap);
    top->Add(skipBox, 0, wxEXPAND | wxALL, FromDIP(10));
    // Each list is usable only while its check box is ticked.
    m_utilityRail->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshLists(); });
    m_building->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshLists(); });

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             FromDIP(10));
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    BindHelp(*this);
    CentreOnParent();
    m_tree->SetFocus();
}

// wxDialog calls this as the window is initialised for showing, so values put into the members
// after construction still reach the controls. The clamps keep stored indices within the lists; a
// level of -1, for instance, shows as entry 0.
bool CDlgChartExportSelections::TransferDataToWindow()
{
    // The upper bound is m_stages and not m_stages - 1, because the all-stages entry sits there.
    m_stageList->SetSelection(std::clamp(m_iStage, 0, m_stages));
    m_allZero->SetValue(m_filter.bIgnoreAllZero);
    m_utilityRail->SetValue(m_filter.bIgnoreUtilityRailBelow);
    m_building->SetValue(m_filter.bIgnoreBuildingBelow);
    m_levels->SetSelection(std::clamp(m_iLevel, 0, 1));
    m_categories->SetSelection(std::clamp(m_iCategory, 0, 3));
    for (const auto& [item, node] : m_nodes)
    {
        m_tree->SetItemState(item, m_model.StateImage(node));
    }
    // Needed here as well as in the handlers, because SetValue on a check box sends no event.
    RefreshLists();
    return wxDialog::TransferDataToWindow();
}

void CDlgChartExportSelections::RefreshLists()
{
    m_levels->Enable(m_utilityRail->GetValue());
    m_categories->Enable(m_building->GetValue());
}

// Toggles one node in the model and repaints from it; the tree pictures are never the source of
// the state. An item without a model node is ignored.
void CDlgChartExportSelections::ClickCheckBox(const wxTreeItemId& item)
{
    const auto found = m_nodes.find(item);
    if (found == m_nodes.end())
    {
        return;
    }
    m_tree->SelectItem(item);
    m_model.ClickCheckBox(found->second);
    // All items are repainted because one click can alter the state of other nodes, such as a
    // group and its leaves.
    for (const auto& [other, node] : m_nodes)
    {
        m_tree->SetItemState(other, m_model.StateImage(node));
    }
}

// Gathers everything into locals, asks for confirmation and only then stores the results and
// closes. On refusal the window stays open with the user's input intact.
void CDlgChartExportSelections::OnOk()
{
    std::set<int> codes;
    for (const auto& [code, item] : m_leaves)
    {
        // The lookup cannot fail, since the constructor enters every leaf item in both maps.
        if (m_model.Checked(m_nodes.at(item)))
        {
            codes.insert(code);
        }
    }
    Groundel::Charts::ChartExportFilter filter;
    filter.bIgnoreAllZero = m_allZero->GetValue();
    filter.bIgnoreUtilityRailBelow = m_utilityRail->GetValue();
    filter.bIgnoreBuildingBelow = m_building->GetValue();
    // A list with no selection returns wxNOT_FOUND, which is -1, and counts as its first entry.
    filter.iCriterion = std::max(0, m_levels->GetSelection());
    // The filter's category is 1-based while the list is 0-based: position 2 gives 3, and no
    // selection gives 1.
    filter.iDamageCategory = std::max(0, m_categories->GetSelection()) + 1;
    const int stage = m_stageList->GetSelection();
    // The stage count goes along so that the check can recognise all stages, where stage equals
    // m_stages.
    if (!ConfirmChartSelections(m_data, codes, stage, m_stages))
    {
        return;
    }
    m_codes = std::move(codes);
    m_filter = filter;
    m_iStage = stage;
    // The plain list positions are stored beside the filter, so that TransferDataToWindow can
    // restore the lists without undoing the filter's offset.
    m_iLevel = m_levels->GetSelection();
    m_iCategory = m_categories->GetSelection();
    EndModal(wxID_OK);
}

// ---- settings

CDlgChartExportSettings::CDlgChartExportSettings(wxWindow* parent, int format, int width, int height)
    : wxDialog(parent, wxID_ANY, "Bulk Chart Export - Settings"), m_iFormat(format), m_iWidth(width),
      m_iHeight(height)
{
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    grid->Add(new wxStaticText(this, wxID_ANY, "Image Format"), 0, wxALIGN_CENTER_VERTICAL);
    m_format = new wxChoice(this, 1077);
    for (const char* extension : Groundel::Export::kChartImageExtensions)
    {
        m_format->Append(extension);
    }
    // List positions follow the order of kChartImageExtensions, and m_iFormat is an index into it.
    m_format->SetSelection(std::clamp(format, 0, 2));
    grid->Add(m_format, 0, wxEXPAND);
    // Fills the third column, as the format has no unit; without it the width label would move up
    // into this row.
    grid->AddSpacer(0);
    m_width = new wxTextCtrl(this, Id(31994), wxString::Format("%d", width));
    m_height = new wxTextCtrl(this, Id(31995), wxString::Format("%d", height));
    for (auto [label, text] : {std::pair{"Width", m_width}, std::pair{"Height", m_height}})
    {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(text, 0, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "pixels"), 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, FromDIP(12));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             FromDIP(10));
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    BindHelp(*this);
    CentreOnParent();
}

// Checks both sizes as text before anything is stored. A refused size keeps the window open with
// the offending box selected for retyping.
void CDlgChartExportSettings::OnOk()
{
    // On refusal the check reports the box at fault here: 0 stands for the width, and any other
    // value sends the focus to the height.
    int bad = -1;
    const auto size = AcceptImageSize(m_width->GetValue().utf8_string(), m_height->GetValue().utf8_string(),
                                      Groundel::Export::kMinImageSide, Groundel::Export::kMaxImageSide, bad);
    if (!size)
    {
        wxTextCtrl* text = bad == 0 ? m_width : m_height;
        text->SetFocus();
        text->SelectAll();
        return;
    }
    m_iFormat = m_format->GetSelection();
    m_iWidth = size->width;
    m_iHeight = size->height;
    EndModal(wxID_OK);
}

// ---- file paths

namespace
{
// The position in this table is the option's index, shared with the texts below, m_boxes and
// m_edit: 0 to 3 stage folders, 4 to 7 entity folders, 8 the grouping, 9 to 13 the file name
// parts. Reordering one of them alone would tie a box to the wrong option.
constexpr int kPathBoxIds[Groundel::Export::ChartExportPathOptions::kCount] = {
    1080, 33350, 33351, 33352, 31668, 33353, 33354, 33355, 33356, 33363, 33362, 33357, 33358, 33359};
constexpr const char* kPathBoxTexts[Groundel::Export::ChartExportPathOptions::kCount] = {
    "Charts", "Code", "Index", "Name", "Entities", "Code", "Index", "Name", "by Transect/by Entity",
    "Stage Code", "Stage Index", "Entity Code", "Entity Index", "Entity Name"};
} // namespace

CDlgChartExportFilePaths::CDlgChartExportFilePaths(const std::set<int>& codes, const std::string& root,
                                                   const std::string& extension, int stage, wxFrame* frame,
                                                   wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Chart Export - File Paths"), m_generic(Groundel::Export::AnyGenericKind(codes)),
      m_root(root), m_extension(extension), m_stage(stage)
{
    // The sample needs a visible status bar, so a hidden one is shown for the life of the dialog.
    // Its earlier state is remembered for RestoreStatusBar, and the size event makes the frame lay
    // itself out around the bar. Without a bar the dialog works but shows no sample.
    if (frame && (m_statusBar = frame->GetStatusBar()) != nullptr)
    {
        m_statusBarWasShown = m_statusBar->IsShown();
        if (!m_statusBarWasShown)
        {
            m_statusBar->Show();
            frame->SendSizeEvent();
        }
    }
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "See status bar for sample file path"), 0, wxALL, FromDIP(10));
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // Makes the box for option n as a child of its group's frame. Every click refreshes the sample
    // path.
    auto box = [&](wxStaticBoxSizer* group, int n)
    {
        m_boxes[static_cast<std::size_t>(n)] = new wxCheckBox(group->GetStaticBox(), Id(kPathBoxIds[n]), kPathBoxTexts[n]);
        m_boxes[static_cast<std::size_t>(n)]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowSample(); });
        return m_boxes[static_cast<std::size_t>(n)];
    };
    // Puts a remark beside a box and returns its label, so that the grouping's remark can be
    // greyed with its box.
    auto note = [&](wxStaticBoxSizer* group, wxCheckBox* check, const char* text, int id = wxID_ANY)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(check, 0, wxALIGN_CENTER_VERTICAL);
        auto* label = new wxStaticText(group->GetStaticBox(), id, text);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
        group->Add(row, 0, wxALL, gap);
        return label;
    };
    auto* folders = new wxStaticBoxSizer(wxVERTICAL, this, "Folders");
    note(folders, box(folders, 0), "(intermediate folder)");
    auto* stages = new wxStaticBoxSizer(wxHORIZONTAL, folders->GetStaticBox(), "Stages");
    for (int n = 1; n <= 3; ++n)
        stages->Add(box(stages, n), 0, wxALL, gap);
    folders->Add(stages, 0, wxEXPAND | wxALL, gap);
    note(folders, box(folders, 4), "(intermediate folder)");
    auto* entities = new wxStaticBoxSizer(wxHORIZONTAL, folders->GetStaticBox(), "Entities");
    for (int n = 5; n <= 7; ++n)
        entities->Add(box(entities, n), 0, wxALL, gap);
    folders->Add(entities, 0, wxEXPAND | wxALL, gap);
    m_groupingNote = note(folders, box(folders, 8), "(intermediate folders)", Id(33364));
    columns->Add(folders, 0, wxEXPAND | wxRIGHT, FromDIP(10));

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* files = new wxStaticBoxSizer(wxVERTICAL, this, "Files");
    for (int n = 9; n <= 13; ++n)
        files->Add(box(files, n), 0, wxALL, gap);
    right->Add(files, 0, wxEXPAND);
    auto* presets = new wxStaticBoxSizer(wxHORIZONTAL, this, "Defaults");
    auto* deep = new wxButton(presets->GetStaticBox(), Id(33360), "Deep");
    auto* flat = new wxButton(presets->GetStaticBox(), Id(33361), "Flat");
    presets->Add(deep, 0, wxALL, gap);
    presets->Add(flat, 0, wxALL, gap);
    right->Add(presets, 0, wxEXPAND | wxTOP, FromDIP(10));
    columns->Add(right, 0, wxEXPAND);
    top->Add(columns, 0, wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    deep->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPreset(true); });
    flat->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPreset(false); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // Cancel and the close button both give the status bar back before ending the modal loop,
    // rather than leaving it to the destructor.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&)
         {
             RestoreStatusBar();
             EndModal(wxID_CANCEL);
         },
         wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW,
         [this](wxCloseEvent&)
         {
             RestoreStatusBar();
             EndModal(wxID_CANCEL);
         });
    BindHelp(*this);
    // Grouping by transect or entity applies only when the chosen codes include a generic kind.
    m_boxes[8]->Enable(m_generic);
    m_groupingNote->Enable(m_generic);
    // Comes after all boxes exist, because it writes to each of them. The dialog thus opens on the
    // deep layout with its sample already showing.
    ApplyPreset(true);
    CentreOnParent();
}

CDlgChartExportFilePaths::~CDlgChartExportFilePaths()
{
    // Covers a dialog destroyed without passing through OK, Cancel or close. After any of those,
    // the m_restored flag makes this call do nothing.
    RestoreStatusBar();
}

// Loads a preset into the working options and the boxes. Setting boxes from code raises no click
// event, so the sample has to be refreshed by hand at the end.
void CDlgChartExportFilePaths::ApplyPreset(bool deep)
{
    m_edit = deep ? Groundel::Export::ChartExportPathOptions::Deep(m_generic)
                  : Groundel::Export::ChartExportPathOptions::Flat();
    for (int n = 0; n < Groundel::Export::ChartExportPathOptions::kCount; ++n)
    {
        m_boxes[static_cast<std::size_t>(n)]->SetValue(m_edit[n]);
    }
    ShowSample();
}

// Copies all boxes into m_edit, the greyed grouping box included.
void CDlgChartExportFilePaths::Read()
{
    for (int n = 0; n < Groundel::Export::ChartExportPathOptions::kCount; ++n)
    {
        m_edit[n] = m_boxes[static_cast<std::size_t>(n)]->GetValue();
    }
}

std::string CDlgChartExportFilePaths::SampleText() const
{
    return Groundel::Export::SamplePathText(m_edit, m_root, m_extension);
}

void CDlgChartExportFilePaths::ShowSample()
{
    // The boxes are read first, since SampleText works from m_edit and not from the controls.
    Read();
    // Once the bar has been given back, no later sample may overwrite its text.
    if (m_statusBar && !m_restored)
    {
        m_statusBar->SetStatusText(wxString::FromUTF8(SampleText()), 0);
    }
}

// Clears the sample and hides the bar again if this dialog had shown it. Several exits call this,
// so the flag lets only the first call act; a bar that was visible before stays visible.
void CDlgChartExportFilePaths::RestoreStatusBar()
{
    if (m_restored || !m_statusBar)
    {
        m_restored = true;
        return;
    }
    m_restored = true;
    m_statusBar->SetStatusText(wxEmptyString, 0);
    if (!m_statusBarWasShown)
    {
        m_statusBar->Hide();
        if (wxWindow* frame = m_statusBar->GetParent())
        {
            // The frame has to lay itself out again to reclaim the space of the hidden bar.
            frame->SendSizeEvent();
        }
    }
}

void CDlgChartExportFilePaths::OnOk()
{
    Read();
    // The check learns whether the chosen parts tell the stages apart for the selected stage. A
    // refusal keeps the dialog open with its sample still in the status bar.
    if (!AcceptChartPaths(Groundel::Export::StagesTold(m_edit, m_stage)))
    {
        return;
    }
    // Only here do the edits become the result; until then m_options holds what it had before.
    m_options = m_edit;
    RestoreStatusBar();
    EndModal(wxID_OK);
}
