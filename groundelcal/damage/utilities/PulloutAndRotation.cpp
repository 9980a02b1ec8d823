/*
 * Turns the stored pull-outs and rotation of one pipe joint into totals, factored values and
 * degrees, and saves and loads them. The members stay unfactored; factors come from the acceptance
 * criteria at the moment a result is asked for or a detailed record is written. Writing runs
 * through WriteSpecificUtility, whose steps together form one record. Read accepts the plain and
 * the detailed JSON layout and the older binary layouts.
 */
#include "groundelcal/damage/utilities/PulloutAndRotation.h"

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/UtilityNames.h"
#include "tvutil/strings/ServeString.h"

#include <numbers>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using namespace Groundel::RecordIo;

namespace
{



std::string CurvatureText(int curvature)
{
    // A value other than 0 or 1 gets the text for no curvature, the same rule that
    // GetVerticalCurvature follows.
    return ServeString(curvature == 0 ? kHoggingText : curvature == 1 ? kSaggingText : kNoCurvatureText);
}

// The match is exact, and a text that is neither hogging nor sagging becomes 2. A stored 5
// therefore comes back as 2 after a trip through JSON.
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
    // None is 2, not 0, because 0 means hogging.
    m_iVerticalCurvature = 2;
    m_dPulloutAxialLeft = 0.0;
    m_dPulloutAxialRight = 0.0;
    m_dPulloutFlexural = 0.0;
    m_dRotation = 0.0;
}

double CPulloutAndRotation::GetPulloutTotal() const
{
    // With left -0.002, right 0.003 and flexural 0.001 the axial part is 0.005 and the total
    // 0.007. With left 0.003 and right 0.001 the axial part is -0.002, so the total is the
    // flexural 0.002 alone.
    const double axial = GetPullout_Axial_Total();
    return axial >= 0.0 ? GetPullout_Flexural_Total() + axial : GetPullout_Flexural_Total();
}

double CPulloutAndRotation::GetPulloutTotal_Factored(const CAcceptanceCriteria& criteria) const
{
    // The sign test uses the unfactored axial part. In the first example above, factors of 1.5
    // flexural and 2 axial give 0.003 + 0.010 = 0.013.
    const double flexural = GetPullout_Flexural_Total() * criteria.GetPulloutRF_Flexural();
    const double axial = GetPullout_Axial_Total();
    return axial >= 0.0 ? flexural + axial * criteria.GetPulloutRF_Axial() : flexural;
}

double CPulloutAndRotation::GetRotation_Factored(const CAcceptanceCriteria& criteria) const
{
    // Still in radians; GetResult gives the same value in degrees.
    return m_dRotation * criteria.GetRotationFactor();
}

// The criteria matter only for the two factored types; the others return the same whatever is
// passed.
double CPulloutAndRotation::GetResult(int type, const CAcceptanceCriteria& criteria) const
{
    switch (type)
    {
    case PULLOUT_AXIAL_LEFT:
    // A second number for the left axial pull-out, returning the same value as the first.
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
        return m_dRotation * 180.0 / std::numbers::pi;
    case ROTATION_DEGREES_FACTORED:
        return criteria.GetRotationFactor() * m_dRotation * 180.0 / std::numbers::pi;
    // An unknown type yields 0, which a caller cannot tell from a real result of 0.
    default:
        return 0.0;
    }
}

void CPulloutAndRotation::Write(CDataFile& file) const
{
    // With detailed off the steps never look at the factors, so the criteria passed here only fill
    // the argument.
    WriteSpecificUtility(file, CAcceptanceCriteria::Unfactored(), false);
}

void CPulloutAndRotation::WriteSpecificUtility(CDataFile& file, const CAcceptanceCriteria& criteria,
                                               bool detailed) const
{
    // The order is fixed: WriteStart opens the record object, WritePullout closes it, and binary
    // reading takes the values in this sequence. An override of one step must keep its share of
    // the opening and closing.
    WriteStart(file);
    WriteRotation(file, criteria, detailed);
    WriteCurvature(file);
    WritePullout(file, criteria, detailed);
}

void CPulloutAndRotation::WriteStart(CDataFile& file) const
{
    file.WriteObjectStart(Names::PulloutAndRotation::kRecordObject);
    // A binary Read takes this number first to pick the layout.
    file.WriteInt(m_iVer);
    m_location.Write(file);
}

void CPulloutAndRotation::WriteRotation(CDataFile& file, const CAcceptanceCriteria& criteria,
                                        bool detailed) const
{
    // The pair exists only in detailed JSON; a binary file gets the single unfactored value even
    // when detail is asked for, so its layout stays the same.
    if (file.IsJson() && detailed)
        WriteFactoredPair(file, Names::PulloutAndRotation::kRotationObject, GetRotation_Factored(criteria), m_dRotation, Dim::Angle);
    else
        file.WriteDouble(Names::PulloutAndRotation::kRotation, m_dRotation);
}

void CPulloutAndRotation::WriteCurvature(CDataFile& file) const
{
    // JSON stores the curvature as text and binary as the raw number, so only binary keeps values
    // other than 0, 1 and 2.
    if (file.IsJson())
        file.WriteString(Names::PulloutAndRotation::kCurvature, CurvatureText(m_iVerticalCurvature));
    else
        file.WriteInt(Names::PulloutAndRotation::kCurvature, m_iVerticalCurvature);
}

