#pragma once

// "Imported Geometry Data": the extent of imported surfaces, a vertical cut whose ends are
// typed or dragged as a red and a green post in an embedded 3D view, and the tolerance for
// line straightness.

#include "pellar/core/geometry/CutPlaneRules.h"
#include "pellar/core/geometry/GeometryPrompts.h"
#include "pellar/core/geometry/LandXMLData.h"
#include "pellar/tv3d/View.h"

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

class wxStaticText;
class wxTextCtrl;

namespace Pellar
{

class DlgImportGeometry : public wxDialog
{
public:
    enum : int
    {
        IDD = 33002,
        IDC_EXTENT_MIN_X = 32534,
        IDC_EXTENT_MIN_Y = 32533,
        IDC_EXTENT_MIN_Z = 32532,
        IDC_EXTENT_MAX_X = 32529,
        IDC_EXTENT_MAX_Y = 32528,
        IDC_EXTENT_MAX_Z = 32527,
        IDC_EXTENT_MIN_UNIT = 32531,
        IDC_EXTENT_MAX_UNIT = 32530,
        IDC_CUT_START_X = 32522,
        IDC_CUT_START_Y = 32524,
        IDC_CUT_START_Z = 32526,
        IDC_CUT_END_X = 32521,
        IDC_CUT_END_Y = 32523,
        IDC_CUT_END_Z = 32525,
        IDC_CUT_START_UNIT = 32520,
        IDC_CUT_END_UNIT = 32519,
        IDC_TOLERANCE = 33003,
        IDC_TOLERANCE_UNIT = 33004,
        IDC_VIEW = 33030,
    };
    // wx window ids stop below 32767: the resource ids above that are moved down by 2000.
    static constexpr int WxId(int id) { return id >= 32767 ? id - 2000 : id; }
    wxWindow* Control(int id) const { return FindWindow(WxId(id)); }

    // The platform's field-check texts.
    static constexpr const char* kEnterNumber = "Please enter a number.";
    static constexpr const char* kEnterNumberBetween = "Please enter a number between %s and %s.";

    explicit DlgImportGeometry(wxWindow* parent);
    ~DlgImportGeometry() override;

    // Inputs, set before ShowModal, and the cut and tolerance read back after OK.
    void SetRequest(const SCutPlaneRequest& request);
    double m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
    double m_tolerance = 4.0;

    // Why the scene could not be built (the dialog then ends with wxID_ABORT).
    const std::string& SetupError() const { return m_setupError; }

    // The scene's parts, for owners and tests.
    Tv3D::View& View() { return m_view; }
    const std::shared_ptr<Tv3D::Mesh>& StartHandle() const { return m_startHandle; }
    const std::shared_ptr<Tv3D::Mesh>& EndHandle() const { return m_endHandle; }
    const std::shared_ptr<Tv3D::Mesh>& CutPlaneMesh() const { return m_cutPlane; }
    bool SceneReady() const { return m_sceneBuilt; }

    void MoveHandle(const std::shared_ptr<Tv3D::Mesh>& handle, double x, double y);
    void RebuildCutPlane();

    static bool OnMouseButton(Tv3D::View* view, void* dialog, Tv3D::MouseButton button, double x, double y);
    static bool OnCursorMove(Tv3D::View* view, void* dialog, double x, double y);

private:
    void BuildControls();
    void OnShown(wxShowEvent& event);
    void BuildScene();
    void OnChangeCutStart(wxCommandEvent& event);
    void OnChangeCutEnd(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void ShowCut();
    wxTextCtrl* Edit(int id) const;

    CutPlane::SExtent m_extent;
    CutPlane::SViewMap m_map;
    float m_halfExtent = 0.0f;
    float m_scaledHalfExtent = 0.0f;
    std::vector<LandXMLData::ImportedMesh> m_surfaces;
    std::string m_lengthUnit, m_angleUnit;

    Tv3D::View m_view;
    std::shared_ptr<Tv3D::Mesh> m_grabbed, m_startHandle, m_endHandle, m_cutPlane;
    bool m_dragging = false;
    double m_lastX = 0.0, m_lastY = 0.0;
    float m_viewWidth = 0.0f, m_viewHeight = 0.0f;
    wxWindow* m_placeholder = nullptr;
    bool m_sceneBuilt = false;
    bool m_sceneRequested = false;
    std::string m_setupError;
};

// Runs the dialog modally over the program's main window (the installed cut-plane prompt).
ECutPlaneAnswer RunCutPlaneDialog(SCutPlaneRequest& request, std::string& error);

} // namespace Pellar
