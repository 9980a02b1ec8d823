#pragma once

// The surface chart of a ground-movement curve: its own copy of the document's current curve
// over the data plane, as coloured bands in plan with a key (contour view) or as a mesh with
// the data points and their differences to the fit (relief view).

#include "groundel/core/charts/GMCurveSurfaceChart.h"
#include "tvwin/ViewRegistry.h"
#include "vistane/gui/opengl/OpenGLView.h"

#include <memory>
#include <string>
#include <vector>

class CGroundelDoc;
class wxMenu;

class CViewGMCurveSurfaceChart : public COpenGLView, public Tarvex::TvWin::ITarvexView
{
public:
    // Commands of the chart's menus.
    static constexpr int kCmdCurveFit = 31839;
    static constexpr int kCmdDataPoints = 31824;
    static constexpr int kCmdDifferenceBars = 31834;
    static constexpr int kCmdIncreaseZ = 32882;
    static constexpr int kCmdDecreaseZ = 32883;
    static constexpr int kCmdShrink = 31835;
    static constexpr int kCmdEnlarge = 31836;
    static constexpr int kCmdRelief = 31833;
    static constexpr int kCmdContour = 31832;

    CViewGMCurveSurfaceChart();
    ~CViewGMCurveSurfaceChart() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    // COpenGLView
    void SetUpModelView() override;
    void BuildDisplayLists(bool rebuild) override;
    void RenderScene() override;
    void OnBackgroundDataDeleted() override {}
    std::string GLErrorSource() const override { return "Ground Movement Curve"; }

    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    // The menu the view shows now (320 contour, 322 relief), items checked and greyed.
    std::unique_ptr<wxMenu> CreateChartMenu() const;
    // A command of the chart's own menus; false for any other id.
    bool Command(int id);
    bool HasCurve() const { return m_hasCurve; }
    bool ReliefView() const { return m_relief; }
    double DataPointRadius() const { return m_radius; }
    // The z scale factor of the curve's own proportions (Increase and Decrease Z change it).
    double ZScale() const { return m_zScale; }
    const std::vector<std::string>& KeyTexts() const { return m_keyTexts; }

private:
    void SetAxisScaleFactors();
    void DrawContourBands();
    void DrawPlanMesh();
    void DrawReliefMesh();
    void DrawDataPoints();
    void DrawLegend();
    void PrintWrappedText(const std::string& text, float x, float& y);
    void MarkStale();
    Vec3<double> S(double x, double y, double z) const;

    CGroundelDoc* m_pDoc = nullptr;
    Groundel::Charts::SCurveSurface m_surface;
    bool m_hasCurve = false;
    bool m_dataPoints = true;
    bool m_differenceBars = true;
    bool m_relief = false;
    bool m_curveFit = true;
    double m_radius = 0.05;
    double m_zScale = 1.0;
    // What brings the scaled curve to the framed size; applied to all three axis factors.
    double m_fit = 1.0;
    // The larger side of the scaled data plane at zoom 1, in the camera's units.
    static constexpr double kFramedSize = 4.0;
    std::vector<std::string> m_keyTexts;

    wxDECLARE_DYNAMIC_CLASS(CViewGMCurveSurfaceChart);
};
