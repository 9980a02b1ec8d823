// The input sections of the utilities, the rail tracks and the construction stages.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;

namespace
{
constexpr int kNoUpperBound = 1 << 20;

// The longest referenced name, at least 7, plus one, at most `most` characters.
int ReferenceWidth(int longest, int most = 40)
{
    return std::min(std::max(longest, 7) + 1, most);
}

// Names of the records that utilities and tracks refer to, by number.
struct SNames
{
    const GroundelData& d;
    const std::string& Dimension(int n) const { return d.GetUtilityDimension(n).GetName(); }
    const std::string& Criteria(int n) const { return d.GetAcceptanceCriteria(n).GetName(); }
    const std::string& Polyline(int n) const { return d.GetPolyline(n).GetName(); }
};
} // namespace

void CResultsReport::WriteUtilityDimensions()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumUtilityDimensions();
    if (count == 0)
    {
        return;
    }
    Heading(Text(67));
    CTvtFormat::StartTable(m_output, {4, ClampedNameWidth(MaxNameLength(d.GetUtilityDimensions())), 7, 7});
    HeaderRow({Text(4041), Text(3806), Text(72), Text(73)});
    HeaderRow({"", "", UnitLabel(kDisplacement), UnitLabel(kDisplacement)});
    CTvtFormat::AddBlankLine(m_output);
    for (int j = 1; j <= count; ++j)
    {
        const CUtilityDimension& u = d.GetUtilityDimension(j);
        StartNumberedRow(j, u.GetName(), kNameFlags, 0);
        Cell(FormatValue(u.GetInternalDiameter(), kDisplacement, m_engineeringFormat), 0);
        Cell(FormatValue(u.GetWallThickness(), kDisplacement, m_engineeringFormat), 0);
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteAcceptanceCriteria()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumAcceptanceCriteria();
    if (count == 0)
    {
        return;
    }
    Heading(Text(68));
    std::vector<int> widths = {3, ClampedNameWidth(MaxNameLength(d.GetAcceptanceCriteria()))};
    widths.insert(widths.end(), 16, 5);
    widths.insert(widths.end(), 7, 4);
    CTvtFormat::StartTable(m_output, widths);
    const std::string disp = UnitLabel(kDisplacement);
    const std::string len = UnitLabel(kLength);
    const std::string microStrain = MicroStrainLabel();
    const std::vector<std::pair<std::string, std::string>> columns = {
        {"Ref.", ""},
        {"Name", ""},
        {"Criteria: Pullout: Threshold", ""},
        {"Criteria: Pullout: Threshold: Value", disp},
        {"Criteria: Pullout: Limit", ""},
        {"Criteria: Pullout: Limit: Value", disp},
        {"Criteria: Rotn.: Threshold", ""},
        {"Criteria: Rotn.: Threshold: Value", "[Deg]"},
        {"Criteria: Rotn.: Limit", ""},
        {"Criteria: Rotn.: Limit: Value", "[Deg]"},
        {"Criteria: Allowable Strain: Tension", ""},
        {"Criteria: Allowable Strain: Tension: Value", microStrain},
        {"Criteria: Allowable Strain: Compn.", ""},
        {"Criteria: Allowable Strain: Compn.: Value", microStrain},
        {"Criteria: Rad. of Curv.: Threshold", ""},
        {"Criteria: Rad. of Curv.: Threshold: Value", len},
        {"Criteria: Rad. of Curv.: Limit", ""},
        {"Criteria: Rad. of Curv.: Limit: Value", len},
        {"Factors: Pullout: Ax.", ""},
        {"Factors: Pullout: Flex.", ""},
        {"Factors: Rotn.", ""},
        {"Factors: Ax. Strain: Tension", ""},
        {"Factors: Ax. Strain: Compn.", ""},
        {"Factors: Flex. Strain: Tension", ""},
        {"Factors: Flex. Strain: Compn.", ""},
    };
    TitleAndUnitRows(columns);
    CTvtFormat::AddBlankLine(m_output);
    for (int j = 1; j <= count; ++j)
    {
        const CAcceptanceCriteria& c = d.GetAcceptanceCriteria(j);
        StartNumberedRow(j, c.GetName(), kNameFlags, 0);
        // Rotations and strains are shown as held (degrees, micro-strain).
        const struct
        {
            bool used;
            double value;
            int dimension;
        } criteria[] = {
            {c.IsPullout_Threshold_Used(), c.GetPullout_Threshold(), kDisplacement},
            {c.IsPullout_Limit_Used(), c.GetPullout_Limit(), kDisplacement},
            {c.IsRotation_Threshold_Used(), c.GetRotation_Threshold(), 0},
            {c.IsRotation_Limit_Used(), c.GetRotation_Limit(), 0},
            {c.IsAllowableStrain_Tension_Used(), c.GetAllowableStrain_Tension(), 0},
            {c.IsAllowableStrain_Compression_Used(), c.GetAllowableStrain_Compression(), 0},
            {c.IsRAD_Threshold_Used(), c.GetRAD_Threshold(), kLength},
            {c.IsRAD_Limit_Used(), c.GetRAD_Limit(), kLength},
        };
        for (const auto& criterion : criteria)
        {
            Cell(YesNo(criterion.used), kMarkFlags);
            if (criterion.used)
            {
                Cell(FormatValue(criterion.value, criterion.dimension, m_engineeringFormat), 0);
            }
            else
            {
                Cell("-", kMarkFlags);
            }
        }
        for (const double factor : {c.GetPulloutRF_Axial(), c.GetPulloutRF_Flexural(), c.GetRotationFactor(),
                                    c.GetAxialStrainRF_Tension(), c.GetAxialStrainRF_Compression(),
                                    c.GetBendingFactorTension(), c.GetBendingFactorCompression()})
        {
            Cell(FormatValue(factor, 0, m_engineeringFormat), 0);
        }
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteSpecificUtilities()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumSpecificUtilities();
    if (count == 0)
    {
        return;
    }
    auto utility = [&](int i) -> const CSpecificUtility& { return d.GetSpecificUtility(i); };
    const SNames names{d};
    auto dimensionName = [&](int n) -> const std::string& { return names.Dimension(n); };
    auto criteriaName = [&](int n) -> const std::string& { return names.Criteria(n); };
    auto lineName = [&](int n) -> const std::string& { return d.GetDisplacementLine(n).GetName(); };
    auto polylineName = [&](int n) -> const std::string& { return d.GetDisplacementPolyline(n).GetName(); };
    const int lines = d.NumDisplacementLines(false);
    const int polylines = d.NumDisplacementPolylines(false);
    int subLongest = 0;
    for (int i = 1; i <= count; ++i)
    {
        subLongest = std::max(subLongest, Tarvex::TvtTextLength(utility(i).GetSubUtilityName()));
    }
    const int lineWidth = ClampedNameWidth(LongestReferencedName(
        0, count, lines,
        [&](int i)
        { return utility(i).GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE ? utility(i).GetDisplacementLine() : 0; },
        lineName));
    Heading(Text(63));
    CTvtFormat::StartTable(
        m_output,
        {3, ClampedNameWidth(MaxNameLength(d.GetSpecificUtilities())), ClampedNameWidth(subLongest), 8,
         ReferenceWidth(LongestReferencedName(0, count, d.NumUtilityDimensions(),
                                              [&](int i) { return utility(i).GetDimension(); }, dimensionName),
                        kNoUpperBound),
         ClampedNameWidth(LongestReferencedName(0, count, d.NumAcceptanceCriteria(),
                                                [&](int i) { return utility(i).GetCriteria(); }, criteriaName)),
         5, lineWidth,
         ClampedNameWidth(LongestReferencedName(0, count, polylines,
                                                [&](int i) { return utility(i).GetDisplacementPolyline(); },
                                                polylineName)),
         5, 5, 5, 5, 5, 5});
    // "Utility Name" has no number here: the libraries serve another text under 104.
    HeaderRow({Text(4041), "Utility Name", Text(226), Text(273), Text(71), Text(68), Text(10), Text(366), Text(427),
               Text(3813), "Poly segs continuous : Pullout", "Poly segs continuous : Strain", Text(3833), Text(3834),
               Text(157)});
    const std::string length = UnitLabel(kLength);
    HeaderRow({"", "", "", "", "", "", "", "", "", length, "", "", length, length, length});
    for (int i = 1; i <= count; ++i)
    {
        const CSpecificUtility& u = utility(i);
        const bool jointed = u.GetUtilityType() == CUtility::JOINTED;
        StartNumberedRow(i, u.GetName(), kNameFlags, kNameFlags);
        Cell(u.GetSubUtilityName(), kNameFlags);
        Cell(YesNo(jointed), kValueFlags);
        Cell(NameOrNumber(u.GetDimension(), d.NumUtilityDimensions(), dimensionName), kNameFlags);
        Cell(NameOrNumber(u.GetCriteria(), d.NumAcceptanceCriteria(), criteriaName), kNameFlags);
        const auto type = u.GetDisplacementDataType();
        if (type == CSpecificUtility::DISPLACEMENT_LINE)
        {
            Cell("Line", kNameFlags);
            const int line = u.GetDisplacementLine();
            if (Exists(line, lines))
            {
                Cell(lineName(line), kNameFlags);
                Cell("-", kMarkFlags);
                Cell(FormatValue(d.GetDisplacementLineLengthInPlan(line), kLength, m_engineeringFormat), kValueFlags);
            }
            else
            {
                Cell(Int(line), kNameFlags);
                Cell("-", kMarkFlags);
                Cell("-", kMarkFlags);
            }
            Cell("-", kMarkFlags);
            Cell("-", kMarkFlags);
        }
        else if (type == CSpecificUtility::DISPLACEMENT_POLYLINE)
        {
            Cell("Polyline", kNameFlags);
            const int polyline = u.GetDisplacementPolyline();
            Cell("-", kMarkFlags);
            if (Exists(polyline, polylines))
            {
                Cell(polylineName(polyline), kNameFlags);
                Cell(FormatValue(d.GetDisplacementPolylineLength(polyline), kLength, m_engineeringFormat),
                     kValueFlags);
                Cell(YesNo(u.GetPolySegContinuousPullouts()), kMarkFlags);
                Cell(YesNo(u.GetPolySegContinuousStrains()), kMarkFlags);
            }
            else
            {
                Cell(Int(polyline), kNameFlags);
                for (int k = 0; k < 3; ++k)
                {
                    Cell("-", kMarkFlags);
                }
            }
        }
        else
        {
            // A data type this program does not know (a file edited by hand): nothing to name.
            for (int k = 0; k < 6; ++k)
            {
                Cell("-", kMarkFlags);
            }
        }
        Cell(FormatValue(u.GetLineStart(), kLength, m_engineeringFormat), kValueFlags);
        Cell(FormatValue(u.GetLineEnd(), kLength, m_engineeringFormat), kValueFlags);
        Cell(jointed ? FormatValue(u.GetPipeLength(), kLength, m_engineeringFormat) : std::string("-"), kValueFlags);
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteGenericUtilities()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumGenericUtilities();
    if (count == 0)
    {
        return;
    }
    auto utility = [&](int i) -> const CGenericUtility& { return d.GetGenericUtility(i); };
    const SNames names{d};
    auto dimensionName = [&](int n) -> const std::string& { return names.Dimension(n); };
    auto criteriaName = [&](int n) -> const std::string& { return names.Criteria(n); };
    auto polylineName = [&](int n) -> const std::string& { return names.Polyline(n); };
    Heading(Text(154));
    CTvtFormat::StartTable(
        m_output,
        {3, ClampedNameWidth(MaxNameLength(d.GetGenericUtilities())), 8,
         ReferenceWidth(LongestReferencedName(0, count, d.NumUtilityDimensions(),
                                              [&](int i) { return utility(i).GetDimension(); }, dimensionName)),
         ReferenceWidth(LongestReferencedName(0, count, d.NumAcceptanceCriteria(),
                                              [&](int i) { return utility(i).GetCriteria(); }, criteriaName)),
         ReferenceWidth(LongestReferencedName(0, count, d.NumPolylines(),
                                              [&](int i) { return utility(i).GetPolyline(); }, polylineName)),
         5, 5, 5, 5});
    HeaderRow({Text(4041), Text(3806), Text(273), Text(71), Text(68), Text(138), Text(157),
                                 "Transect: Interval", "Transect: Length",
                                 "Transect: No. of Disp. Points"});
    CTvtFormat::StartTableRow(m_output);
    for (int i = 0; i < 6; ++i)
    {
        HeaderCell("", 0);
    }
    for (int i = 0; i < 3; ++i)
    {
        HeaderCell(UnitLabel(kLength));
    }
    HeaderCell("");
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= count; ++i)
    {
        const CGenericUtility& u = utility(i);
        const bool jointed = u.GetUtilityType() == CUtility::JOINTED;
        StartNumberedRow(i, u.GetName(), kNameFlags, kNameFlags);
        Cell(YesNo(jointed), kMarkFlags);
        Cell(NameOrNumber(u.GetDimension(), d.NumUtilityDimensions(), dimensionName), kMarkFlags);
        Cell(NameOrNumber(u.GetCriteria(), d.NumAcceptanceCriteria(), criteriaName), kMarkFlags);
        Cell(NameOrNumber(u.GetPolyline(), d.NumPolylines(), polylineName), kMarkFlags);
        Cell(jointed ? FormatValue(u.GetPipeLength(), kLength, m_engineeringFormat) : std::string("-"), kMarkFlags);
        Cell(FormatValue(u.GetInterval(), kLength, m_decimalFormat), kMarkFlags);
        Cell(FormatValue(u.GetLength(), kLength, m_decimalFormat), kMarkFlags);
        Cell(Int(u.GetDispPoints()), kMarkFlags);
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteRailAcceptanceCriteria()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumRailAcceptanceCriteria();
    if (count == 0)
    {
        return;
    }
    Heading(Text(452));
    std::vector<int> widths = {3, ClampedNameWidth(MaxNameLength(d.GetRailAcceptanceCriteria()))};
    widths.insert(widths.end(), 14, 8);
    CTvtFormat::StartTable(m_output, widths);
    const std::string disp = UnitLabel(kDisplacement);
    const std::string len = UnitLabel(kLength);
    const std::vector<std::pair<std::string, std::string>> columns = {
        {Text(4041), ""},
        {Text(3806), ""},
        {"Cant: Threshold", ""},
        {"Cant: Threshold: Value", disp},
        {"Cant: Limit", ""},
        {"Cant: Limit: Value", disp},
        {"Twist (short base): Base", len},
        {"Twist (short base): Threshold", ""},
        {"Twist (short base): Threshold: Value", disp},
        {"Twist (short base): Limit", ""},
        {"Twist (short base): Limit: Value", disp},
        {"Twist (long base): Base", len},
        {"Twist (long base): Threshold", ""},
        {"Twist (long base): Threshold: Value", disp},
        {"Twist (long base): Limit", ""},
        {"Twist (long base): Limit: Value", disp},
    };
    TitleAndUnitRows(columns);
    CTvtFormat::AddBlankLine(m_output);
    for (int j = 1; j <= count; ++j)
    {
        const CRailAcceptanceCriteria& c = d.GetRailAcceptanceCriteria(j);
        auto pair = [&](bool used, double value)
        {
            Cell(YesNo(used), kMarkFlags);
            if (used)
            {
                Cell(FormatValue(value, kDisplacement, m_engineeringFormat), 0);
            }
            else
            {
                Cell("-", kMarkFlags);
            }
        };
        StartNumberedRow(j, c.GetName(), 0, 0);
        for (int type = 0; type < 3; ++type)
        {
            if (type > 0)
            {
                Cell(FormatValue(c.GetBase(type), kLength, m_engineeringFormat), 0);
            }
            pair(c.IsThresholdUsed(type), c.GetThresholdValue(type));
            pair(c.IsLimitUsed(type), c.GetLimitValue(type));
        }
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteRailTracks()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumRailTracks();
    if (count == 0)
    {
        return;
    }
    auto track = [&](int i) -> const CRailTrack& { return d.GetRailTrack(i); };
    auto polylineName = [&](int n) -> const std::string& { return d.GetPolyline(n).GetName(); };
    auto criteriaName = [&](int n) -> const std::string& { return d.GetRailAcceptanceCriteria(n).GetName(); };
    int subLongest = 0;
    for (int i = 1; i <= count; ++i)
    {
        subLongest = std::max(subLongest, Tarvex::TvtTextLength(track(i).GetSubRailTrackName()));
    }
    Heading(Text(448));
    // Eleven columns, eleven widths: the surface type laid out to its text.
    CTvtFormat::StartTable(
        m_output,
        {3, ClampedNameWidth(MaxNameLength(d.GetRailTracks())), ReferenceWidth(subLongest),
         ReferenceWidth(LongestReferencedName(0, count, d.NumPolylines(), [&](int i) { return track(i).GetPolyline(); },
                                              polylineName)),
         8, 8, 8, 8,
         ReferenceWidth(LongestReferencedName(0, count, d.NumRailAcceptanceCriteria(),
                                              [&](int i) { return track(i).GetCriteria(); }, criteriaName)),
         8, 0});
    HeaderRow({Text(4041), Text(450), Text(451), Text(138), Text(3816), Text(4055), Text(4057), Text(449), Text(452), Text(120), Text(3818)});
    const std::string len = UnitLabel(kLength);
    HeaderRow({"", "", "", "", len, len, len, len, "", len, ""});
    for (int i = 1; i <= count; ++i)
    {
        const CRailTrack& t = track(i);
        const int polyline = t.GetPolyline();
        StartNumberedRow(i, t.GetName(), kNameFlags, kNameFlags);
        Cell(t.GetSubRailTrackName(), kNameFlags);
        Cell(NameOrNumber(polyline, d.NumPolylines(), polylineName), kNameFlags);
        if (Exists(polyline, d.NumPolylines()))
        {
            Cell(FormatValue(d.GetPolyline(polyline).Len(false), kLength, m_engineeringFormat), kValueFlags);
        }
        else
        {
            Cell("-", kMarkFlags);
        }
        for (const double v : {t.GetPolylineStart(), t.GetPolylineEnd(), t.GetWidth()})
        {
            Cell(FormatValue(v, kLength, m_engineeringFormat), kValueFlags);
        }
        Cell(NameOrNumber(t.GetCriteria(), d.NumRailAcceptanceCriteria(), criteriaName), kNameFlags);
        Cell(FormatValue(t.GetAssessmentInterval(), kLength, m_engineeringFormat), kValueFlags);
        Cell(Tarvex::Data::CDisplacementData::StringifySurfaceType(
                 static_cast<Tarvex::Data::CDisplacementData::ESurfaceType>(t.GetSurfaceType())),
             0);
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteStages()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumStages(false, false);
    if (count == 0)
    {
        return;
    }
    int longest = 0;
    for (int i = 1; i <= count; ++i)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(d.GetStage(i, true).GetName()));
    }
    Heading(Text(293));
    CTvtFormat::StartTable(m_output, {3, ReferenceWidth(longest), 15, 15, 15});
    HeaderRow({Text(4041), Text(3806), Text(3674), "Excavations: Polygonal",
                                 "Excavations: Circular"});
    // With smoothing on the list runs on to 2n: the smoothed copies repeat stages 1 .. n.
    for (int i = 1; i <= count; ++i)
    {
        const CStage& stage = d.GetStage(i, true);
        StartNumberedRow(i, stage.GetName(), kNameFlags, kNameFlags);
        // The lists as the stages table and dialog show them: "1 to 3", "2 4", "none".
        Cell(stage.GetTunnels().String(), kValueFlags);
        Cell(stage.GetPolygonalExcavations().String(), kValueFlags);
        Cell(stage.GetCircularExcavations().String(), kValueFlags);
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteStageProperties()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumStageProperties();
    if (count == 0)
    {
        return;
    }
    const int stages = static_cast<int>(d.GetStages().size());
    auto stageName = [&](int n) -> const std::string& { return d.GetStage(n).GetName(); };
    Heading(Text(296));
    CTvtFormat::StartTable(
        m_output, {3, 3,
                   ReferenceWidth(LongestReferencedName(0, count, stages,
                                                        [&](int j) { return d.GetStageProperty(j).GetStage(); }, stageName)),
                   20, 12, 12, 15, 8, 8});
    HeaderRow({"Ref.", "Stage Ref.", "Stage Name", "Element: Type", "Element: Ref(s)", "Property: Tunnel",
                          "Property: Excavation", "Property: Units", "Property: Value(s)"});
    std::vector<std::string> types;
    for (const unsigned id : CStageProperty::ELEMENT_TYPE_STRING_IDS)
    {
        types.push_back(Text(id));
    }
    std::vector<std::string> tunnelProperties;
    for (const unsigned id : CStageProperty::TUNNEL_PROPERTY_STRING_IDS)
    {
        tunnelProperties.push_back(Text(id));
    }
    std::vector<std::string> excavationProperties;
    for (const unsigned id : CStageProperty::EXCAVATION_PROPERTY_STRING_IDS)
    {
        excavationProperties.push_back(Text(id));
    }
    for (int j = 1; j <= count; ++j)
    {
        const CStageProperty& p = d.GetStageProperty(j);
        StartStripedRow(j);
        Cell(Int(j), kNameFlags);
        Cell(Int(p.GetStage()), kNameFlags);
        if (Exists(p.GetStage(), stages))
        {
            Cell(stageName(p.GetStage()), kNameFlags);
        }
        else
        {
            Cell("-", kMarkFlags);
        }
        Cell(TextAt(types, p.GetElementType()), kNameFlags);
        Cell(p.GetRefs().String(), kValueFlags);
        Cell(TextAt(tunnelProperties, p.GetTunnelProperty()), kNameFlags);
        Cell(TextAt(excavationProperties, p.GetExcavationProperty()), kNameFlags);
        Cell(Units().Label(p.GetDimension(), false, false), kMarkFlags);
        std::string values;
        p.GetValuesAsString(values, Units(), nullptr);
        Cell(values, 0);
        EndRow();
    }
    EndTableAndBlank();
}

} // namespace Groundel::Report
