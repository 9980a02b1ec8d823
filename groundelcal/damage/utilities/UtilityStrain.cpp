/*
 * Derives factored strains and tensile and compressive totals from the axial and flexural strain
 * stored for one point, and moves that record to and from a data file. The stored strains stay
 * unfactored; the factors come from the criteria passed to a call, so one record can be judged
 * against several criteria. The totals build on the micro-strain getters, and the result selector
 * and the detailed JSON output build on the totals. Reading accepts the plain and the detailed
 * layout and takes back only unfactored values, so factors are not applied twice after a reload.
 */
#include "groundelcal/damage/utilities/UtilityStrain.h"

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/UtilityNames.h"

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::RecordIo;

namespace
{
// Must stay equal to the 1e6 written out in the header's unfactored micro getters: the detailed
// output divides totals built from those getters by this constant.
constexpr double kMicro = 1e6;
} // namespace

// The read version is not a parameter and keeps its default, so a record built in memory reports
// the current version, 2.
CUtilityStrain::CUtilityStrain(const double& location, const double& axialStrain,
                               const double& flexuralStrain, const bool& orientationAngleValid,
                               const double& orientationAngle, const bool& radiusValid, const double& radius)
    : m_dLocation(location), m_dAxialStrain(axialStrain), m_dFlexuralStrain(flexuralStrain),
      m_bOrientationAngleValid(orientationAngleValid), m_dOrientationAngle(orientationAngle),
      m_bRadiusValid(radiusValid), m_dRadius(radius)
{
}

// The read version is left as it was.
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
    // The sign of the strain picks the factor. Zero takes the tension branch.
    return m_dAxialStrain < 0.0 ? m_dAxialStrain * criteria.GetAxialStrainRF_Compression()
                                : m_dAxialStrain * criteria.GetAxialStrainRF_Tension();
}

double CUtilityStrain::GetAxialStrainInMicro_Factored(const CAcceptanceCriteria& criteria) const
{
    // Scaling by a positive constant keeps the sign, so the same factor is picked as for the
    // unscaled strain: -0.0002 becomes -200 and takes the compression factor.
    const double micro = kMicro * m_dAxialStrain;
    return micro < 0.0 ? micro * criteria.GetAxialStrainRF_Compression()
                       : micro * criteria.GetAxialStrainRF_Tension();
}

double CUtilityStrain::GetFlexuralStrain_Factored(const CAcceptanceCriteria& criteria, bool tension) const
{
    // The side comes from the caller, not from the sign of the strain, because bending strains one
    // side in tension and the other in compression by the same stored amount.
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
    // With a = -50 and f = 200 the total is 150, or 200 with neglect; a = 50 gives 250 either way.
    // The formula treats f as a magnitude, so a negative flexural strain would lower the total.
    return (a > 0.0 || !neglect) ? f + a : f;
}

double CUtilityStrain::GetTotalCompressiveStrainInMicro(const CAcceptanceCriteria& criteria, bool neglect,
                                                        bool factored) const
{
    const double a = factored ? GetAxialStrainInMicro_Factored(criteria) : GetAxialStrainInMicro();
    const double f =
        factored ? GetFlexuralStrainInMicro_Factored(criteria, false) : GetFlexuralStrainInMicro();
    // Bending is subtracted because compression is negative here. With a = 50 and f = 200 the
    // total is -150, or -200 with neglect; a = -50 gives -250 either way.
    return (a > 0.0 && neglect) ? -f : a - f;
}

// Units depend on the type: 0 to 3 return plain strain, 4 to 7 micro-strain. The radius is
// returned without looking at its valid flag, so callers must check that themselves. An unknown
// type gives 0.0, which can't be told from a real zero.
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
    // With detailed off, neither the criteria nor the neglect flag affects what is written; they
    // only fill the parameters.
    WriteSpecificUtility(file, CAcceptanceCriteria::Unfactored(), false, false);
}

