#include "groundelcal/damage/utilities/PulloutAndRotation.h"

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/RecordIo.h"
#include "tvutil/strings/ServeString.h"

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::DamageIO;

namespace
{
constexpr Tarvex::JsonNameID kRecordObject = 1764;
constexpr StorageName kRotation{12, 1536};
constexpr Tarvex::JsonNameID kRotationObject = 1536;
constexpr StorageName kCurvature{0, 191};
constexpr StorageName kAxialLeft{6, 1434};
constexpr StorageName kAxialRight{6, 1435};
constexpr StorageName kFlexural{6, 1436};
constexpr Tarvex::JsonNameID kPulloutObject = 1433;
constexpr Tarvex::JsonNameID kAxialObject = 48;
constexpr Tarvex::JsonNameID kAxialLeftObject = 1075;
constexpr Tarvex::JsonNameID kAxialRightObject = 1525;
constexpr Tarvex::JsonNameID kFlexuralObject = 369;
constexpr Tarvex::JsonNameID kTotalObject = 1715;

constexpr unsigned kHoggingText = 3810;
constexpr unsigned kSaggingText = 3811;
constexpr unsigned kNoneText = 3675;

constexpr double kPi = 3.141592653589793;

std::string CurvatureText(int curvature)
{
    return ServeString(curvature == 0 ? kHoggingText : curvature == 1 ? kSaggingText : kNoneText);
}

int CurvatureFromText(const std::string& text)
{
    if (text == ServeString(kHoggingText))
        return 0;
    if (text == ServeString(kSaggingText))
        return 1;
    return 2;
}
} // namespace

CPulloutAndRotation::CPulloutAndRotation(CUtilityLocationInfo location, const double& axialLeft,
                                         const double& axialRight, const double& flexural,
                                         const double& rotation, const int& verticalCurvature)
    : m_dPulloutAxialLeft(axialLeft), m_dPulloutAxialRight(axialRight), m_dPulloutFlexural(flexural),
      m_dRotation(rotation), m_iVerticalCurvature(verticalCurvature), m_location(std::move(location))
{
}

void CPulloutAndRotation::Empty()
{
    m_iVerticalCurvature = 2;
    m_dPulloutAxialLeft = 0.0;
    m_dPulloutAxialRight = 0.0;
    m_dPulloutFlexural = 0.0;
    m_dRotation = 0.0;
}

double CPulloutAndRotation::GetPulloutTotal() const
{
    const double axial = GetPullout_Axial_Total();
    return axial >= 0.0 ? GetPullout_Flexural_Total() + axial : GetPullout_Flexural_Total();
}

double CPulloutAndRotation::GetPulloutTotal_Factored(const CAcceptanceCriteria& criteria) const
{
    const double flexural = GetPullout_Flexural_Total() * criteria.GetPulloutRF_Flexural();
    const double axial = GetPullout_Axial_Total();
    return axial >= 0.0 ? flexural + axial * criteria.GetPulloutRF_Axial() : flexural;
}

double CPulloutAndRotation::GetRotation_Factored(const CAcceptanceCriteria& criteria) const
{
    return m_dRotation * criteria.GetRotationFactor();
}

double CPulloutAndRotation::GetResult(int type, const CAcceptanceCriteria& criteria) const
{
    switch (type)
    {
    case PULLOUT_AXIAL_LEFT:
    case PULLOUT_AXIAL_LEFT_2:
        return m_dPulloutAxialLeft;
    case PULLOUT_AXIAL_RIGHT:
        return m_dPulloutAxialRight;
    case PULLOUT_AXIAL_TOTAL:
        return GetPullout_Axial_Total();
    case PULLOUT_FLEXURAL:
        return m_dPulloutFlexural;
    case PULLOUT_FLEXURAL_TOTAL:
        return GetPullout_Flexural_Total();
    case PULLOUT_TOTAL:
        return GetPulloutTotal();
    case PULLOUT_TOTAL_FACTORED:
        return GetPulloutTotal_Factored(criteria);
    case ROTATION_DEGREES:
        return m_dRotation * 180.0 / kPi;
    case ROTATION_DEGREES_FACTORED:
        return criteria.GetRotationFactor() * m_dRotation * 180.0 / kPi;
    default:
        return 0.0;
    }
}

void CPulloutAndRotation::Write(CDataFile& file) const
{
    WriteSpecificUtility(file, CAcceptanceCriteria::Unfactored(), false);
}

void CPulloutAndRotation::WriteSpecificUtility(CDataFile& file, const CAcceptanceCriteria& criteria,
                                               bool detailed) const
{
    WriteStart(file);
    WriteRotation(file, criteria, detailed);
    WriteCurvature(file);
    WritePullout(file, criteria, detailed);
}

