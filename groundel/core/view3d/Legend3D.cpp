/*
 * Builds the legend of the 3D view as a list of rows, then supplies the glyph points, colours,
 * text offsets and total width that go with them. LegendRows fills one SLegendRows by calling the
 * group functions in turn, and the order of those calls is the order on screen. The building,
 * utility and rail groups add either a plain symbol row or a heading with one row per result
 * category. Nothing is kept between calls, so the rows depend on the arguments alone.
 * LegendRowsWidth works on the finished rows and relies on LegendTextOffset for where their texts
 * begin.
 */
#include "groundel/core/view3d/Legend3D.h"

#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "groundelcal/model/GroundelData.h"
#include "vistane/core/view/DisplacementRules.h"

#include <algorithm>
#include <cmath>

using Tarvex::Data::CGraphicSettings;

namespace Groundel::View3D
{

namespace
{

// The legend's texts of the string table.
const char* const kBuildingCategoryTexts[] = {"< Sensitivity", "0 (Negligible)", "1 (Very Slight)",
                                              "2 (Slight)",    "3 (Moderate)",   "4 (Severe)"};
const char* const kResultTexts[] = {"Pass", "Threshold failed", "Limit failed"};
// Parallel to the building texts above: entry i of both belongs to one legend row, so the two
// arrays must keep the same six entries in the same order.
constexpr Colour kBuildingRowColours[] = {Rgb(211, 211, 211), Rgb(0, 128, 0),   Rgb(173, 255, 47),
                                          Rgb(255, 255, 0),   Rgb(255, 165, 0), Rgb(238, 0, 0)};
constexpr float kSymbolAdvance = 14.0f; // inside the base view's legend symbol

// The kind comes from the graphic settings and is checked before it is used as an index. A value
// outside the table gives an empty text, so the heading would read "Utility Result ()".
std::string CriteriaText(const std::vector<std::string>& texts, int kind)
{
    return kind >= 0 && kind < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(kind)] : std::string();
}

} // namespace

// Results are asked for with -1 here and not with the legend's stage, whereas the displacement
// rows test the stage itself. The status can therefore name results while a displacement row is
// left out for lack of them.
std::string LegendStatus(const GroundelData& m)
{
    if (!m.ResultsExist(-1))
    {
        return "NO RESULTS";
    }
    return m.GetUISmoothed() ? "SMOOTHED RESULTS" : "RAW RESULTS";
}

namespace
{
// The rows as they are added; `row` is one text row's height.
struct SLegendRows
{
    explicit SLegendRows(float rowHeight) : row(rowHeight) {}
    // Appends one row and returns its address so that the caller can set `symbol`, `category` or
    // `lineWidth`, which have no parameter here. The pointer holds only until the next Row or Gap,
    // because a growing vector may move its elements; use it at once and do not store it.
    SLegendRowData* Row(ELegendRow kind, std::string text, Colour colour, float advance)
    {
        SLegendRowData d;
        d.kind = kind;
        d.text = std::move(text);
        d.colour = colour;
        d.advance = advance;
        rows.push_back(d);
        return &rows.back();
    }
    void Gap() { Row(ELegendRow::Gap, "", 0, row); }

