/*
 * Sets up a tunnel's defaults, derives lengths and plan extents from its two centre-line ends, and
 * saves or loads the record. Read and Write both branch on IsJson: JSON values are found by label
 * and an absent one leaves the member alone, while binary values are found by position, so the
 * binary writer and reader must keep the same order. Older binary versions lack some fields, and
 * those members also stay as they were. The surface entry of m_k and m_kDerivation is at index 0
 * and the sub-surface entry at index 1. The four plan extents share one calculation of the strip's
 * corners.
 */
#include "groundelcal/sources/Tunnel.h"

#include "groundelcal/sources/SourceNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

using namespace Groundel::RecordIo;

namespace
{

// JSON name ids of the stored form.

constexpr int kSurface = 0;
constexpr int kSubSurface = 1;

// An enumeration value read as an integer from a binary record: a value outside the
// enumeration takes the fall-back of an unknown text, so no later lookup runs off a table.
template <class E> E EnumFromInt(int value, int count, E fallback)
{
    // The range is tested before the cast. With a count of 3, the value 2 is cast, while 3 and -1
    // both give the fallback.
    return value >= 0 && value < count ? static_cast<E>(value) : fallback;
}

} // namespace

GeoTunnel::GeoTunnel()
{
    // Empty() leaves the two display flags alone, so a new tunnel needs them set here, and a later
    // Empty() keeps the current choice.
    Empty();
    m_Show = true;
    m_Label = false;
}

void GeoTunnel::Empty()
{
    m_name = "Tunnel #";
    m_XCentreLine1 = 0.0;
    m_XCentreLine2 = 10.0;
    m_YCentreLine1 = 0.0;
    m_YCentreLine2 = 10.0;
    m_ZCentreLine1 = 0.0;
    m_ZCentreLine2 = 0.0;
    m_SoilInterfaceLevel1 = 50.0;
    m_SoilInterfaceLevel2 = 50.0;
    m_GroundLevel1 = 100.0;
    m_GroundLevel2 = 100.0;
    m_Diameter = 5.0;
    m_PercentLoss = 1.0;
    // Both k entries start equal, but the derivations below differ: O'Reilly and New at the
    // surface, user specified below it.
    m_k = {0.4, 0.4};
    m_m = 0.5;
    m_SoilType = COHESIVE;
    m_NumLayers = 1;
    m_kDerivation = {K_OREILLY_AND_NEW, K_USER_SPECIFIED};
    m_SubSurfaceMethod = SSM_NEW_AND_BOWERS;
}

