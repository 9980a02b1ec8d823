/*
 * Stores sets of imported displacement points through a data file, in JSON or binary form, and
 * separately filters out points lying too close to ones already kept. A set writes its own fields,
 * then a count, then its displacements one by one, and reading takes them back in the same order.
 * The filter shares no state with the sets: it sorts accepted points into cubic cells as wide as
 * its tolerance, so a new point is compared only with those in nearby cells.
 */
#include "tvdata/model/ImportedDisplacements.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Tarvex::Data
{


// The binary form is just the values in order, so a change of order or type here needs the same
// change in Read.
void CImportedDisplacement::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::ImportedDisplacements::kDisplacementObject);
    file.WriteVdouble3(Names::ImportedDisplacements::kPoint, m_point);
    file.WriteVdouble3(Names::ImportedDisplacements::kDisp, m_disp);
    file.WriteString(Names::ImportedDisplacements::kName, m_name);
    file.WriteInt(Names::ImportedDisplacements::kMatch, m_importMatch);
    file.WriteObjectEnd();
}

// Selects no object itself: in JSON the caller must first make the element current, as the set's
// Read does.
CImportedDisplacement& CImportedDisplacement::Read(const FileIO::CDataFile& file)
{
    m_point = file.ReadVdouble3(Names::ImportedDisplacements::kPoint);
    m_disp = file.ReadVdouble3(Names::ImportedDisplacements::kDisp);
    m_name = file.ReadString(Names::ImportedDisplacements::kName);
    m_importMatch = file.ReadInt(Names::ImportedDisplacements::kMatch);
    return *this;
}

void CImportedDisplacementsSet::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::ImportedDisplacements::kSetObject);
    file.WriteString(NameStorage());
    file.WriteString(Names::ImportedDisplacements::kFileName, m_fileName);
    file.WriteBool(Names::ImportedDisplacements::kShow, m_bShow);
    file.WriteBool(Names::ImportedDisplacements::kLabel, m_bLabel);
    // Binary reading depends on this count to know how many displacements follow; JSON reading
    // goes by the array itself.
    file.WriteInt(static_cast<int>(m_displacements.size()));
    file.WriteArrayStart(Names::ImportedDisplacements::kDisplacementsArray);
    for (const CImportedDisplacement& d : m_displacements)
    {
        d.Write(file);
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CImportedDisplacementsSet& CImportedDisplacementsSet::Read(const FileIO::CDataFile& file)
{
    file.ReadString(NameStorage());
    m_fileName = file.ReadString(Names::ImportedDisplacements::kFileName);
    m_bShow = file.ReadBool(Names::ImportedDisplacements::kShow, true);
    m_bLabel = file.ReadBool(Names::ImportedDisplacements::kLabel, false);
    const int count = file.ReadCount();
    // Reading replaces earlier contents, and a JSON file without the array leaves the set empty.
    m_displacements.clear();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(Names::ImportedDisplacements::kDisplacementsArray))
        {
            for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
            {
                file.SetCurrentRJObject(element);
                // Read returns a reference to the temporary, which lives until the end of this
                // statement, long enough for push_back to copy it.
                m_displacements.push_back(CImportedDisplacement().Read(file));
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
    }
    else
    {
        // Not sized by the count: a displacement takes more bytes in memory than in the file.
        for (int i = 0; i < count; ++i)
        {
            m_displacements.push_back(CImportedDisplacement().Read(file));
        }
    }
    return *this;
}

void CImportedDisplacementsSet::ReadFileName(const FileIO::CDataFile& file)
{
    m_fileName = file.ReadString();
}

} // namespace Tarvex::Data

namespace Tarvex::Data
{

// A negative tolerance counts by its size, and an infinite or NaN one as zero. The cell size is
// computed from m_tolerance, so that member must be declared before m_cell.
CDuplicateFilter::CDuplicateFilter(double tolerance)
    : m_tolerance(std::isfinite(tolerance) ? std::abs(tolerance) : 0.0),
      // A zero tolerance only joins equal points, which fall in one cell of any size.
      m_cell(m_tolerance > 0.0 ? m_tolerance : 1.0)
{
}

// Multiplying between the steps makes the order of the coordinates matter, so (1, 2, 0) and (2, 1,
// 0) do not collide by symmetry; unsigned overflow simply wraps.
std::size_t CDuplicateFilter::SKeyHash::operator()(const SKey& k) const
{
    std::size_t h = std::hash<long long>()(k.x);
    h = h * 1000003u ^ std::hash<long long>()(k.y);
    return h * 1000003u ^ std::hash<long long>()(k.z);
}

CDuplicateFilter::SKey CDuplicateFilter::KeyOf(const Vec3<double>& p) const
{
    // Far-off cells are clamped together: that costs comparisons there, never a wrong answer.
    const auto index = [this](double v)
    {
        // Rounds down rather than towards zero, so cells are equally wide on both sides of the
        // origin: with cells of 0.5, -0.2 falls in -1 and 0.2 in 0.
        const double c = std::floor(v / m_cell);
        // Clamping comes before the cast because converting a double beyond the range of long long
        // is undefined; it also leaves room for the neighbour steps of one.
        constexpr double kLimit = 1e15;
        return static_cast<long long>(std::clamp(c, -kLimit, kLimit));
    };
    return {index(p.x), index(p.y), index(p.z)};
}

bool CDuplicateFilter::IsDuplicate(const Vec3<double>& point) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    {
        return false;
    }
    const SKey key = KeyOf(point);
    // Points within the tolerance can straddle a cell border, so the neighbours are searched too.
    // With tolerance 0.5, x = 0.9 is in cell 1 and x = 1.1 in cell 2, though only 0.2 apart.
    for (long long dx = -1; dx <= 1; ++dx)
    {
        for (long long dy = -1; dy <= 1; ++dy)
        {
            for (long long dz = -1; dz <= 1; ++dz)
            {
                const auto cell = m_cells.find({key.x + dx, key.y + dy, key.z + dz});
                if (cell == m_cells.end())
                {
                    continue;
                }
                for (const Vec3<double>& kept : cell->second)
                {
                    const double ex = kept.x - point.x;
                    const double ey = kept.y - point.y;
                    const double ez = kept.z - point.z;
                    if (std::sqrt(ex * ex + ey * ey + ez * ez) <= m_tolerance)
                    {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Only accepted points are remembered, so the outcome depends on order: with tolerance 1, x = 0 is
// kept, 0.8 is refused, and 1.6 is accepted because the refused 0.8 is not compared.
bool CDuplicateFilter::Accept(const Vec3<double>& point)
{
    if (IsDuplicate(point))
    {
        return false;
    }
    // A point with a NaN or infinite coordinate is accepted every time but not stored, since it
    // has no meaningful cell.
    if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
    {
        m_cells[KeyOf(point)].push_back(point);
    }
    return true;
}

} // namespace Tarvex::Data