    const float row;
    std::vector<SLegendRowData> rows;
};

// Tunnels, excavations, mines and polylines.
void AddInputRows(SLegendRows& rows, const GroundelData& m, int stage)
{
    const float r = rows.row;
    const bool wire = m.GetGraphicSettings().GetWireFrame() != 0;
    if (m.AreTunnelsVisible())
    {
        rows.Row(ELegendRow::Tunnel, "Tunnel", wire ? kBlack : kTunnelColour, r);
        // One interface row stands for all tunnels, so the search stops at the first one that is
        // visible, in the stage and derived by K_SELBY. Visibility is asked by zero-based
        // position, the stage and the tunnel itself by 1-based number.
        for (int i = 1; i <= m.NumTunnels(); ++i)
        {
            if (m.GetTunnelVisibility(i - 1) && m.IsTunnelInStage(i, stage) &&
                m.GetTunnel(i).GetkDerivation(0) == GeoTunnel::K_SELBY)
            {
                rows.Row(ELegendRow::SoilInterface, "Soil Interface", kStrataColour, r);
                break;
            }
        }
        rows.Gap();
    }
    if (m.AreExcavationsVisible())
    {
        // The doubled advance holds the row and the blank space below it, so no Gap follows: 32
        // pixels at the default row of 16, the same as a plain building row plus its Gap.
        rows.Row(ELegendRow::Excavation, "Excavation", kExcavationColour, 2 * r);
    }
    if (m.AreMinesVisible())
    {
        rows.Row(ELegendRow::Mine, "Mine", kMineColour, 2 * r);
        rows.Row(ELegendRow::DrawOfMine, "Draw of mine", kStrataColour, 2 * r);
    }
    if (m.GetPolylinesVisible(false))
    {
        rows.Row(ELegendRow::Polyline, "Polyline", kPolylineColour, kSymbolAdvance + r)->symbol = 4;
    }
}

// The buildings' symbol, or the key of their damage categories when results are shown.
void AddBuildingRows(SLegendRows& rows, const GroundelData& m)
{
    const CGraphicSettings& s = m.GetGraphicSettings();
    const float r = rows.row;
    if (m.AreSpecificBuildingsVisible() || m.AreGenericBuildingsVisible())
    {
        if (m.ResultsExist(-1) && (s.GetBuildingDamageResultsFill() || s.GetBuildingDamageResultsBauble()))
        {
            rows.Row(ELegendRow::Heading, "Building Results", kBlack, r + 2);
            for (int i = 0; i < 6; ++i)
            {
                // Text 0 carries no category number and gets no prefix, so the stored category
                // runs one ahead of the printed number: i = 1 gives "Cat. 0 (Negligible)" with
                // category 1.
                const std::string text = i == 0 ? kBuildingCategoryTexts[0] : std::string("Cat. ") + kBuildingCategoryTexts[i];
                rows.Row(ELegendRow::Building, text, kBuildingRowColours[i], r)->category = i;
            }
        }
        else
        {
            rows.Row(ELegendRow::Building, "Building", kBuildingColour, r);
        }
        rows.Gap();
    }
}

void AddUtilityRows(SLegendRows& rows, const GroundelData& m)
{
    const CGraphicSettings& s = m.GetGraphicSettings();
    const float r = rows.row;
    const bool wire = s.GetWireFrame() != 0;
    if (m.AreSpecificUtilitiesVisible() || m.AreGenericUtilitiesVisible())
    {
        const int kind = s.GetUtilityDamageResultType();
        const bool results = (m.SpecificUtilityResultsExist(-1, -1, CGraphicSettings::UDR_All) ||
                              m.GenericUtilityResultsExist(-1, -1)) &&
                             kind != 0;
        if (results)
        {
            rows.Row(ELegendRow::Heading,
                "Utility Result (" + CriteriaText(CGraphicSettings::UTILITY_DAMAGE_CRITERIA_STRINGS(), kind) + ")",
                kBlack, r + 2);
            for (int k = 0; k < 3; ++k)
            {
                rows.Row(ELegendRow::UtilityResult, kResultTexts[k], UtilityCategoryColour(k), r)->category = k;
            }
        }
        else
        {
            rows.Row(ELegendRow::Utility, "Utility", wire ? kBlack : kPipeColour, r);
        }
        rows.Gap();
    }
}

void AddRailRows(SLegendRows& rows, const GroundelData& m)
{
    const CGraphicSettings& s = m.GetGraphicSettings();
    const float r = rows.row;
    const bool wire = s.GetWireFrame() != 0;
    if (CRailTrack::AreRailTracksSelected(m.GetRailTracks()))
    {
        const int kind = s.GetRailDamageResultType();
        if (m.RailDamageResultsExist(-1, -1) && kind != 0)
        {
            rows.Row(ELegendRow::Heading,
                "Rail Track Result (" + CriteriaText(CGraphicSettings::RAIL_DAMAGE_CRITERIA_STRINGS(), kind) + ")",
                kBlack, r + 2);
            for (int k = 0; k < 3; ++k)
            {
                SLegendRowData* d = rows.Row(ELegendRow::RailTrack, kResultTexts[k], UtilityCategoryColour(k), r);
                d->category = k;
                d->lineWidth = 2.0f;
            }
        }
        else
        {
            rows.Row(ELegendRow::RailTrack, "Rail Track", kBlack, r)->lineWidth = wire ? 1.0f : 2.0f;
        }
        rows.Gap();
    }
}

// The contour key and the symbols of the displacement data shown.
void AddDisplacementRows(SLegendRows& rows, const GroundelData& m, int stage)
{
    const CGraphicSettings& s = m.GetGraphicSettings();
    const float r = rows.row;
    const int type = s.GetResultType();
    const bool shapes = s.GetUndeflected() || s.GetDeflected();
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        const bool shown = shapes || s.GetContourStyle() != 0;
        const bool results = m.ResultsExist(stage);
        const bool contours = s.GetContourStyle() == 1 || s.GetContourStyle() == 2;
        // Grids have three outcomes. With results, a contour style of 1 or 2 and a non-zero type,
        // the contour key appears, joined by the grid symbol if undeflected shapes are on. Failing
        // that, the symbol stands alone. A non-zero type without results at the stage gives no
        // grid row.
        if (shown && results && contours && type != 0)
        {
            rows.Row(ELegendRow::Contours, Vistane::ResultTypeTitle(type), kBlack, r);
            if (s.GetUndeflected())
            {
                rows.Row(ELegendRow::Symbol, "Displacement Grids", kUndeflectedGridColour, kSymbolAdvance)->symbol = 0;
            }
        }
        else if ((shown && results) || type == 0)
        {
            rows.Row(ELegendRow::Symbol, "Displacement Grids", kDisplacementColour, kSymbolAdvance)->symbol = 0;
        }
    }
    const struct
    {
        EDisplacementGroup group;
        const char* text;
        int symbol;
    } kinds[] = {{EDisplacementGroup::Polylines, "Displacement Polylines", 1},
                 {EDisplacementGroup::Lines, "Displacement Lines", 2},
                 {EDisplacementGroup::Points, "Displacement Points", 3}};
    for (const auto& k : kinds)
    {
        if (GroupShown(m, k.group) && shapes && (type == 0 || m.ResultsExist(stage)))
        {
            rows.Row(ELegendRow::Symbol, k.text, kDisplacementColour, kSymbolAdvance)->symbol = k.symbol;
        }
    }
    bool imported = false;
    for (int i = 1; i <= m.NumImportedDisplacementsSets(); ++i)
    {
        imported |= m.GetImportedDisplacementsSet(i).GetShow();
    }
    if (imported && shapes)
    {
        rows.Row(ELegendRow::Symbol, "Imp. Displacements", kImportedColour, kSymbolAdvance)->symbol = 3;
    }
}
} // namespace

