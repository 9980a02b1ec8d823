/*
 * Stores one soil record, moves it to and from a data file and a flat byte buffer, and derives
 * earth-pressure coefficients from its strength parameters. Both readers check the counts against
 * the array capacities before filling the arrays, and neither changes the record when that check
 * fails. Copying, clearing and writing clamp the same counts, because they are public members that
 * can hold any value. The buffer form depends on BufferSize, WriteToBuffer and ReadFromBuffer
 * agreeing on one layout, so a change to one must be made in all three.
 */
#include "pellar/core/soil/GeoSoil.h"

#include "pellar/core/geometry/TextUtf.h"
#include "tvdata/fileio/DataFile.h"

#include <fmt/printf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Tarvex::Data
{

namespace
{

// Both limits are inclusive: 16 options and 100 parameters still fit, and zero of either is
// accepted.
bool CountsFit(int nInts, int nFloats)
{
    return nInts >= 0 && nInts <= GeoSoil::kMaxInts && nFloats >= 0 && nFloats <= GeoSoil::kMaxFloats;
}

// Little-endian scalars at a moving pointer.
template <class T>
void Put(std::uint8_t*& p, T value)
{
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    const U bits = std::bit_cast<U>(value);
    // The lowest byte goes first whatever the machine's own byte order: the 16-bit value 0x0102 is
    // stored as 02, 01. The pointer ends just past the value.
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        *p++ = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// The inverse of Put. It does no bounds check, so the caller must know that sizeof(T) bytes
// remain.
template <class T>
T Get(const std::uint8_t*& p)
{
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        // The byte is widened to U before the shift, since the top byte of a double moves by 56
        // bits, more than an int can hold.
        bits |= static_cast<U>(static_cast<U>(*p++) << (8 * i));
    }
    return std::bit_cast<T>(bits);
}

} // namespace

GeoSoil::GeoSoil(const GeoSoil& o) : NamedEntity(std::string(), 0)
{
    CopyValues(o);
}

GeoSoil& GeoSoil::operator=(const GeoSoil& o)
{
    if (this != &o)
    {
        NamedEntity::operator=(o);
        CopyValues(o);
    }
    return *this;
}

// Copies everything but the name, which the copy constructor leaves empty and the assignment
// handles through the base class.
void GeoSoil::CopyValues(const GeoSoil& o)
{
    m_iReserved = o.m_iReserved;
    m_nInts = o.m_nInts;
    m_nFloats = o.m_nFloats;
    m_nPoints = o.m_nPoints;
    // Just the counted entries are copied; entries of the target beyond the count keep their old
    // values.
    std::copy_n(o.m_ints, std::clamp(m_nInts, 0, kMaxInts), m_ints);
    std::copy_n(o.m_floats, std::clamp(m_nFloats, 0, kMaxFloats), m_floats);
    m_points = o.m_points;
}

void GeoSoil::Empty()
{
    // The name and the three stored counts stay as they are; the counts also decide how many
    // entries are zeroed.
    m_iReserved = 0;
    std::fill_n(m_ints, std::clamp(m_nInts, 0, kMaxInts), 0);
    std::fill_n(m_floats, std::clamp(m_nFloats, 0, kMaxFloats), 0.0f);
    m_points.clear();
}

void GeoSoil::Write(FileIO::CDataFile& file) const
{
    file.WriteString(GetName());
    file.WriteInt(kVersion);
    file.WriteInt(m_iReserved);
    file.WriteInt(m_nInts);
    file.WriteInt(m_nFloats);
    file.WriteInt(m_nPoints);
    for (int i = 0; i < std::clamp(m_nInts, 0, kMaxInts); ++i)
    {
        file.WriteInt(m_ints[i]);
    }
    for (int i = 0; i < std::clamp(m_nFloats, 0, kMaxFloats); ++i)
    {
        file.WriteFloat(m_floats[i], 0);
    }
    // The real length of the list is written apart from m_nPoints, and Read sizes the list by this
    // number.
    file.WriteInt(static_cast<int>(m_points.size()));
    for (const auto& p : m_points)
    {
        file.WriteDouble(p.x, 0);
        file.WriteDouble(p.y, 0);
        file.WriteDouble(p.z, 0);
    }
}

GeoSoil& GeoSoil::Read(const FileIO::CDataFile& file)
{
    // Reading fills a copy, so an exception halfway leaves this record as it was. The final
    // assignment brings the name over as well.
    GeoSoil read(*this);
    read.SetName(file.ReadString());
    (void)file.ReadInt(); // the version: one form so far
    read.m_iReserved = file.ReadInt();
    read.m_nInts = file.ReadInt();
    read.m_nFloats = file.ReadInt();
    read.m_nPoints = file.ReadInt();
    // This must come before the loops below, which use the counts directly as limits for the fixed
    // arrays.
    if (!CountsFit(read.m_nInts, read.m_nFloats))
    {
        throw FileIO::CDataFileException("A soil record holds more values than a soil has.");
    }
    for (int i = 0; i < read.m_nInts; ++i)
    {
        read.m_ints[i] = file.ReadInt();
    }
    for (int i = 0; i < read.m_nFloats; ++i)
    {
        read.m_floats[i] = file.ReadFloat(0);
    }
    const int count = file.ReadCount();
    read.m_points.clear();
    read.m_points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const double x = file.ReadDouble(0);
        const double y = file.ReadDouble(0);
        const double z = file.ReadDouble(0);
        read.m_points.emplace_back(x, y, z);
    }
    *this = read;
    return *this;
}

