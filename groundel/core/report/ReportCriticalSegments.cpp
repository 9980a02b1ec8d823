// The critical segments of every building (a group of specific buildings sharing a name) per
// stage: the summaries the building-damage exporter collects, one row per damage parameter.

#include "groundel/core/export/ExporterBDA.h"
#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/damage/buildings/BuildingSummary.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"

#include <cmath>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;

namespace
{
constexpr unsigned kCriticalFlags = 1; // the value of the row's own parameter

// Within 1e-10 of -1: a number the summary never filled in.
bool Unset(double value)
{
    return std::fabs(value + 1.0) < 1e-10;
}

// The parameter is used directly as an index into the table of text numbers, without a range
// check. It must lie from 0 to NumParameters - 1, as it does in the loops that call this.
std::string ParameterText(int parameter)
{
    return ServeString(GroundelBuildingSummary::PARAMETERS_STRING_IDS[static_cast<std::size_t>(parameter)]);
}
} // namespace

// Pairs a summary with the number of the first building in its group, because the summary stands
// for several sub-buildings while the table has room for one reference. The number is 0 when the
// group has no entries.
struct CResultsReport::SBuildingSummaryRow
{
    GroundelBuildingSummary summary;
    int firstBuilding = 0;
};

// Works in two passes: all summaries are collected first, then the table is written. The column
// widths depend on the longest text in any row, so no row can go out before the last stage has
// been collected.
void CResultsReport::WriteSpecificBuildingCriticalSegments()
{
    const GroundelData& d = *m_source.data;
    Heading(Text(3860));
    std::vector<std::vector<SBuildingSummaryRow>> collected(static_cast<std::size_t>(d.NumStages(true, false)));
    // The exporter reads the model and changes nothing; it keeps the report's own document.
    Export::SExportDocument doc{const_cast<GroundelData*>(&d), m_source.units, m_source.filePath, std::string()};
    for (int stage = 0; stage < d.NumStages(true, false); ++stage)
    {
        // An unselected stage keeps its empty slot in the list, so the position in it is still the
        // stage number. With three stages and stage 1 selected, slots 0 and 2 are empty and slot 1
        // holds the rows.
        if (m_iStage != -1 && stage != m_iStage)
        {
            continue;
        }
        Export::CExporterBDA exporter(&doc);
        std::vector<GroundelBuildingSummary> summaries;
        std::string log;
        exporter.CollectBuildingSummaries(stage, summaries, log);
        // Summaries and groups are matched by position, so the groups may be read only after
        // CollectBuildingSummaries has run on this same exporter. The loop stops at the shorter of
        // the two lists.
        for (std::size_t i = 0; i < summaries.size() && i < exporter.m_groups.size(); ++i)
        {
            const auto& entries = exporter.m_groups[i].m_subBuildings;
            // The summary is moved out, so summaries[i] must not be read after this point.
            collected[static_cast<std::size_t>(stage)].push_back(
                {std::move(summaries[i]), entries.empty() ? 0 : entries.front().m_iBuilding});
        }
    }
    StartSpecificBuildingCriticalSegmentsTable(collected);
    AddSpecificBuildingCriticalSegmentsRows(collected);
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

// Finds the widths from the collected rows, then writes the widths, titles and units, with sixteen
// entries in each list. Without any rows the parameter and sub-building widths stay at their
// minimum.
void CResultsReport::StartSpecificBuildingCriticalSegmentsTable(
    const std::vector<std::vector<SBuildingSummaryRow>>& collected)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetSpecificBuildings());
    int parameter = 7;
    int critical = 7;
    for (const auto& stage : collected)
    {
        for (const SBuildingSummaryRow& row : stage)
        {
            for (int p = 0; p < GroundelBuildingSummary::NumParameters; ++p)
            {
                parameter = std::max(parameter, Tarvex::TvtTextLength(ParameterText(p)));
                critical = std::max(critical,
                                    Tarvex::TvtTextLength(row.summary.GetCriticalSegInfo(p).GetCriticalSubBuilding()));
            }
        }
    }
    // Name widths are held between 7 and 39 and then get one more for spacing: a longest text of 3
    // gives 8, and one of 50 gives 40.
    CTvtFormat::StartTable(m_output, {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1,
                                      std::clamp(parameter, 7, 39) + 1, std::clamp(critical, 7, 39) + 1, 8, 5, 5, 8,
                                      5, 5, 5, 5, 5, 18});
    ResultHeaderRow({"Stage: Ref.", "Stage: Name", "Specific Building: Ref.", "Specific Building: Name", Text(264),
                     Text(3861), Text(3862), Text(3840), Text(3863), Text(3827), Text(3864), Text(3865), Text(3854),
                     Text(3702), Text(3703), Text(3828)});
    const std::string length = UnitLabel(kLength);
    ResultHeaderRow({"", "", "", "", "", "", "", length, length, "", "", UnitLabel(kDisplacement),
                     UnitLabel(kPercentage), length, length, ""});
    CTvtFormat::AddBlankLine(m_output);
}