std::vector<SLegendRowData> LegendRows(const GroundelData& m, int stage, const SLegendSize& size)
{
    SLegendRows rows(static_cast<float>(size.row));
    const float r = rows.row;
    rows.Row(ELegendRow::Status, LegendStatus(m), kBlack, 2 * (r + 2));
    rows.Row(ELegendRow::Heading, "Legend", kBlack, 2 * (r + 2));
    AddInputRows(rows, m, stage);
    AddBuildingRows(rows, m);
    AddUtilityRows(rows, m);
    AddRailRows(rows, m);
    AddDisplacementRows(rows, m, stage);
    // The list is a member of a local object, which a plain return would copy; the move hands its
    // storage over, and `rows` is not used afterwards.
    return std::move(rows.rows);
}

std::vector<Vec2<double>> LegendCircleSegments(double x, double y)
{
    std::vector<Vec2<double>> out;
    const auto at = [x, y](int degrees)
    {
        const double a = degrees * M_PI / 180.0;
        return Vec2<double>(x + 5.5 + 5.5 * std::cos(a), y + 5.5 + 5.5 * std::sin(a));
    };
    // Each step writes both ends of its 10-degree segment, so the list has 72 entries and
    // neighbouring segments repeat their shared point. The first is (x + 11, y + 5.5), and the
    // step from 350 to 360 degrees closes the ring.
    for (int d = 0; d < 360; d += 10)
    {
        out.push_back(at(d));
        out.push_back(at(d + 10));
    }
    return out;
}

