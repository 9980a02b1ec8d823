/*
 * Shows the column choices as check trees and writes the marks back. PopulateTree creates the
 * items, InsertItems loads their marks from the choices and ApplySettings stores them, the marks
 * going through the tree's state. The two commands run a tree in a page-setup dialog widened to
 * its longest text, and save the choices only after OK. Where ColumnChoices gives null, the trees
 * load and store nothing.
 */
#include "groundel/gui/export/ColumnTrees.h"

#include "groundel/core/export/ExportColumns.h"
#include "groundel/core/export/ExportTexts.h"
#include "pellar/gui/prefs/DlgPreferences.h"

#include <wx/sizer.h>

#include <algorithm>

using namespace Groundel::Export;

namespace
{

// With the root hidden, the groups under it appear as the top items.
constexpr long kTreeStyle = wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE;

// Adapts a tree to the callback that the populate functions insert through. They name items by the
// state's own handles, so a parent of kNone becomes an invalid wxTreeItemId, and the new control
// item is turned back into a handle that can serve as a later parent. The tree is captured by
// reference, so the callback must not outlive it.
InsertItem InserterOf(CBaseTreeControl& tree)
{
    return [&tree](Item parent, const std::string& text)
    {
        return tree.ItemOf(
            tree.AddItem(parent == Pellar::CTreeState::kNone ? wxTreeItemId() : tree.IdOf(parent),
                         wxString::FromUTF8(text)));
    };
}

void ExpandTopItems(CBaseTreeControl& tree)
{
    for (const wxTreeItemId& item : tree.TopItems())
    {
        if (tree.ItemHasChildren(item))
        {
            tree.Expand(item);
        }
    }
}

} // namespace

CGenericBDACSVTrCtrl::CGenericBDACSVTrCtrl(wxWindow* parent, wxWindowID id)
    : CGeoTrCtrl(parent, id, wxDefaultPosition, wxDefaultSize, kTreeStyle)
{
}

void CGenericBDACSVTrCtrl::PopulateTree()
{
    PopulateBuildingTree(InserterOf(*this));
}

void CGenericBDACSVTrCtrl::InsertItems()
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        LoadBuildingTree(State(), choices->building);
    }
    ExpandTopItems(*this);
    // Called after the marks are loaded into the state, as in the utility tree.
    Mirror();
}

void CGenericBDACSVTrCtrl::ApplySettings()
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        StoreBuildingTree(State(), choices->building);
    }
}

CGenericUDACSVTrCtrl::CGenericUDACSVTrCtrl(wxWindow* parent, wxWindowID id)
    : CGeoTrCtrl(parent, id, wxDefaultPosition, wxDefaultSize, kTreeStyle)
{
}

void CGenericUDACSVTrCtrl::PopulateTree()
{
    PopulateUtilityTree(InserterOf(*this));
}

// A group is recognised by its displayed text, not by its position, so reordering the groups does
// no harm. A group whose text matches none of the three is opened but gets no marks from here.
void CGenericUDACSVTrCtrl::InsertItems()
{
    for (const wxTreeItemId& group : TopItems())
    {
        Expand(group);
        const wxString text = GetItemText(group);
        if (text == wxString::FromUTF8(ExportText(kDisplacementsGroup)))
        {
            LoadDisplacementChecks(group);
        }
        if (text == wxString::FromUTF8(ExportText(kPulloutsGroup)))
        {
            LoadPulloutRotationChecks(group);
        }
        if (text == wxString::FromUTF8(ExportText(kStrainsGroup)))
        {
            LoadStrainChecks(group);
        }
    }
    Mirror();
}

// Must test the same three texts as InsertItems; a group missing here would show its marks but
// lose the user's changes to them.
void CGenericUDACSVTrCtrl::ApplySettings()
{
    for (const wxTreeItemId& group : TopItems())
    {
        const wxString text = GetItemText(group);
        if (text == wxString::FromUTF8(ExportText(kDisplacementsGroup)))
        {
            StoreDisplacementChecks(group);
        }
        if (text == wxString::FromUTF8(ExportText(kPulloutsGroup)))
        {
            StorePulloutRotationChecks(group);
        }
        if (text == wxString::FromUTF8(ExportText(kStrainsGroup)))
        {
            StoreStrainChecks(group);
        }
    }
}

