// The specific-utility results sections: coordinates and displacements at the joints, and the
// pull-outs and rotations with their checks against the utility's acceptance criteria.

#include "groundel/core/report/InputSectionSupport.h"
#include "tvutil/format/DisplayText.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;

namespace
{
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

const CAcceptanceCriteria* CriteriaOf(const GroundelData& d, const CUtility& utility)
{
    const int n = utility.GetCriteria();
    return Exists(n, d.NumAcceptanceCriteria()) ? &d.GetAcceptanceCriteria(n) : nullptr;
}

// "-" for a check not in use; "OK" when the criterion lies strictly beyond the value (strictly
// below it for a radius of curvature), so that a value equal to it fails.
std::string UtilityCheck(bool used, double criterion, double value, bool below)
{
    if (!used)
    {
        return "-";
    }
    return (below ? criterion < value : criterion > value) ? "OK" : "Fails";
}
} // namespace

namespace
{
const std::vector<std::string> kSpecificUtilityIds = {"Stage: Ref.", "Stage: Name", "Specific Utility: Ref.",
                                                      "Specific Utility: Name", "Sub-utility Name"};
const std::vector<std::string> kGenericUtilityIds = {"Stage: Ref.", "Stage: Name", "Generic Utility: Ref.",
                                                     "Generic Utility: Name", "Transect: Ref."};
} // namespace

void CResultsReport::WriteResultHeaderRows(const std::vector<std::string>& ids, const std::vector<std::string>& titles,
                                           const std::vector<std::string>& units, bool blankLine)
{
    std::vector<std::string> first = ids;
    first.insert(first.end(), titles.begin(), titles.end());
    ResultHeaderRow(first);
    std::vector<std::string> second(ids.size(), "");
    second.insert(second.end(), units.begin(), units.end());
    ResultHeaderRow(second);
    if (blankLine)
    {
        CTvtFormat::AddBlankLine(m_output);
    }
}

void CResultsReport::WriteJointDisplacementHeaders(const std::vector<std::string>& ids)
{
    std::vector<std::string> titles = {"Iteration", Text(159), "x", "y", "z"};
    for (const char* place : {"(n)", "(n-Lp)", "(n+Lp)"})
    {
        for (const char* what : {"x", "y", "z", "H//", "Hperp."})
        {
            titles.push_back(std::string("<symbol>d</symbol>") + what + place);
        }
    }
    std::vector<std::string> units = {""};
    units.resize(5, UnitLabel(kLength));
    units.resize(20, UnitLabel(kDisplacement));
    WriteResultHeaderRows(ids, titles, units, true);
}

void CResultsReport::WritePulloutHeaders(const std::vector<std::string>& ids)
{
    std::vector<std::string> titles = {"Iteration", Text(159), "x", "y", "z"};
    for (const char* part : {"Left Seg.: Ax.", "Left Seg.: Flex.", "Right Seg.: Ax.", "Right Seg.: Flex.",
                             "Total: Ax.", "Total: Flex.", "Total: Total"})
    {
        for (const char* f : {": Unfactored", ": Factored"})
        {
            titles.push_back(std::string("Pullout: ") + part + f);
        }
    }
    for (const char* h : {"Check: Pullout: Threshold", "Check: Pullout: Limit", "Rotation: Unfactored",
                          "Rotation: Factored", "Check: Rotation: Threshold", "Check: Rotation: Limit"})
    {
        titles.push_back(h);
    }
    titles.push_back(Text(391));
    std::vector<std::string> units = {""};
    units.resize(5, UnitLabel(kLength));
    units.resize(19, UnitLabel(kDisplacement));
    for (const char* u : {"", "", "[Deg]", "[Deg]", "", "", ""})
    {
        units.push_back(u);
    }
    WriteResultHeaderRows(ids, titles, units, false);
}

void CResultsReport::WriteStrainHeaders(const std::vector<std::string>& ids)
{
    const std::string length = UnitLabel(kLength);
    const std::string micro = MicroStrainLabel();
    WriteResultHeaderRows(ids,
                          {Text(159), "x", "y", "z", "Ax. Strain: Unfactored", "Ax. Strain: Factored",
                           "Flexural: Tension: Unfactored", "Flexural: Tension: Factored",
                           "Flexural: Compn.: Unfactored", "Flexural: Compn.: Factored", "Tension: Total: Unfactored",
                           "Tension: Total: Factored", "Check: Tension", "Compn.: Total: Unfactored",
                           "Compn.: Total: Factored", "Check: Compn.", "Rad. of Curv.",
                           "Check: Rad. of Curv.: Threshold", "Check: Rad. of Curv.: Limit",
                           "Peak Flex. Tens. Strain Orientn. Angle (w.r.t. Global Axis)"},
                          {length, length, length, length, micro, micro, micro, micro, micro, micro, micro, micro, "",
                           micro, micro, "", length, "", "", "[Deg]"},
                          true);
}

