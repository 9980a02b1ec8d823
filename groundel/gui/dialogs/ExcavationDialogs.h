#pragma once

// The dialogs in which the user edits every polygonal or circular excavation of the model at
// once, on a working list that the caller stores after OK.

#include "groundel/core/dialogs/ExcavationDialogRules.h"
#include "groundel/core/dialogs/ExcavationEditFlow.h"
#include "groundel/core/tables/TableExcavationGrids.h"

#include <wx/dialog.h>

#include <memory>

class CGroundelDoc;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
namespace Groundel::Tables
{
class CTableGrid;
}

namespace Groundel::Dialogs
{

// What both excavation dialogs answer their flow alike: the analysis results give way to a
// save when the user agrees, and names are asked in the program's name box.
template <class Excavation>
class CExcavationDocOwner : public IExcavationFlowOwner<Excavation>
{
protected:
    explicit CExcavationDocOwner(CGroundelDoc& doc) : m_ownerDoc(doc) {}
    bool ResultsGiveWay() override;
    std::optional<std::string> AskName(const std::string& title, const std::string& prompt,
                                       const std::string& proposal) override;

private:
    CGroundelDoc& m_ownerDoc;
};

// Control ids of the circular excavations dialog; those from 0x8000 go without their top bit.
inline constexpr int kIdCircRef = 33339 - 0x8000;
inline constexpr int kIdCircNames = 1050;
inline constexpr int kIdCircNew = 1038;
inline constexpr int kIdCircCopy = 1041;
inline constexpr int kIdCircDelete = 1040;
inline constexpr int kIdCircRename = 1042;
inline constexpr int kIdCircVertical = 1052;
inline constexpr int kIdCircHorizontal = 1053;
inline constexpr int kIdCircContribution = 1193;
inline constexpr int kIdCircBaseLevel = 1068;
inline constexpr int kIdCircDiameter = 1069;
inline constexpr int kIdCircCentreX = 1065;
inline constexpr int kIdCircCentreY = 1071;
inline constexpr int kIdCircApplyToLevel = 31652;

class CDlgCircularExcavations : public wxDialog, private CExcavationDocOwner<CCircularExcavation>
{
public:
    // n is the 1-based number of `excavation`; in single-excavation mode it is shown alone
    // (appended when n is one past the model's list).
    CDlgCircularExcavations(wxWindow* parent, CGroundelDoc& doc, const CCircularExcavation& excavation, int n,
                            bool single);
    const std::vector<CCircularExcavation>& Excavations() const { return m_list.list; }
    bool Changed() const { return m_list.changed; }

    // The commands, as their buttons run them.
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnRename();
    void OnSelectExcavation(int position);
    void OnCurveChosen(Tarvex::GeoGlobal::EDirection d, int position);
    // OK's checks; the values reach the working list when they pass.
    bool TransferDataFromWindow() override;

private:
    void LoadCurrentExcavation();
    void FillControls();
    // False (after its message) when a number cannot be read.
    bool ReadControls();
    void UpdateControls();
    bool CheckValues();
    void WriteCurrent();

    // The flow's calls into the window.
    bool ReadShown() override { return ReadControls(); }
    bool CheckShown() override { return CheckValues(); }
    void WriteShown() override { WriteCurrent(); }
    void Store(const std::vector<CCircularExcavation>& list) override;
    void ShowNames() override;
    void ShowCurrent() override { LoadCurrentExcavation(); }
    void ShowAdded(bool /*fresh*/) override { LoadCurrentExcavation(); }
    void ShowValues() override { FillControls(); }
    void ShowStates() override { UpdateControls(); }

    CGroundelDoc& m_doc;
    double m_factor = 1;
    bool m_single;
    CExcavationEditFlow<CCircularExcavation> m_flow{kCircularFlow, *this};
    // The flow's working list, as the window reads and edits it.
    CExcavationWorkingList<CCircularExcavation>& m_list = m_flow.list;
    // The values shown, in the user's units.
    int m_vertical = 0;
    int m_horizontal = 0;
    double m_surface = 3.0;
    double m_base = 0;
    double m_diameter = 2.0;
    double m_x = 0;
    double m_y = 0;
    double m_level = 0;
    int m_contribution = 0;
    bool m_applyToLevel = false;

