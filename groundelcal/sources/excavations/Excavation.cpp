/*
 * Carries what excavations of different shapes share: settings and their file record, the sets of
 * intersecting excavations, and the movement and strain that a curve gives at a distance from a
 * wall. Curves are dimensionless: distance and depth are divided by H before the curve is read,
 * and movement is scaled back up by H. Both results are zero beyond the curve's reach and change
 * sign for a NEGATIVE contribution. Shape classes load the shared record through ReadSharedPart,
 * and outside JSON its layout follows the format number stored in the record itself.
 */
#include "groundelcal/sources/excavations/Excavation.h"
#include "groundelcal/sources/excavations/ExcavationCurves.h"

#include "groundelcal/sources/SourceNames.h"
#include "groundelcal/sources/curves/GMCurve.h"
#include "groundelcal/sources/excavations/LegacyGMCurves.h"

#include "tvutil/strings/ServeString.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

namespace
{

std::string ContributionText(CExcavation::EContribution contribution)
{
    return ServeString(CExcavation::CONTRIBUTION_STRING_IDS[contribution == CExcavation::NEGATIVE ? 1 : 0]);
}

} // namespace

// The positive text must stay at entry 0: ContributionText uses entry 1 only for NEGATIVE, and
// GetContributionFromCStr compares with the entry at POSITIVE.
const std::array<unsigned, 2> CExcavation::CONTRIBUTION_STRING_IDS = {3808, 3809};

// Only an exact match with the positive text gives POSITIVE; every other text gives NEGATIVE.
CExcavation::EContribution CExcavation::GetContributionFromCStr(const std::string& text)
{
    return text == ServeString(CONTRIBUTION_STRING_IDS[POSITIVE]) ? POSITIVE : NEGATIVE;
}

CExcavation::CExcavation()
    : m_name(Names::Source::kName, std::string()), m_dSurfaceLevel(Names::Excavation::kSurfaceLevelLabel, 100.0),
      m_bShow(Names::Source::kShow, true), m_bLabel(Names::Source::kLabel, false),
      m_bAllowGMCalcnToLevel(Names::Excavation::kAllowLabel, false), m_dAllowGMCalcnToLevelValue(Names::Excavation::kLevelLabel, 0.0)
{
    CExcavation::Empty();
}

CExcavation::~CExcavation() = default;

// Leaves the name, the show and label flags and the intersecting sets as they are.
void CExcavation::Empty()
{
    m_bEnabled = true;
    m_iLegacyVertCurve = 0;
    m_iLegacyHorzCurve = 0;
    m_dSurfaceLevel = 100.0;
    m_eContribution = POSITIVE;
    m_dAllowGMCalcnToLevelValue = 0.0;
    m_bAllowGMCalcnToLevel = false;
}

void CExcavation::SetLegacyGMCurves(int vertical, int horizontal)
{
    m_iLegacyVertCurve = vertical;
    m_iLegacyHorzCurve = horizontal;
}

// ---- intersecting excavations

const std::set<int>& CExcavation::Intersecting(EShape shape) const
{
    return m_intersecting[shape == CIRCULAR ? 1 : 0];
}

int CExcavation::NumIntersectingExcavations(EShape shape) const
{
    return static_cast<int>(Intersecting(shape).size());
}

void CExcavation::ClearIntersectingExcavations()
{
    m_intersecting[0].clear();
    m_intersecting[1].clear();
}

void CExcavation::SetIntersectsExcavation(EShape shape, int number)
{
    m_intersecting[shape == CIRCULAR ? 1 : 0].insert(number);
}

int CExcavation::GetIntersectsExcavation(EShape shape, int number) const
{
    return Intersecting(shape).count(number) != 0 ? 1 : 0;
}

// The set drops duplicates and keeps numbers ascending, and n counts from 1 in that order: with 3
// and 7 held, n = 2 gives 7, while n = 0 or n = 3 gives 0.
int CExcavation::GetIntersectingExcavation(EShape shape, int n) const
{
    const std::set<int>& numbers = Intersecting(shape);
    if (n < 1 || n > static_cast<int>(numbers.size()))
    {
        return 0;
    }
    return *std::next(numbers.begin(), n - 1);
}

// ---- movement at a distance

Tarvex::SCurveExtent Tarvex::CurveExtent(const CGMCurve& curve)
{
    // The extent points to the curve without owning it, so the curve must outlive it, and the
    // limits do not follow later changes to the points.
    SCurveExtent extent;
    extent.curve = &curve;
    // A curve without points moves nothing and has no extent to find.
    if (curve.NumDataCoords() != 0)
    {
        extent.maxX = curve.GetMaxDataX();
        extent.minY = curve.GetMinDataY();
        extent.maxY = curve.GetMaxDataY();
    }
    return extent;
}

double CExcavation::MovementAtDistance(const GroundelData& /*model*/, const CGMCurve& curve, double H,
                                       double d, double z) const
{
    return Tarvex::MovementAtDistance(*this, Tarvex::CurveExtent(curve), H, d, z);
}

