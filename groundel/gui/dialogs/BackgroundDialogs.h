#pragma once

// The dialogs of the background drawing: the read-only entity dialogs (LINE, CIRCLE, POLYLINE
// and LWPOLYLINE, the polyline ones with their point list and a plan preview), the translate
// dialog and the crop dialog. Their logic is in core/dialogs/BackgroundDialogRules.

#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/tables/TableDlgBackgCoords.h"

#include <wx/colour.h>
#include <wx/dialog.h>

#include <array>
#include <memory>
#include <vector>

class wxPanel;
class wxTextCtrl;

namespace Groundel::Tables
{
class CTableGrid;
}

namespace Tarvex
{

class CDlgTranslate : public wxDialog
{
public:
    CDlgTranslate(const Data::CUnit& units, const std::string& prompt, wxWindow* parent);
    // Metres; meaningful after OK.
    Vec3<double> GetTranslation() const { return m_logic.GetTranslation(); }
    Groundel::Dialogs::CTranslateLogic& Logic() { return m_logic; }

private:
    bool TransferDataFromWindow() override;

    Groundel::Dialogs::CTranslateLogic m_logic;
    std::array<wxTextCtrl*, 3> m_edits{};
};

} // namespace Tarvex

namespace Groundel::Dialogs
{

class CDlgCropDXF : public wxDialog
{
public:
    CDlgCropDXF(CCropDXFLogic& logic, int helpContext, wxWindow* parent);

private:
    bool TransferDataFromWindow() override;

    CCropDXFLogic& m_logic;
    int m_helpContext;
    std::array<wxTextCtrl*, 6> m_crop{};
};

// The frame shared by the four entity dialogs: caption, record number and kind.
class CDlgBackgEntity : public wxDialog
{
protected:
    CDlgBackgEntity(wxWindow* parent, int record, const char* kind, int helpContext);
    // A disabled edit showing a value.
    wxTextCtrl* ValueEdit(int id, double value);
    void Finish(wxSizer* body);

    int m_helpContext;
    wxSizer* m_top = nullptr;
};

class CDlgBackgLineData : public CDlgBackgEntity
{
public:
    CDlgBackgLineData(int record, const Tarvex::Data::CDXFLine& line, const Tarvex::Data::CUnit& units,
                      int helpContext, wxWindow* parent);
};

class CDlgBackgCircleData : public CDlgBackgEntity
{
public:
    CDlgBackgCircleData(int record, const Tarvex::Data::CDXFCircle& circle, const Tarvex::Data::CUnit& units,
                        int helpContext, wxWindow* parent);
};

// The two polyline dialogs: the point list and the preview.
class CDlgBackgPolyBase : public CDlgBackgEntity
{
public:
    Tables::CTableGrid* PointGrid() { return m_grid; }
    wxPanel* Preview() { return m_preview; }

protected:
    CDlgBackgPolyBase(wxWindow* parent, int record, const char* kind, int helpContext,
                      std::vector<Vec3<double>> points, wxColour line);
    void AddPointList(Tarvex::CTableDlg& table, wxSizer* body);
    // The point list's window goes with the dialog's children, after the table it shows, which
    // a derived dialog holds: each lets go of its table first.
    void DetachPointList();

private:
    void OnPaintPreview();

    std::vector<Vec3<double>> m_points; // metres
    wxColour m_line;
    Tarvex::CTableDlg* m_table = nullptr;
    Tables::CTableGrid* m_grid = nullptr;
    wxPanel* m_preview = nullptr;
};

class CDlgBackgPolylineData : public CDlgBackgPolyBase
{
public:
    CDlgBackgPolylineData(int record, const Tarvex::Data::CDXFPolyline& polyline, const Tarvex::Data::CUnit& units,
                          int helpContext, wxWindow* parent);
    ~CDlgBackgPolylineData() override { DetachPointList(); }

private:
    Tables::CTableDlgBackgPolyCoords m_coords;
};

class CDlgBackgLWPolylineData : public CDlgBackgPolyBase
{
public:
    CDlgBackgLWPolylineData(int record, const Tarvex::Data::CDXFLWPolyline& polyline,
                            const Tarvex::Data::CUnit& units, int helpContext, wxWindow* parent);
    ~CDlgBackgLWPolylineData() override { DetachPointList(); }

private:
    Tables::CTableDlgBackgLWPolyCoords m_coords;
};

// What the record-dialog factory runs.
void ShowBackgroundEntityDialog(int n, const Tarvex::Data::CDXFData& dxf, const Tarvex::Data::CUnit& units,
                                int helpContext);
bool RunTranslateDialog(CTranslateLogic& logic, const std::string& prompt);
bool RunCropDialog(CCropDXFLogic& logic, int helpContext);

} // namespace Groundel::Dialogs
