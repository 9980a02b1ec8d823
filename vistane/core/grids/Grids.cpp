/*
 * Holds a model's construction grids, stores them as JSON or binary records, and works out the
 * grid in use: its layout, extents, lattice indices and axis. The current plane and layout are
 * kept as bare numbers and resolved at the moment of use, so a number without an entry behind it
 * gives the standard entry. Extents come from the layout when it is locked, otherwise from the
 * grid's own pair, which ConsGridInitExtents empties and the setters fill. Read and Write must
 * keep the same order of values, since the binary form holds the values alone.
 */
#include "vistane/core/grids/Grids.h"

#include "tvdata/fileio/DataFile.h"
#include "tvutil/units/Unit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Tarvex
{

namespace
{

// Marks a value not set yet. It spreads through arithmetic, so GridIndex has to catch it before
// converting to int.
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// Length selections 3 and 4 are the imperial units.
bool IsImperial(const Data::CUnit& unit)
{
    const int sel = unit.GetCurSel(dimLength);
    return sel == 3 || sel == 4;
}

// Passes each coordinate through single precision and back, so an origin carries no more digits
// than the float elevations and offsets it is built from: 0.1 comes back as about 0.1000000015.
Vec3<double> Rounded(const Vec3<double>& v)
{
    return {static_cast<double>(static_cast<float>(v.x)), static_cast<double>(static_cast<float>(v.y)),
            static_cast<double>(static_cast<float>(v.z))};
}

// Halves away from zero, after the division in single precision. Extents not yet set (the
// largest float) or a spacing of 0 from a file give the nearest index an int holds, and no
// quotient at all (0 / 0) gives 0: a float outside the int range has no conversion.
int GridIndex(float extent, float spacing)
{
    // With spacing 1, 10.5 gives 11 and -0.5 gives -1. With spacing 0.3048, 10.5 gives 34.45 and
    // so 34.
    const float q = extent / spacing;
    // Own extents that are still NaN, as in a newly constructed CGrids, end here too. NaN fails
    // both limit tests below and would reach the cast.
    if (std::isnan(q))
    {
        return 0;
    }
    // Halved in double, where a float plus a half is exact: in float the sum itself rounds
    // (0.49999997 would give 1, 2^23 + 1 would give 2^23 + 2).
    const double rounded = std::trunc(q >= 0.0f ? double(q) + 0.5 : double(q) - 0.5);
    // The value is already whole, so below 2^31 it is at most 2147483647 and fits. A double holds
    // 2^31 exactly, which a float limit of 2147483647 would not. Infinite quotients are caught by
    // the same two tests.
    constexpr double kLimit = 2147483648.0; // 2^31
    if (rounded >= kLimit)
    {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= -kLimit)
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

// Changes the spacing alone; extents and margin stay those of the default constructor, in metres,
// so the imperial layout has the same extents as the metric one.
CGridLayoutData MakeDefaultLayout(const char* name, float spacing)
{
    CGridLayoutData layout(name);
    layout.SetSpacing({spacing, spacing});
    return layout;
}

// Runs `readOne` for each stored entry: every element of array `arrayId` in JSON (the array
// is optional there), `count` times in binary, each followed by a skip to the record end so
// that values a later version appends are passed over.
template <class F>
void ReadEntries(const FileIO::CDataFile& file, JsonNameID arrayId, int count, F readOne)
{
    // The count is not used for JSON: the array's own length decides. It must still have been read
    // by the caller, because in binary it precedes the entries.
    if (file.IsJson())
    {
        if (!file.SelectCurrentArray(arrayId))
        {
            return;
        }
        for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
        {
            // The element has to be the current object before readOne runs, since the entry
            // readers take their values from the file's current position and never open the
            // element themselves.
            file.SetCurrentRJObject(element);
            readOne();
            file.FinishCurrentObject(true);
        }
        file.FinishCurrentArray(true);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        readOne();
        FileIO::_ReadToEnd(file.File(), 1);
    }
}

} // namespace

// ------------------------------------------------------------------ CGridPlaneData

CGridPlaneData::CGridPlaneData(const char* name) : NamedEntity(name != nullptr ? name : "") {}

CGridPlaneData::CGridPlaneData(const std::string& name) : NamedEntity(name) {}

CGridPlaneData::CGridPlaneData(const FileIO::CDataFile& file) : NamedEntity("")
{
    Read(file);
}

// Takes the values in the order Write puts them. Opening the enclosing object is left to the
// caller, here ReadEntries.
CGridPlaneData& CGridPlaneData::Read(const FileIO::CDataFile& file)
{
    file.ReadInt(); // record version; one form so far
    file.ReadString(NameStorage());
    file.ReadFloat(m_elevation);
    return *this;
}

// Opens its own JSON object, so CGrids::Write adds none around a plane, unlike around a layout.
void CGridPlaneData::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObjectId);
    file.WriteInt(1);
    file.WriteString(NameStorage());
    file.WriteFloat(m_elevation);
    file.WriteObjectEnd();
}

