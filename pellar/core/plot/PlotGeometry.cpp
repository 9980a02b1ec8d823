/*
 * Turns a plot's data range and its window or sheet into the scales, origins and rectangles used
 * for drawing and for converting points. Prepare drives this: it sets up the mapping and the font,
 * has Calculate find the range unless a zoom is on, and passes on to PrepareAxes or PrepareRuler.
 * Those store the scales and m_rectPlotDevice, which the point conversions, ZoomTo and
 * CheckOverlap read, so a successful Prepare has to come first. Zoom, scale and font changes alter
 * stored settings that the next Prepare turns into a layout. Logical y grows upwards and device y
 * downwards, so logical heights are negative.
 */
#include "pellar/core/plot/PlotGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarvex::Plot
{
namespace
{
// Keeps the value as rounded to float: F(1.6f) is slightly more than 1.6. A plain double literal
// would change the products a little, and truncation can turn that into a whole unit.
constexpr double F(float v) { return static_cast<double>(v); }

// A product that must fit a logical coordinate; nothing when it does not (or is not a number).
bool ToInt(double v, int& out)
{
    // The limits are those of the truncated value: -2147483648.5 still cuts to the smallest int
    // and passes. On failure out is left untouched.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Clamps instead of failing: too large gives the largest int, too small the smallest. A value that
// is not a number also gives the smallest, as it does not compare above 0.
int Trunc(double v)
{
    int out = 0;
    if (!ToInt(v, out))
        return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return out;
}
} // namespace

// Sizes are in tenths of a point. A window of 800 by 600 gets 100 * 0.9 = 90, and 200 by 200 gets
// 55 * 0.9, cut to 49.
int CPlotGeometry::ScreenFontSize(int w, int h)
{
    int v = 0;
    if (w > 512)
        v = h > 512 ? 100 : h > 256 ? 80 : 60;
    else if (w > 256)
        v = h > 512 ? 80 : h > 256 ? 80 : h > 128 ? 70 : 60;
    else
        v = h > 256 ? 70 : h > 128 ? 55 : 40;
    return static_cast<int>(v * 0.9);
}

// Rounds the denominator 10000 / s up to 1.25, 2, 2.5, 5 or 10 times a power of ten. For s = 3 it
// is 3333, so t = 1000, r = 3.33 and u = 5, which gives 1:5000 and a scale of 2. Rounding up means
// the result never exceeds s, so a plot that fitted still fits. s must be above 0.
double CPlotGeometry::RoundedScale(double s)
{
    const double q = 10000.0 / s;
    const double t = std::pow(10.0, std::trunc(std::log10(q)));
    const double r = q / t;
    const double u = r > 5 ? 10 : r > 2.5 ? 5 : r > 2 ? 2.5 : r > 1.25 ? 2 : 1.25;
    return 10000.0 / (t * u);
}

EPrepareResult CPlotGeometry::Prepare(const SDeviceInfo& device)
{
    SetBorder();
    // The border is given in millimetres; before the mapping is set the DC maps one to one, so
    // the logical border has the device border's numbers.
    const Draw::SPoint deviceBorder{static_cast<int>(100 * m_nBorderX * device.pixelsPerInchX / 2540.0),
                                    static_cast<int>(100 * m_nBorderY * device.pixelsPerInchY / 2540.0)};
    const Draw::SPoint logicalBorder = deviceBorder;

    // The window origin is 0 for now; PrepareAxes or PrepareRuler sets it once the scales are
    // known. Until then, sizes taken through the map are usable but positions are not final.
    m_map = CLoMetricMap{device.pixelsPerInchX, device.pixelsPerInchY, {0, 0}, {-device.scroll.x, -device.scroll.y}};
    m_bScrollSizeChanged = false;
    m_rectClient = device.client;
    if (!device.printing)
    {
        m_nOrientation = 0;
        m_rectDevice = device.client;
        m_rectDevice.right -= deviceBorder.x;
        m_rectDevice.bottom -= deviceBorder.y;
        m_rectLogical = m_map.DPtoLP(m_rectDevice);
        if (!m_bCustomFont)
            m_nScreenFontSize = ScreenFontSize(m_rectDevice.Width(), m_rectDevice.Height());
    }
    else
    {
        // Takes the scroll offset back out, so a scrolled window does not shift the printed sheet.
        m_map.viewportOrigin = {0, 0};
        m_rectLogical = device.sheetLogical;
        m_rectLogical.right -= logicalBorder.x;
        m_rectLogical.bottom -= logicalBorder.y;
        m_rectDevice = m_map.LPtoDP(m_rectLogical);
        // 2 stands for a sheet at least as wide as high, 1 for a higher one, and 0, set above, for
        // the screen.
        m_nOrientation = m_rectDevice.Width() >= std::abs(m_rectDevice.Height()) ? 2 : 1;
    }
    m_bPrinting = device.printing;
    if (!m_bCustomFont)
    {
        // Printed labels keep the size last derived from the window.
        m_nFontSize = m_nScreenFontSize;
        SetFontComboBoxSelection();
    }
    // A zoomed view keeps the range that ZoomTo or Unzoom left; otherwise the range is worked out
    // afresh at each call.
    if (!m_look.zoomed)
        Calculate();
    // The height is compared with 0 alone, because a usable logical height is negative.
    if (m_rectLogical.Width() <= 0 || m_rectLogical.Height() == 0)
        return EPrepareResult::NoArea;
    if (RulerMode())
        return PrepareRuler();
    const EPrepareResult result = PrepareAxes(device, logicalBorder);
    // For a preview the clip rectangle keeps its earlier value.
    if (result == EPrepareResult::Ok && !device.preview)
        m_rectClip = m_rectPlotDevice;
    return result;
}

EPrepareResult CPlotGeometry::PrepareAxes(const SDeviceInfo& device, Draw::SPoint border)
{
    // The extent is the range plus room for labels: 0 to 100 asks for 125 across, or 160 with the
    // key margin, and 140 upwards.
    m_dXExtent = (m_look.xMax - m_look.xMin) * (m_bKeyMargin ? F(1.6f) : 1.25);
    m_dYExtent = (m_look.yMax - m_look.yMin) * F(1.4f);
    const int W = m_rectLogical.Width();
    const int H = m_rectLogical.Height();
    const double sx = W / m_dXExtent;
    const double sy = std::abs(H) / m_dYExtent;
    const double s = std::min(sx, sy);
    m_look.xScale = m_bEqualScales ? s : sx;
    m_dYScale = m_bEqualScales ? s : sy;
    if (m_look.fixedScale)
    {
        m_look.xScale = m_look.fixedXScale;
        m_dYScale = m_dFixedYScale;
    }
    // Prepare clears m_bScrollSizeChanged at each call, so it is set only when this block has just
    // stored a new size.
    if (m_look.resetScroll || (m_look.fixedScale && !m_look.niceScale))
    {
        m_sizeScroll = {Trunc(m_look.xScale * m_dXExtent + 2.0 * border.x),
                        std::min(Trunc(m_dYScale * m_dYExtent + 2.0 * border.y), 32767)};
        m_bScrollSizeChanged = true;
        m_look.resetScroll = false;
    }
    if (m_look.niceScale && !m_look.fixedScale)
    {
        // This stays set afterwards: leaving the rounded scale does not bring back different
        // scales by itself.
        m_bEqualScales = true;
        // Rounded as the readout shows it, in paper against ground.
        m_look.xScale = m_dYScale = RoundedScale(s * m_dUnitsPerMetre) / m_dUnitsPerMetre;
    }
    const double sX = m_look.xScale, sY = m_dYScale;
    int ox = 0, oy = 0;
    if (m_look.fixedScale && !m_look.niceScale)
    {
        // The left edge lies 0.1875 of the range before xMin and the top edge 0.19 of it above
        // yMax. A range of 0 to 100 starts the window at -18.75 times the scale.
        ox = Trunc(sX * (1.1875 * m_look.xMin - 0.1875 * m_look.xMax));
        oy = Trunc(sY * (F(1.19f) * m_look.yMax - F(0.19f) * m_look.yMin));
    }
    else
    {
        // Puts the point 0.35 of the extent past xMin in the middle of the window. With the 1.25
        // extent that is 0.4375 of the range, left of the plot's own centre, which leaves more
        // room on the label side. In y it comes to 0.49 of the range.
        ox = Trunc(sX * F(0.35f) * m_dXExtent + m_look.xMin * sX - (W / 2));
        oy = Trunc(F(static_cast<float>(std::abs(H)) * 0.5f) + sY * F(0.35f) * m_dYExtent + m_look.yMin * sY);
    }
    if (device.printing)
    {
        oy += std::abs(m_rectLogical.top);
        ox -= m_rectLogical.left / 2;
    }
    // Has to be set before LPtoDP below, or the device rectangle would be worked out from the old
    // origin.
    m_map.windowOrigin = {ox, oy};
    m_ptOrigin = m_map.windowOrigin;

    if (!ToInt(sX * m_look.xMin, m_nXMinL) || !ToInt(sX * m_look.xMax, m_nXMaxL) || !ToInt(sY * m_look.yMin, m_nYMinL) ||
        !ToInt(sY * m_look.yMax, m_nYMaxL))
    {
        // Too deep a zoom can push the corners out of int range. One zoom level is taken back, but
        // the scales and origin still belong to the old range, so a new Prepare is needed before
        // drawing.
        if (m_look.zoomed)
        {
            Unzoom();
            return EPrepareResult::ZoomUndone;
        }
        return EPrepareResult::DataOutOfRange;
    }
    m_rectPlotLogical = {m_nXMinL, m_nYMaxL, m_nXMaxL, m_nYMinL};
    m_rectPlotDevice = m_map.LPtoDP(m_rectPlotLogical);

    if (HasUnderlay())
    {
        const double L = m_rectPlotLogical.left, T = m_rectPlotLogical.top, R = m_rectPlotLogical.right,
                     B = m_rectPlotLogical.bottom;
        const double X0 = m_plotBitmap.XMin(), X1 = m_plotBitmap.XMax(), Y0 = m_plotBitmap.YMin(),
                     Y1 = m_plotBitmap.YMax();
        // Places the bitmap by proportion: with the plot from 0 to 1000 for x 0 to 100, a bitmap
        // covering 20 to 60 runs from 200 to 600. The right and top edges are measured from the
        // already truncated left and bottom ones.
        const int left = Trunc(L + (X0 - m_look.xMin) * (R - L) / (m_look.xMax - m_look.xMin));
        const int right = Trunc((X1 - X0) * (R - L) / (m_look.xMax - m_look.xMin) + left);
        const int bottom = Trunc(B - (Y0 - m_look.yMin) * (B - T) / (m_look.yMax - m_look.yMin));
        const int top = Trunc(bottom - (Y1 - Y0) * (B - T) / (m_look.yMax - m_look.yMin));
        m_rectBitmap = {left, top, right, bottom};
    }
    return EPrepareResult::Ok;
}

// Fills the whole area beside the rulers, unlike PrepareAxes, which leaves margins for labels.
// With equal scales the direction with room to spare shows a longer range instead of staying
// blank, so the range itself is rewritten here.
EPrepareResult CPlotGeometry::PrepareRuler()
{
    m_dXExtent = m_look.xMax - m_look.xMin;
    m_dYExtent = m_look.yMax - m_look.yMin;
    const double cx = (m_look.xMin + m_look.xMax) / 2, cy = (m_look.yMin + m_look.yMax) / 2;
    Draw::SRect d = m_rectDevice;
    // The bands run along the top and the left, so only those two sides give up space.
    d.left += m_sizeRulerMargin.x;
    d.top += m_sizeRulerMargin.y;
    const Draw::SRect r = m_map.DPtoLP(d);
    const Draw::SPoint m{m_map.SizeDPtoLPX(m_sizeRulerMargin.x), m_map.SizeDPtoLPY(m_sizeRulerMargin.y)};
    // A window no larger than its rulers has nothing to lay the range over.
    if (r.Width() <= 0 || r.Height() >= 0 || !(m_dXExtent > 0) || !(m_dYExtent > 0) || !(m_dXInterval > 0) ||
        !(m_dYInterval > 0))
        return EPrepareResult::NoArea;
    double sx = r.Width() / m_dXExtent;
    double sy = std::abs(r.Height()) / m_dYExtent;
    if (m_bEqualScales)
    {
        // The smaller scale wins. A 100 by 100 range on 2000 by 1000 units has scales 20 and 10;
        // both become 10 and the x extent grows to 200.
        if (sy > sx)
        {
            sy = sx;
            m_dYExtent = std::abs(r.Height()) / sx;
        }
        else
        {
            sx = sy;
            m_dXExtent = r.Width() / sy;
        }
    }
    m_look.xScale = sx;
    m_dYScale = sy;
    // The top moves up to a whole interval and yMin follows at the same distance, so the scale
    // still holds. A top of 110 with an interval of 20 becomes 120. In x, xMin is rounded down and
    // xMax follows.
    m_look.yMax = std::ceil((cy + m_dYExtent / 2) / m_dYInterval) * m_dYInterval;
    m_look.yMin = m_look.yMax - m_dYExtent;
    m_nYTicks = static_cast<int>(std::ceil((m_look.yMax - m_look.yMin) / m_dYInterval));
    m_look.xMin = std::floor((cx - m_dXExtent / 2) / m_dXInterval) * m_dXInterval;
    m_look.xMax = m_look.xMin + m_dXExtent;
    m_nXTicks = static_cast<int>(std::ceil((m_look.xMax - m_look.xMin) / m_dXInterval));
    if (!ToInt(sx * m_look.xMin, m_nXMinL) || !ToInt(sx * m_look.xMax, m_nXMaxL) || !ToInt(sy * m_look.yMin, m_nYMinL) ||
        !ToInt(sy * m_look.yMax, m_nYMaxL))
        return EPrepareResult::DataOutOfRange;
    // Shifts the origin by the ruler margin, so xMin and yMax land on the inner edges of the
    // bands.
    m_map.windowOrigin = {m_nXMinL - m.x, m_nYMaxL + m.y};
    m_rectPlotLogical = {m_nXMinL, m_nYMaxL, m_nXMaxL, m_nYMinL};
    m_rectPlotDevice = m_map.LPtoDP(m_rectPlotLogical);
    m_rectClip = m_rectPlotDevice;
    return EPrepareResult::Ok;
}

void CPlotGeometry::Calculate()
{
    // The range starts inside out, so bounds that SetRange does not touch are recognised below.
    // One unset bound is enough to replace all four by 0 to 100.
    m_look.xMin = m_look.yMin = kUnset;
    m_look.xMax = m_look.yMax = -kUnset;
    SetRange();
    const auto unset = [](double v) { return !std::isfinite(v) || std::abs(v) >= kUnset; };
    // A range with a value that is not a number is as empty as one never set.
    if (unset(m_look.xMin) || unset(m_look.xMax) || unset(m_look.yMin) || unset(m_look.yMax))
    {
        m_look.xMin = m_look.yMin = 0;
        m_look.xMax = m_look.yMax = 100;
    }
    else
    {
        // A single value gets a width of 20, so 5 to 5 becomes 5 to 25. With no width SetInterval
        // would return early and leave the old interval in place.
        if (m_look.xMin == m_look.xMax)
            m_look.xMax = m_look.xMin + 20;
        if (m_look.yMin == m_look.yMax)
            m_look.yMax = m_look.yMin + 20;
    }
    if (HasUnderlay())
    {
        m_look.xMin = std::min(m_look.xMin, m_plotBitmap.XMin());
        m_look.xMax = std::max(m_look.xMax, m_plotBitmap.XMax());
        m_look.yMin = std::min(m_look.yMin, m_plotBitmap.YMin());
        m_look.yMax = std::max(m_look.yMax, m_plotBitmap.YMax());
    }
    SetInterval();
}

// Picks one interval for both axes from the shorter range and moves all four bounds out to
// multiples of it. A shorter range that is empty or not finite leaves range, interval and tick
// counts as they were.
void CPlotGeometry::SetInterval()
{
    const double f = std::min(m_look.yMax - m_look.yMin, m_look.xMax - m_look.xMin);
    if (!(f > 0) || !std::isfinite(f))
        return;
    // Starts from the power of ten and halves it or takes a fifth until at least five intervals
    // fit. 700 keeps 100, 300 gives 50 and 100 gives 20.
    double g = std::pow(10.0, std::floor(std::log10(f)));
    if (f / g < 5)
        g = f / (g / 2) >= 5 ? g / 2 : g / 5;
    const double q = g / 4;
    // Rounds outwards, and adds another interval where less than a quarter of one would be left
    // clear. With g = 20, 0 to 100 becomes -20 to 120, which makes 7 ticks.
    const auto widen = [g, q](double lo, double hi, double& l, double& u) {
        l = std::floor(lo / g) * g;
        if (lo - l < q)
            l -= g;
        u = std::ceil(hi / g) * g;
        if (u - hi < q)
            u += g;
    };
    double xl, xu, yl, yu;
    widen(m_look.xMin, m_look.xMax, xl, xu);
    widen(m_look.yMin, m_look.yMax, yl, yu);
    m_look.xMin = xl;
    m_look.xMax = xu;
    m_look.yMin = yl;
    m_look.yMax = yu;
    m_dXInterval = m_dYInterval = g;
    m_nXTicks = static_cast<int>(std::ceil((xu - xl) / g));
    m_nYTicks = static_cast<int>(std::ceil((yu - yl) / g));
}

// The inverse of XYtoPoint, apart from its truncation. y is measured from the bottom edge, as
// device y grows downwards. The plot rectangle must have a width and a height, or this divides by
// zero.
void CPlotGeometry::PointtoXY(const Draw::SPoint& pt, double& x, double& y) const
{
    const Draw::SRect& r = m_rectPlotDevice;
    x = (pt.x - r.left) * (m_look.xMax - m_look.xMin) / (r.right - r.left) + m_look.xMin;
    y = (pt.y - r.bottom) * (m_look.yMax - m_look.yMin) / (r.top - r.bottom) + m_look.yMin;
}

void CPlotGeometry::XYtoPoint(const double& x, const double& y, Draw::SPoint& pt) const
{
    const Draw::SRect& r = m_rectPlotDevice;
    // Trunc holds points far outside the plot at the int limits instead of overflowing. The range
    // must not be empty.
    pt.x = Trunc((r.right - r.left) * (x - m_look.xMin) / (m_look.xMax - m_look.xMin) + r.left);
    pt.y = Trunc((r.top - r.bottom) * (y - m_look.yMin) / (m_look.yMax - m_look.yMin) + r.bottom);
}

// Both sides must exceed 40 pixels, so exactly 40 is no zoom. The signs are ignored, since a band
// can be drawn in any direction.
bool CPlotGeometry::BandZooms(const Draw::SRect& band)
{
    return std::abs(band.Width()) > 40 && std::abs(band.Height()) > 40;
}

bool CPlotGeometry::ZoomTo(const Draw::SRect& band)
{
    m_rectZoom = band;
    if (!BandZooms(band))
        return false;
    // The old range is saved before it changes, in the order xMin, xMax, yMin, yMax; Unzoom takes
    // the values off in reverse, so the two must agree.
    m_look.zoomHistory.insert(m_look.zoomHistory.end(), {m_look.xMin, m_look.xMax, m_look.yMin, m_look.yMax});
    const Draw::SRect n = band.Normalised();
    const Draw::SRect& p = m_rectPlotDevice;
    // Data units per pixel, taken before the range is overwritten. A plot 500 pixels wide showing
    // 0 to 100 has 0.2, so a band edge 100 pixels in becomes 20.
    const double kx = (m_look.xMax - m_look.xMin) / (p.right - p.left);
    const double ky = (m_look.yMax - m_look.yMin) / (p.bottom - p.top);
    const double xMin = m_look.xMin, yMin = m_look.yMin;
    m_look.xMax = (n.right - p.left) * kx + xMin;
    m_look.xMin = (n.left - p.left) * kx + xMin;
    m_look.yMax = (p.bottom - n.top) * ky + yMin;
    m_look.yMin = (p.bottom - n.bottom) * ky + yMin;
    // Widens the band to whole intervals, so the view shows somewhat more than was marked.
    SetInterval();
    m_look.zoomed = true;
    return true;
}

void CPlotGeometry::Unzoom()
{
    // The first four values are the range from before the first zoom. They are dropped rather than
    // restored: with zoomed off, the next Prepare calculates that range anew. After two zooms
    // there are eight values, so the first call restores four and the second clears the rest.
    if (m_look.zoomHistory.size() > 4)
    {
        m_look.yMax = m_look.zoomHistory.back();
        m_look.zoomHistory.pop_back();
        m_look.yMin = m_look.zoomHistory.back();
        m_look.zoomHistory.pop_back();
        m_look.xMax = m_look.zoomHistory.back();
        m_look.zoomHistory.pop_back();
        m_look.xMin = m_look.zoomHistory.back();
        m_look.zoomHistory.pop_back();
        // The saved range already lies on whole intervals; widening it again would not give
        // back the view that was left, so only the interval is taken anew.
        const double saved[] = {m_look.xMin, m_look.xMax, m_look.yMin, m_look.yMax};
        SetInterval();
        m_look.xMin = saved[0];
        m_look.xMax = saved[1];
        m_look.yMin = saved[2];
        m_look.yMax = saved[3];
        // SetInterval counted the ticks for its widened range, so they are counted again for the
        // restored one.
        if (m_dXInterval > 0 && m_dYInterval > 0)
        {
            m_nXTicks = static_cast<int>(std::ceil((m_look.xMax - m_look.xMin) / m_dXInterval));
            m_nYTicks = static_cast<int>(std::ceil((m_look.yMax - m_look.yMin) / m_dYInterval));
        }
    }
    else
    {
        m_look.zoomHistory.clear();
        m_look.zoomed = false;
    }
}

SScaleDialogValues CPlotGeometry::ScaleDialogInput() const
{
    SScaleDialogValues v;
    v.mode = m_look.fixedScale ? 0 : (m_look.niceScale ? 2 : 1);
    v.different = !m_bEqualScales;
    v.nx = Trunc(ScaleDenominator(m_look.xScale));
    v.ny = Trunc(ScaleDenominator(m_dYScale));
    return v;
}

// Refuses the values without changing anything unless both denominators are in range and positive.
// At a current 1:1000, 10 to 100000 is accepted.
bool CPlotGeometry::ApplyScaleDialog(const SScaleDialogValues& v)
{
    // A hundredth to a hundred times the current denominator.
    const auto inRange = [this](int n, double scale)
    { return ScaleDenominator(scale) / 100.0 <= n && n <= ScaleDenominator(scale) * 100.0; };
    if (!inRange(v.nx, m_look.xScale) || !inRange(v.ny, m_dYScale) || v.nx <= 0 || v.ny <= 0)
        return false;
    // Reads the old fixedScale, so it must stay ahead of the next line: the scroll size is reset
    // if the scale was fixed until now.
    m_look.resetScroll = m_look.fixedScale;
    m_look.fixedScale = v.mode == 0;
    m_look.niceScale = v.mode == 2;
    m_bEqualScales = !v.different;
    // With one unit per metre, 1:500 gives 20 logical units per data unit.
    m_look.fixedXScale = static_cast<double>(10000.0f / static_cast<float>(v.nx)) / m_dUnitsPerMetre;
    m_dFixedYScale =
        v.different ? static_cast<double>(10000.0f / static_cast<float>(v.ny)) / m_dUnitsPerMetre : m_look.fixedXScale;
    return true;
}

void CPlotGeometry::FontBigger()
{
    // The test comes before the step, so 252 still grows to 257. FontSmaller likewise takes 22
    // down to 17.
    if (m_nFontSize <= 252)
        m_nFontSize += 5;
    // Stops Prepare from putting the size derived from the window back.
    m_bCustomFont = true;
}

void CPlotGeometry::FontSmaller()
{
    if (m_nFontSize >= 22)
        m_nFontSize -= 5;
    m_bCustomFont = true;
}

void CPlotGeometry::SetCondensedFontPcent(int percent)
{
    m_nFontPercent = percent;
    // The percentage applies to the window's size, not the current one, so repeated calls do not
    // add up. 150 percent of 90 is 135, and 10 percent is raised to 22.
    const long size = std::lround(std::floor(m_nScreenFontSize * percent * 0.01 + 0.5));
    m_nFontSize = static_cast<int>(std::clamp(size, 22L, 252L));
    m_bCustomFont = true;
}

// Widens the ruler interval until neighbouring labels stand far enough apart, then stores it for
// both axes with new tick counts. Returns false, changing nothing, if the plot box, range or
// interval is empty.
bool CPlotGeometry::CheckOverlap()
{
    const Draw::SRect& p = m_rectPlotDevice;
    if (p.right == p.left || p.top == p.bottom || !(m_dXInterval > 0) || !(m_dYInterval > 0) ||
        !std::isfinite(m_look.xMax - m_look.xMin) || !std::isfinite(m_look.yMax - m_look.yMin) || !(m_look.xMax > m_look.xMin) ||
        !(m_look.yMax > m_look.yMin))
        return false;
    Draw::SPoint d0;
    XYtoPoint(0.0, 0.0, d0);
    // u and t grow by whole intervals and are measured from the pixel of 0. At one pixel per unit
    // and an interval of 20, the distances are 20, 40 and 60; 60 is the first to reach 48, so it
    // becomes the step.
    double u = m_dXInterval, t = m_dYInterval;
    // The labels cannot be further apart than the plot box is wide: stop there at the latest.
    const int limit = std::max(std::abs(p.Width()), std::abs(p.Height())) + 2;
    for (int pass = 0; pass < limit; ++pass)
    {
        Draw::SPoint a;
        XYtoPoint(u, t, a);
        const long mx = static_cast<long>(a.x) - d0.x, my = static_cast<long>(a.y) - d0.y;
        if (std::abs(mx) >= 48 && std::abs(my) >= 48)
        {
            // Exactly 48 pixels counts as too close and takes one more interval.
            if (std::abs(mx) == 48)
                u += m_dXInterval;
            if (std::abs(my) == 48)
                t += m_dYInterval;
            break;
        }
        if (std::abs(mx) <= 48)
            u += m_dXInterval;
        if (std::abs(my) <= 48)
            t += m_dYInterval;
    }
    const double step = std::min(u, t);
    m_dXInterval = m_dYInterval = step;
    m_nXTicks = static_cast<int>(std::ceil((m_look.xMax - m_look.xMin) / step));
    m_nYTicks = static_cast<int>(std::ceil((m_look.yMax - m_look.yMin) / step));
    return true;
}

} // namespace Tarvex::Plot