void CPulloutAndRotation::WritePullout(CDataFile& file, const CAcceptanceCriteria& criteria,
                                       bool detailed) const
{
    if (file.IsJson() && detailed)
    {
        const double rfAxial = criteria.GetPulloutRF_Axial();
        file.WriteObjectStart(Names::PulloutAndRotation::kPulloutObject, 6);
        file.WriteObjectStart(Names::PulloutAndRotation::kAxialObject, 6);
        // Left and right are factored separately here, whatever their signs; the rule that a
        // closing joint adds nothing applies only to the total.
        WriteFactoredPair(file, Names::PulloutAndRotation::kAxialLeftObject, m_dPulloutAxialLeft * rfAxial, m_dPulloutAxialLeft, Dim::Displacement);
        WriteFactoredPair(file, Names::PulloutAndRotation::kAxialRightObject, m_dPulloutAxialRight * rfAxial, m_dPulloutAxialRight, Dim::Displacement);
        file.WriteObjectEnd(6);
        // This is the single flexural value; the doubling enters only in the total below.
        WriteFactoredPair(file, Names::PulloutAndRotation::kFlexuralObject, m_dPulloutFlexural * criteria.GetPulloutRF_Flexural(),
                          m_dPulloutFlexural, Dim::Displacement);
        // The totals are for the reader of the file: Read skips them, since they follow from the
        // other values.
        WriteFactoredPair(file, Names::PulloutAndRotation::kTotalObject, GetPulloutTotal_Factored(criteria), GetPulloutTotal(), Dim::Displacement);
        file.WriteObjectEnd(6);
    }
    else
    {
        file.WriteDouble(Names::PulloutAndRotation::kAxialLeft, m_dPulloutAxialLeft);
        file.WriteDouble(Names::PulloutAndRotation::kAxialRight, m_dPulloutAxialRight);
        file.WriteDouble(Names::PulloutAndRotation::kFlexural, m_dPulloutFlexural);
    }
    // Closes the record object opened in WriteStart.
    file.WriteObjectEnd();
}

CPulloutAndRotation& CPulloutAndRotation::Read(const CDataFile& file)
{
    const bool json = file.IsJson();
    // JSON values are found by name, so the record counts as the current version and bypasses the
    // old layouts below.
    m_iReadVersion = json ? m_iVer : file.ReadInt();
    const int v = m_iReadVersion;

    // Binary formats 1 to 3 hold the location as a bare number and include values no longer kept.
    // Those are read and dropped so that the next read starts in the right place.
    if (!json && v < 4)
    {
        m_location.SetLocation(file.ReadDouble());
        file.ReadDouble();
        if (v < 3)
            file.ReadDouble();
        m_dRotation = file.ReadDouble();
        file.ReadDouble();
        // Format 1 has no curvature, so the member keeps its value, which is 2 in a new object.
        if (v > 1)
            m_iVerticalCurvature = file.ReadInt();
        // Only format 3 of this group holds pull-outs; formats 1 and 2 leave the three members
        // untouched.
        if (v > 2)
        {
            file.ReadDouble();
            m_dPulloutAxialLeft = file.ReadDouble();
            m_dPulloutAxialRight = file.ReadDouble();
            m_dPulloutFlexural = file.ReadDouble();
        }
        return *this;
    }
    // Format 4 drops the unused values but still has the location as a bare number; from format 5
    // the location reads itself.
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
    if (!(json && ReadUnfactoredOfPair(file, Names::PulloutAndRotation::kRotationObject, m_dRotation)))
        ReadStored(file, Names::PulloutAndRotation::kRotation, m_dRotation);

    if (json)
    {
        // Starting from the text of the present value means that, if the text is left alone,
        // hogging, sagging or none converts back to itself.
        std::string text = CurvatureText(m_iVerticalCurvature);
        ReadStored(file, Names::PulloutAndRotation::kCurvature, text);
        m_iVerticalCurvature = CurvatureFromText(text);

        // This object is present in detailed records. Each selected object must be finished before
        // going on, or later names would be looked up inside it.
        if (file.SelectCurrentObject(Names::PulloutAndRotation::kPulloutObject))
        {
            if (file.SelectCurrentObject(Names::PulloutAndRotation::kAxialObject))
            {
                // Only the unfactored half is taken, so saving and loading again cannot apply the
                // factors twice.
                ReadUnfactoredOfPair(file, Names::PulloutAndRotation::kAxialLeftObject, m_dPulloutAxialLeft);
                ReadUnfactoredOfPair(file, Names::PulloutAndRotation::kAxialRightObject, m_dPulloutAxialRight);
                file.FinishCurrentObject();
            }
            ReadUnfactoredOfPair(file, Names::PulloutAndRotation::kFlexuralObject, m_dPulloutFlexural);
            file.FinishCurrentObject();
        }
    }
    else
        ReadStored(file, Names::PulloutAndRotation::kCurvature, m_iVerticalCurvature);

    // Plain records, JSON or binary, hold the three pull-outs directly. In binary they follow the
    // curvature in this order, as WritePullout puts them.
    ReadStored(file, Names::PulloutAndRotation::kAxialLeft, m_dPulloutAxialLeft);
    ReadStored(file, Names::PulloutAndRotation::kAxialRight, m_dPulloutAxialRight);
    ReadStored(file, Names::PulloutAndRotation::kFlexural, m_dPulloutFlexural);
    return *this;
}