// ------------------------------------------------------------------ CGridLayoutData

CGridLayoutData::CGridLayoutData()
    : NamedEntity(""), m_spacing(1.0f, 1.0f), m_minExtent(-0.5f, -0.5f), m_maxExtent(10.5f, 5.5f), m_margin(1.0f, 1.0f)
{
}

CGridLayoutData::CGridLayoutData(const char* name) : CGridLayoutData()
{
    SetName(name != nullptr ? name : "");
}

CGridLayoutData::CGridLayoutData(const FileIO::CDataFile& file)
    : NamedEntity(""), m_spacing(kNaNf, kNaNf), m_minExtent(kNaNf, kNaNf), m_maxExtent(kNaNf, kNaNf),
      m_margin(kNaNf, kNaNf)
{
    Read(file);
}

bool CGridLayoutData::ReadFloat(FileIO::CFile& file, float& value) const
{
    return FileIO::ReadFloatFromFile(file, value);
}

bool CGridLayoutData::WriteFloat(FileIO::CFile& file, float value) const
{
    return FileIO::WriteFloatToFile(file, value);
}

// The margin is not among the stored values: a layout read into again keeps the margin it had,
// while one built from a file has NaN there.
CGridLayoutData& CGridLayoutData::Read(const FileIO::CDataFile& file)
{
    file.ReadInt(); // record version; one form so far
    SetName(file.ReadString());
    SetExtentLocked(file.ReadChar() != 0);
    m_spacing.x = file.ReadFloat(0);
    m_spacing.y = file.ReadFloat(0);
    m_minExtent.x = file.ReadFloat(0);
    m_minExtent.y = file.ReadFloat(0);
    m_maxExtent.x = file.ReadFloat(0);
    m_maxExtent.y = file.ReadFloat(0);
    return *this;
}

void CGridLayoutData::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(1);
    file.WriteString(GetName());
    // The lock is stored as 0 or 1, not as the flag mask 2, so the file does not depend on the bit
    // used in memory. Read takes any nonzero value as locked.
    file.WriteChar(IsExtentLocked() ? 1 : 0);
    file.WriteFloat(m_spacing.x, 0);
    file.WriteFloat(m_spacing.y, 0);
    file.WriteFloat(m_minExtent.x, 0);
    file.WriteFloat(m_minExtent.y, 0);
    file.WriteFloat(m_maxExtent.x, 0);
    file.WriteFloat(m_maxExtent.y, 0);
}

// ------------------------------------------------------------------ CGrids

const CGridPlaneData& CGrids::StandardPlane()
{
    static const CGridPlaneData plane("Default");
    return plane;
}

