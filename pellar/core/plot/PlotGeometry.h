#pragma once

// The geometry of the two-dimensional plot, free of any window: the world range and its
// intervals, the layout of the range over the drawing area at a paper scale, zoom steps,
// scale modes, label sizes, and the frame (axes, gridlines, rulers) drawn on a painter.
// The plot view derives from it, and so do the views that derive from the plot view.

#include "pellar/core/draw/Painter.h"
#include "pellar/core/plot/LoMetricMap.h"
#include "pellar/core/plot/PlotLook.h"
#include "pellar/core/plot/TvPlotBitmap.h"
#include "tvutil/format/NumFormat.h"

#include <deque>
#include <string>

namespace Tarvex::Plot
{

// What the preparation needs of the device it prepares.
struct SDeviceInfo
{
    Draw::SRect client;            // client rectangle in device pixels (screen)
    double pixelsPerInchX = 96.0;
    double pixelsPerInchY = 96.0;
    Draw::SPoint scroll;           // scroll position in device pixels (screen)
    bool printing = false;
    bool preview = false;          // a print preview is being prepared
    Draw::SRect sheetLogical;      // drawing rectangle of the calculation sheet (printing)
};

enum class EPrepareResult
{
    Ok,
    DataOutOfRange, // the logical extents do not fit an int: tell the user after the paint
    ZoomUndone,     // the same while zoomed: the zoom step was undone, paint again
    NoArea          // nothing to lay the range over (a zero-size window)
};

struct SScaleDialogValues
{
    int mode = 1; // 0 fixed, 1 fitted, 2 rounded
    bool different = false;
    int nx = 0;
    int ny = 0;
};

class CPlotGeometry
{
public:
    static constexpr double kUnset = 3.4028234663852886e38;

    CPlotGeometry() = default;
    virtual ~CPlotGeometry() = default;

    // Hooks of the deriving view.
    virtual void SetRange() {}
    virtual void SetBorder() {}
    virtual void SetInterval();
    virtual void SetFontComboBoxSelection() {}

    EPrepareResult Prepare(const SDeviceInfo& device);
    void Calculate();

    void PointtoXY(const Draw::SPoint& pt, double& x, double& y) const;
    void XYtoPoint(const double& x, const double& y, Draw::SPoint& pt) const;

    // Zoom to a rubber band in device units; false when it is 40 units or less in a direction.
    bool ZoomTo(const Draw::SRect& band);
    // Whether ZoomTo takes the band: a smaller one is a click.
    static bool BandZooms(const Draw::SRect& band);
    void Unzoom();

    SScaleDialogValues ScaleDialogInput() const;
    // False, with nothing changed, when a denominator is out of range.
    bool ApplyScaleDialog(const SScaleDialogValues& values);

    void FontBigger();
    void FontSmaller();
    bool CanFontBigger() const { return m_nFontSize < 253; }
    bool CanFontSmaller() const { return m_nFontSize > 21; }
    void SetCondensedFontPcent(int percent);
    int CondensedFontPcent() const { return m_nFontPercent; }
    static int ScreenFontSize(int width, int height);
    // The fitted scale s rounded so that its denominator is 1, 1.25, 2, 2.5, 5 or 10 times a
    // power of ten (rounded up).
    static double RoundedScale(double s);

    // The n of the readout "1:n": ground per paper for a scale in logical units (0.1 mm) per
    // plot unit, whatever length unit the plot's coordinates are in; and back.
    double ScaleDenominator(double scale) const { return 10000.0 / (scale * m_dUnitsPerMetre); }
    double ScaleFromDenominator(double n) const { return 10000.0 / (n * m_dUnitsPerMetre); }

    void InvertAxis(bool invert) { m_nAxisSign = invert ? -1 : 1; }

    // The frame of the picture.
    void DrawAxes(Draw::IPainter& dc);
    // Which x ticks carry their value: every `stride`-th, even, so that labels `widestLabel`
    // wide do not run together at ticks `tickSpacing` apart (both logical units).
    static int LabelStride(double tickSpacing, int widestLabel);
    void DrawGridlines(Draw::IPainter& dc);
    void DrawRuler(Draw::IPainter& dc);
    // Widens the ruler intervals until neighbouring labels are more than 48 device units
    // apart; false (intervals unchanged) when the plot box has no extent to measure on.
    bool CheckOverlap();
    static void DrawTick(Draw::IPainter& dc, double x, double y, double dx, double dy);
    // Height of the label font in logical units.
    int LabelFontHeight(const Draw::IPainter& dc) const;
    bool RulerMode() const { return m_bRuler && !m_bPrinting; }
    bool HasUnderlay() const { return m_underlay.width > 0 && m_underlay.height > 0; }

    const CLoMetricMap& Map() const { return m_map; }
    Draw::SPoint ScrollSize() const { return m_sizeScroll; }
    bool ScrollSizeChanged() const { return m_bScrollSizeChanged; }

    // Members the deriving views read and write, as the view has always kept them.
    Util::CNumFormat m_format;
    Data::CTvPlotBitmap m_plotBitmap;
    int m_nAxisSign = 1;
    bool m_bRuler = false;
    bool m_bPrinting = false;
    Draw::SPoint m_sizeRulerMargin;
    int m_nOrientation = 0;
    int m_nFontSize = 0;
    int m_nScreenFontSize = 0;
    int m_nXTicks = 0, m_nYTicks = 0;
    int m_nBorderX = 0, m_nBorderY = 0;
    double m_dXInterval = 0, m_dYInterval = 0;
    double m_dFixedYScale = 100.0;
    double m_dXExtent = 0, m_dYExtent = 0;
    double m_dYScale = 0;
    // Plot units per metre of ground: a view that plots in feet sets 1/0.3048, so that the
    // readout and the scale dialog speak of paper against ground and not of feet against metres.
    double m_dUnitsPerMetre = 1.0;
    Draw::SPoint m_ptOrigin;
    int m_nXMinL = 0, m_nXMaxL = 0, m_nYMinL = 0, m_nYMaxL = 0;
    // The scale modes, grid, range and zoom steps that a view's template and reset change.
    SPlotLook m_look;
    bool m_bCustomFont = false;
    bool m_bEqualScales = true;
    bool m_bKeyMargin = false;
    int m_nFontPercent = 100;
    std::string m_strXCaption;
    std::string m_strYCaption;
    Draw::SRect m_rectDevice;
    Draw::SRect m_rectLogical;
    Draw::SRect m_rectPlotLogical;
    Draw::SRect m_rectPlotDevice;
    Draw::SRect m_rectClip;
    Draw::SRect m_rectBitmap;
    Draw::SRect m_rectZoom;

protected:
    // The loaded underlay picture (empty when none); its size widens the range.
    Draw::SImage m_underlay;

private:
    EPrepareResult PrepareAxes(const SDeviceInfo& device, Draw::SPoint logicalBorder);
    EPrepareResult PrepareRuler();

    CLoMetricMap m_map;
    Draw::SRect m_rectClient;
    Draw::SPoint m_sizeScroll;
    bool m_bScrollSizeChanged = false;
};

} // namespace Tarvex::Plot