void CResultsReport::WriteMaximumHeaders(const std::vector<std::string>& ids, const std::string& verticalValue)
{
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    const std::string micro = MicroStrainLabel();
    WriteResultHeaderRows(ids,
                          {"Max. Pullout: Factored: Location", "Max. Pullout: Factored: Value",
                           "Max. Rotation: Factored: Location", "Max. Rotation: Factored: Value",
                           "Max. Strain: Tension: Factored: Location", "Max. Strain: Tension: Factored: Value",
                           "Max. Strain: Compn.: Factored: Location", "Max. Strain: Compn.: Factored: Value",
                           "Min. Rad. of Curv.: Location", "Min. Rad. of Curv.: Value", "Max. Disp.: Vert.: Location",
                           verticalValue, "Max. Disp: Horiz. x: Location", "Max. Disp: Horiz. x: Value",
                           "Max. Disp: Horiz. y: Location", "Max. Disp: Horiz. y: Value"},
                          {length, disp, length, "[Deg]", length, micro, length, micro, length, length, length, disp,
                           length, disp, length, disp},
                          true);
}

void CResultsReport::StartUtilityTable(int columns, const std::vector<int>& further)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetSpecificUtilities());
    const int subName = m_iElement == -1 ? d.GetMaxSubUtilityNameLength()
                        : Exists(m_iElement + 1, d.NumSpecificUtilities())
                            ? Tarvex::TvtTextLength(d.GetSpecificUtility(m_iElement + 1).GetSubUtilityName())
                            : 0;
    std::vector<int> widths = {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1, std::clamp(subName, 7, 39) + 1};
    widths.insert(widths.end(), further.begin(), further.end());
    widths.resize(static_cast<std::size_t>(columns), 0);
    CTvtFormat::StartTable(m_output, widths);
}

void CResultsReport::ResultHeaderRow(const std::vector<std::string>& cells)
{
    // Every header of a results table keeps the header style, an empty one too.
    HeaderRow(cells, kHeaderFlags);
}

void CResultsReport::AddUtilityFillerRow(int stage, int utility, int& rowCounter, bool withSubName,
                                         const std::vector<std::string>& lead, const std::string& message,
                                         unsigned flags, int columns)
{
    const CSpecificUtility& u = m_source.data->GetSpecificUtility(utility);
    AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), withSubName,
                            withSubName ? u.GetSubUtilityName() : std::string());
    for (const std::string& text : lead)
    {
        Cell(text, 0);
    }
    Cell(message, flags, 7);
    AddBlankCells(columns - (withSubName ? 5 : 4) - static_cast<int>(lead.size()) - 7);
    EndRow();
}

void CResultsReport::StartSpecificUtilityDisplacementTable()
{
    StartUtilityTable(25, {8, 12, 8, 8, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 12});
    WriteJointDisplacementHeaders(kSpecificUtilityIds);
}

void CResultsReport::AddIterationCell(int iteration, bool first)
{
    if (first || m_bFullyPopulate)
    {
        Cell(Int(iteration), kMarkFlags);
    }
    else
    {
        Cell("", 0);
    }
}

void CResultsReport::AddJointDisplacementCells(const CPulloutAndRotation& joint, const Vec3<double>& at,
                                              unsigned locationFlags)
{
    Cell(FormatValue(joint.GetLocation(), kLength, m_decimalFormat), locationFlags);
    for (double v : {at.x, at.y, at.z})
    {
        Cell(FormatValue(v, kLength, m_decimalFormat), 0);
    }
    const CUtilityLocationInfo& info = joint.GetLocationInfo();
    for (int place = 0; place < CUtilityLocationInfo::NUM_POSITIONS; ++place)
    {
        const Vec3<double>& m = info.GetPosition(place);
        for (double v : {m.x, m.y, m.z, info.GetValue(2 * place), info.GetValue(2 * place + 1)})
        {
            Cell(FormatValue(v, kDisplacement, m_decimalFormat), 0);
        }
    }
}

void CResultsReport::AddSpecificUtilityDisplacementRows(int stage, int utility, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CSpecificUtility& u = d.GetSpecificUtility(utility);
    if (u.GetUtilityType() == CUtility::CONTINUOUS)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, "Unjointed", kNameFlags, 25);
        return;
    }
    if (u.NumPulloutAndRotationIterations(stage) == 0)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, "No iterations", kNameFlags, 25);
        return;
    }
    const auto& iterations = u.GetPulloutAndRotationIterations(stage);
    for (std::size_t g = 0; g < iterations.size(); ++g)
    {
        bool first = true;
        for (const CPulloutAndRotation& joint : iterations[g])
        {
            AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), true, u.GetSubUtilityName());
            AddIterationCell(static_cast<int>(g) + 1, first);
            first = false;
            AddJointDisplacementCells(joint, d.GetUtilityPointAtADistFromItsStart(utility, joint.GetLocation()),
                                      kValueFlags);
            EndRow();
        }
    }
}

void CResultsReport::StartSpecificUtilityPulloutTable()
{
    StartUtilityTable(31, {8});
    WritePulloutHeaders(kSpecificUtilityIds);
}

void CResultsReport::WriteSpecificUtilityPulloutsAndRotations()
{
    Heading(Text(31));
    StartSpecificUtilityPulloutTable();
    WriteCheckedUtilityRows(true, false, &CResultsReport::AddSpecificUtilityPulloutRows);
}