double GeoTunnel::GetLength() const
{
    const double dx = m_XCentreLine2 - m_XCentreLine1;
    const double dy = m_YCentreLine2 - m_YCentreLine1;
    const double dz = m_ZCentreLine2 - m_ZCentreLine1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double GeoTunnel::GetPlanLength() const
{
    // The level difference is left out, so this equals GetLength() when both ends lie at the same
    // level and is zero for a vertical line.
    return std::hypot(m_XCentreLine2 - m_XCentreLine1, m_YCentreLine2 - m_YCentreLine1);
}

// Gives the x (axis 0) or y (any other axis) of the strip's corners in ring order: left of end 1,
// left of end 2, right of end 2, right of end 1. For ends (0, 0) and (10, 0) with diameter 5, the
// normal is (0, -1), so x gives 0, 10, 10, 0 and y gives 2.5, 2.5, -2.5, -2.5.
std::array<double, 4> GeoTunnel::PlanCornerCoords(int axis) const
{
    // n = d x (0, 0, 1) points to the right of the direction from end 1 to end 2.
    double nx = m_YCentreLine2 - m_YCentreLine1;
    double ny = -(m_XCentreLine2 - m_XCentreLine1);
    const double len = std::hypot(nx, ny);
    // Ends that coincide in plan give no direction, and dividing by their distance would yield
    // NaN. A zero normal puts all the corners on the centre line, so the diameter adds no width.
    if (len < std::numeric_limits<double>::epsilon())
    {
        nx = ny = 0.0;
    }
    else
    {
        // With a normal of unit length, multiplying by h below moves a corner by exactly half the
        // diameter.
        nx /= len;
        ny /= len;
    }
    const double h = m_Diameter / 2.0;
    if (axis == 0)
    {
        return {m_XCentreLine1 - h * nx, m_XCentreLine2 - h * nx, m_XCentreLine2 + h * nx,
                m_XCentreLine1 + h * nx};
    }
    return {m_YCentreLine1 - h * ny, m_YCentreLine2 - h * ny, m_YCentreLine2 + h * ny,
            m_YCentreLine1 + h * ny};
}

double GeoTunnel::GetXMax() const
{
    // Which corner lies furthest out depends on the tunnel's bearing, so all four are compared.
    // The default ends (0, 0) and (10, 10) with diameter 5 shift x by 2.5 * 0.7071 = 1.768, giving
    // a maximum of 11.768 and a minimum of -1.768.
    const auto c = PlanCornerCoords(0);
    return *std::max_element(c.begin(), c.end());
}

double GeoTunnel::GetXMin() const
{
    const auto c = PlanCornerCoords(0);
    return *std::min_element(c.begin(), c.end());
}

double GeoTunnel::GetYMax() const
{
    const auto c = PlanCornerCoords(1);
    return *std::max_element(c.begin(), c.end());
}

double GeoTunnel::GetYMin() const
{
    const auto c = PlanCornerCoords(1);
    return *std::min_element(c.begin(), c.end());
}

double GeoTunnel::GetZMax() const
{
    // Takes the centre-line levels as they are; unlike the plan extents, the radius is not added.
    return std::max(m_ZCentreLine1, m_ZCentreLine2);
}

double GeoTunnel::GetZMin() const
{
    return std::min(m_ZCentreLine1, m_ZCentreLine2);
}

GeoTunnel::ESoilType GeoTunnel::GetSoilTypeFromCStr(const std::string& text)
{
    // Any text other than the cohesive one gives GRANULAR, which is also what ReadBinary uses for
    // a number out of range.
    return text == SOIL_TYPE_STRINGS[COHESIVE] ? COHESIVE : GRANULAR;
}

GeoTunnel::EkDerivation GeoTunnel::GetKDerivationFromCStr(const std::string& text)
{
    // K_NOT_USED is not among the values tried, so its text ends as K_USER_SPECIFIED, like an
    // unknown one.
    for (EkDerivation d : {K_SELBY, K_BOSCARDIN, K_MAIR_ET_AL, K_OREILLY_AND_NEW})
    {
        if (text == K_DERIVATION_STRINGS[d])
        {
            return d;
        }
    }
    return K_USER_SPECIFIED;
}

GeoTunnel::ESubSurfaceMethod GeoTunnel::GetSubSurfaceMethodFromCStr(const std::string& text)
{
    if (text == SUB_SURFACE_METHOD_STRINGS[SSM_MAIR_ET_AL])
    {
        return SSM_MAIR_ET_AL;
    }
    if (text == SUB_SURFACE_METHOD_STRINGS[SSM_NEW_AND_BOWERS])
    {
        return SSM_NEW_AND_BOWERS;
    }
    // Texts that match neither of the others end here, in line with the fallback for out-of-range
    // numbers in ReadBinary.
    return SSM_HARRIS_AND_ALVARADO;
}

// The two branches differ in layout as well as labels: JSON groups the coordinates by end, and
// binary groups them by axis. The fields after the branches are common to both forms.
void GeoTunnel::Write(CDataFile& file) const
{
    using Groundel::RecordIo::EnumText;
    file.WriteObjectStart(Names::Tunnel::kIdTunnel);
    if (file.IsJson())
    {
        file.WriteObjectStart(Names::Source::kIdCentreLine);
        file.WriteObjectStart(Names::Tunnel::kIdEnd1);
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine1);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine1);
        file.WriteDouble(Names::Tunnel::kZCentreLine, m_ZCentreLine1);
        file.WriteObjectEnd();
        file.WriteObjectStart(Names::Tunnel::kIdEnd2);
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine2);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine2);
        file.WriteDouble(Names::Tunnel::kZCentreLine, m_ZCentreLine2);
        file.WriteObjectEnd();
        file.WriteObjectEnd();
        file.WriteArrayStart(Names::Tunnel::kIdSoilInterfaceLevels);
        file.WriteDouble(m_SoilInterfaceLevel1);
        file.WriteDouble(m_SoilInterfaceLevel2);
        file.WriteArrayEnd();
        file.WriteArrayStart(Names::Tunnel::kIdGroundLevels);
        file.WriteDouble(m_GroundLevel1);
        file.WriteDouble(m_GroundLevel2);
        file.WriteArrayEnd();
        file.WriteDouble(Names::Tunnel::kDiameter, m_Diameter);
        file.WriteDouble(Names::Tunnel::kPercentLoss, m_PercentLoss);
        file.WriteString(Names::Tunnel::kSoilType, EnumText(SOIL_TYPE_STRINGS, m_SoilType));
        file.WriteDouble(Names::Tunnel::kkSubSurface, m_k[kSubSurface]);
        file.WriteDouble(Names::Tunnel::kkSurface, m_k[kSurface]);
        file.WriteString(Names::Tunnel::kkDerivationSurface, EnumText(K_DERIVATION_STRINGS, m_kDerivation[kSurface]));
        file.WriteString(Names::Tunnel::kkDerivationSubSurface, EnumText(K_DERIVATION_STRINGS, m_kDerivation[kSubSurface]));
        file.WriteString(Names::Tunnel::kSubSurfaceMethod, EnumText(SUB_SURFACE_METHOD_STRINGS, m_SubSurfaceMethod));
    }
    else
    {
        // This order is the binary format. ReadBinary fills the same twelve members from an
        // identical list, so a change to one list must be made in the other.
        for (double v : {m_XCentreLine1, m_XCentreLine2, m_YCentreLine1, m_YCentreLine2, m_ZCentreLine1,
                         m_ZCentreLine2, m_SoilInterfaceLevel1, m_SoilInterfaceLevel2, m_GroundLevel1,
                         m_GroundLevel2, m_Diameter, m_PercentLoss})
        {
            file.WriteDouble(v);
        }
        file.WriteInt(m_SoilType);
        // The sub-surface k goes before the surface k, yet the derivations below go surface first.
        // ReadBinary follows the same uneven order.
        file.WriteDouble(m_k[kSubSurface]);
        file.WriteDouble(m_k[kSurface]);
        file.WriteInt(m_kDerivation[kSurface]);
        file.WriteInt(m_kDerivation[kSubSurface]);
        file.WriteInt(m_SubSurfaceMethod);
    }
    file.WriteInt(Names::Tunnel::kNumLayers, m_NumLayers);
    file.WriteString(Names::Source::kName, m_name);
    file.WriteDouble(Names::Tunnel::km, m_m);
    Groundel::RecordIo::WriteFlag(file, Names::Source::kShow, m_Show);
    Groundel::RecordIo::WriteFlag(file, Names::Source::kLabel, m_Label);
    file.WriteObjectEnd();
}