    wxStaticText* m_ref = nullptr;
    wxChoice* m_names = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_copy = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_rename = nullptr;
    wxChoice* m_verticalList = nullptr;
    wxChoice* m_horizontalList = nullptr;
    wxChoice* m_contributionList = nullptr;
    wxTextCtrl* m_surfaceEdit = nullptr;
    wxTextCtrl* m_baseEdit = nullptr;
    wxTextCtrl* m_diameterEdit = nullptr;
    wxTextCtrl* m_xEdit = nullptr;
    wxTextCtrl* m_yEdit = nullptr;
    wxTextCtrl* m_levelEdit = nullptr;
    wxCheckBox* m_applyCheck = nullptr;
    bool m_filling = false;
};

// Opens the dialog over the whole list and stores what it returns (the frame's command).
void EditCircularExcavations(wxWindow* parent, CGroundelDoc& doc);

// Control ids of the polygonal excavations dialog.
inline constexpr int kIdPolyRef = 33340 - 0x8000;
inline constexpr int kIdPolySketch = 1054;
inline constexpr int kIdPolyContribution = 1076;
inline constexpr int kIdPolyApplyToLevel = 1080;
inline constexpr int kIdPolyTabs = 1194;
inline constexpr int kIdPolyCornerGrid = 1062;
inline constexpr int kIdPolyCurveGrid = 1195;

class CDlgPolygonalExcavations : public wxDialog,
                                 public Tables::IExcavationGridOwner,
                                 private CExcavationDocOwner<CPolygonalExcavation>
{
public:
    CDlgPolygonalExcavations(wxWindow* parent, CGroundelDoc& doc, const CPolygonalExcavation& excavation, int n,
                             bool single);
    ~CDlgPolygonalExcavations() override;
    const std::vector<CPolygonalExcavation>& Excavations() const { return m_list.list; }
    bool Changed() const { return m_list.changed; }
    Tables::CTableDlgExcavationCoords& CornerGrid() { return *m_cornerGrid; }
    Tables::CTableDlgExcavationGMCurves& CurveGrid() { return *m_curveGrid; }
    wxNotebook* Tabs() { return m_tabs; }

    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnRename();
    void OnSelectExcavation(int position);
    // False when the checks keep the corners tab.
    bool SwitchTab(int tab);
    bool TransferDataFromWindow() override;

    // The grids' write-back.
    void OnGridExcavationChanged(const CPolygonalExcavation& excavation) override;
    bool IsReEntrantCornerSmoothingOn() const override;

private:
    // The two tabs with their grids.
    void BuildGrids(Tables::CTableDlgExcavationCoords& corners, Tables::CTableDlgExcavationGMCurves& curves);
    void LoadCurrentExcavation();
    void SetGridExcavation();
    void FillControls();
    bool ReadControls();
    void OnFieldChanged();
    void UpdateControls();
    bool CheckPerimeter();
    bool CheckLevels();
    bool ConfirmReEntrantCorners();
    void WriteHeader();
    void PaintSketch();
    // Widens the dialog so that every column of both grids shows, within the display.
    void FitGridColumns();

    // The flow's calls into the window.
    bool ReadShown() override { return ReadControls(); }
    bool CheckShown() override { return CheckPerimeter() && CheckLevels(); }
    void WriteShown() override { WriteHeader(); }
    bool ConfirmSave() override { return ConfirmReEntrantCorners(); }
    void Store(const std::vector<CPolygonalExcavation>& list) override;
    void ShowNames() override;
    void ShowCurrent() override { LoadCurrentExcavation(); }
    void ShowAdded(bool fresh) override;
    void ShowValues() override { FillControls(); }
    void ShowStates() override { UpdateControls(); }

    CGroundelDoc& m_doc;
    double m_factor = 1;
    bool m_single;
    CExcavationEditFlow<CPolygonalExcavation> m_flow{kPolygonalFlow, *this};
    // The flow's working list, as the window reads and edits it.
    CExcavationWorkingList<CPolygonalExcavation>& m_list = m_flow.list;
    double m_surface = 0;
    double m_level = 0;
    int m_contribution = 0;
    bool m_applyToLevel = false;
    std::unique_ptr<Tables::CTableDlgExcavationCoords> m_cornerGrid;
    std::unique_ptr<Tables::CTableDlgExcavationGMCurves> m_curveGrid;

    wxStaticText* m_ref = nullptr;
    wxChoice* m_names = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_copy = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_rename = nullptr;
    wxPanel* m_sketch = nullptr;
    wxChoice* m_contributionList = nullptr;
    wxTextCtrl* m_surfaceEdit = nullptr;
    wxCheckBox* m_applyCheck = nullptr;
    wxTextCtrl* m_levelEdit = nullptr;
    wxNotebook* m_tabs = nullptr;
    Tables::CTableGrid* m_cornerWindow = nullptr;
    Tables::CTableGrid* m_curveWindow = nullptr;
    bool m_filling = false;
};

// Opens the dialog over the whole list and stores what it returns (the frame's command).
void EditPolygonalExcavations(wxWindow* parent, CGroundelDoc& doc);

} // namespace Groundel::Dialogs