void CResultsReport::WriteCheckedUtilityRows(bool specific, bool strains, CheckedUtilityRows rows)
{
    const GroundelData& d = *m_source.data;
    std::string summary;
    bool anyFailure = false;
    bool polylineNote = false;
    int row = 0;
    ForEachStageAndElement(specific ? d.NumSpecificUtilities() : d.NumGenericUtilities(),
                           [&](int stage, int j)
                           {
                               if (specific)
                               {
                                   const CSpecificUtility& u = d.GetSpecificUtility(j);
                                   polylineNote = polylineNote ||
                                                  (u.GetDisplacementDataType() ==
                                                       CSpecificUtility::DISPLACEMENT_POLYLINE &&
                                                   (strains ? u.GetPolySegContinuousStrains()
                                                            : u.GetPolySegContinuousPullouts()));
                               }
                               if (!(this->*rows)(stage, j, row, summary))
                               {
                                   anyFailure = true;
                               }
                           });
    EndCheckedTable(anyFailure, summary, strains);
    if (polylineNote)
    {
        AddPolylineNote(strains ? 65 : 166, strains ? 64 : 59);
    }
}

void CResultsReport::EndCheckedTable(bool anyFailure, const std::string& summary, bool strains)
{
    CTvtFormat::EndTable(m_output);
    if (anyFailure)
    {
        CTvtFormat::AddBlankLine(m_output);
        CTvtFormat::AddString(m_output, "Summary: ", 1);
        CTvtFormat::AddString(m_output, summary, 0);
    }
    AddNote(Text(strains ? 388 : 29));
    if (strains)
    {
        CTvtFormat::AddList(m_output,
                            "Note: The peak flexural tensile strain orientation angle is measured with respect to "
                            "the global z-axis by looking at the end point of the utility from the start point. "
                            "Anti-clockwise is positive.",
                            0);
        CTvtFormat::AddBlankLine(m_output);
    }
}

std::string CResultsReport::FailureSentence(const char* kind, int stage, int element, const Vec3<double>& at) const
{
    const double c = Units().Conversion(kLength);
    return fmt::sprintf("There is failure at one(or many) location(s). e.g. Stage %i, %s %i, location (%lf|%lf|%lf)\n",
                        stage, kind, element, at.x * c, at.y * c, at.z * c);
}

bool CResultsReport::AddPulloutCells(const CPulloutAndRotation& joint, const Vec3<double>& at,
                                     const CAcceptanceCriteria& c, Vec3<double>& failure)
{
    const double f = c.GetPulloutRF_Axial();
    const double g = c.GetPulloutRF_Flexural();
    bool ok = true;
    Cell(FormatValue(joint.GetLocation(), kLength, m_decimalFormat), 0);
    for (double v : {at.x, at.y, at.z})
    {
        Cell(FormatValue(v, kLength, m_decimalFormat), 0);
    }
    const double pullout = joint.GetPulloutTotal_Factored(c);
    for (double v : {joint.GetPullout_Axial_Left(), joint.GetPullout_Axial_Left() * f, joint.GetPullout_Flexural(),
                     joint.GetPullout_Flexural() * g, joint.GetPullout_Axial_Right(),
                     joint.GetPullout_Axial_Right() * f, joint.GetPullout_Flexural(),
                     joint.GetPullout_Flexural() * g, joint.GetPullout_Axial_Total(),
                     joint.GetPullout_Axial_Total() * f, joint.GetPullout_Flexural_Total(),
                     joint.GetPullout_Flexural_Total() * g, joint.GetPulloutTotal(), pullout})
    {
        Cell(FormatValue(v, kDisplacement, m_decimalFormat), 0);
    }
    // Rotations are stored in radians and the criteria hold degrees: both are compared
    // and shown in degrees, whatever angle unit the user has chosen.
    const double rotation = joint.GetRotation_Factored(c) * kDegreesPerRadian;
    const std::string checks[4] = {
        UtilityCheck(c.IsPullout_Threshold_Used(), c.GetPullout_Threshold(), pullout, false),
        UtilityCheck(c.IsPullout_Limit_Used(), c.GetPullout_Limit(), pullout, false),
        UtilityCheck(c.IsRotation_Threshold_Used(), c.GetRotation_Threshold(), rotation, false),
        UtilityCheck(c.IsRotation_Limit_Used(), c.GetRotation_Limit(), rotation, false)};
    for (const std::string& check : checks)
    {
        if (check == "Fails")
        {
            ok = false;
            failure = at;
        }
    }
    Cell(checks[0], kMarkFlags);
    Cell(checks[1], kMarkFlags);
    Cell(FormatValue(joint.GetRotation() * kDegreesPerRadian, 0, m_decimalFormat), 0);
    Cell(FormatValue(rotation, 0, m_decimalFormat), 0);
    Cell(checks[2], kMarkFlags);
    Cell(checks[3], kMarkFlags);
    const int curvature = joint.GetVerticalCurvature();
    Cell(curvature == 0 ? Text(3810) : curvature == 1 ? Text(3811) : std::string("-"), kMarkFlags);
    return ok;
}

