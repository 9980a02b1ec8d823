#pragma once

// The segment-combination dialogs of the specific and generic buildings: windows over
// CSegmentCombinationLogic. Every Combine and Separate changes the model at once.

#include "groundel/core/dialogs/SegmentCombinationDialogRules.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class CGroundelDoc;
class CListCtrlDragSelection;
class wxButton;
class wxChoice;
class wxStaticText;

namespace Groundel::Dialogs
{

class CDlgSegmentCombinations : public wxDialog
{
public:
    CDlgSegmentCombinations(wxWindow* parent, CSegmentCombinationLogic& logic, const Tarvex::Data::CUnit& units);

    CSegmentCombinationLogic& Logic() { return m_logic; }
    CListCtrlDragSelection* SegmentList() { return m_list; }
    // The selected segments (1-based, ascending).
    std::vector<int> SelectedSegments() const;
    void SelectSegments(const std::vector<int>& segments);
    // The commands as the buttons and the menu give them.
    void OnCombine();
    void OnSeparate(ESeparateScope scope);

private:
    void FillList();
    void RefreshColumn();
    void ApplyEnabling();
    void OnContextMenu(wxContextMenuEvent& event);

    CSegmentCombinationLogic& m_logic;
    wxChoice* m_stage = nullptr;
    wxChoice* m_building = nullptr;
    wxChoice* m_transect = nullptr;
    wxStaticText* m_transectPosition = nullptr;
    wxChoice* m_offset = nullptr;
    CListCtrlDragSelection* m_list = nullptr;
    wxButton* m_combine = nullptr;
    wxButton* m_separate = nullptr;
    wxButton* m_separateAll = nullptr;
    wxButton* m_separateStage = nullptr;
    wxButton* m_separateBuilding = nullptr;
    wxButton* m_separateOffsets = nullptr;
};

class CDlgSpecificBuildingSegmentCombinations : public CDlgSegmentCombinations
{
public:
    using CDlgSegmentCombinations::CDlgSegmentCombinations;
};

class CDlgGenericBuildingSegmentCombinations : public CDlgSegmentCombinations
{
public:
    using CDlgSegmentCombinations::CDlgSegmentCombinations;
};

// Commands 33109 (specific) and 33110 (generic): the dialog over the document, starting from its
// chart selection. `explorers` refreshes both explorers' item for a code.
void RunSegmentCombinations(wxWindow* parent, CGroundelDoc& doc, bool generic, const std::function<void(int)>& explorers);
// What runs the dialog in place of ShowModal (window tests); null restores ShowModal.
void SetSegmentCombinationsRunner(std::function<int(CDlgSegmentCombinations&)> runner);

} // namespace Groundel::Dialogs
