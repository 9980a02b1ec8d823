/*
 * Decides which rows the 3D legend shows, in what order and with what text, colour and spacing,
 * and measures how wide they come out. LegendRows walks through the kinds of entity from top to
 * bottom and adds rows for those that are visible, switching to a result key where results exist
 * and are chosen for display. LegendRowsWidth then takes the finished rows and adds to each text
 * the offset that LegendTextOffset gives for its kind. Nothing is kept between calls, so rows and
 * width follow the model as it stands at the call.
 */
#include "groundel/view3d/core/Legend3D.h"

#include "groundel/view3d/core/Commands3D.h"
#include "groundel/view3d/core/SceneRules.h"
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
// Runs parallel to kBuildingCategoryTexts: the same index picks the text, the colour and the row's
// category, so both arrays must keep six entries in the same order.
constexpr Colour kBuildingRowColours[] = {Rgb(211, 211, 211), Rgb(0, 128, 0),   Rgb(173, 255, 47),
                                          Rgb(255, 255, 0),   Rgb(255, 165, 0), Rgb(238, 0, 0)};
constexpr float kSymbolAdvance = 14.0f; // inside the base view's legend symbol

// A kind outside the list gives an empty text, so the heading then shows empty brackets instead of
// reading past the end.
std::string CriteriaText(const std::vector<std::string>& texts, int kind)
{
    return kind >= 0 && kind < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(kind)] : std::string();
}

} // namespace

std::string LegendStatus(const GroundelData& m)
{
    if (!m.ResultsExist(-1))
    {
        return "NO RESULTS";
    }
    return m.GetUISmoothed() ? "SMOOTHED RESULTS" : "RAW RESULTS";
}

std::vector<SLegendRowData> LegendRows(const GroundelData& m, int stage, const SLegendSize& size)
{
    const CGraphicSettings& s = m.GetGraphicSettings();
    const float r = static_cast<float>(size.row);
    std::vector<SLegendRowData> rows;
    // Returns the row just added so that the caller can set its symbol, category or line width.
    // The pointer leads into the vector, and the next row added may invalidate it, so it must be
    // used at once.
    const auto row = [&rows](ELegendRow kind, std::string text, Colour colour, float advance)
    {
        SLegendRowData d;
        d.kind = kind;
        d.text = std::move(text);
        d.colour = colour;
        d.advance = advance;
        rows.push_back(d);
        return &rows.back();
    };
    const auto gap = [&] { row(ELegendRow::Gap, "", 0, r); };
    const bool wire = s.GetWireFrame() != 0;

    // With the default row height of 16 the pen moves down 2 * (16 + 2) = 36 pixels.
    row(ELegendRow::Status, LegendStatus(m), kBlack, 2 * (r + 2));
    row(ELegendRow::Heading, "Legend", kBlack, 2 * (r + 2));

    if (m.AreTunnelsVisible())
    {
        row(ELegendRow::Tunnel, "Tunnel", wire ? kBlack : kTunnelColour, r);
        for (int i = 1; i <= m.NumTunnels(); ++i)
        {
            // GetTunnelVisibility counts tunnels from 0, while the stage test and GetTunnel count
            // from 1.
            if (m.GetTunnelVisibility(i - 1) && m.IsTunnelInStage(i, stage) &&
                m.GetTunnel(i).GetkDerivation(0) == GeoTunnel::K_SELBY)
            {
                row(ELegendRow::SoilInterface, "Soil Interface", kStrataColour, r);
                // One row stands for all such tunnels, so the search ends at the first.
                break;
            }
        }
        gap();
    }
    if (m.AreExcavationsVisible())
    {
        row(ELegendRow::Excavation, "Excavation", kExcavationColour, 2 * r);
    }
    if (m.AreMinesVisible())
    {
        row(ELegendRow::Mine, "Mine", kMineColour, 2 * r);
        row(ELegendRow::DrawOfMine, "Draw of mine", kStrataColour, 2 * r);
    }
    if (m.GetPolylinesVisible(false))
    {
        row(ELegendRow::Polyline, "Polyline", kPolylineColour, kSymbolAdvance + r)->symbol = 4;
    }
    if (m.AreSpecificBuildingsVisible() || m.AreGenericBuildingsVisible())
    {
        if (m.ResultsExist(-1) && (s.GetBuildingDamageResultsFill() || s.GetBuildingDamageResultsBauble()))
        {
            row(ELegendRow::Heading, "Building Results", kBlack, r + 2);
            for (int i = 0; i < 6; ++i)
            {
                // Category 0 is the sensitivity row and goes without the prefix; index 3, for
                // example, reads "Cat. 2 (Slight)".
                const std::string text = i == 0 ? kBuildingCategoryTexts[0] : std::string("Cat. ") + kBuildingCategoryTexts[i];
                row(ELegendRow::Building, text, kBuildingRowColours[i], r)->category = i;
            }
        }
        else
        {
            row(ELegendRow::Building, "Building", kBuildingColour, r);
        }
        gap();
    }
    if (m.AreSpecificUtilitiesVisible() || m.AreGenericUtilitiesVisible())
    {
        const int kind = s.GetUtilityDamageResultType();
        // Result type 0 switches the key off even when results exist, and the plain utility row is
        // shown instead.
        const bool results = (m.SpecificUtilityResultsExist(-1, -1, CGraphicSettings::UDR_All) ||
                              m.GenericUtilityResultsExist(-1, -1)) &&
                             kind != 0;
        if (results)
        {
            row(ELegendRow::Heading,
                "Utility Result (" + CriteriaText(CGraphicSettings::UTILITY_DAMAGE_CRITERIA_STRINGS(), kind) + ")",
                kBlack, r + 2);
            for (int k = 0; k < 3; ++k)
            {
                row(ELegendRow::UtilityResult, kResultTexts[k], UtilityCategoryColour(k), r)->category = k;
            }
        }
        else
        {
            row(ELegendRow::Utility, "Utility", wire ? kBlack : kPipeColour, r);
        }
        gap();
    }
    if (CRailTrack::AreRailTracksSelected(m.GetRailTracks()))
    {
        const int kind = s.GetRailDamageResultType();
        if (m.RailDamageResultsExist(-1, -1) && kind != 0)
        {
            row(ELegendRow::Heading,
                "Rail Track Result (" + CriteriaText(CGraphicSettings::RAIL_DAMAGE_CRITERIA_STRINGS(), kind) + ")",
                kBlack, r + 2);
            for (int k = 0; k < 3; ++k)
            {
                SLegendRowData* d = row(ELegendRow::RailTrack, kResultTexts[k], UtilityCategoryColour(k), r);
                d->category = k;
                d->lineWidth = 2.0f;
            }
        }
        else
        {
            // The plain row is drawn thinner in wire frame; the result rows above keep a width of
            // 2 in either mode.
            row(ELegendRow::RailTrack, "Rail Track", kBlack, r)->lineWidth = wire ? 1.0f : 2.0f;
        }
        gap();
    }
    const int type = s.GetResultType();
    const bool shapes = s.GetUndeflected() || s.GetDeflected();
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        const bool shown = shapes || s.GetContourStyle() != 0;
        const bool results = m.ResultsExist(stage);
        const bool contours = s.GetContourStyle() == 1 || s.GetContourStyle() == 2;
        // The contour key needs results for the shown stage, contour style 1 or 2 and a result
        // type other than 0. Style 1 with type 0, for example, falls through to the plain symbol
        // row below.
        if (shown && results && contours && type != 0)
        {
            row(ELegendRow::Contours, Vistane::ResultTypeTitle(type), kBlack, r);
            // Beside contours the grid symbol appears only for the undeflected grid, and in that
            // grid's own colour.
            if (s.GetUndeflected())
            {
                row(ELegendRow::Symbol, "Displacement Grids", kUndeflectedGridColour, kSymbolAdvance)->symbol = 0;
            }
        }
        else if ((shown && results) || type == 0)
        {
            row(ELegendRow::Symbol, "Displacement Grids", kDisplacementColour, kSymbolAdvance)->symbol = 0;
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
        // These groups have no contour key. With result type 0 they are listed without results;
        // any other type needs results for the shown stage.
        if (GroupShown(m, k.group) && shapes && (type == 0 || m.ResultsExist(stage)))
        {
            row(ELegendRow::Symbol, k.text, kDisplacementColour, kSymbolAdvance)->symbol = k.symbol;
        }
    }
    bool imported = false;
    // One shown set is enough for the single row that stands for all imported sets.
    for (int i = 1; i <= m.NumImportedDisplacementsSets(); ++i)
    {
        imported |= m.GetImportedDisplacementsSet(i).GetShow();
    }
    if (imported && shapes)
    {
        row(ELegendRow::Symbol, "Imp. Displacements", kImportedColour, kSymbolAdvance)->symbol = 3;
    }
    return rows;
}

