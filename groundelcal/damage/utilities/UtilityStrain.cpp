#include "groundelcal/damage/utilities/UtilityStrain.h"

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/RecordIo.h"

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::DamageIO;

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1771;
constexpr StorageName kLocation{2, 1131};
constexpr StorageName kAxial{13, 49};
constexpr StorageName kFlexural{13, 370};
constexpr Tarvex::JsonNameID kAxialObject = 48;
constexpr Tarvex::JsonNameID kAxialPair = 1642;
constexpr Tarvex::JsonNameID kFlexuralObject = 369;
constexpr Tarvex::JsonNameID kTotalObject = 1715;
constexpr Tarvex::JsonNameID kTensionPair = 1694;
constexpr Tarvex::JsonNameID kCompressionPair = 145;
constexpr SwitchedLevelNames kOrientation{1329, {12, 1777}, {0, 311}, false};
constexpr SwitchedLevelNames kRadius{1444, {2, 1777}, {0, 311}, false};
constexpr double kMicro = 1e6;
} // namespace

CUtilityStrain::CUtilityStrain(const double& location, const double& axialStrain,
                               const double& flexuralStrain, const bool& orientationAngleValid,
                               const double& orientationAngle, const bool& radiusValid, const double& radius)
    : m_dLocation(location), m_dAxialStrain(axialStrain), m_dFlexuralStrain(flexuralStrain),
      m_bOrientationAngleValid(orientationAngleValid), m_dOrientationAngle(orientationAngle),
      m_bRadiusValid(radiusValid), m_dRadius(radius)
{
}

void CUtilityStrain::Empty()
{
    m_dLocation = 0.0;
    m_dAxialStrain = 0.0;
    m_dFlexuralStrain = 0.0;
    m_dOrientationAngle = 0.0;
    m_dRadius = 0.0;
    m_bOrientationAngleValid = true;
    m_bRadiusValid = true;
}

double CUtilityStrain::GetAxialStrain_Factored(const CAcceptanceCriteria& criteria) const
{
    return m_dAxialStrain < 0.0 ? m_dAxialStrain * criteria.GetAxialStrainRF_Compression()
                                : m_dAxialStrain * criteria.GetAxialStrainRF_Tension();
}

double CUtilityStrain::GetAxialStrainInMicro_Factored(const CAcceptanceCriteria& criteria) const
{
    const double micro = kMicro * m_dAxialStrain;
    return micro < 0.0 ? micro * criteria.GetAxialStrainRF_Compression()
                       : micro * criteria.GetAxialStrainRF_Tension();
}

double CUtilityStrain::GetFlexuralStrain_Factored(const CAcceptanceCriteria& criteria, bool tension) const
{
    return m_dFlexuralStrain *
           (tension ? criteria.GetBendingFactorTension() : criteria.GetBendingFactorCompression());
}

double CUtilityStrain::GetFlexuralStrainInMicro_Factored(const CAcceptanceCriteria& criteria,
                                                         bool tension) const
{
    return kMicro * m_dFlexuralStrain *
           (tension ? criteria.GetBendingFactorTension() : criteria.GetBendingFactorCompression());
}

double CUtilityStrain::GetTotalTensileStrainInMicro(const CAcceptanceCriteria& criteria, bool neglect,
                                                    bool factored) const
{
    const double a = factored ? GetAxialStrainInMicro_Factored(criteria) : GetAxialStrainInMicro();
    const double f =
        factored ? GetFlexuralStrainInMicro_Factored(criteria, true) : GetFlexuralStrainInMicro();
    return (a > 0.0 || !neglect) ? f + a : f;
}

double CUtilityStrain::GetTotalCompressiveStrainInMicro(const CAcceptanceCriteria& criteria, bool neglect,
                                                        bool factored) const
{
    const double a = factored ? GetAxialStrainInMicro_Factored(criteria) : GetAxialStrainInMicro();
    const double f =
        factored ? GetFlexuralStrainInMicro_Factored(criteria, false) : GetFlexuralStrainInMicro();
    return (a > 0.0 && neglect) ? -f : a - f;
}