// Built on the first call and shared from then on. Callers that need a changed axis copy it first,
// as GridPlaneGridAxis does.
const Data::CAxis& CGrids::GlobalAxis()
{
    static const Data::CAxis axis("Global", Data::CAxis::Cartesian, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    return axis;
}

CGrids::CGrids()
    : m_defaultLayout(MakeDefaultLayout("Default grid layout", 1.0f)),
      m_defaultLayoutImperial(MakeDefaultLayout("Default imperial grid layout", 0.3048f)), m_ownMin(kNaNf, kNaNf),
      m_ownMax(kNaNf, kNaNf)
{
}

CGrids::CGrids(const FileIO::CDataFile& file)
    : m_defaultLayout(MakeDefaultLayout(nullptr, 1.0f)), m_defaultLayoutImperial(MakeDefaultLayout(nullptr, 1.0f)),
      m_ownMin(kNaNf, kNaNf), m_ownMax(kNaNf, kNaNf)
{
    Read(file);
}

CGrids::CGrids(const CGrids& other) = default;

// Written out member by member, so a new field must be added here by hand, while the defaulted
// copy constructor picks it up by itself.
CGrids& CGrids::operator=(const CGrids& other)
{
    if (this != &other)
    {
        m_planes = other.m_planes;
        m_layouts = other.m_layouts;
        m_defaultLayout = other.m_defaultLayout;
        m_defaultLayoutImperial = other.m_defaultLayoutImperial;
        m_planeRef = other.m_planeRef;
        m_planeOffset = other.m_planeOffset;
        m_ownMin = other.m_ownMin;
        m_ownMax = other.m_ownMax;
        m_layoutRef = other.m_layoutRef;
    }
    return *this;
}

CGrids::~CGrids() = default;

// The references go out as set, not resolved through ConsGridRef. The plane offset, the grid's own
// extents and the two default layouts are not written, and Read leaves them as they were.
void CGrids::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObjectId);
    file.WriteInt(GetVersion());
    file.WriteInt(m_planeRef);
    file.WriteInt(m_layoutRef);
    file.WriteInt(NumGridPlane());
    file.WriteArrayStart(kPlanesArrayId);
    for (const CGridPlaneData& plane : m_planes)
    {
        plane.Write(file);
        file.WriteEnd(true);
    }
    file.WriteArrayEnd();
    file.WriteInt(NumGridLayout());
    file.WriteArrayStart(kLayoutsArrayId);
    for (const CGridLayoutData& layout : m_layouts)
    {
        // In JSON a layout's values go into an element object of their own, so that each
        // element of the array is one layout; the binary form holds the values alone.
        file.WriteObjectStart();
        layout.Write(file);
        file.WriteObjectEnd();
        file.WriteEnd(true);
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CGrids& CGrids::Read(const FileIO::CDataFile& file)
{
    file.ReadInt(); // record version; one form so far
    file.ReadInt(m_planeRef);
    file.ReadInt(m_layoutRef);

    const int planes = file.ReadCount();
    // Cleared before the entries are read, so a JSON file without the array ends with an empty
    // list instead of the earlier planes.
    m_planes.clear();
    ReadEntries(file, kPlanesArrayId, planes, [&] {
        CGridPlaneData plane("");
        plane.Read(file);
        m_planes.push_back(plane);
    });

    const int layouts = file.ReadCount();
    m_layouts.clear();
    // Each layout is built in place by the file constructor, which starts from NaN and then reads.
    ReadEntries(file, kLayoutsArrayId, layouts, [&] { m_layouts.emplace_back(file); });
    return *this;
}

const CGridPlaneData& CGrids::StandardGridPlane(int /*n*/) const
{
    return StandardPlane();
}

// User numbers start at 1 and the vector at 0. With two planes, n = 2 gives m_planes[1], while 0,
// 3 and -1 give the standard plane.
const CGridPlaneData& CGrids::GridPlane(int n) const
{
    return GridPlaneIsUser(n) ? m_planes[static_cast<std::size_t>(n - 1)] : StandardGridPlane(n);
}

// The unit matters for n = 0 alone: with imperial units, GridLayout(7) on an empty list gives the
// metric default, GridLayout(0) the imperial one.
const CGridLayoutData& CGrids::StandardGridLayout(int n, const Data::CUnit& unit) const
{
    if (n == 0 && IsImperial(unit))
    {
        return m_defaultLayoutImperial;
    }
    return m_defaultLayout;
}

const CGridLayoutData& CGrids::GridLayout(int n, const Data::CUnit& unit) const
{
    return GridLayoutIsUser(n) ? m_layouts[static_cast<std::size_t>(n - 1)] : StandardGridLayout(n, unit);
}

const Data::CAxis& CGrids::Axis(int /*n*/) const
{
    return GlobalAxis();
}

void CGrids::SetGridPlane(int n, const CGridPlaneData& plane)
{
    if (n < 1)
    {
        return;
    }
    if (n <= NumGridPlane())
    {
        m_planes[static_cast<std::size_t>(n - 1)] = plane;
    }
    else
    {
        // Appending leaves no gap: with two planes, n = 5 stores plane 3, so a caller that needs
        // the real number must take the count afterwards.
        m_planes.push_back(plane);
    }
}

void CGrids::SetGridLayout(int n, const CGridLayoutData& layout)
{
    if (n < 1)
    {
        return;
    }
    if (n <= NumGridLayout())
    {
        m_layouts[static_cast<std::size_t>(n - 1)] = layout;
    }
    else
    {
        m_layouts.push_back(layout);
    }
}

void CGrids::SetGridPlaneElevation(int n, float elevation)
{
    if (n < 1)
    {
        return;
    }
    // Works on a copy, so the shared standard plane is never altered. Past the end, that copy,
    // still named "Default", becomes a new user plane.
    CGridPlaneData plane = n <= NumGridPlane() ? m_planes[static_cast<std::size_t>(n - 1)] : StandardPlane();
    plane.SetElevation(elevation);
    SetGridPlane(n, plane);
}

Data::CAxis CGrids::GridPlaneGridAxis(const CGridPlaneData& plane) const
{
    Data::CAxis axis = GlobalAxis();
    const Vec3<double> z = axis.ZAxis();
    axis.SetOrigin(Rounded(axis.Origin() + z * static_cast<double>(plane.GetElevation())));
    axis.SetName(plane.GetName());
    return axis;
}

// Unlike GridPlane(n), a number without an entry does not fall back to the standard plane here; it
// gives an unnamed axis at the origin.
Data::CAxis CGrids::GridPlaneGridAxis(int n) const
{
    if (!GridPlaneExist(n))
    {
        return Data::CAxis("", Data::CAxis::Cartesian, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    return GridPlaneGridAxis(GridPlane(n));
}

namespace
{

// Together with EmptyMax this is an inverted box: the minimum lies above the maximum, so taking
// min and max with a first point yields exactly that point. With spacing 1 the indices become the
// largest int for the low end and the smallest for the high end, an empty range.
Vec2<float> EmptyMin()
{
    return {kMaxFloat, kMaxFloat};
}

Vec2<float> EmptyMax()
{
    return {-kMaxFloat, -kMaxFloat};
}

} // namespace

// A new layout also discards the extents gathered so far. SetConsGridRef, which changes the plane,
// keeps them.
void CGrids::SetConsGridLayoutRef(int n)
{
    m_layoutRef.Set(n);
    ConsGridInitExtents();
}

void CGrids::SetConsGridDefault()
{
    m_planeRef.Set(0);
    m_layoutRef.Set(0);
    ConsGridInitExtents();
}

void CGrids::ConsGridInitExtents()
{
    m_ownMin = EmptyMin();
    m_ownMax = EmptyMax();
}

const CGridLayoutData& CGrids::ConsGridLayout(const Data::CUnit& unit) const
{
    const int n = m_layoutRef.Get();
    // Passes 0 rather than n, so a reference to a layout that does not exist still gets the
    // default that suits the units.
    return GridLayoutIsUser(n) ? m_layouts[static_cast<std::size_t>(n - 1)] : StandardGridLayout(0, unit);
}

// The elevation of the plane alone; the plane offset is added in ConsGridAxis.
float CGrids::ConsGridElevation() const
{
    const int n = m_planeRef.Get();
    return GridPlaneIsUser(n) ? m_planes[static_cast<std::size_t>(n - 1)].GetElevation() : StandardPlane().GetElevation();
}

// The unit serves to choose between the two default layouts. The result is in metres whichever is
// chosen.
Vec2<float> CGrids::ConsGridMinExtent(const Data::CUnit& unit) const
{
    const CGridLayoutData& layout = ConsGridLayout(unit);
    return layout.IsExtentLocked() ? layout.MinExtent() : m_ownMin;
}

Vec2<float> CGrids::ConsGridMaxExtent(const Data::CUnit& unit) const
{
    const CGridLayoutData& layout = ConsGridLayout(unit);
    return layout.IsExtentLocked() ? layout.MaxExtent() : m_ownMax;
}

int CGrids::ConsGridPtX(float x, const Data::CUnit& unit) const
{
    return GridIndex(x, ConsGridLayout(unit).Spacing().x);
}

int CGrids::ConsGridPtY(float y, const Data::CUnit& unit) const
{
    return GridIndex(y, ConsGridLayout(unit).Spacing().y);
}

// For extents -0.5 to 10.5 with spacing 1, the low index is -1 and the high one 11: halves round
// away from zero, so both ends move outwards.
int CGrids::ConsGridPtXLo(const Data::CUnit& unit) const
{
    return ConsGridPtX(ConsGridMinExtent(unit).x, unit);
}

int CGrids::ConsGridPtXHi(const Data::CUnit& unit) const
{
    return ConsGridPtX(ConsGridMaxExtent(unit).x, unit);
}

int CGrids::ConsGridPtYLo(const Data::CUnit& unit) const
{
    return ConsGridPtY(ConsGridMinExtent(unit).y, unit);
}

int CGrids::ConsGridPtYHi(const Data::CUnit& unit) const
{
    return ConsGridPtY(ConsGridMaxExtent(unit).y, unit);
}

// The reverse of the index functions, in the grid's own plane, hence z = 0; elevation and offset
// come in through ConsGridAxis. Index 11 with spacing 0.3048 lies at 3.3528.
Vec3<float> CGrids::ConsGridCoor(int i, int j, const Data::CUnit& unit) const
{
    const Vec2<float>& s = ConsGridLayout(unit).Spacing();
    return {static_cast<float>(i) * s.x, static_cast<float>(j) * s.y, 0.0f};
}

Data::CAxis CGrids::ConsGridAxis() const
{
    Data::CAxis axis = GridPlaneGridAxis(GridPlane(ConsGridRef()));
    const float offset = m_planeOffset.Get();
    if (offset != 0.0f)
    {
        // The offset runs along the plane's Z on top of the elevation: elevation 3 and offset 0.5
        // put the origin 3.5 along Z. The sum is rounded again to stay in single precision.
        axis.SetOrigin(Rounded(axis.Origin() + axis.ZAxis() * static_cast<double>(offset)));
    }
    return axis;
}

} // namespace Tarvex