double Tarvex::MovementAtDistance(const CExcavation& excavation, const SCurveExtent& extent, double H, double d,
                                  double z)
{
    const CGMCurve& curve = *extent.curve;
    // A curve without points has no extent, and a wall of no depth scales every curve to
    // nothing: neither moves the ground.
    if (curve.NumDataCoords() == 0 || H == 0.0)
    {
        return 0.0;
    }
    const double a = std::max(z, 0.0); // points above the surface level count as at the surface
    const bool surfaceOnly = curve.GetSurfaceOnly();
    const bool toLevel = excavation.GetAllowGMCalcnToLevel();
    const double surfaceToLevel = excavation.GetSurfaceLevel() - excavation.GetAllowGMCalcnToLevelValue();
    if (surfaceOnly)
    {
        // With the surface at 100 and the level at 95, reach is 5.001; the test after the distance
        // check then trims the depth to 5. Without a level only depths below 0.001 pass.
        const double reach = toLevel ? std::fabs(surfaceToLevel + 0.001) : 0.001;
        if (!(a < reach))
        {
            return 0.0;
        }
    }
    // The curve's limits are multiples of H: with H = 10 and maxX = 4, the curve still applies at
    // d = 40 and stops beyond it.
    if (d > H * extent.maxX)
    {
        return 0.0;
    }
    if (surfaceOnly)
    {
        if (toLevel && a > std::fabs(surfaceToLevel))
        {
            return 0.0;
        }
    }
    else if (a > H * extent.maxY || a < H * extent.minY)
    {
        return 0.0;
    }
    bool flag = false;
    const double value = curve.GetZ(d / H, a / H, flag);
    // The curve value is a percentage of H, and the result is in thousandths of H's unit: 0.1 with
    // H = 10 gives 0.1 / 100 * 10 * 1000 = 10.
    const double movement = value / 100.0 * H * 1000.0;
    return excavation.GetContribution() == CExcavation::NEGATIVE ? -movement : movement;
}

double CExcavation::StrainAtDistance(const GroundelData& /*model*/, const CGMCurve& curve, double H, double d,
                                     double z) const
{
    if (curve.NumDataCoords() == 0 || H == 0.0)
    {
        return 0.0;
    }
    const double a = std::max(z, 0.0);
    const bool surfaceOnly = curve.GetSurfaceOnly();
    const bool toLevel = GetAllowGMCalcnToLevel();
    const double surfaceToLevel = std::fabs(GetSurfaceLevel() - GetAllowGMCalcnToLevelValue());
    // A depth equal to the level still counts, but without a level a depth of 0.001 is already too
    // deep.
    if (surfaceOnly && (toLevel ? a > surfaceToLevel : !(a < 0.001)))
    {
        return 0.0;
    }
    if (d > H * curve.GetMaxDataX())
    {
        return 0.0;
    }
    if (!surfaceOnly && (a > H * curve.GetMaxDataY() || a < H * curve.GetMinDataY()))
    {
        return 0.0;
    }
    // Movement is a percentage of H and distance is divided by H, so H cancels in the slope: a
    // gradient of 0.05 gives a strain of 0.0005, a plain ratio without the factor of 1000 used for
    // movement.
    const double strain = curve.GradientWRTX(d / H, a / H) / 100.0;
    return m_eContribution == NEGATIVE ? -strain : strain;
}

// ---- storage

void CExcavation::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::Excavation::kObjectId);
    file.WriteInt(m_iVer);
    file.WriteString(m_name);
    file.WriteDouble(m_dSurfaceLevel);
    if (file.IsJson())
    {
        // JSON holds the served text, not the number, so a change to the positive text would make
        // JSON written before it read back as NEGATIVE.
        file.WriteString(Names::Excavation::kContributionLabel, ContributionText(m_eContribution));
    }
    else
    {
        file.WriteInt(static_cast<int>(m_eContribution));
    }
    file.WriteBool(m_bShow);
    file.WriteBool(m_bLabel);
    file.WriteBool(m_bAllowGMCalcnToLevel);
    file.WriteDouble(m_dAllowGMCalcnToLevelValue);
    file.WriteObjectEnd();
}

CExcavation& CExcavation::Read(const CDataFile& file, int /*version*/)
{
    const int stored = Tarvex::FileIO::ReadFormatNumber(file);
    file.ReadString(m_name);
    file.ReadDouble(m_dSurfaceLevel);
    if (file.IsJson())
    {
        Tarvex::Storage<std::string> contribution(Names::Excavation::kContributionLabel, ContributionText(m_eContribution));
        file.ReadString(contribution);
        m_eContribution = GetContributionFromCStr(contribution.Get());
        file.ReadBool(m_bShow);
        file.ReadBool(m_bLabel);
        file.ReadBool(m_bAllowGMCalcnToLevel);
        file.ReadDouble(m_dAllowGMCalcnToLevelValue);
        return *this;
    }
    if (stored < 6)
    {
        ReadGMCurvePositions(file, EGMCurveLists::BeforeC760, m_iLegacyVertCurve, m_iLegacyHorzCurve);
    }
    if (stored < 9)
    {
        m_bEnabled = file.ReadChar() != 0;
    }
    m_eContribution = file.ReadInt() == POSITIVE ? POSITIVE : NEGATIVE;
    // A format 6 record ends with the contribution, so the flags and the level keep the values
    // they had; format 7 adds show and label, format 8 the level pair.
    if (stored > 6)
    {
        m_bShow = file.ReadChar() != 0;
        m_bLabel = file.ReadChar() != 0;
    }
    if (stored > 7)
    {
        m_bAllowGMCalcnToLevel = file.ReadChar() != 0;
        file.ReadDouble(m_dAllowGMCalcnToLevelValue);
    }
    return *this;
}

void CExcavation::ReadSharedPart(const CDataFile& file, int version)
{
    if (file.SelectCurrentObject(Names::Excavation::kObjectId))
    {
        // The qualified name prevents dispatch to the shape's own Read, which, as in
        // CCircularExcavation, calls ReadSharedPart and would recurse.
        CExcavation::Read(file, version);
        file.FinishCurrentObject();
    }
}
