/*
 * Reads an old polyline record and answers geometric questions about its points. Read fills the
 * members in stored order, and the measuring methods then work from the point list alone, not from
 * the stored length. PointAt relies on Length for the end of the line, and the six extreme getters
 * share one search.
 */
#include "pellar/core/fileio/PolylinePlusLegacy.h"

#include <cmath>
#include <stdexcept>

namespace Tarvex::Data
{

namespace
{

double Distance(const Vec3<double>& a, const Vec3<double>& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// One search serves all six getters: pick chooses the coordinate and better the direction.
// Starting from at(0) makes an empty list throw instead of returning an invented extreme.
template <class Pick, class Better>
double Extreme(const std::vector<Vec3<double>>& points, Pick pick, Better better)
{
    double result = pick(points.at(0));
    for (std::size_t i = 1; i < points.size(); ++i)
        if (better(pick(points[i]), result))
            result = pick(points[i]);
    return result;
}

constexpr auto X = [](const Vec3<double>& p) { return p.x; };
constexpr auto Y = [](const Vec3<double>& p) { return p.y; };
constexpr auto Z = [](const Vec3<double>& p) { return p.z; };
constexpr auto Less = [](double a, double b) { return a < b; };
constexpr auto Greater = [](double a, double b) { return a > b; };

} // namespace

CPolylinePlusLegacy::CPolylinePlusLegacy() = default;

CPolylinePlusLegacy::CPolylinePlusLegacy(const std::string& name) : m_name(name) {}

CPolylinePlusLegacy::~CPolylinePlusLegacy() = default;

CPolylinePlusLegacy* CPolylinePlusLegacy::Clone() const
{
    return new CPolylinePlusLegacy(*this);
}

CPolylinePlusLegacy& CPolylinePlusLegacy::Read(const FileIO::CDataFile& file)
{
    const int version = file.ReadInt();
    // Checked before any member is assigned, so a refused record leaves the object as it was.
    if (version > Version())
        throw std::runtime_error("file version error");
    m_name = file.ReadString();
    m_flags = file.ReadInt();
    // Points are kept as far as they were read; the list grows with the data actually there.
    const int count = file.ReadCount();
    m_points.clear();
    for (int i = 0; i < count; ++i)
        m_points.push_back(file.ReadVdouble3(0));
    // Other versions do not store these three values, so the members keep what they held, which is
    // the defaults in a new object. Version 2's extra double must still be consumed, or the two
    // chars below would be read from the wrong place.
    if (version == 2 || version == 3)
    {
        m_interval = file.ReadDouble(0);
        m_length = file.ReadDouble(0);
        m_dispPoints = file.ReadInt();
        if (version == 2)
            file.ReadDouble(0); // a value version 2 stored and nothing uses
    }
    m_show = file.ReadChar() != 0;
    m_label = file.ReadChar() != 0;
    return *this;
}

double CPolylinePlusLegacy::Length() const
{
    // With no point or a single one the loop does not run and the length is 0.
    double length = 0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += Distance(m_points[i - 1], m_points[i]);
    return length;
}

double CPolylinePlusLegacy::GetXmin() const { return Extreme(m_points, X, Less); }
double CPolylinePlusLegacy::GetYmin() const { return Extreme(m_points, Y, Less); }
double CPolylinePlusLegacy::GetZmin() const { return Extreme(m_points, Z, Less); }
double CPolylinePlusLegacy::GetXmax() const { return Extreme(m_points, X, Greater); }
double CPolylinePlusLegacy::GetYmax() const { return Extreme(m_points, Y, Greater); }
double CPolylinePlusLegacy::GetZmax() const { return Extreme(m_points, Z, Greater); }

// Walks the segments, with before holding the length already passed. For (0,0,0), (3,0,0), (3,4,0)
// and distance 5, the first segment ends at 3, so 2 of the second's 4 remain, t is 0.5, and the
// result is (3,2,0) with index 1. On -1 the point is left untouched.
int CPolylinePlusLegacy::PointAt(double distance, Vec3<double>& point) const
{
    const double total = Length();
    if (distance > total)
        return -1;
    if (m_points.size() < 2)
        return -1;
    // The strict test in the loop would miss the very end, so it is answered here, with the last
    // point's index: 2 for three points, although the segments are numbered 0 and 1.
    if (distance == total)
    {
        point = m_points.back();
        return static_cast<int>(m_points.size()) - 1;
    }
    double before = 0;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
    {
        const Vec3<double>& a = m_points[i];
        const Vec3<double>& b = m_points[i + 1];
        const double length = Distance(a, b);
        // Being strict, this gives a distance that falls on an inner point to the segment starting
        // there, with t = 0.
        if (before + length > distance)
        {
            // The segment gives a point only for a distance within it.
            const double along = distance - before;
            if (along >= 0 && length > 0)
            {
                const double t = along / length;
                point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
                return static_cast<int>(i);
            }
        }
        before += length;
    }
    return -1;
}

} // namespace Tarvex::Data