double CUtilityStrain::GetResult(int type, const CAcceptanceCriteria& criteria, bool flag) const
{
    switch (type)
    {
    case AXIAL:
        return m_dAxialStrain;
    case AXIAL_FACTORED:
        return GetAxialStrain_Factored(criteria);
    case FLEXURAL:
        return m_dFlexuralStrain;
    case FLEXURAL_FACTORED:
        return GetFlexuralStrain_Factored(criteria, flag);
    case TOTAL_TENSILE:
        return GetTotalTensileStrainInMicro(criteria, flag, false);
    case TOTAL_TENSILE_FACTORED:
        return GetTotalTensileStrainInMicro(criteria, flag, true);
    case TOTAL_COMPRESSIVE:
        return GetTotalCompressiveStrainInMicro(criteria, flag, false);
    case TOTAL_COMPRESSIVE_FACTORED:
        return GetTotalCompressiveStrainInMicro(criteria, flag, true);
    case RADIUS_OF_CURVATURE:
        return m_dRadius;
    default:
        return 0.0;
    }
}

void CUtilityStrain::Write(CDataFile& file) const
{
    WriteSpecificUtility(file, CAcceptanceCriteria::Unfactored(), false, false);
}

void CUtilityStrain::WriteSpecificUtility(CDataFile& file, const CAcceptanceCriteria& criteria, bool neglect,
                                          bool detailed) const
{
    file.WriteObjectStart(kRecordObject);
    file.WriteInt(m_iVer);
    file.WriteDouble(kLocation, m_dLocation);
    if (file.IsJson() && detailed)
    {
        file.WriteObjectStart(kAxialObject, 13);
        WriteFactoredPair(file, kAxialPair, GetAxialStrain_Factored(criteria), m_dAxialStrain);
        file.WriteObjectEnd(13);

        file.WriteObjectStart(kFlexuralObject, 13);
        WriteFactoredPair(file, kTensionPair, GetFlexuralStrain_Factored(criteria, true), m_dFlexuralStrain);
        WriteFactoredPair(file, kCompressionPair, GetFlexuralStrain_Factored(criteria, false),
                          m_dFlexuralStrain);
        file.WriteObjectEnd(13);

        file.WriteObjectStart(kTotalObject, 13);
        WriteFactoredPair(file, kTensionPair, GetTotalTensileStrainInMicro(criteria, neglect, true) / kMicro,
                          GetTotalTensileStrainInMicro(criteria, neglect, false) / kMicro);
        WriteFactoredPair(file, kCompressionPair,
                          GetTotalCompressiveStrainInMicro(criteria, neglect, true) / kMicro,
                          GetTotalCompressiveStrainInMicro(criteria, neglect, false) / kMicro);
        file.WriteObjectEnd(13);
    }
    else
    {
        file.WriteDouble(kAxial, m_dAxialStrain);
        file.WriteDouble(kFlexural, m_dFlexuralStrain);
    }
    WriteSwitchedLevel(file, kOrientation, m_dOrientationAngle, m_bOrientationAngleValid);
    WriteSwitchedLevel(file, kRadius, m_dRadius, m_bRadiusValid);
    file.WriteObjectEnd();
}

CUtilityStrain& CUtilityStrain::Read(const CDataFile& file)
{
    m_iReadVersion = file.ReadInt();
    ReadValue(file, kLocation, m_dLocation);
    if (file.IsJson())
    {
        if (file.SelectCurrentObject(kAxialObject))
        {
            ReadUnfactoredOfPair(file, kAxialPair, m_dAxialStrain);
            file.FinishCurrentObject();
        }
        if (file.SelectCurrentObject(kFlexuralObject))
        {
            ReadUnfactoredOfPair(file, kTensionPair, m_dFlexuralStrain);
            file.FinishCurrentObject();
        }
    }
    ReadValue(file, kAxial, m_dAxialStrain);
    ReadValue(file, kFlexural, m_dFlexuralStrain);
    ReadSwitchedLevel(file, kOrientation, m_dOrientationAngle, m_bOrientationAngleValid);
    if (file.IsBinary() && m_iReadVersion <= 1)
        return *this;
    ReadSwitchedLevel(file, kRadius, m_dRadius, m_bRadiusValid);
    return *this;
}