bool CResultsReport::AddSpecificUtilityPulloutRows(int stage, int utility, int& rowCounter, std::string& summary)
{
    const GroundelData& d = *m_source.data;
    const CSpecificUtility& u = d.GetSpecificUtility(utility);
    if (u.GetUtilityType() == CUtility::CONTINUOUS)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, false, {}, "Unjointed", kMarkFlags, 31);
        return true;
    }
    std::vector<std::string> messages;
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr || !d.ValidSpecificUtility(utility, false, messages))
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, Text(119), 0, 31);
        return true;
    }
    if (u.NumPulloutAndRotationIterations(stage) == 0)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, "No iterations", kNameFlags, 31);
        return true;
    }
    bool ok = true;
    Vec3<double> failure;
    const auto& iterations = u.GetPulloutAndRotationIterations(stage);
    for (std::size_t it = 0; it < iterations.size(); ++it)
    {
        const int number = static_cast<int>(it) + 1;
        if (iterations[it].empty())
        {
            AddUtilityFillerRow(stage, utility, rowCounter, true, {Int(number)}, "No Results", kNameFlags, 31);
            continue;
        }
        bool first = true;
        for (const CPulloutAndRotation& joint : iterations[it])
        {
            AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), true, u.GetSubUtilityName());
            AddIterationCell(number, first);
            first = false;
            const Vec3<double> at = d.GetUtilityPointAtADistFromItsStart(utility, joint.GetLocation());
            if (!AddPulloutCells(joint, at, *criteria, failure))
            {
                ok = false;
            }
            EndRow();
        }
    }
    if (!ok)
    {
        summary = FailureSentence("Specific Utility", stage, utility, failure);
    }
    return ok;
}


void CResultsReport::WriteSpecificUtilityStrains()
{
    Heading(Text(32));
    StartSpecificUtilityStrainTable();
    WriteCheckedUtilityRows(true, true, &CResultsReport::AddSpecificUtilityStrainRows);
}

void CResultsReport::AddPolylineNote(unsigned allId, unsigned oneId)
{
    AddNote(m_iElement == -1 ? Text(allId) : fmt::sprintf(Text(oneId), m_iElement + 1));
}

void CResultsReport::ForEachStageAndElement(int elements, const std::function<void(int, int)>& visit)
{
    for (int stage = 0; stage < m_source.data->NumStages(true, false); ++stage)
    {
        if (m_iStage != -1 && stage != m_iStage)
        {
            continue;
        }
        m_bNewStage = true;
        for (int j = 1; j <= elements; ++j)
        {
            if (m_iElement == -1 || j == m_iElement + 1)
            {
                m_bNewElement = true;
                visit(stage, j);
            }
        }
    }
}

void CResultsReport::StartSpecificUtilityStrainTable()
{
    std::vector<int> further(19, 8);
    further.push_back(15);
    StartUtilityTable(25, further);
    WriteStrainHeaders(kSpecificUtilityIds);
}

std::string CResultsReport::MicroStrainLabel()
{
    return "[<symbol>m</symbol><symbol>e</symbol>]";
}

bool CResultsReport::AddStrainCells(const CUtilityStrain& s, const Vec3<double>& at, const CAcceptanceCriteria& c,
                                    bool neglect, Vec3<double>& failure)
{
    bool ok = true;
    auto check = [&](const std::string& text)
    {
        if (text == "Fails")
        {
            ok = false;
            failure = at;
        }
        Cell(text, kMarkFlags);
    };
    Cell(FormatValue(s.GetLocation(), kLength, m_decimalFormat), 0);
    for (double v : {at.x, at.y, at.z})
    {
        Cell(FormatValue(v, kLength, m_decimalFormat), 0);
    }
    for (double v : {s.GetAxialStrainInMicro(), s.GetAxialStrainInMicro_Factored(c), s.GetFlexuralStrainInMicro(),
                     s.GetFlexuralStrainInMicro_Factored(c, true), -s.GetFlexuralStrainInMicro(),
                     -s.GetFlexuralStrainInMicro_Factored(c, false)})
    {
        Cell(FormatValue(v, 0, m_engineeringFormat), 0);
    }
    const double t = s.GetTotalTensileStrainInMicro(c, neglect, false);
    const double tf = s.GetTotalTensileStrainInMicro(c, neglect, true);
    const double cu = s.GetTotalCompressiveStrainInMicro(c, neglect, false);
    const double cf = s.GetTotalCompressiveStrainInMicro(c, neglect, true);
    auto valueOrDash = [&](bool shown, double v)
    {
        if (shown)
        {
            Cell(FormatValue(v, 0, m_decimalFormat), 0);
        }
        else
        {
            Cell("-", kMarkFlags);
        }
    };
    valueOrDash(t > 0, t);
    valueOrDash(tf > 0, tf);
    check(tf > 0 ? UtilityCheck(c.IsAllowableStrain_Tension_Used(), c.GetAllowableStrain_Tension(), tf, false) : "-");
    valueOrDash(cu < 0, cu);
    valueOrDash(cf < 0, cf);
    check(cf < 0 ? UtilityCheck(c.IsAllowableStrain_Compression_Used(), c.GetAllowableStrain_Compression(),
                                std::fabs(cf), false)
                 : "-");
    const bool radius = s.IsRadiusofCurvature();
    if (radius)
    {
        Cell(FormatValue(s.GetRadiusofCurvature(), kLength, m_scientificFormat), 0);
    }
    else
    {
        Cell("-", kMarkFlags);
    }
    check(radius ? UtilityCheck(c.IsRAD_Threshold_Used(), c.GetRAD_Threshold(), s.GetRadiusofCurvature(), true)
                 : "-");
    check(radius ? UtilityCheck(c.IsRAD_Limit_Used(), c.GetRAD_Limit(), s.GetRadiusofCurvature(), true) : "-");
    // Stored in radians: shown in degrees under "[Deg]", whatever the user's angle unit.
    valueOrDash(s.IsOrientationAngle(), s.GetOrientationAngle() * kDegreesPerRadian);
    return ok;
}