std::vector<Vec2<double>> LegendRailTrackSegments(double x, double y, double rowHeight)
{
    std::vector<Vec2<double>> out = {{x, y + 0.25 * rowHeight}, {x + 25, y + 0.25 * rowHeight}};
    for (int k = 5; k <= 20; k += 5)
    {
        out.push_back({x + k, y});
        out.push_back({x + k, y + 8});
    }
    return out;
}

SLegendBoxColours LegendBoxColours(ELegendRow kind, int category)
{
    using Vistane::Rgb;
    switch (kind)
    {
    case ELegendRow::Tunnel: return {kPipeColour, Rgb(82, 69, 57), Rgb(165, 142, 123)};
    case ELegendRow::UtilityResult:
    {
        static constexpr SLegendBoxColours kRows[] = {{Rgb(0, 128, 0), Rgb(0, 85, 0), Rgb(0, 130, 0)},
                                                      {Rgb(255, 165, 0), Rgb(140, 93, 0), Rgb(255, 170, 0)},
                                                      {Rgb(238, 0, 0), Rgb(123, 0, 0), Rgb(255, 0, 0)}};
        // Clamped because the category is used as an index: -1 would take the first row and 7 the
        // last.
        return kRows[std::clamp(category, 0, 2)];
    }
    default: return {kPipeColour, Rgb(90, 93, 99), Rgb(156, 162, 165)};
    }
}

std::array<Vistane::Colour, 4> LegendBoxCorners(const SLegendBoxColours& c, bool lighting)
{
    if (!lighting)
    {
        return {c.unlit, c.unlit, c.unlit, c.unlit};
    }
    return {c.lower, c.lower, c.upper, c.upper};
}

float LegendTextOffset(ELegendRow kind, const SLegendSize& size)
{
    switch (kind)
    {
    case ELegendRow::Tunnel:
    case ELegendRow::Utility:
    // With the default metrics the three ways to find the offset agree: 5 + 11 + 5 + 9, 25 + 5 and
    // the fixed 30 all give 30, so the texts line up in one column. Another gap or symbol width
    // shifts the first two but not the third.
    case ELegendRow::UtilityResult: return static_cast<float>(size.gap + 11 + size.gap + 9); // circle, side view
    case ELegendRow::SoilInterface:
    case ELegendRow::Excavation:
    case ELegendRow::Mine:
    case ELegendRow::DrawOfMine:
    case ELegendRow::Building:
    case ELegendRow::RailTrack: return static_cast<float>(size.symbol + size.gap);
    case ELegendRow::Polyline:
    case ELegendRow::Symbol: return 30.0f; // the base view's legend symbol
    case ELegendRow::Status:
    case ELegendRow::Heading:
    case ELegendRow::Contours:
    case ELegendRow::Gap: break;
    }
    return 0.0f;
}

// Takes the furthest text end over the rows. A Contours row also measures its entries, since they
// may reach further than the title. With a row text of 120 pixels at offset 30 and a contour entry
// of 130 at 25, the widest is 155 and the result 165 at the default gap of 5. An empty list leaves
// just the margin of 10.
int LegendRowsWidth(const std::vector<SLegendRowData>& rows, const std::function<int(const std::string&)>& textWidth,
                    const std::vector<std::string>& contourTexts, const SLegendSize& size)
{
    // The contour key prints its entries beside a 20-pixel box.
    constexpr float kContourTextOffset = 25.0f;
    float widest = 0.0f;
    for (const SLegendRowData& row : rows)
    {
        if (row.kind == ELegendRow::Gap)
        {
            continue;
        }
        widest = std::max(widest, LegendTextOffset(row.kind, size) + static_cast<float>(textWidth(row.text)));
        if (row.kind == ELegendRow::Contours)
        {
            for (const std::string& text : contourTexts)
            {
                widest = std::max(widest, kContourTextOffset + static_cast<float>(textWidth(text)));
            }
        }
    }
    return static_cast<int>(std::ceil(widest)) + 2 * size.gap;
}

} // namespace Groundel::View3D
