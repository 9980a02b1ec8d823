/*
 * Builds the damage result of one stretch of a building, stores and reloads it, and extends it to
 * a row for export. Curvature is kept as an enumeration and converted to text and back by a pair
 * of functions, which the JSON form relies on. Read accepts older records by testing the stored
 * version before the values that were added later, so its order of reads has to mirror Write.
 * Export rows are copies of a result with their place in the model attached, and can be sorted by
 * their L/H value.
 */
#include "groundelcal/damage/buildings/BuildingDamageResult.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "tvutil/strings/ServeString.h"

#include <algorithm>

namespace Names = Groundel::Names;
using namespace Groundel::RecordIo;
using Tarvex::GeoGlobal::ECurvature;

// The damage category and the largest tensile and compressive strains are not parameters and are
// not set here, so they have to be filled in after construction. Each gradient travels with a flag
// of its own.
CBuildingDamageResult::CBuildingDamageResult(const double& start, const double& end, const double& deflectionRatio,
                                             const double& maxSettlement, const double& hStrain,
                                             ECurvature curvature, const double& maxCurvature,
                                             const double& minCurvature, bool hGradientSet, const double& hGradient,
                                             bool vGradientSet, const double& vGradient, bool startOfCombinedSegment)
    : m_start(start), m_end(end), m_deflectionRatio(deflectionRatio), m_maxSettlement(maxSettlement),
      m_hStrain(hStrain), m_maxGradientOfHDispCurve(hGradient), m_maxGradientOfVDispCurve(vGradient),
      m_curvature(curvature), m_maxCurvature(maxCurvature), m_minCurvature(minCurvature),
      m_hGradientSet(hGradientSet), m_vGradientSet(vGradientSet), m_startOfCombinedSegment(startOfCombinedSegment)
{
}

// Values other than hogging and sagging share the text for no curvature, so the function returns a
// text for whatever it is given.
std::string CBuildingDamageResult::GetCurvatureAsString(ECurvature curvature)
{
    switch (curvature)
    {
    case Tarvex::GeoGlobal::Hogging:
        return ServeString(kHoggingText);
    case Tarvex::GeoGlobal::Sagging:
        return ServeString(kSaggingText);
    default:
        return ServeString(kNoCurvatureText);
    }
}

// The reverse of GetCurvatureAsString. The match is exact, including case, and a text that is not
// recognised becomes no curvature instead of an error.
ECurvature CBuildingDamageResult::GetCurvatureFromCStr(const std::string& text)
{
    if (text == ServeString(kHoggingText))
        return Tarvex::GeoGlobal::Hogging;
    if (text == ServeString(kSaggingText))
        return Tarvex::GeoGlobal::Sagging;
    return Tarvex::GeoGlobal::NoCurvature;
}

void CBuildingDamageResult::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::BuildingDamageResult::kObject);
    file.WriteInt(m_iVer);
    file.WriteDouble(Names::BuildingDamageResult::kStart, m_start);
    file.WriteDouble(Names::BuildingDamageResult::kEnd, m_end);
    file.WriteDouble(Names::BuildingDamageResult::kDeflectionRatio, m_deflectionRatio);
    file.WriteDouble(Names::BuildingDamageResult::kMaxSettlement, m_maxSettlement);
    file.WriteDouble(Names::BuildingDamageResult::kHStrain, m_hStrain);
    file.WriteInt(Names::BuildingDamageResult::kDamageCategory, m_damageCategory);
    // JSON gets the readable text and the other form the number. Read makes the same distinction,
    // so the two must change together.
    if (file.IsJson())
        file.WriteString(Names::BuildingDamageResult::kCurvature, GetCurvatureAsString());
    else
        file.WriteInt(Names::BuildingDamageResult::kCurvature, m_curvature);
    file.WriteDouble(Names::BuildingDamageResult::kMaxCurvature, m_maxCurvature);
    file.WriteDouble(Names::BuildingDamageResult::kMinCurvature, m_minCurvature);
    file.WriteBool(Names::BuildingDamageResult::kStartOfCombinedSegment, m_startOfCombinedSegment);
    file.WriteDouble(Names::BuildingDamageResult::kMaxTensileStrain, m_maxTensileStrain);
    file.WriteDouble(Names::BuildingDamageResult::kMaxCompressiveStrain, m_maxCompressiveStrain);
    file.WriteBool(Names::BuildingDamageResult::kHGradientSet, m_hGradientSet);
    file.WriteDouble(Names::BuildingDamageResult::kHGradient, m_maxGradientOfHDispCurve);
    file.WriteBool(Names::BuildingDamageResult::kVGradientSet, m_vGradientSet);
    file.WriteDouble(Names::BuildingDamageResult::kVGradient, m_maxGradientOfVDispCurve);
    file.WriteObjectEnd();
}