// The choices are looked up at every call: the tree keeps no pointer to them.
void CGenericUDACSVTrCtrl::LoadDisplacementChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        // The choices member and the column list must be the same pair that
        // StoreDisplacementChecks passes, or marks would be read for one set of columns and
        // written for another. The pullout and strain pairs follow the same rule.
        LoadGroup(State(), ItemOf(group), choices->disps, DisplacementColumns());
    }
}

void CGenericUDACSVTrCtrl::LoadPulloutRotationChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        LoadGroup(State(), ItemOf(group), choices->pullouts, PulloutRotationColumns());
    }
}

void CGenericUDACSVTrCtrl::LoadStrainChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        LoadGroup(State(), ItemOf(group), choices->strains, StrainColumns());
    }
}

void CGenericUDACSVTrCtrl::StoreDisplacementChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        StoreGroup(State(), ItemOf(group), choices->disps, DisplacementColumns());
    }
}

void CGenericUDACSVTrCtrl::StorePulloutRotationChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        StoreGroup(State(), ItemOf(group), choices->pullouts, PulloutRotationColumns());
    }
}

void CGenericUDACSVTrCtrl::StoreStrainChecks(const wxTreeItemId& group)
{
    if (SExportColumnChoices* choices = ColumnChoices())
    {
        StoreGroup(State(), ItemOf(group), choices->strains, StrainColumns());
    }
}

namespace Groundel::Export
{

namespace
{
constexpr const char* kTitle = "Export Columns";
constexpr const char* kCaption = "Select the columns you want to export";

// Wide enough for the longest column name beside its check box, so that no text is cut.
void FitTree(CDlgPageSetup& dialog)
{
    // Measures two levels, the top items and their direct children; a deeper level would not count
    // towards the width.
    CGeoTrCtrl& tree = *dialog.GetTree();
    int widest = 0;
    for (const wxTreeItemId& top : tree.TopItems())
    {
        widest = std::max(widest, tree.GetTextExtent(tree.GetItemText(top)).x);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(top, cookie); child.IsOk();
             child = tree.GetNextChild(top, cookie))
        {
            // A child starts one indent further right than its parent, so a text of 200 pixels at
            // an indent of 20 counts as 220.
            widest = std::max(widest, tree.GetTextExtent(tree.GetItemText(child)).x +
                                          static_cast<int>(tree.GetIndent()));
        }
    }
    const wxSize least = tree.GetMinSize();
    // The minimum size can only grow. At standard scaling a widest entry of 300 pixels asks for a
    // width of 390 and a height of 460, unless the tree already has a larger minimum.
    tree.SetMinSize(
        wxSize(std::max(least.x, widest + dialog.FromDIP(90)), std::max(least.y, dialog.FromDIP(460))));
    // Refits the dialog to the tree's new minimum and keeps the user from shrinking it further.
    // Centring follows because it depends on the final size.
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.CentreOnScreen();
}

// The dialog supplies the parent and the id, so the tree is created through a factory; its class
// is all that differs between the two commands.
template <class Tree> bool RunColumnDialog()
{
    CDlgPageSetup dialog(
        nullptr, [](wxWindow* parent, wxWindowID id) -> CGeoTrCtrl* { return new Tree(parent, id); }, kTitle,
        kCaption);
    FitTree(dialog);
    return dialog.ShowModal() == wxID_OK;
}
} // namespace

void ChooseBuildingExportColumns()
{
    SExportColumnChoices* choices = ColumnChoices();
    // The choices are tested first, so that without them no dialog opens at all.
    if (choices && RunColumnDialog<CGenericBDACSVTrCtrl>())
    {
        choices->building.SaveToRegistry();
    }
}

void ChooseUtilityExportColumns()
{
    SExportColumnChoices* choices = ColumnChoices();
    if (choices && RunColumnDialog<CGenericUDACSVTrCtrl>())
    {
        // The three groups are separate choices, and each has to be saved on its own.
        choices->disps.SaveToRegistry();
        choices->pullouts.SaveToRegistry();
        choices->strains.SaveToRegistry();
    }
}

} // namespace Groundel::Export
