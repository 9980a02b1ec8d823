#pragma once

// The polyline dialog (name, point grid and plan sketch) and the one-line string editor, and
// the record-dialog factory that shows them for the tables' wizards.

#include "tvdata/model/PolylinePlus.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/table/GXGridTable.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxGrid;
class wxGridEvent;
class wxPanel;
class wxString;
class wxTextCtrl;

namespace Groundel::Dialogs
{

// Control ids of the polyline dialog.
inline constexpr int kIdPolylineRefLabel = 31202;
inline constexpr int kIdPolylineRef = 31989;
inline constexpr int kIdPolylineNameLabel = 31987;
inline constexpr int kIdPolylineName = 1068;
inline constexpr int kIdPolylinePoints = 1195;
inline constexpr int kIdPolylineSketch = 31988;
// Control ids of the string editor.
inline constexpr int kIdStringPrompt = 1041;
inline constexpr int kIdStringValue = 1040;

class CDlgPolyline : public wxDialog
{
public:
    CDlgPolyline(wxWindow* parent, int record, const Tarvex::Data::CPolylinePlus& polyline,
                 const Tarvex::Data::CUnit& units);
    // The dialog's polyline: its name and one point per grid row, in metres.
    Tarvex::Data::CPolylinePlus GetPolyline() const;
    wxGrid* PointGrid() { return m_grid; }
    // Makes row r (1-based) current, as a click in the grid does.
    void SetCurrentPoint(int row);

private:
    void FillGrid();
    void OnCellChanging(wxGridEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnTab(wxGridEvent& event);
    // Says that the text typed in a cell is no number and opens the cell's editor on it again.
    void RefuseEntry(int row, int col, const wxString& typed);
    void OnPaintSketch();
    bool TransferDataFromWindow() override;

    int m_record;
    Tarvex::Data::CPolylinePlus m_polyline;
    const Tarvex::Data::CUnit& m_units;
    std::vector<Tarvex::CGXVector<double>> m_rows; // in the user's length unit
    Tarvex::CGXGridTable m_table;
    wxTextCtrl* m_name = nullptr;
    wxGrid* m_grid = nullptr;
    wxPanel* m_sketch = nullptr;
    bool m_refused = false; // an entry refused, its message not yet shown
};

class CDlgStringEditor : public wxDialog
{
public:
    CDlgStringEditor(wxWindow* parent, const std::string& title, const std::string& prompt, const std::string& value);
    std::string Value() const { return m_value; }

private:
    bool TransferDataFromWindow() override;

    std::string m_value;
    wxTextCtrl* m_edit = nullptr;
};

// Installs the factory that shows these dialogs over the main window.
void InstallDialogFactory();

} // namespace Groundel::Dialogs