bool CResultsReport::AddSpecificUtilityStrainRows(int stage, int utility, int& rowCounter, std::string& summary)
{
    const GroundelData& d = *m_source.data;
    const CSpecificUtility& u = d.GetSpecificUtility(utility);
    std::vector<std::string> messages;
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr || !d.ValidSpecificUtility(utility, false, messages))
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, Text(119), 0, 25);
        return true;
    }
    if (u.NumUtilityStrains(stage) == 0)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, true, {}, "No Results", kNameFlags, 25);
        return true;
    }
    const bool neglect = d.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    bool ok = true;
    Vec3<double> failure;
    for (const CUtilityStrain& strain : u.GetUtilityStrains(stage))
    {
        AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), true, u.GetSubUtilityName());
        const Vec3<double> at = d.GetUtilityPointAtADistFromItsStart(utility, strain.GetLocation());
        if (!AddStrainCells(strain, at, *criteria, neglect, failure))
        {
            ok = false;
        }
        EndRow();
    }
    if (!ok)
    {
        summary = FailureSentence("Specific Utility", stage, utility, failure);
    }
    return ok;
}

void CResultsReport::WriteSpecificUtilityMaximumValues()
{
    const GroundelData& d = *m_source.data;
    Heading(Text(167));
    StartSpecificUtilityMaximumValuesTable();
    bool pulloutNote = false;
    bool strainNote = false;
    int row = 0;
    ForEachStageAndElement(d.NumSpecificUtilities(),
                           [&](int stage, int j)
                           {
                               const CSpecificUtility& u = d.GetSpecificUtility(j);
                               if (u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE)
                               {
                                   pulloutNote = pulloutNote || u.GetPolySegContinuousPullouts();
                                   strainNote = strainNote || u.GetPolySegContinuousStrains();
                               }
                               AddSpecificUtilityMaximumValuesRow(stage, j, row);
                           });
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
    AddNote(Text(30));
    if (pulloutNote)
    {
        AddPolylineNote(166, 59);
    }
    if (strainNote)
    {
        AddPolylineNote(65, 64);
    }
}

void CResultsReport::StartSpecificUtilityMaximumValuesTable()
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetSpecificUtilities());
    std::vector<int> widths = {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1, 8};
    widths.resize(21, 0);
    CTvtFormat::StartTable(m_output, widths);
    WriteMaximumHeaders({"Stage: Ref.", "Stage: Name", "Specific Utility: Ref.", "Specific Utility: Name", Text(273)},
                        "Max.Disp.: Vert. : Value");
}

void CResultsReport::AddMaximumPair(bool found, double location, const std::string& value,
                                    const Tarvex::Util::CNumFormat& locationFormat)
{
    if (!found)
    {
        Cell("-", kMarkFlags);
        Cell("-", kMarkFlags);
        return;
    }
    Cell(FormatValue(location, kLength, locationFormat), kMarkFlags);
    Cell(value, kMarkFlags);
}

void CResultsReport::AddCheckedMaximumCells(const SUtilityMaxima& m, const CAcceptanceCriteria& c,
                                           const Tarvex::Util::CNumFormat& rotationLocationFormat)
{
    // A value beyond a criterion in use is marked with a star.
    auto marked = [](const std::string& text, bool exceeds) { return exceeds ? text + "*" : text; };
    AddMaximumPair(m.pulloutFound, m.pullout.x,
                   marked(FormatValue(m.pullout.y, kDisplacement, m_engineeringFormat),
                          (c.IsPullout_Threshold_Used() && m.pullout.y > c.GetPullout_Threshold()) ||
                              (c.IsPullout_Limit_Used() && m.pullout.y > c.GetPullout_Limit())),
                   m_engineeringFormat);
    // Rotations are stored in radians and the criteria hold degrees.
    const double degrees = m.rotation.y * kDegreesPerRadian;
    AddMaximumPair(m.rotationFound, m.rotation.x,
                   marked(FormatValue(degrees, 0, m_decimalFormat),
                          (c.IsRotation_Threshold_Used() && degrees > c.GetRotation_Threshold()) ||
                              (c.IsRotation_Limit_Used() && degrees > c.GetRotation_Limit())),
                   rotationLocationFormat);
    // The maxima are in micro-strain already: shown as they are, as the strain table shows them.
    AddMaximumPair(m.tensionFound, m.tensionAt,
                   marked(FormatValue(m.tension, 0, m_decimalFormat),
                          c.IsAllowableStrain_Tension_Used() && m.tension > c.GetAllowableStrain_Tension()),
                   m_decimalFormat);
    AddMaximumPair(m.compressionFound, m.compressionAt,
                   marked(FormatValue(-m.compression, 0, m_decimalFormat),
                          c.IsAllowableStrain_Compression_Used() && m.compression > c.GetAllowableStrain_Compression()),
                   m_decimalFormat);
    AddMaximumPair(m.radiusFound, m.radius.x,
                   marked(FormatValue(m.radius.y, kLength, m_scientificFormat),
                          (c.IsRAD_Threshold_Used() && m.radius.y < c.GetRAD_Threshold()) ||
                              (c.IsRAD_Limit_Used() && m.radius.y < c.GetRAD_Limit())),
                   m_engineeringFormat);
}