// The offsets have to match how the view draws each kind, or texts would run past the computed
// width. With the default sizes, circle rows give 5 + 11 + 5 + 9 = 30 and symbol rows 25 + 5 = 30,
// level with the fixed 30 of the base view's symbols.
float LegendTextOffset(ELegendRow kind, const SLegendSize& size)
{
    switch (kind)
    {
    case ELegendRow::Tunnel:
    case ELegendRow::Utility:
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

int LegendRowsWidth(const std::vector<SLegendRowData>& rows, const std::function<int(const std::string&)>& textWidth,
                    const std::vector<std::string>& contourTexts, const SLegendSize& size)
{
    // The contour key prints its entries beside a 20-pixel box.
    constexpr float kContourTextOffset = 25.0f;
    float widest = 0.0f;
    for (const SLegendRowData& row : rows)
    {
        // A gap has no text and must not widen the legend.
        if (row.kind == ELegendRow::Gap)
        {
            continue;
        }
        widest = std::max(widest, LegendTextOffset(row.kind, size) + static_cast<float>(textWidth(row.text)));
        // The title was measured above; the key's entries lie further right and may be wider than
        // it.
        if (row.kind == ELegendRow::Contours)
        {
            for (const std::string& text : contourTexts)
            {
                widest = std::max(widest, kContourTextOffset + static_cast<float>(textWidth(text)));
            }
        }
    }
    // Rounded up so that a fraction of a pixel is not cut off: a widest text ending at 100.2 gives
    // 101 + 2 * 5 = 111 with the default gap. Without rows only the margin of 10 remains.
    return static_cast<int>(std::ceil(widest)) + 2 * size.gap;
}

} // namespace Groundel::View3D