std::size_t GeoSoil::BufferSize() const
{
    // The length is counted in UTF-16 code units, as stored, not in the bytes of the name. A name
    // of 5 units with 16 options, 100 parameters and 2 points needs 4 + 10 + 16 + 64 + 400 + 48 =
    // 542 bytes.
    const std::size_t name = Pellar::Utf::To16(GetName()).size();
    return 4 + 2 * name + 16 + 4 * static_cast<std::size_t>(std::clamp(m_nInts, 0, kMaxInts)) +
           4 * static_cast<std::size_t>(std::clamp(m_nFloats, 0, kMaxFloats)) + 24 * m_points.size();
}

// There is no end pointer to check against: the caller provides BufferSize() bytes, taken with the
// record in the same state.
void GeoSoil::WriteToBuffer(std::uint8_t*& p)
{
    const std::u16string name = Pellar::Utf::To16(GetName());
    // The reader takes the number of points from this field alone, so it must match the list
    // before it is written.
    m_nPoints = static_cast<int>(m_points.size());
    Put<std::int32_t>(p, static_cast<std::int32_t>(name.size()));
    for (char16_t c : name)
    {
        Put<std::uint16_t>(p, static_cast<std::uint16_t>(c));
    }
    Put<std::int32_t>(p, m_iReserved);
    Put<std::int32_t>(p, m_nInts);
    Put<std::int32_t>(p, m_nFloats);
    Put<std::int32_t>(p, m_nPoints);
    for (int i = 0; i < std::clamp(m_nInts, 0, kMaxInts); ++i)
    {
        Put<std::int32_t>(p, m_ints[i]);
    }
    for (int i = 0; i < std::clamp(m_nFloats, 0, kMaxFloats); ++i)
    {
        Put<float>(p, m_floats[i]);
    }
    for (const auto& pt : m_points)
    {
        Put<double>(p, pt.x);
        Put<double>(p, pt.y);
        Put<double>(p, pt.z);
    }
}

bool GeoSoil::ReadFromBuffer(const std::uint8_t*& p, const std::uint8_t* end)
{
    // Reading advances q, and p follows only on success, so a refused buffer can be tried again
    // from the same place.
    const std::uint8_t* q = p;
    const auto left = [&] { return static_cast<std::size_t>(end - q); };
    // The null and order tests come first because left() subtracts the two pointers.
    if (!p || !end || end < p || left() < 4)
    {
        return false;
    }
    const std::int32_t n = Get<std::int32_t>(q);
    // The 16 bytes are the reserved word and the three counts after the name. With n limited
    // first, doubling it cannot overflow.
    if (n < 0 || static_cast<std::size_t>(n) > kMaxBufferName || left() < 2 * static_cast<std::size_t>(n) + 16)
    {
        return false;
    }
    std::u16string name(static_cast<std::size_t>(n), u'\0');
    for (auto& c : name)
    {
        c = static_cast<char16_t>(Get<std::uint16_t>(q));
    }
    const int reserved = Get<std::int32_t>(q);
    const int nInts = Get<std::int32_t>(q);
    const int nFloats = Get<std::int32_t>(q);
    const int nPoints = Get<std::int32_t>(q);
    // The subtraction is reached only once the options and parameters are known to fit, else it
    // would wrap. Dividing by 24 avoids overflow from a huge point count: with 500 bytes left and
    // 116 values, 36 remain, room for 1 point, so a count of 2 is refused.
    if (!CountsFit(nInts, nFloats) || nPoints < 0 ||
        left() < 4 * static_cast<std::size_t>(nInts + nFloats) ||
        (left() - 4 * static_cast<std::size_t>(nInts + nFloats)) / 24 < static_cast<std::size_t>(nPoints))
    {
        return false;
    }
    // All lengths are checked by now, so the record can be changed.
    SetName(Pellar::Utf::From16(name));
    m_iReserved = reserved;
    m_nInts = nInts;
    m_nFloats = nFloats;
    m_nPoints = nPoints;
    for (int i = 0; i < nInts; ++i)
    {
        m_ints[i] = Get<std::int32_t>(q);
    }
    for (int i = 0; i < nFloats; ++i)
    {
        m_floats[i] = Get<float>(q);
    }
    // A record stored without points has none: the list read before must not stay behind.
    m_points.resize(static_cast<std::size_t>(nPoints));
    for (auto& pt : m_points)
    {
        pt.x = Get<double>(q);
        pt.y = Get<double>(q);
        pt.z = Get<double>(q);
    }
    p = q;
    return true;
}