void CPulloutAndRotation::WriteStart(CDataFile& file) const
{
    file.WriteObjectStart(kRecordObject);
    file.WriteInt(m_iVer);
    m_location.Write(file);
}

void CPulloutAndRotation::WriteRotation(CDataFile& file, const CAcceptanceCriteria& criteria,
                                        bool detailed) const
{
    if (file.IsJson() && detailed)
        WriteFactoredPair(file, kRotationObject, GetRotation_Factored(criteria), m_dRotation, 12);
    else
        file.WriteDouble(kRotation, m_dRotation);
}

void CPulloutAndRotation::WriteCurvature(CDataFile& file) const
{
    if (file.IsJson())
        file.WriteString(kCurvature, CurvatureText(m_iVerticalCurvature));
    else
        file.WriteInt(kCurvature, m_iVerticalCurvature);
}

void CPulloutAndRotation::WritePullout(CDataFile& file, const CAcceptanceCriteria& criteria,
                                       bool detailed) const
{
    if (file.IsJson() && detailed)
    {
        const double rfAxial = criteria.GetPulloutRF_Axial();
        file.WriteObjectStart(kPulloutObject, 6);
        file.WriteObjectStart(kAxialObject, 6);
        WriteFactoredPair(file, kAxialLeftObject, m_dPulloutAxialLeft * rfAxial, m_dPulloutAxialLeft, 6);
        WriteFactoredPair(file, kAxialRightObject, m_dPulloutAxialRight * rfAxial, m_dPulloutAxialRight, 6);
        file.WriteObjectEnd(6);
        WriteFactoredPair(file, kFlexuralObject, m_dPulloutFlexural * criteria.GetPulloutRF_Flexural(),
                          m_dPulloutFlexural, 6);
        WriteFactoredPair(file, kTotalObject, GetPulloutTotal_Factored(criteria), GetPulloutTotal(), 6);
        file.WriteObjectEnd(6);
    }
    else
    {
        file.WriteDouble(kAxialLeft, m_dPulloutAxialLeft);
        file.WriteDouble(kAxialRight, m_dPulloutAxialRight);
        file.WriteDouble(kFlexural, m_dPulloutFlexural);
    }
    file.WriteObjectEnd();
}

CPulloutAndRotation& CPulloutAndRotation::Read(const CDataFile& file)
{
    const bool json = file.IsJson();
    m_iReadVersion = json ? m_iVer : file.ReadInt();
    const int v = m_iReadVersion;

    if (!json && v < 4)
    {
        m_location.SetLocation(file.ReadDouble());
        file.ReadDouble();
        if (v < 3)
            file.ReadDouble();
        m_dRotation = file.ReadDouble();
        file.ReadDouble();
        if (v > 1)
            m_iVerticalCurvature = file.ReadInt();
        if (v > 2)
        {
            file.ReadDouble();
            m_dPulloutAxialLeft = file.ReadDouble();
            m_dPulloutAxialRight = file.ReadDouble();
            m_dPulloutFlexural = file.ReadDouble();
        }
        return *this;
    }
    if (!json && v == 4)
    {
        m_location.SetLocation(file.ReadDouble());
        m_dRotation = file.ReadDouble();
        m_iVerticalCurvature = file.ReadInt();
        m_dPulloutAxialLeft = file.ReadDouble();
        m_dPulloutAxialRight = file.ReadDouble();
        m_dPulloutFlexural = file.ReadDouble();
        return *this;
    }

    m_location.Read(file);

    // The rotation is either the detailed pair or the plain labelled value.
    if (!(json && ReadUnfactoredOfPair(file, kRotationObject, m_dRotation)))
        ReadValue(file, kRotation, m_dRotation);

    if (json)
    {
        std::string text = CurvatureText(m_iVerticalCurvature);
        ReadValue(file, kCurvature, text);
        m_iVerticalCurvature = CurvatureFromText(text);

        if (file.SelectCurrentObject(kPulloutObject))
        {
            if (file.SelectCurrentObject(kAxialObject))
            {
                ReadUnfactoredOfPair(file, kAxialLeftObject, m_dPulloutAxialLeft);
                ReadUnfactoredOfPair(file, kAxialRightObject, m_dPulloutAxialRight);
                file.FinishCurrentObject();
            }
            ReadUnfactoredOfPair(file, kFlexuralObject, m_dPulloutFlexural);
            file.FinishCurrentObject();
        }
    }
    else
        ReadValue(file, kCurvature, m_iVerticalCurvature);

    ReadValue(file, kAxialLeft, m_dPulloutAxialLeft);
    ReadValue(file, kAxialRight, m_dPulloutAxialRight);
    ReadValue(file, kFlexural, m_dPulloutFlexural);
    return *this;
}