GeoTunnel& GeoTunnel::Read(const CDataFile& file, int version)
{
    if (file.IsJson())
    {
        ReadJson(file);
    }
    else
    {
        // A negative version means the caller has none to give, so the version held by the file is
        // used.
        ReadBinary(file, version < 0 ? file.Version() : version);
    }
    return *this;
}

// Reads over the present state instead of resetting it, so a record with few members changes just
// those. Call Empty() first if the old values must not show through.
void GeoTunnel::ReadJson(const CDataFile& file)
{
    using Groundel::RecordIo::ReadStored;
    // Each successful select is paired with a finish, because the labelled reads that follow look
    // in the current object. A failed select has nothing to finish.
    if (file.SelectCurrentObject(Names::Source::kIdCentreLine))
    {
        if (file.SelectCurrentObject(Names::Tunnel::kIdEnd1))
        {
            ReadStored(file, Names::Source::kXCentreLine, m_XCentreLine1);
            ReadStored(file, Names::Source::kYCentreLine, m_YCentreLine1);
            ReadStored(file, Names::Tunnel::kZCentreLine, m_ZCentreLine1);
            file.FinishCurrentObject();
        }
        if (file.SelectCurrentObject(Names::Tunnel::kIdEnd2))
        {
            ReadStored(file, Names::Source::kXCentreLine, m_XCentreLine2);
            ReadStored(file, Names::Source::kYCentreLine, m_YCentreLine2);
            ReadStored(file, Names::Tunnel::kZCentreLine, m_ZCentreLine2);
            file.FinishCurrentObject();
        }
        file.FinishCurrentObject();
    }
    if (file.SelectCurrentArray(Names::Tunnel::kIdSoilInterfaceLevels))
    {
        // The array starts with the current levels because a short JSON array leaves the rest
        // untouched: from 50 and 50, a stored [40] gives 40 and 50.
        double levels[2] = {m_SoilInterfaceLevel1, m_SoilInterfaceLevel2};
        Groundel::RecordIo::ReadJsonNumbers(file, levels, 2);
        m_SoilInterfaceLevel1 = levels[0];
        m_SoilInterfaceLevel2 = levels[1];
        file.FinishCurrentArray();
    }
    if (file.SelectCurrentArray(Names::Tunnel::kIdGroundLevels))
    {
        double levels[2] = {m_GroundLevel1, m_GroundLevel2};
        Groundel::RecordIo::ReadJsonNumbers(file, levels, 2);
        m_GroundLevel1 = levels[0];
        m_GroundLevel2 = levels[1];
        file.FinishCurrentArray();
    }
    ReadStored(file, Names::Tunnel::kDiameter, m_Diameter);
    ReadStored(file, Names::Tunnel::kPercentLoss, m_PercentLoss);

    // An absent text keeps the current value: its own text maps back to it.
    std::string text = Groundel::RecordIo::EnumText(SOIL_TYPE_STRINGS, m_SoilType);
    ReadStored(file, Names::Tunnel::kSoilType, text);
    m_SoilType = GetSoilTypeFromCStr(text);
    ReadStored(file, Names::Tunnel::kkSubSurface, m_k[kSubSurface]);
    ReadStored(file, Names::Tunnel::kkSurface, m_k[kSurface]);
    // The variable is refilled before every read; otherwise an absent member would be parsed from
    // the previous field's text.
    text = Groundel::RecordIo::EnumText(K_DERIVATION_STRINGS, m_kDerivation[kSurface]);
    ReadStored(file, Names::Tunnel::kkDerivationSurface, text);
    m_kDerivation[kSurface] = GetKDerivationFromCStr(text);
    text = Groundel::RecordIo::EnumText(K_DERIVATION_STRINGS, m_kDerivation[kSubSurface]);
    ReadStored(file, Names::Tunnel::kkDerivationSubSurface, text);
    m_kDerivation[kSubSurface] = GetKDerivationFromCStr(text);
    text = Groundel::RecordIo::EnumText(SUB_SURFACE_METHOD_STRINGS, m_SubSurfaceMethod);
    ReadStored(file, Names::Tunnel::kSubSurfaceMethod, text);
    m_SubSurfaceMethod = GetSubSurfaceMethodFromCStr(text);

    ReadStored(file, Names::Tunnel::kNumLayers, m_NumLayers);
    ReadStored(file, Names::Source::kName, m_name);
    ReadStored(file, Names::Tunnel::km, m_m);
    ReadStored(file, Names::Source::kShow, m_Show);
    ReadStored(file, Names::Source::kLabel, m_Label);
}

