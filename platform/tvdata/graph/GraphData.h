#pragma once

// The graph model that every 2D chart fills and the graph view draws: titles, numbered curve
// slots (a slot may be empty), background curves, and the style of the axes, legend and text.
// Nothing here draws; values are in whatever units the chart chose to show.

#include "tvdata/geometry/Table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tarvex::Data
{

// A Windows colour value: red in the low byte, then green, then blue.
using Colour = std::uint32_t;
constexpr Colour MakeColour(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// How a curve is drawn: as a line (type 1) or as markers at its points (type 3).
class CStyleData
{
public:
    enum StyleType
    {
        StyleNone = 0,
        StyleLine = 1,
        StyleSymbol = 3
    };
    // Line patterns: 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 6 long dash (5 draws solid).
    enum StyleStipple
    {
        StippleNone = 0,
        StippleSolid = 1,
        StippleDash = 2,
        StippleDot = 3,
        StippleDashDot = 4,
        StippleLongDash = 6
    };
    // Markers: 0 none, 5 a filled marker (any other number draws an open one).
    enum EStyleSymbol
    {
        SymbolNone = 0,
        SymbolFilled = 5
    };

    CStyleData() = default;
    CStyleData(int type, int number, Colour colour, int stipple, int width)
        : m_type(type), m_number(number), m_colour(colour), m_stipple(stipple), m_width(width)
    {
    }
    CStyleData(int type, int number, Colour colour, int stipple, int width, int symbol, int symbolSize)
        : m_type(type), m_number(number), m_colour(colour), m_stipple(stipple), m_width(width), m_symbol(symbol),
          m_symbolSize(symbolSize)
    {
    }

    int Type() const { return m_type; }
    int Number() const { return m_number; }
    Colour GetColour() const { return m_colour; }
    int Stipple() const { return m_stipple; }
    int Width() const { return m_width; }
    int Symbol() const { return m_symbol; }
    void SetSymbol(int symbol) { m_symbol = symbol; }
    // Marker size in tenths of a point.
    int SymbolSize() const { return m_symbolSize; }

    bool operator==(const CStyleData&) const = default;

private:
    int m_type = StyleNone;
    int m_number = 0;
    Colour m_colour = 0;
    int m_stipple = StippleNone;
    int m_width = 1;
    int m_symbol = SymbolNone;
    int m_symbolSize = 0;
};

// One curve of a graph: its points, its legend name (the table's name) and its styles.
class CCurveData : public CTableD
{
public:
    CCurveData() = default;

    void SetNumPoint(int n) { Resize(n); }
    void DeletePoint(int first, int count);
    // Orders the points by abscissa; equal abscissae keep their order.
    void Sort();

    const CStyleData& LineStyle() const { return m_line; }
    const CStyleData& SymbolStyle() const { return m_symbol; }
    void SetLineStyle(const CStyleData& style) { m_line = style; }
    void SetSymbolStyle(const CStyleData& style) { m_symbol = style; }

private:
    CStyleData m_line;
    CStyleData m_symbol;
};

// A curve drawn behind the others, without legend entry; its name, when given, is written
// at one of its ends.
class CBkCurve : public CTableD
{
public:
    enum ELabelPosition
    {
        LAB_NONE = 0,
        LAB_END = 1 // the name at the last point, turned by the text style's angle
    };

    int GetLabelPosition() const { return m_labelPosition; }
    void SetLabelPosition(int position) { m_labelPosition = position; }
    const CStyleData& LineStyle() const { return m_line; }
    void SetLineStyle(const CStyleData& style) { m_line = style; }

private:
    int m_labelPosition = LAB_NONE;
    CStyleData m_line{CStyleData::StyleLine, 0, MakeColour(128, 128, 128), CStyleData::StippleDot, 1};
};

class CAxisData
{
public:
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }
    // A line at value 0 across the plot.
    bool GetZero() const { return m_bZero; }
    void SetZero(bool on) { m_bZero = on; }
    // Grid lines at the major and minor ticks.
    bool GetMajor() const { return m_bMajor; }
    void SetMajor(bool on) { m_bMajor = on; }
    bool GetMinor() const { return m_bMinor; }
    void SetMinor(bool on) { m_bMinor = on; }
    // Without autoscale the axis ends at the fixed maximum; its start still follows the data.
    bool GetAutoscale() const { return m_bAutoscale; }
    void SetAutoscale(bool on) { m_bAutoscale = on; }
    double GetAxisMax() const { return m_dAxisMax; }
    void SetAxisMax(double value) { m_dAxisMax = value; }
    // Values that count whole things (stages): the ticks fall on whole numbers only.
    bool GetWholeSteps() const { return m_bWholeSteps; }
    void SetWholeSteps(bool on) { m_bWholeSteps = on; }

    bool operator==(const CAxisData&) const = default;

private:
    std::string m_label;
    bool m_bZero = false;
    bool m_bMajor = false;
    bool m_bMinor = false;
    bool m_bAutoscale = true;
    double m_dAxisMax = 0.0;
    bool m_bWholeSteps = false;
};

struct TextStyle
{
    double angle = 0.0;   // degrees, anticlockwise, of the background labels
    int pointSize = 9;    // the axis and legend texts; titles are drawn larger
    bool operator==(const TextStyle&) const = default;
};

class CGraphStyle
{
public:
    const CAxisData& Abscissa() const { return m_abscissa; }
    const CAxisData& Ordinate() const { return m_ordinate; }
    CAxisData& Abscissa() { return m_abscissa; }
    CAxisData& Ordinate() { return m_ordinate; }
    void SetAbscissa(const CAxisData& axis) { m_abscissa = axis; }
    void SetOrdinate(const CAxisData& axis) { m_ordinate = axis; }
    bool GetBorder() const { return m_bBorder; }
    void SetBorder(bool on) { m_bBorder = on; }
    bool GetLegend() const { return m_bLegend; }
    void SetLegend(bool on) { m_bLegend = on; }
    // The legend column's width in fifths of a text line's height (65 gives 13 lines' height
    // of room), so that it grows with the font as the texts do.
    int GetLegendWidth() const { return m_iLegendWidth; }
    void SetLegendWidth(int width) { m_iLegendWidth = width; }
    // The blank space round the plot, as a fraction of the smaller side.
    double GetMargin() const { return m_dMargin; }
    void SetMargin(double margin) { m_dMargin = margin; }
    const std::string& GetWatermark() const { return m_watermark; }
    void SetWatermark(const std::string& text) { m_watermark = text; }
    TextStyle& GetTextStyle() { return m_text; }
    const TextStyle& GetTextStyle() const { return m_text; }

private:
    CAxisData m_abscissa;
    CAxisData m_ordinate;
    bool m_bBorder = true;
    bool m_bLegend = true;
    int m_iLegendWidth = 65;
    double m_dMargin = 0.15;
    std::string m_watermark;
    TextStyle m_text;
};

class CGraphData
{
public:
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetSubTitle() const { return m_subTitle; }
    void SetSubTitle(const std::string& subTitle) { m_subTitle = subTitle; }

    // Stores a copy in slot `index`, growing the slots (empty) to hold it. Negative: ignored.
    void SetCurve(int index, const CCurveData& curve);
    // The curve in slot `index`; null for an empty slot or one past the end.
    const CCurveData* Curve(int index) const;
    // The number of slots, empty ones included.
    int NumCurve() const { return static_cast<int>(m_curves.size()); }
    // Removes `count` slots from `first` (count < 0: to the end); later slots move down.
    void DeleteCurve(int first, int count = -1);

    void SetBkCurve(int index, const CBkCurve& curve);
    const CBkCurve* BkCurve(int index) const;
    int NumBkCurve() const { return static_cast<int>(m_bkCurves.size()); }
    void DeleteBkCurve(int first, int count = -1);

private:
    std::string m_title;
    std::string m_subTitle;
    std::vector<std::optional<CCurveData>> m_curves;
    std::vector<std::optional<CBkCurve>> m_bkCurves;
};

} // namespace Tarvex::Data
