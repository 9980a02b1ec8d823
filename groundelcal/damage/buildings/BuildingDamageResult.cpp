#include "groundelcal/damage/buildings/BuildingDamageResult.h"

#include "groundelcal/damage/buildings/RecordIO.h"
#include "tvutil/strings/ServeString.h"

#include <algorithm>

using namespace GroundelBuildingIO;
using Tarvex::GeoGlobal::ECurvature;

namespace
{
// Unit dimensions of the stored values.
constexpr int kLength = 2;
constexpr int kDisplacement = 6;
constexpr int kStrain = 13;
constexpr int kFactor = 202;

constexpr JsonNameID kObject = 94;
constexpr StorageName kStart{kLength, 1625};
constexpr StorageName kEnd{kLength, 312};
constexpr StorageName kDeflectionRatio{kFactor, 218};
constexpr StorageName kMaxSettlement{kDisplacement, 1173};
constexpr StorageName kHStrain{kStrain, 944};
constexpr StorageName kHGradient{0, 939};
constexpr StorageName kVGradient{0, 1788};
constexpr StorageName kMaxTensileStrain{kStrain, 1176};
constexpr StorageName kMaxCompressiveStrain{kStrain, 1162};
constexpr StorageName kCurvature{0, 191};
constexpr StorageName kMaxCurvature{kLength, 1163};
constexpr StorageName kMinCurvature{kLength, 1199};
constexpr StorageName kDamageCategory{0, 201};
constexpr StorageName kHGradientSet{0, 1166};
constexpr StorageName kVGradientSet{0, 1167};
constexpr StorageName kStartOfCombinedSegment{0, 1626};

constexpr unsigned kHoggingText = 3810;
constexpr unsigned kSaggingText = 3811;
constexpr unsigned kNoCurvatureText = 3675;
} // namespace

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
    file.WriteObjectStart(kObject);
    file.WriteInt(m_iVer);
    file.WriteDouble(kStart, m_start);
    file.WriteDouble(kEnd, m_end);
    file.WriteDouble(kDeflectionRatio, m_deflectionRatio);
    file.WriteDouble(kMaxSettlement, m_maxSettlement);
    file.WriteDouble(kHStrain, m_hStrain);
    file.WriteInt(kDamageCategory, m_damageCategory);
    if (file.IsJson())
        file.WriteString(kCurvature, GetCurvatureAsString());
    else
        file.WriteInt(kCurvature, m_curvature);
    file.WriteDouble(kMaxCurvature, m_maxCurvature);
    file.WriteDouble(kMinCurvature, m_minCurvature);
    file.WriteBool(kStartOfCombinedSegment, m_startOfCombinedSegment);
    file.WriteDouble(kMaxTensileStrain, m_maxTensileStrain);
    file.WriteDouble(kMaxCompressiveStrain, m_maxCompressiveStrain);
    file.WriteBool(kHGradientSet, m_hGradientSet);
    file.WriteDouble(kHGradient, m_maxGradientOfHDispCurve);
    file.WriteBool(kVGradientSet, m_vGradientSet);
    file.WriteDouble(kVGradient, m_maxGradientOfVDispCurve);
    file.WriteObjectEnd();
}

CBuildingDamageResult& CBuildingDamageResult::Read(const CDataFile& file)
{
    // The JSON form names its values, so it always holds those of the current version.
    const int version = file.IsJson() ? m_iVer : file.ReadInt();
    ReadStored(file, kStart, m_start);
    ReadStored(file, kEnd, m_end);
    ReadStored(file, kDeflectionRatio, m_deflectionRatio);
    if (version > 4)
        ReadStored(file, kMaxSettlement, m_maxSettlement);
    ReadStored(file, kHStrain, m_hStrain);
    ReadStored(file, kDamageCategory, m_damageCategory);
    if (file.IsJson())
    {
        std::string curvature = GetCurvatureAsString();
        ReadStored(file, kCurvature, curvature);
        m_curvature = GetCurvatureFromCStr(curvature);
    }
    else
    {
        int curvature = m_curvature;
        ReadStored(file, kCurvature, curvature);
        m_curvature = curvature == Tarvex::GeoGlobal::Hogging || curvature == Tarvex::GeoGlobal::Sagging
                          ? static_cast<ECurvature>(curvature)
                          : Tarvex::GeoGlobal::NoCurvature;
    }
    if (version > 5)
    {
        ReadStored(file, kMaxCurvature, m_maxCurvature);
        ReadStored(file, kMinCurvature, m_minCurvature);
        ReadStored(file, kStartOfCombinedSegment, m_startOfCombinedSegment);
        ReadStored(file, kMaxTensileStrain, m_maxTensileStrain);
    }
    else
    {
        ReadStored(file, kStartOfCombinedSegment, m_startOfCombinedSegment);
        if (version > 1)
            ReadStored(file, kMaxTensileStrain, m_maxTensileStrain);
    }
    if (version > 2)
        ReadStored(file, kMaxCompressiveStrain, m_maxCompressiveStrain);
    if (version > 3)
    {
        ReadStored(file, kHGradientSet, m_hGradientSet);
        ReadStored(file, kHGradient, m_maxGradientOfHDispCurve);
        ReadStored(file, kVGradientSet, m_vGradientSet);
        ReadStored(file, kVGradient, m_maxGradientOfVDispCurve);
    }
    return *this;
}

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

void SortExportRowsByLOverH(std::vector<CExportBDResult>& rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const CExportBDResult& a, const CExportBDResult& b) { return a.GetLH() < b.GetLH(); });
}