void CResultsReport::AddSpecificUtilityMaximumValuesRow(int stage, int utility, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CSpecificUtility& u = d.GetSpecificUtility(utility);
    std::vector<std::string> messages;
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr || !d.ValidSpecificUtility(utility, false, messages))
    {
        AddUtilityFillerRow(stage, utility, rowCounter, false, {}, Text(119), kNameFlags, 21);
        return;
    }
    const int strains = u.NumUtilityStrains(stage);
    if (!u.PulloutAndRotationsExist(stage) && strains == 0)
    {
        AddUtilityFillerRow(stage, utility, rowCounter, false, {}, " No Results", 0, 21);
        return;
    }
    const CAcceptanceCriteria& c = *criteria;
    const bool neglect = d.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
    Cell(YesNo(u.GetUtilityType() == CUtility::JOINTED), 0);
    SUtilityMaxima m;
    const bool joints = u.NumPulloutAndRotations(stage) > 0;
    m.pullout = joints ? u.GetMaximumPullout_Factored(stage, c) : Vec2<double>();
    m.rotation = joints ? u.GetMaximumRotation_Factored(stage, c) : Vec2<double>();
    // A maximum left at the lowest double was never found.
    m.pulloutFound = joints && m.pullout.y != std::numeric_limits<double>::lowest();
    m.rotationFound = joints && m.rotation.y != std::numeric_limits<double>::lowest();
    m.tensionFound = strains > 0 && u.GetMaximumTensileStrain(stage, m.tension, m.tensionAt, c, neglect);
    m.compressionFound = strains > 0 && u.GetMaximumCompressiveStrain(stage, m.compression, m.compressionAt, c, neglect);
    m.radiusFound = strains > 0 && u.GetMinRAD(stage, m.radius);
    AddCheckedMaximumCells(m, c, m_engineeringFormat);

    Vec2<double> vertical;
    const bool verticalFound = d.GetMaxVerticalDisplacementsWRTSpecificUtility(stage, utility, vertical);
    AddMaximumPair(verticalFound, vertical.x, FormatValue(vertical.y, kDisplacement, m_engineeringFormat),
                   m_engineeringFormat);
    double parallel = 0.0;
    double parallelAt = 0.0;
    double perpendicular = 0.0;
    double perpendicularAt = 0.0;
    const bool horizontalFound = d.GetMaxParallelAndPerpendicularDisplacementsWRTUtility(
        stage, utility, parallel, parallelAt, perpendicular, perpendicularAt);
    AddMaximumPair(horizontalFound, parallelAt, FormatValue(parallel, kDisplacement, m_engineeringFormat),
                   m_engineeringFormat);
    AddMaximumPair(horizontalFound, perpendicularAt, FormatValue(perpendicular, kDisplacement, m_engineeringFormat),
                   m_engineeringFormat);
    EndRow();
}

// ---------------------------------------------------------------- generic utilities (82-86)

void CResultsReport::StartGenericUtilityTable(int columns, const std::vector<int>& further)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetGenericUtilities());
    std::vector<int> widths = {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1, 8};
    widths.insert(widths.end(), further.begin(), further.end());
    widths.resize(static_cast<std::size_t>(columns), 0);
    CTvtFormat::StartTable(m_output, widths);
}

void CResultsReport::AddTransectCell(int transect, bool first)
{
    if (first || m_bFullyPopulate)
    {
        Cell(Int(transect), kNameFlags);
    }
    else
    {
        Cell(" ", kValueFlags);
    }
}

void CResultsReport::StartGenericUtilityTransectTable()
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetGenericUtilities());
    CTvtFormat::StartTable(m_output, {8, std::clamp(name, 7, 39) + 1, 8, 8, GenericUtilitySpanTextWidth() + 1});
    ResultHeaderRow(
        {"Generic Utility: Ref.", "Generic Utility: Name", "Transect: Ref.", "Transect: Chainage", "Transect: Extent"});
    ResultHeaderRow({"", "", "", UnitLabel(kLength), UnitLabel(kLength)});
    CTvtFormat::AddBlankLine(m_output);
}

std::string CResultsReport::TransectExtentText(double x1, double y1, double z1, double x2, double y2, double z2) const
{
    const double c = Units().Conversion(kLength);
    return Tarvex::DisplaySprintf("(%.2f|%.2f|%.2f) to (%.2f|%.2f|%.2f)", x1 * c, y1 * c, z1 * c, x2 * c, y2 * c, z2 * c);
}

void CResultsReport::AddTransectListRow(int element, const std::string& name, int transect, double chainage,
                                        const std::string& extent, int& rowCounter)
{
    m_bOddRow = rowCounter++ % 2 != 0;
    StartRow();
    if (m_bNewElement || m_bFullyPopulate)
    {
        Cell(Int(element), kNameFlags);
        Cell(name, kNameFlags);
    }
    else
    {
        Cell(" ", kValueFlags);
        Cell(" ", kValueFlags);
    }
    Cell(Int(transect), kValueFlags);
    Cell(FormatValue(chainage, kLength, m_engineeringFormat), 0);
    Cell(extent, kNameFlags);
    EndRow();
    m_bNewElement = false;
}