// Each version test guards fields that older records do not hold, and skipping one that is present
// would shift every later read. A version 6 record, for example, has single-precision reals, a
// surface derivation, a one-character method, the layer count and the name; its sub-surface
// derivation, m and display flags keep their current values.
void GeoTunnel::ReadBinary(const CDataFile& file, int v)
{
    // Files before version 10 hold single-precision reals.
    const auto real = [&file, v]()
    { return v < 10 ? static_cast<double>(file.ReadFloat()) : file.ReadDouble(); };
    for (double* p : {&m_XCentreLine1, &m_XCentreLine2, &m_YCentreLine1, &m_YCentreLine2, &m_ZCentreLine1,
                      &m_ZCentreLine2, &m_SoilInterfaceLevel1, &m_SoilInterfaceLevel2, &m_GroundLevel1,
                      &m_GroundLevel2, &m_Diameter, &m_PercentLoss})
    {
        *p = real();
    }
    m_SoilType = EnumFromInt(file.ReadInt(), 3, GRANULAR);
    m_k[kSubSurface] = real();
    m_k[kSurface] = real();
    if (v >= 2)
    {
        m_kDerivation[kSurface] = EnumFromInt(file.ReadInt(), 6, K_USER_SPECIFIED);
    }
    if (v >= 7)
    {
        m_kDerivation[kSubSurface] = EnumFromInt(file.ReadInt(), 6, K_USER_SPECIFIED);
        m_SubSurfaceMethod = EnumFromInt(file.ReadInt(), 3, SSM_HARRIS_AND_ALVARADO);
    }
    else if (v == 3 || v == 5 || v == 6)
    {
        // These versions store the method as one character, which can tell apart just two methods.
        // Version 4 has no method field, so the current one stays.
        m_SubSurfaceMethod = file.ReadChar() != 0 ? SSM_NEW_AND_BOWERS : SSM_MAIR_ET_AL;
    }
    if (v == 3)
    {
        return;
    }
    if (v >= 5)
    {
        m_NumLayers = file.ReadInt();
        m_name = file.ReadString();
    }
    if (v >= 8)
    {
        // Goes through the same reader as the other reals, so versions 8 and 9 take single
        // precision here and version 10 takes double.
        m_m = real();
    }
    if (v >= 9)
    {
        m_Show = file.ReadChar() != 0;
        m_Label = file.ReadChar() != 0;
    }
}