// Builds one tab-separated line. All 16 options appear whatever m_nInts says, then the first 96
// parameters, then x and y of the points without z.
std::string GeoSoil::FormatSoil() const
{
    std::string line = fmt::sprintf("%s", GetName());
    for (int i = 0; i < kMaxInts; ++i)
    {
        line += fmt::sprintf("\t%d", m_ints[i]);
    }
    for (int i = 0; i < 96; ++i)
    {
        line += fmt::sprintf("\t%12.3f", m_floats[i]);
    }
    for (const auto& p : m_points)
    {
        line += fmt::sprintf("\t%12.3f\t%12.3f", p.x, p.y);
    }
    line += "\n";
    return line;
}

// Angles are in degrees and r converts them to radians. With phi 30, no wall friction and level
// ground, mt and mw are both 30 in the passive case and the result is 1.5 / 0.5 = 3; in the active
// case both are 60 and it is 0.5 / 1.5 = 1/3.
double GeoSoil::CalculateKh(int active) const
{
    double phi = GetShearingResistanceAngle();
    // Without friction the coefficient is 1; the formula below would divide by sin(0).
    if (phi == 0.0)
    {
        return 1.0;
    }
    double delta = static_cast<float>(GetShearingResistanceAngle() * GetWallSoilFrictionRatio());
    const double beta = GetGroundSurfaceAngle();
    // One formula serves both cases: the active one is the passive one with the signs of phi and
    // delta turned.
    if (active != 0)
    {
        phi = -phi;
        delta = -delta;
    }
    const double r = 4.0 * std::atan(1.0) / 180.0;
    const double sp = std::sin(phi * r);
    // The acos arguments must stay within -1 and 1, so beta and delta may not be larger in size
    // than phi; beyond that the result is NaN.
    const double mt = (std::acos(-std::sin(beta * r) / sp) / r - phi - beta) / 2.0;
    const double mw = (std::acos(std::sin(delta * r) / sp) / r - phi - delta) / 2.0;
    const double cb = std::cos(beta * r);
    return std::exp(2.0 * std::tan(phi * r) * (mt + beta - mw) * r) * (1.0 + sp * std::sin(2.0 * mw * r + phi * r)) /
           (1.0 - sp * std::sin(2.0 * mt * r + phi * r)) * cb * cb;
}

// Mode 2 leaves out the wall cohesion ratio. With an active Kh of 1/3 and a ratio of 0.5, other
// modes give 2 * sqrt(0.5), about 1.41, and mode 2 gives about 1.15.
double GeoSoil::CalculateKac(int mode) const
{
    const double f = mode == 2 ? 1.0 : 1.0 + GetWallSoilCohesionRatio();
    return 2.0 * std::sqrt(CalculateKh(1) * f);
}

// The passive counterpart of CalculateKac: a Kh of 3 and a ratio of 0.5 give 2 * sqrt(4.5), about
// 4.24.
double GeoSoil::CalculateKpc(int mode) const
{
    const double f = mode == 2 ? 1.0 : 1.0 + GetWallSoilCohesionRatio();
    return 2.0 * std::sqrt(CalculateKh(0) * f);
}

} // namespace Tarvex::Data