void CResultsReport::AddGenericUtilityTransectRows(int utility, int& rowCounter)
{
    const CGenericUtility& u = m_source.data->GetGenericUtility(utility);
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        AddTransectListRow(utility, u.GetName(), t, (t - 1) * u.GetInterval(), TransectExtent(u.GetTransect(t)),
                           rowCounter);
    }
}

void CResultsReport::StartGenericUtilityDisplacementTable()
{
    StartGenericUtilityTable(25, {});
    WriteJointDisplacementHeaders(kGenericUtilityIds);
}

void CResultsReport::AddGenericUtilityDisplacementRows(int stage, int utility, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CGenericUtility& u = d.GetGenericUtility(utility);
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        // A transect without iterations at the stage writes nothing (and holds no list to read).
        if (u.GetTransect(t).NumPulloutAndRotationIterations(stage) == 0)
        {
            continue;
        }
        bool firstOfTransect = true;
        const auto& iterations = u.GetTransect(t).GetPulloutAndRotationIterations(stage);
        for (std::size_t g = 0; g < iterations.size(); ++g)
        {
            bool first = true;
            for (const CPulloutAndRotation& joint : iterations[g])
            {
                AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
                AddTransectCell(t, firstOfTransect);
                AddIterationCell(static_cast<int>(g) + 1, first);
                first = false;
                firstOfTransect = false;
                AddJointDisplacementCells(
                    joint, d.GetUtilityTransectPointAtADistFromItsStart(stage, utility, t, joint.GetLocation()), 0);
                EndRow();
            }
        }
    }
}

void CResultsReport::AddGenericFillerRow(int stage, int utility, int& rowCounter, const std::vector<std::string>& lead,
                                         const std::string& message, unsigned flags, int columns)
{
    const CGenericUtility& u = m_source.data->GetGenericUtility(utility);
    AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
    for (std::size_t i = 0; i < lead.size(); ++i)
    {
        // The transect number names its row; a "Jointed" word before it is plain.
        Cell(lead[i], i + 1 == lead.size() ? kNameFlags : 0u);
    }
    Cell(message, flags, 7);
    AddBlankCells(columns - 4 - static_cast<int>(lead.size()) - 7);
    EndRow();
}

std::string CResultsReport::GenericFailureSentence(const char* format, const Vec3<double>& at) const
{
    const double c = Units().Conversion(kLength);
    return fmt::sprintf(format, at.x * c, at.y * c, at.z * c);
}

void CResultsReport::WriteGenericUtilityPulloutsAndRotations()
{
    Heading(Text(33));
    StartGenericUtilityTable(31, {});
    WritePulloutHeaders(kGenericUtilityIds);
    WriteCheckedUtilityRows(false, false, &CResultsReport::AddGenericUtilityPulloutRows);
}

bool CResultsReport::AddGenericUtilityPulloutRows(int stage, int utility, int& rowCounter, std::string& summary)
{
    const GroundelData& d = *m_source.data;
    const CGenericUtility& u = d.GetGenericUtility(utility);
    if (u.GetUtilityType() == CUtility::CONTINUOUS)
    {
        AddGenericFillerRow(stage, utility, rowCounter, {}, "Utility is unjointed. No pullout and rotation results.",
                            kNameFlags, 31);
        return true;
    }
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr)
    {
        AddGenericFillerRow(stage, utility, rowCounter, {}, Text(119), 0, 31);
        return true;
    }
    bool ok = true;
    Vec3<double> failure;
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        const CUtilityTransect& transect = u.GetTransect(t);
        if (transect.NumPulloutAndRotationIterations(stage) == 0)
        {
            // The later transects still have their rows.
            AddGenericFillerRow(stage, utility, rowCounter, {Int(t)}, "No Results", 0, 31);
            continue;
        }
        bool firstOfTransect = true;
        const auto& iterations = transect.GetPulloutAndRotationIterations(stage);
        for (std::size_t g = 0; g < iterations.size(); ++g)
        {
            bool first = true;
            for (const CPulloutAndRotation& joint : iterations[g])
            {
                AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
                AddTransectCell(t, firstOfTransect);
                AddIterationCell(static_cast<int>(g) + 1, first);
                first = false;
                firstOfTransect = false;
                const Vec3<double> at = d.GetUtilityTransectPointAtADistFromItsStart(stage, utility, t, joint.GetLocation());
                if (!AddPulloutCells(joint, at, *criteria, failure))
                {
                    ok = false;
                }
                EndRow();
            }
        }
    }
    if (!ok)
    {
        summary = GenericFailureSentence("There is failure at one (or many) location(s). e.g. (%lf|%lf|%lf)\n", failure);
    }
    return ok;
}

void CResultsReport::WriteGenericUtilityStrains()
{
    Heading(Text(34));
    // The transect column is the fifth 8-wide one; the orientation angle's is 15 wide.
    std::vector<int> further(19, 8);
    further.push_back(15);
    StartGenericUtilityTable(25, further);
    WriteStrainHeaders(kGenericUtilityIds);
    WriteCheckedUtilityRows(false, true, &CResultsReport::AddGenericUtilityStrainRows);
}