void CUtilityStrain::WriteSpecificUtility(CDataFile& file, const CAcceptanceCriteria& criteria, bool neglect,
                                          bool detailed) const
{
    file.WriteObjectStart(Names::UtilityStrain::kRecordObject);
    // The version goes ahead of the values because Read needs it to decide which fields a binary
    // record holds. Changing the order or number of fields here needs a matching change in Read.
    file.WriteInt(m_iVer);
    file.WriteDouble(Names::UtilityStrain::kLocation, m_dLocation);
    // A binary file gets the plain fields even when detailed is set, so its layout never depends
    // on that flag.
    if (file.IsJson() && detailed)
    {
        file.WriteObjectStart(Names::UtilityStrain::kAxialObject, 13);
        WriteFactoredPair(file, Names::UtilityStrain::kAxialPair, GetAxialStrain_Factored(criteria), m_dAxialStrain);
        file.WriteObjectEnd(13);

        file.WriteObjectStart(Names::UtilityStrain::kFlexuralObject, 13);
        WriteFactoredPair(file, Names::UtilityStrain::kTensionPair, GetFlexuralStrain_Factored(criteria, true), m_dFlexuralStrain);
        // The unfactored half repeats the one in the tension pair, which is why Read takes the
        // flexural strain from that pair alone.
        WriteFactoredPair(file, Names::UtilityStrain::kCompressionPair, GetFlexuralStrain_Factored(criteria, false),
                          m_dFlexuralStrain);
        file.WriteObjectEnd(13);

        file.WriteObjectStart(Names::UtilityStrain::kTotalObject, 13);
        // The totals are computed in micro-strain and divided back, so this object is in the same
        // unit as the axial and flexural ones. Read ignores it, since totals can be derived again.
        WriteFactoredPair(file, Names::UtilityStrain::kTensionPair, GetTotalTensileStrainInMicro(criteria, neglect, true) / kMicro,
                          GetTotalTensileStrainInMicro(criteria, neglect, false) / kMicro);
        WriteFactoredPair(file, Names::UtilityStrain::kCompressionPair,
                          GetTotalCompressiveStrainInMicro(criteria, neglect, true) / kMicro,
                          GetTotalCompressiveStrainInMicro(criteria, neglect, false) / kMicro);
        file.WriteObjectEnd(13);
    }
    else
    {
        file.WriteDouble(Names::UtilityStrain::kAxial, m_dAxialStrain);
        file.WriteDouble(Names::UtilityStrain::kFlexural, m_dFlexuralStrain);
    }
    WriteSwitchedLevel(file, Names::UtilityStrain::kOrientation, m_dOrientationAngle, m_bOrientationAngleValid);
    WriteSwitchedLevel(file, Names::UtilityStrain::kRadius, m_dRadius, m_bRadiusValid);
    file.WriteObjectEnd();
}

CUtilityStrain& CUtilityStrain::Read(const CDataFile& file)
{
    m_iReadVersion = Tarvex::FileIO::ReadFormatNumber(file);
    ReadStored(file, Names::UtilityStrain::kLocation, m_dLocation);
    if (file.IsJson())
    {
        // Only the detailed layout has these nested objects. An object is finished only if
        // selecting it succeeded, which keeps the file position balanced for the reads that
        // follow.
        if (file.SelectCurrentObject(Names::UtilityStrain::kAxialObject))
        {
            ReadUnfactoredOfPair(file, Names::UtilityStrain::kAxialPair, m_dAxialStrain);
            file.FinishCurrentObject();
        }
        if (file.SelectCurrentObject(Names::UtilityStrain::kFlexuralObject))
        {
            ReadUnfactoredOfPair(file, Names::UtilityStrain::kTensionPair, m_dFlexuralStrain);
            file.FinishCurrentObject();
        }
    }
    // Kept outside the JSON branch because binary records and plain JSON records both hold the two
    // strains here.
    ReadStored(file, Names::UtilityStrain::kAxial, m_dAxialStrain);
    ReadStored(file, Names::UtilityStrain::kFlexural, m_dFlexuralStrain);
    ReadSwitchedLevel(file, Names::UtilityStrain::kOrientation, m_dOrientationAngle, m_bOrientationAngleValid);
    // Binary records up to version 1 end before the radius; reading on would consume bytes of
    // whatever follows. The radius and its flag then keep the values they had before the call.
    // JSON fields are found by name, so no version check is needed for them.
    if (file.IsBinary() && m_iReadVersion <= 1)
        return *this;
    ReadSwitchedLevel(file, Names::UtilityStrain::kRadius, m_dRadius, m_bRadiusValid);
    return *this;
}