CBuildingDamageResult& CBuildingDamageResult::Read(const CDataFile& file)
{
    // The JSON form names its values, so it always holds those of the current version.
    const int version = file.IsJson() ? m_iVer : file.ReadInt();
    ReadStored(file, Names::BuildingDamageResult::kStart, m_start);
    ReadStored(file, Names::BuildingDamageResult::kEnd, m_end);
    ReadStored(file, Names::BuildingDamageResult::kDeflectionRatio, m_deflectionRatio);
    // A version 4 record has no value at this place. Reading one regardless would take the
    // horizontal strain for the settlement and shift everything after it.
    if (version > 4)
        ReadStored(file, Names::BuildingDamageResult::kMaxSettlement, m_maxSettlement);
    ReadStored(file, Names::BuildingDamageResult::kHStrain, m_hStrain);
    ReadStored(file, Names::BuildingDamageResult::kDamageCategory, m_damageCategory);
    if (file.IsJson())
    {
        // The current curvature goes in as text first, so if ReadStored leaves the string alone
        // the conversion below gives the same curvature back.
        std::string curvature = GetCurvatureAsString();
        ReadStored(file, Names::BuildingDamageResult::kCurvature, curvature);
        m_curvature = GetCurvatureFromCStr(curvature);
    }
    else
    {
        int curvature = m_curvature;
        ReadStored(file, Names::BuildingDamageResult::kCurvature, curvature);
        // The number is cast only when it is one of the two known curvatures. Anything else in the
        // file, say 7, becomes no curvature, so the member cannot end up with a value outside the
        // enumeration.
        m_curvature = curvature == Tarvex::GeoGlobal::Hogging || curvature == Tarvex::GeoGlobal::Sagging
                          ? static_cast<ECurvature>(curvature)
                          : Tarvex::GeoGlobal::NoCurvature;
    }
    // From version 6 the two curvature limits stand before the segment flag. These records are
    // certain to hold the tensile strain too, so it needs no test of its own in this branch.
    if (version > 5)
    {
        ReadStored(file, Names::BuildingDamageResult::kMaxCurvature, m_maxCurvature);
        ReadStored(file, Names::BuildingDamageResult::kMinCurvature, m_minCurvature);
        ReadStored(file, Names::BuildingDamageResult::kStartOfCombinedSegment, m_startOfCombinedSegment);
        ReadStored(file, Names::BuildingDamageResult::kMaxTensileStrain, m_maxTensileStrain);
    }
    else
    {
        // In older records the flag follows the curvature directly. A version 1 record ends here,
        // while version 2 adds the tensile strain.
        ReadStored(file, Names::BuildingDamageResult::kStartOfCombinedSegment, m_startOfCombinedSegment);
        if (version > 1)
            ReadStored(file, Names::BuildingDamageResult::kMaxTensileStrain, m_maxTensileStrain);
    }
    // These last tests apply to both branches above. A version 3 record reads the compressive
    // strain and stops, and version 4 goes on to the gradients and their flags.
    if (version > 2)
        ReadStored(file, Names::BuildingDamageResult::kMaxCompressiveStrain, m_maxCompressiveStrain);
    if (version > 3)
    {
        ReadStored(file, Names::BuildingDamageResult::kHGradientSet, m_hGradientSet);
        ReadStored(file, Names::BuildingDamageResult::kHGradient, m_maxGradientOfHDispCurve);
        ReadStored(file, Names::BuildingDamageResult::kVGradientSet, m_vGradientSet);
        ReadStored(file, Names::BuildingDamageResult::kVGradient, m_maxGradientOfVDispCurve);
    }
    return *this;
}

// The result is copied into the base part, so the row stays valid after the original has gone. The
// names are taken by value and moved, which spares a second copy.
CExportBDResult::CExportBDResult(const CBuildingDamageResult& result, int buildingNo, std::string buildingName,
                                 int polylineNo, std::string polylineName, int transectNo, double lh,
                                 double vertOffset, int segmentNo, double startX, double startY, double startZ,
                                 double endX, double endY, double endZ)
    : CBuildingDamageResult(result), m_buildingName(std::move(buildingName)),
      m_polylineName(std::move(polylineName)), m_buildingNo(buildingNo), m_transectNo(transectNo),
      m_polylineNo(polylineNo), m_segmentNo(segmentNo), m_lh(lh), m_vertOffset(vertOffset), m_startX(startX),
      m_startY(startY), m_startZ(startZ), m_endX(endX), m_endY(endY), m_endZ(endZ)
{
}

// Sorts in place with the smallest L/H first. std::sort does not keep the order of equal rows, so
// rows with the same L/H may change places. No L/H may be NaN, because the comparison would then
// no longer be a valid ordering.
void SortExportRowsByLOverH(std::vector<CExportBDResult>& rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const CExportBDResult& a, const CExportBDResult& b) { return a.GetLH() < b.GetLH(); });
}