bool CResultsReport::AddGenericUtilityStrainRows(int stage, int utility, int& rowCounter, std::string& summary)
{
    const GroundelData& d = *m_source.data;
    const CGenericUtility& u = d.GetGenericUtility(utility);
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr)
    {
        AddGenericFillerRow(stage, utility, rowCounter, {}, Text(119), 0, 25);
        return true;
    }
    const bool neglect = d.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    bool ok = true;
    Vec3<double> failure;
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        const CUtilityTransect& transect = u.GetTransect(t);
        if (transect.NumUtilityStrains(stage) == 0)
        {
            AddGenericFillerRow(stage, utility, rowCounter, {Int(t)}, "No Results", 0, 25);
            continue;
        }
        bool firstOfTransect = true;
        for (const CUtilityStrain& strain : transect.GetUtilityStrains(stage))
        {
            AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
            AddTransectCell(t, firstOfTransect);
            firstOfTransect = false;
            const Vec3<double> at = d.GetUtilityTransectPointAtADistFromItsStart(stage, utility, t, strain.GetLocation());
            if (!AddStrainCells(strain, at, *criteria, neglect, failure))
            {
                ok = false;
            }
            EndRow();
        }
    }
    if (!ok)
    {
        summary = GenericFailureSentence("There is failure at one (or many) location(s). e.g. (%lf,%lf,%lf).\n", failure);
    }
    return ok;
}

void CResultsReport::WriteGenericUtilityMaximumValues()
{
    const GroundelData& d = *m_source.data;
    Heading(Text(42));
    StartGenericUtilityTable(22, {});
    WriteMaximumHeaders({"Stage: Ref.", "Stage: Name", "Generic Utility: Ref.", "Generic Utility: Name", Text(273),
                         "Transect: Ref."},
                        "Max. Disp.: Vert.: Value");
    int row = 0;
    ForEachStageAndElement(d.NumGenericUtilities(),
                           [&](int stage, int j) { AddGenericUtilityMaximumValuesRows(stage, j, row); });
    CTvtFormat::EndTable(m_output);
    AddNote(Text(30));
}

void CResultsReport::AddGenericUtilityMaximumValuesRows(int stage, int utility, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CGenericUtility& u = d.GetGenericUtility(utility);
    const CAcceptanceCriteria* criteria = CriteriaOf(d, u);
    if (criteria == nullptr)
    {
        AddGenericFillerRow(stage, utility, rowCounter, {}, Text(119), 0, 22);
        return;
    }
    const CAcceptanceCriteria& c = *criteria;
    const bool neglect = d.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    const bool jointed = u.GetUtilityType() == CUtility::JOINTED;
    Tarvex::Data::CTableD vertical;
    const bool verticalFound = d.GetMaxVerticalDisplacementProfileOfGenericUtility(stage, utility, vertical);
    Tarvex::Data::CTableD parallel;
    Tarvex::Data::CTableD perpendicular;
    d.GetMaxParallelAndPerpendicularDisplacementProfileOfGenericUtility(stage, utility, parallel, perpendicular);
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        const CUtilityTransect& transect = u.GetTransect(t);
        if (!transect.PulloutAndRotationsExist(stage) || !transect.UtilityStrainsExist(stage))
        {
            AddGenericFillerRow(stage, utility, rowCounter, {YesNo(jointed), Int(t)}, " No Results", 0, 22);
            continue;
        }
        AddStageAndElementCells(stage, utility, rowCounter, u.GetName(), false, std::string());
        Cell(YesNo(jointed), 0);
        Cell(Int(t), kMarkFlags);
        SUtilityMaxima m;
        m.pullout = transect.GetMaximumPullout_Factored(stage, c);
        m.rotation = transect.GetMaximumRotation_Factored(stage, c);
        const double lowest = std::numeric_limits<double>::lowest();
        m.pulloutFound = jointed && m.pullout.y != lowest;
        m.rotationFound = jointed && m.rotation.y != lowest;
        const bool strains = transect.NumUtilityStrains(stage) > 0;
        m.tensionFound = strains && transect.GetMaximumTensileStrain_Factored(stage, m.tension, m.tensionAt, c, neglect);
        m.compressionFound =
            strains && transect.GetMaximumCompressiveStrain_Factored(stage, m.compression, m.compressionAt, c, neglect);
        m.radiusFound = strains && transect.GetMinRAD(stage, m.radius);
        // The generic table gives the rotation's location in decimals, the specific one in
        // engineering notation.
        AddCheckedMaximumCells(m, c, m_decimalFormat);
        // The profiles hold one point per transect; a short one has nothing for this transect.
        const int k = t - 1;
        AddMaximumPair(verticalFound && k < vertical.NumPoint(), k < vertical.NumPoint() ? vertical.GetX(k) : 0.0,
                       k < vertical.NumPoint() ? FormatValue(vertical.GetY(k), kDisplacement, m_engineeringFormat)
                                               : std::string(),
                       m_engineeringFormat);
        for (const Tarvex::Data::CTableD* profile : {&parallel, &perpendicular})
        {
            const bool has = k < profile->NumPoint();
            AddMaximumPair(has, has ? profile->GetX(k) : 0.0,
                           has ? FormatValue(profile->GetY(k), kDisplacement, m_engineeringFormat) : std::string(),
                           m_engineeringFormat);
        }
        EndRow();
    }
}


} // namespace Groundel::Report