// Writes one row per damage parameter for each building summary. The stage and building cells
// appear on the first row they apply to and are blank afterwards, unless m_bFullyPopulate asks for
// them on each row.
void CResultsReport::AddSpecificBuildingCriticalSegmentsRows(
    const std::vector<std::vector<SBuildingSummaryRow>>& collected)
{
    const GroundelData& d = *m_source.data;
    // A chosen building is found by the form of its name that the summaries carry.
    const std::string chosen = m_iElement != -1 && Exists(m_iElement + 1, d.NumSpecificBuildings())
                                   ? Export::ValidFileName(d.GetSpecificBuilding(m_iElement + 1).GetName())
                                   : std::string();
    int row = 0;
    for (std::size_t stage = 0; stage < collected.size(); ++stage)
    {
        if (m_iStage != -1 && static_cast<int>(stage) != m_iStage)
        {
            continue;
        }
        m_bNewStage = true;
        for (const SBuildingSummaryRow& entry : collected[stage])
        {
            const GroundelBuildingSummary& summary = entry.summary;
            if (m_iElement != -1 && summary.GetBuildingName() != chosen)
            {
                continue;
            }
            m_bNewElement = true;
            for (int p = 0; p < GroundelBuildingSummary::NumParameters; ++p)
            {
                // The counter runs on across buildings and stages, so the alternation of odd and
                // even rows does not restart with a new group: the first row is even, the second
                // odd.
                m_bOddRow = row++ % 2 != 0;
                StartRow();
                if (m_bNewStage || m_bFullyPopulate)
                {
                    Cell(Int(static_cast<int>(stage)), kNameFlags);
                    Cell(d.GetStageName(static_cast<int>(stage)), kNameFlags);
                }
                else
                {
                    Cell(" ", kValueFlags);
                    Cell(" ", kValueFlags);
                }
                if (m_bNewElement || m_bFullyPopulate)
                {
                    Cell(Int(entry.firstBuilding), kNameFlags);
                    Cell(summary.GetBuildingName(), kNameFlags);
                }
                else
                {
                    Cell(" ", kValueFlags);
                    Cell(" ", kValueFlags);
                }
                // Cleared only after both tests above, and before the log branch can skip the rest
                // of the loop, so a row that shows a log also counts as the first row of its stage
                // and building.
                m_bNewStage = false;
                m_bNewElement = false;
                // A summary that carries a log shows that text in place of its figures.
                if (!summary.GetLog().empty())
                {
                    Cell(summary.GetLog(), 0, 7);
                    EndRow();
                    continue;
                }
                AddCriticalSegmentCells(summary.GetCriticalSegInfo(p), p);
                EndRow();
            }
        }
    }
}

// Fills the twelve cells after the stage and building columns. Each row shows all figures of one
// critical segment, and the figure that made the segment critical, the row's own parameter, is
// marked with kCriticalFlags.
void CResultsReport::AddCriticalSegmentCells(const CCriticalSegmentInformation& r, int parameter)
{
    auto number = [this](double value, int dimension, unsigned flags)
    {
        if (Unset(value))
        {
            Cell("-", kValueFlags);
        }
        else
        {
            Cell(FormatValue(value, dimension, m_engineeringFormat), flags);
        }
    };
    // The summary holds curvature, while the table shows its reciprocal, the radius: 0.002 becomes
    // 500 before unit conversion. A curvature of zero has no finite radius, so it is shown as a
    // dash and the division is avoided.
    auto radius = [&](int own)
    {
        const double c = r.GetMaxCurvature();
        if (Unset(c))
        {
            Cell("-", kValueFlags);
            return;
        }
        Cell(c == 0.0 ? std::string("-") : FormatValue(1.0 / c, kLength, m_engineeringFormat),
             parameter == own ? kCriticalFlags : kValueFlags);
    };
    Cell(ParameterText(parameter), 0);
    Cell(r.GetCriticalSubBuilding(), 0);
    Cell(r.GetCriticalSegment() == -1 ? std::string("-") : Int(r.GetCriticalSegment()), kMarkFlags);
    number(r.GetStart(), kLength, 0);
    number(r.GetEnd(), kLength, 0);
    Cell(r.GetCriticalCurvature(), 0);
    number(r.GetMaxSlope(), 0, parameter == GroundelBuildingSummary::MaxSlope ? kCriticalFlags : 0);
    number(r.GetMaxSettlement(), kDisplacement, parameter == GroundelBuildingSummary::MaxSettlement ? kCriticalFlags : 0);
    number(r.GetMaxTensileStrain(), kPercentage,
           parameter == GroundelBuildingSummary::MaxTensileStrain ? kCriticalFlags : 0);
    // The radius goes only into the column that matches the segment's own curvature, and the other
    // column gets a dash. The comparison is between texts, so the summary's text must be the one
    // GetCurvatureAsString gives.
    if (r.GetCriticalCurvature() == CBuildingDamageResult::GetCurvatureAsString(Tarvex::GeoGlobal::Hogging))
    {
        radius(GroundelBuildingSummary::MinRadiusOfCurvatureHogging);
    }
    else
    {
        Cell("-", kValueFlags);
    }
    if (r.GetCriticalCurvature() == CBuildingDamageResult::GetCurvatureAsString(Tarvex::GeoGlobal::Sagging))
    {
        radius(GroundelBuildingSummary::MinRadiusOfCurvatureSagging);
    }
    else
    {
        Cell("-", kValueFlags);
    }
    // A category of -1 means none was set, so it becomes a dash and is not passed to
    // DamageCategoryText.
    Cell(r.GetDamageCategory() == -1 ? std::string("-") : DamageCategoryText(r.GetDamageCategory()), 0);
}

} // namespace Groundel::Report
