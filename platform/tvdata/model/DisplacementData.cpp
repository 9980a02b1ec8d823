/*
 * Stores displacement results by stage, row i and column j, gives the locations of point, line,
 * polyline and grid items, and writes and reads both. Results come in one at a time through
 * SetResult or a row at a time through ResultRow and UnsetResultRow, and the lookups answer a
 * default result where none is stored. DeleteResults parks the emptied rows in m_spare and
 * PrepareResultRows hands their memory back to a later run. Write and Read share one member order
 * and two layouts of results, single records or whole rows per stage. Read takes the geometry
 * before the results, because stored indices are checked against the item's own extent.
 */
#include "tvdata/model/DisplacementData.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/util/CallerParts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tarvex::Data
{

namespace
{


// Bounds on indices read from a file, so that a damaged or hostile file cannot make the
// store allocate without limit.
constexpr int kMaxStages = 100000;
// The readers take the smaller of this and the item's own row or column count, so it still bounds
// an item whose geometry claims more.
constexpr int kMaxLocations = 10000000;

// One object shared by all lookups that find nothing. Being a function static it outlives the
// references handed out. It looks like any stored result, so HasResult is the way to tell an
// absent result from a present one.
const GeoDispResult& DefaultResult()
{
    static const GeoDispResult r;
    return r;
}

// Records before version 2 carry no interpolate flag, nor do JSON files written before it:
// they interpolated always.
bool ReadInterpolate(const FileIO::CDataFile& file, int version)
{
    if (file.IsJson())
    {
        bool interpolate = true;
        JSONDecorator::ReadJsonBool(file, Names::DisplacementData::kInterpolate.id, interpolate);
        return interpolate;
    }
    // Versions 0 and 1 return true without consuming anything, because a binary record is read in
    // sequence and a read here would swallow the next member. A negative version is not taken as
    // old: -1 reads the flag just as 2 does.
    return version >= 0 && version < 2 ? true : file.ReadBool(Names::DisplacementData::kInterpolate, true);
}

// Both ends are allowed. Callers therefore pass the count less one for an index and the count
// itself for a length. For an item with no rows the index limit becomes -1 and every value is
// refused.
void CheckIndex(int value, int max, const char* what)
{
    if (value < 0 || value > max)
    {
        throw FileIO::CDataFileException(std::string("invalid ") + what + " in displacement results");
    }
}

} // namespace

CDisplacementData::CDisplacementData(const std::string& name) : NamedEntity(name) {}

std::uint64_t CDisplacementData::NumResultLocations() const
{
    return SaturatingProduct(NumLocationsI(), NumLocationsJ());
}

// Clamps the 64-bit number of locations to what an int holds: 100000 by 100000 locations are
// reported as 2147483647 and not as a wrapped number. The parameter has no effect.
int CDisplacementData::NumDisplacementLocations(bool /*all*/) const
{
    return static_cast<int>(
        std::min<std::uint64_t>(NumResultLocations(), static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
}

// JSON records carry these texts and GetSurfaceTypeFromCStr compares them letter for letter, so
// changing one here alone would make stored sub-surface items read as Surface.
std::string CDisplacementData::StringifySurfaceType(ESurfaceType type)
{
    return type == SubSurface ? "Sub-surface" : "Surface";
}

// Any text other than the exact "Sub-surface", an empty one included, gives Surface.
CDisplacementData::ESurfaceType CDisplacementData::GetSurfaceTypeFromCStr(const std::string& text)
{
    return text == "Sub-surface" ? SubSurface : Surface;
}

// A negative count empties the store. Shrinking destroys the rows of the dropped stages together
// with their memory; DeleteResults is the call that keeps the memory for reuse.
void CDisplacementData::ResizeResults(int stages)
{
    m_results.resize(static_cast<std::size_t>(std::max(0, stages)));
}

// Grows stage, row and column just far enough for the indices, and ignores negative ones. Elements
// skipped on the way come into being too: setting j = 3 in an empty row leaves four elements, and
// HasResult then answers true for j = 0 to 2 as well.
void CDisplacementData::SetResult(int stage, int i, int j, const GeoDispResult& result)
{
    if (stage < 0 || i < 0 || j < 0)
    {
        return;
    }
    if (static_cast<std::size_t>(stage) >= m_results.size())
    {
        m_results.resize(static_cast<std::size_t>(stage) + 1);
    }
    auto& rows = m_results[static_cast<std::size_t>(stage)];
    if (static_cast<std::size_t>(i) >= rows.size())
    {
        rows.resize(static_cast<std::size_t>(i) + 1);
    }
    auto& cols = rows[static_cast<std::size_t>(i)];
    if (static_cast<std::size_t>(j) >= cols.size())
    {
        // A row read point by point gets its whole length at once, so that no shorter copy of
        // it is left behind in the result memory.
        if (cols.capacity() == 0 && j < NumJ())
        {
            cols.reserve(static_cast<std::size_t>(NumJ()));
        }
        cols.resize(static_cast<std::size_t>(j) + 1);
    }
    cols[static_cast<std::size_t>(j)] = result;
}

// Ends all results but keeps the memory of their rows. Each row is cleared, which leaves its
// capacity, and then parked under its stage index in m_spare.stages, or in the common pool
// m_spare.rows if that stage already has rows parked. PrepareResultRows takes them from there.
void CDisplacementData::DeleteResults()
{
    if (m_spare.stages.size() < m_results.size())
    {
        m_spare.stages.resize(m_results.size());
    }
    for (std::size_t s = 0; s < m_results.size(); ++s)
    {
        std::vector<Row>& stage = m_results[s];
        for (Row& row : stage)
        {
            row.clear();
        }
        std::vector<Row>& spare = m_spare.stages[s];
        if (spare.empty())
        {
            // The whole list of rows changes hands at once, and the stage is left with the empty
            // list, so nothing remains to move for it.
            spare.swap(stage);
            continue;
        }
        for (Row& row : stage)
        {
            // A row that never held anything has no memory to offer and would only make the pool
            // longer.
            if (row.capacity() > 0)
            {
                m_spare.rows.push_back(std::move(row));
            }
        }
    }
    m_results.clear();
}

// Makes sure the stage has at least this many rows, with memory from earlier results where there
// is some. No results are created: the rows taken back are empty, so HasResult stays false for
// them until they are filled. Rows already in the stage are kept, even beyond the number asked
// for.
void CDisplacementData::PrepareResultRows(int stage, int rows)
{
    if (stage < 0 || rows <= 0)
    {
        return;
    }
    if (static_cast<std::size_t>(stage) >= m_results.size())
    {
        m_results.resize(static_cast<std::size_t>(stage) + 1);
    }
    auto& stageRows = m_results[static_cast<std::size_t>(stage)];
    const std::size_t count = static_cast<std::size_t>(rows);
    // Only a stage without rows takes over the parked list, because the swap below would otherwise
    // carry its present results off into the spares.
    if (stageRows.empty() && static_cast<std::size_t>(stage) < m_spare.stages.size())
    {
        // The rows this stage index had before, as many as asked for; any beyond those go to
        // the single spare rows.
        std::vector<Row>& spare = m_spare.stages[static_cast<std::size_t>(stage)];
        // With 8 rows parked and 5 asked for, rows 5 to 7 go to the pool if they have memory, the
        // list is cut to 5, and those 5 become the rows of the stage.
        for (std::size_t i = count; i < spare.size(); ++i)
        {
            if (spare[i].capacity() > 0)
            {
                m_spare.rows.push_back(std::move(spare[i]));
            }
        }
        if (spare.size() > count)
        {
            spare.resize(count);
        }
        stageRows.swap(spare);
    }
    if (stageRows.size() < count)
    {
        stageRows.resize(count);
    }
    for (Row& row : stageRows)
    {
        if (m_spare.rows.empty())
        {
            break;
        }
        // A row with capacity 0 cannot hold results, so replacing it loses nothing. Rows that have
        // elements or memory of their own are passed over.
        if (row.capacity() == 0)
        {
            row = std::move(m_spare.rows.back());
            m_spare.rows.pop_back();
        }
    }
}

// Gives the row at this position emptied, creating the stage and the row if needed; the memory the
// row had stays with it. Both indices must be zero or more, which the callers check, since a
// negative one would turn into a huge size in the casts. The reference lasts until the stage list
// or the rows of this stage grow again.
CDisplacementData::Row& CDisplacementData::GrownRow(int stage, int i)
{
    if (static_cast<std::size_t>(stage) >= m_results.size())
    {
        m_results.resize(static_cast<std::size_t>(stage) + 1);
    }
    auto& rows = m_results[static_cast<std::size_t>(stage)];
    if (static_cast<std::size_t>(i) >= rows.size())
    {
        rows.resize(static_cast<std::size_t>(i) + 1);
    }
    Row& row = rows[static_cast<std::size_t>(i)];
    row.clear();
    return row;
}

// Replaces the row with the given number of fresh elements and returns the first of them for the
// caller to fill. Emptying the row first means that no earlier result survives in it. A negative
// index or a column count below 1 gives null and leaves the store as it was.
GeoDispResult* CDisplacementData::ResultRow(int stage, int i, int columns)
{
    if (stage < 0 || i < 0 || columns <= 0)
    {
        return nullptr;
    }
    Row& row = GrownRow(stage, i);
    row.resize(static_cast<std::size_t>(columns));
    return row.data();
}

// Works as ResultRow does, but hands the allocator its own SUnset kind in place of values. The
// caller must therefore write every element before anything reads the row, as ReadResultRows does.
GeoDispResult* CDisplacementData::UnsetResultRow(int stage, int i, int columns)
{
    if (stage < 0 || i < 0 || columns <= 0)
    {
        return nullptr;
    }
    // The row grows by the whole run at once: element by element, the vector would check its
    // room and move its end once per element, which for a large grid costs as much as a
    // sizeable part of writing the records.
    // (An element taken from the run is also a whole record, for the branch of the insertion
    // that assigns over elements after the end of the row: never taken here.)
    struct SUnsetElement : Row::allocator_type::SUnset
    {
        operator GeoDispResult() const { return {}; }
    };
    // An iterator that holds nothing but a counter. Two of them, at 0 and at the column count,
    // describe a run of that length, and the run ends when the counters are equal. The forward
    // category matters: it lets the insertion measure the run first and make room once, where a
    // plain input iterator would be inserted element by element.
    struct SUnsetRun
    {
        using iterator_category = std::forward_iterator_tag;
        using value_type = SUnsetElement;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = value_type;
        difference_type k;
        value_type operator*() const { return {}; }
        SUnsetRun& operator++()
        {
            ++k;
            return *this;
        }
        SUnsetRun operator++(int)
        {
            const SUnsetRun was = *this;
            ++k;
            return was;
        }
        bool operator==(const SUnsetRun&) const = default;
    };
    Row& row = GrownRow(stage, i);
    row.insert(row.end(), SUnsetRun{0}, SUnsetRun{columns});
    return row.data();
}

// The order of the tests carries the indexing: each subscript is reached only after the test that
// bounds it. Rows may differ in length, so j is compared with its own row and not with NumJ.
bool CDisplacementData::HasResult(int stage, int i, int j) const
{
    return stage >= 0 && i >= 0 && j >= 0 && static_cast<std::size_t>(stage) < m_results.size() &&
           static_cast<std::size_t>(i) < m_results[static_cast<std::size_t>(stage)].size() &&
           static_cast<std::size_t>(j) < m_results[static_cast<std::size_t>(stage)][static_cast<std::size_t>(i)].size();
}

// The reference points into the store, or to the shared default result, and must not be kept
// across a call that changes the results.
const GeoDispResult& CDisplacementData::GetResultFromPosition(int stage, int i, int j) const
{
    if (!HasResult(stage, i, j))
    {
        return DefaultResult();
    }
    return m_results[static_cast<std::size_t>(stage)][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

// Takes k as counted row by row over the item's full width. With NumJ of 4, k = 9 is row 2, column
// 1. The width comes from the item, so a row stored shorter than that does not shift the rows
// after it.
const GeoDispResult& CDisplacementData::GetResultFromIndex(int stage, int k) const
{
    const int columns = NumJ();
    if (k < 0 || columns < 1)
    {
        // Stage -1 can never hold a result, so this yields the default one, and the division below
        // is never reached with a width of 0.
        return GetResultFromPosition(-1, 0, 0);
    }
    return GetResultFromPosition(stage, k / columns, k % columns);
}

bool CDisplacementData::HasResultAtIndex(int stage, int k) const
{
    const int columns = NumJ();
    return k >= 0 && columns >= 1 && HasResult(stage, k / columns, k % columns);
}

// Joins the rows one after the other at their stored lengths. Where a row is shorter than NumJ,
// positions here differ from the k of GetResultFromIndex: with NumJ of 3 and rows of 2 and 3
// results, the first result of row 1 is at 2 here but has k = 3.
std::vector<GeoDispResult> CDisplacementData::GetResults(int stage) const
{
    std::vector<GeoDispResult> out;
    if (stage < 0 || static_cast<std::size_t>(stage) >= m_results.size())
    {
        return out;
    }
    for (const auto& row : m_results[static_cast<std::size_t>(stage)])
    {
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void CDisplacementData::ResultRange(int stage, double (*value)(const GeoDispResult&, int), int type, bool absolute,
                                    double& lo, double& hi) const
{
    ResultRange(stage, stage, value, type, absolute, lo, hi);
}

// Widens lo and hi by the results of the stages first to last, both included. They are never
// reset, so the caller sets their start, and several calls can add up to one range; without a
// finite value they stay as they were. A large store is read on several threads, so the value
// function must bear being called from them at once.
void CDisplacementData::ResultRange(int first, int last, double (*value)(const GeoDispResult&, int), int type,
                                    bool absolute, double& lo, double& hi) const
{
    // The stage numbers are cut to those present. An empty store makes last -1, and the test below
    // then ends the call.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_results.size()) - 1);
    if (first > last)
    {
        return;
    }
    // Ties keep the value met first, as one pass in row order does (0 and -0 stay apart).
    const auto fold = [&](const Row& row, double& l, double& h)
    {
        for (const GeoDispResult& r : row)
        {
            double v = value(r, type);
            // One infinity would otherwise become the end of the range and hide all real values.
            if (!std::isfinite(v))
            {
                continue;
            }
            // The absolute value counts for both ends: -3 and 2 give the range 2 to 3, not 0 to 3.
            v = absolute ? std::abs(v) : v;
            l = std::min(l, v);
            h = std::max(h, v);
        }
    };
    std::size_t results = 0;
    std::size_t rowCount = 0;
    for (int s = first; s <= last; ++s)
    {
        rowCount += m_results[static_cast<std::size_t>(s)].size();
        for (const Row& row : m_results[static_cast<std::size_t>(s)])
        {
            results += row.size();
        }
    }
    // A million-point grid takes a good part of a frame to read on one core; a window's
    // ranges read it several times over. Parts are read by whichever thread comes first, the
    // caller among them, so a helper that starts late on a busy machine holds nobody up.
    constexpr std::size_t kResultsPerPart = std::size_t{1} << 15;
    // Below 131072 results, four parts of 32768, the caller reads everything itself and folds
    // straight into lo and hi.
    if (results < 4 * kResultsPerPart)
    {
        for (int s = first; s <= last; ++s)
        {
            for (const Row& row : m_results[static_cast<std::size_t>(s)])
            {
                fold(row, lo, hi);
            }
        }
        return;
    }
    // The stages' rows as one list, in stage order: read in one go, the threads meet once,
    // where a stage at a time waited for the slowest of them at each stage.
    std::vector<const Row*> rows;
    // The list holds addresses of rows in the store, so the results must not be changed by another
    // thread while the scan runs.
    rows.reserve(rowCount);
    for (int s = first; s <= last; ++s)
    {
        for (const Row& row : m_results[static_cast<std::size_t>(s)])
        {
            rows.push_back(&row);
        }
    }
    const auto scan = [&](std::size_t begin, std::size_t end, double& l, double& h)
    {
        for (std::size_t i = begin; i < end; ++i)
        {
            fold(*rows[i], l, h);
        }
    };
    // Asked once: the system answers it from a file, too slowly for every item of a model.
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // A part is made of whole rows, so there are never more parts than rows: a million results in
    // 1000 rows give 30 parts, the same number in a single row gives one. The count is at least 1
    // here, because this many results need at least one row, so the divisions by it below hold.
    const std::size_t count = std::min(results / kResultsPerPart, rows.size());
    const double none = std::numeric_limits<double>::infinity();
    // Each part folds into a pair of its own, so the threads need no lock. The pairs start at
    // infinity and minus infinity, which any finite value replaces and which change nothing in the
    // final fold if a part has none.
    std::vector<std::pair<double, double>> parts(count, {none, -none});
    // The number of helpers leaves out the caller, which reads parts too; on a single core it is
    // 0.
    Tarvex::TvUtil::RunParts(static_cast<int>(count), static_cast<unsigned>(std::min(cores, count) - 1),
                             [&](int p)
                             {
                                 // Part t runs from rows * t / count up to, but without, rows * (t
                                 // + 1) / count. For 1000 rows in 30 parts that is 0 to 32, then
                                 // 33 to 65. Each part starts where the one before ends, so no row
                                 // is missed or read twice.
                                 const std::size_t t = static_cast<std::size_t>(p);
                                 scan(rows.size() * t / count, rows.size() * (t + 1) / count, parts[t].first,
                                      parts[t].second);
                             });
    // Folded in row order: ties keep the value of the first part that has it.
    for (const auto& [l, h] : parts)
    {
        lo = std::min(lo, l);
        hi = std::max(hi, h);
    }
}

// Adds up the lengths of the stored rows, which can be less than the item's locations. An unknown
// stage counts 0.
int CDisplacementData::NumResults(int stage) const
{
    if (stage < 0 || static_cast<std::size_t>(stage) >= m_results.size())
    {
        return 0;
    }
    std::size_t n = 0;
    for (const auto& row : m_results[static_cast<std::size_t>(stage)])
    {
        n += row.size();
    }
    return static_cast<int>(n);
}

// A negative stage asks whether any stage has results. A stage that exists but has only empty rows
// counts as having none.
bool CDisplacementData::ResultsExist(int stage) const
{
    if (stage >= 0)
    {
        return NumResults(stage) > 0;
    }
    for (int s = 0; s < NumResultStages(); ++s)
    {
        if (NumResults(s) > 0)
        {
            return true;
        }
    }
    return false;
}

// Writes the input, the results or both. A binary record names neither its layout nor whether the
// input is in it, so Read must be called with the same bInput and layout. The flag for results is
// written in either case, and tells Read whether anything follows it.
void CDisplacementData::Write(FileIO::CDataFile& file, bool bInput, bool bResults,
                              EResultsLayout layout) const
{
    file.WriteObjectStart(Names::DisplacementData::kRecordObject);
    if (bInput)
    {
        file.WriteString(NameStorage());
        if (file.IsJson())
        {
            file.WriteString(Names::DisplacementData::kSurfaceType, StringifySurfaceType(m_surfaceType));
        }
        else
        {
            file.WriteInt(Names::DisplacementData::kSurfaceType, static_cast<int>(m_surfaceType));
        }
        file.WriteBool(Names::DisplacementData::kCalculate, m_bCalculate);
        file.WriteBool(Names::DisplacementData::kShow, m_bShow);
        file.WriteBool(Names::DisplacementData::kLabel, m_bLabel);
        WriteGeometry(file);
    }
    file.WriteBool(Names::DisplacementData::kHasResults, bResults);
    if (bResults)
    {
        if (layout == ResultRows)
        {
            WriteResultRows(file);
        }
        else
        {
            WriteResultRecords(file);
        }
    }
    file.WriteObjectEnd();
}

// The total comes first because a binary reader has nothing else to tell it where the records end.
// Each record carries its own stage, i and j, so rows of unequal length come back as they were.
// Empty rows or stages after the last result leave no trace in this layout.
void CDisplacementData::WriteResultRecords(FileIO::CDataFile& file) const
{
    int count = 0;
    for (const auto& stage : m_results)
    {
        for (const auto& row : stage)
        {
            count += static_cast<int>(row.size());
        }
    }
    file.WriteInt(count);
    file.WriteArrayStart(Names::DisplacementData::kResultsArray);
    for (std::size_t s = 0; s < m_results.size(); ++s)
    {
        for (std::size_t i = 0; i < m_results[s].size(); ++i)
        {
            for (std::size_t j = 0; j < m_results[s][i].size(); ++j)
            {
                file.WriteObjectStart();
                file.WriteInt(Names::DisplacementData::kStage, static_cast<int>(s));
                file.WriteInt(Names::DisplacementData::kI, static_cast<int>(i));
                file.WriteInt(Names::DisplacementData::kJ, static_cast<int>(j));
                m_results[s][i][j].Write(file, -1);
                file.WriteObjectEnd();
            }
        }
    }
    file.WriteArrayEnd();
}

namespace
{

// The values of one result in the rows layout, in this order.
constexpr std::size_t kValuesPerResult = 9;
// One run of results with the same labels: its length, the name's index in the names written
// with the results, the point type, the point group and the import match.
constexpr std::size_t kLabelsPerRun = 5;

// A run is written with the labels of its first result alone, so every label has to be compared
// here. A further label would need a place in this test, in kLabelsPerRun, in WriteResultRows and
// in ReadResultRows alike.
bool SameLabels(const GeoDispResult& a, const GeoDispResult& b)
{
    return a.GetNameHandle() == b.GetNameHandle() && a.GetPointType() == b.GetPointType() &&
           a.GetPointGroup() == b.GetPointGroup() && a.GetImportMatch() == b.GetImportMatch();
}

// The names the results of an item carry, each once, in the order met.
class CResultNames
{
public:
    // The size of the list before the addition is the index a new name gets; a known name keeps
    // the one it has. The index is thus the name's position in Names(), which is the order they
    // are written in and looked up by on reading.
    int IndexOf(GeoDispResult::NameHandle name)
    {
        const auto [found, added] = m_index.try_emplace(name, static_cast<int>(m_names.size()));
        if (added)
        {
            m_names.push_back(name);
        }
        return found->second;
    }
    const std::vector<GeoDispResult::NameHandle>& Names() const { return m_names; }

private:
    std::unordered_map<GeoDispResult::NameHandle, int> m_index;
    std::vector<GeoDispResult::NameHandle> m_names;
};

} // namespace

// Goes over the results twice: first to gather runs of equal labels and the names they use, then
// to write for each stage its row lengths, its label runs and its values as three lists.
void CDisplacementData::WriteResultRows(FileIO::CDataFile& file) const
{
    namespace N = Names::DisplacementData;
    // The labels of every stage index first: the names they use are written before the stages.
    CResultNames names;
    std::vector<std::vector<int>> labels(m_results.size());
    for (std::size_t s = 0; s < m_results.size(); ++s)
    {
        // Starting afresh for every stage keeps a run from reaching into the next one, since each
        // stage is written and read with its own labels. Within a stage a run may well go on from
        // one row to the next.
        const GeoDispResult* previous = nullptr;
        for (const Row& row : m_results[s])
        {
            for (const GeoDispResult& r : row)
            {
                if (previous && SameLabels(*previous, r))
                {
                    // The length is the first of the last five numbers, hence the index. Three
                    // results with the first name followed by two with the second, all else equal
                    // to t, g and m, give 3, 0, t, g, m, 2, 1, t, g, m.
                    ++labels[s][labels[s].size() - kLabelsPerRun];
                }
                else
                {
                    labels[s].insert(labels[s].end(), {1, names.IndexOf(r.GetNameHandle()), r.GetPointType(),
                                                       r.GetPointGroup(), r.GetImportMatch()});
                }
                previous = &r;
            }
        }
    }

    const bool json = file.IsJson();
    if (!json)
    {
        file.WriteInt(static_cast<int>(m_results.size()));
        file.WriteInt(static_cast<int>(names.Names().size()));
    }
    file.WriteArrayStart(N::kResultNames);
    for (GeoDispResult::NameHandle name : names.Names())
    {
        file.WriteString(GeoDispResult::NameText(name));
    }
    file.WriteArrayEnd();

    file.WriteArrayStart(N::kResultStages);
    std::vector<int> lengths;
    std::vector<double> values;
    for (std::size_t s = 0; s < m_results.size(); ++s)
    {
        lengths.clear();
        values.clear();
        std::size_t results = 0;
        for (const Row& row : m_results[s])
        {
            results += row.size();
        }
        values.reserve(results * kValuesPerResult);
        for (const Row& row : m_results[s])
        {
            // An empty row is written as length 0, so that the rows after it keep their index on
            // reading.
            lengths.push_back(static_cast<int>(row.size()));
            for (const GeoDispResult& r : row)
            {
                // The order is part of the format: ReadResultRows takes these nine back by
                // position, as v[0] to v[8].
                values.insert(values.end(),
                              {r.GetXpoint(), r.GetYpoint(), r.GetZpoint(), r.GetXdisplacement(),
                               r.GetYdisplacement(), r.GetZdisplacement(), r.GetMajorPrincipalStrain(),
                               r.GetMinorPrincipalStrain(), r.GetPrincipalStrainAngle()});
            }
        }
        file.WriteObjectStart();
        file.WriteList(N::kResultRowLengths, lengths);
        file.WriteList(N::kResultLabels, labels[s]);
        file.WriteDoubles(N::kResultValues, values);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

// With bInput false the input members are not looked for, so the record must have been written
// without them. With bResults false stored results are still read through and checked, which
// brings a binary file to the end of the record, but they are not kept.
CDisplacementData& CDisplacementData::Read(const FileIO::CDataFile& file, bool bInput, bool bResults,
                                           int version, EResultsLayout layout)
{
    if (bInput)
    {
        file.ReadString(NameStorage());
        if (file.IsJson())
        {
            m_surfaceType = GetSurfaceTypeFromCStr(file.ReadString(Names::DisplacementData::kSurfaceType));
        }
        else
        {
            // Any number but 1 gives Surface, as any unknown text does in JSON.
            m_surfaceType = file.ReadInt(Names::DisplacementData::kSurfaceType) == 1 ? SubSurface : Surface;
        }
        m_bCalculate = file.ReadBool(Names::DisplacementData::kCalculate, true);
        m_bShow = file.ReadBool(Names::DisplacementData::kShow, true);
        m_bLabel = file.ReadBool(Names::DisplacementData::kLabel, false);
        // This has to come before the results, whose readers check every index and length against
        // NumI and NumJ.
        ReadGeometry(file, version);
    }
    const bool stored = file.ReadBool(Names::DisplacementData::kHasResults, false);
    if (!stored)
    {
        return *this;
    }
    // A JSON record shows its layout by its members.
    const bool rows =
        file.IsJson() ? file.GetCurrentRJObject().contains(JsonName(Names::DisplacementData::kResultStages))
                      : layout == ResultRows;
    if (rows)
    {
        ReadResultRows(file, bResults);
    }
    else
    {
        ReadResultRecords(file, bResults);
    }
    return *this;
}

// Reads results stored one by one, each with its own indices, and throws on an index outside the
// item before it can size the store. When keep is false the records are read all the same and then
// dropped.
void CDisplacementData::ReadResultRecords(const FileIO::CDataFile& file, bool keep)
{
    auto readOne = [&]() {
        const int s = file.ReadInt(Names::DisplacementData::kStage);
        const int i = file.ReadInt(Names::DisplacementData::kI);
        const int j = file.ReadInt(Names::DisplacementData::kJ);
        CheckIndex(s, kMaxStages, "stage");
        // These are indices, so the last one allowed is the count less one; ReadResultRows checks
        // counts and passes NumI and NumJ as they are.
        CheckIndex(i, std::min(kMaxLocations, NumI() - 1), "location");
        CheckIndex(j, std::min(kMaxLocations, NumJ() - 1), "location");
        GeoDispResult r;
        r.Read(file, -1);
        // Storing a result sizes the store up to it; an item too large for this computer keeps
        // its input and loses its results, which an analysis on a larger one can give again.
        const bool fits =
            SaturatingProduct(static_cast<std::uint64_t>(s) + 1, NumResultLocations()) <= MaxResultPoints();
        // The size tested is that of all stages up to this one at full extent, not that of the
        // records met so far: stage index 9 of an item with 1000 locations counts as 10000 points.
        if (keep && fits)
        {
            SetResult(s, i, j, r);
        }
    };
    const int count = file.ReadCount();
    // In JSON the array itself decides how many records are read; the count drives the binary loop
    // alone.
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(Names::DisplacementData::kResultsArray))
        {
            const FileIO::JsonValue& array = file.GetCurrentRJObject();
            for (const FileIO::JsonValue& element : array)
            {
                // Members are read from the file's current object, so each element is made current
                // for readOne and finished before the next.
                file.SetCurrentRJObject(element);
                readOne();
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
    }
    else
    {
        for (int k = 0; k < count; ++k)
        {
            readOne();
        }
    }
}

// Reads the layout of WriteResultRows. Each stage is read whole and checked against the item and
// the names before any of it is stored, so the loop that fills the rows can go through values and
// labels without further tests.
void CDisplacementData::ReadResultRows(const FileIO::CDataFile& file, bool keep)
{
    namespace N = Names::DisplacementData;
    const bool json = file.IsJson();

    // Binary: the number of stage indices and of names come first; JSON: the arrays tell.
    int stages = 0;
    std::vector<GeoDispResult::NameHandle> names;
    if (!json)
    {
        stages = file.ReadCount();
        const int count = file.ReadCount();
        for (int k = 0; k < count; ++k)
        {
            names.push_back(GeoDispResult::InternName(file.ReadString()));
        }
    }
    else
    {
        if (file.SelectCurrentArray(N::kResultNames))
        {
            for (const FileIO::JsonValue& name : file.GetCurrentRJObject())
            {
                // Tested first so that a wrong type is reported as a fault of the data file; the
                // conversion below would throw the JSON library's own exception.
                if (!name.is_string())
                {
                    throw FileIO::CDataFileException("a result name that is no text");
                }
                names.push_back(GeoDispResult::InternName(name.get<std::string>()));
            }
            file.FinishCurrentArray(true);
        }
        // The names may be missing, in which case any label run fails the check of its name index
        // further down, but the stages may not. This array stays selected until the end of the
        // method.
        if (!file.SelectCurrentArray(N::kResultStages))
        {
            throw FileIO::CDataFileException("displacement results without their stages");
        }
        stages = static_cast<int>(file.GetCurrentRJObject().size());
    }
    CheckIndex(stages, kMaxStages, "number of stage indices");

    if (keep)
    {
        m_results.clear();
    }
    // The address is taken while the array is still the current object, because the loop makes
    // each stage current in turn.
    const FileIO::JsonValue* stageArray = json ? &file.GetCurrentRJObject() : nullptr;
    std::vector<int> lengths;
    std::vector<int> labels;
    std::vector<double> values;
    for (int s = 0; s < stages; ++s)
    {
        if (json)
        {
            file.SetCurrentRJObject((*stageArray)[static_cast<std::size_t>(s)]);
        }
        lengths = file.ReadList(N::kResultRowLengths);
        labels = file.ReadList(N::kResultLabels);
        file.ReadDoubles(N::kResultValues, values);
        if (json)
        {
            file.FinishCurrentObject(true);
        }

        // Every result at one of the item's own locations, every value and label accounted for.
        CheckIndex(static_cast<int>(lengths.size()), std::min(kMaxLocations, NumI()), "number of rows");
        // Summed in 64 bits: the limits allow 10000000 rows of 10000000 results, far beyond an
        // int.
        std::uint64_t results = 0;
        for (int length : lengths)
        {
            CheckIndex(length, std::min(kMaxLocations, NumJ()), "row length");
            results += static_cast<std::uint64_t>(length);
        }
        // Rows of 3 and 2 results need exactly 45 values. The second test makes sure that every
        // run has all five of its numbers, which the loops below read without looking at the size.
        if (values.size() != results * kValuesPerResult || labels.size() % kLabelsPerRun != 0)
        {
            throw FileIO::CDataFileException("displacement results whose values do not fill their rows");
        }
        std::uint64_t labelled = 0;
        for (std::size_t k = 0; k < labels.size(); k += kLabelsPerRun)
        {
            // A run must label at least one result: with a length of 0 the countdown in the fill
            // loop would go to -1 and miss the 0 at which it takes the next run. The name index is
            // checked here, so the fill loop uses it directly.
            if (labels[k] < 1 || labels[k + 1] < 0 || static_cast<std::size_t>(labels[k + 1]) >= names.size())
            {
                throw FileIO::CDataFileException("invalid labels of displacement results");
            }
            labelled += static_cast<std::uint64_t>(labels[k]);
        }
        // Equal sums mean that the runs last exactly as long as the results, so the fill loop
        // never asks for a run past the end of the list.
        if (labelled != results)
        {
            throw FileIO::CDataFileException("displacement results whose labels do not fill their rows");
        }

        // As with results stored one by one: what this computer cannot hold is not kept.
        const bool fits =
            SaturatingProduct(static_cast<std::uint64_t>(s) + 1, NumResultLocations()) <= MaxResultPoints();
        // Goes on to the next stage instead of leaving the loop, because the lists of later stages
        // still have to be read to get past them. The size grows with s, so once a stage does not
        // fit no later one does.
        if (!keep || !fits)
        {
            continue;
        }
        // Creates the stage even if it has no rows, so that the number of stages matches the file.
        // The store was emptied above and stages come in order, so this only grows it.
        ResizeResults(s + 1);
        std::size_t run = 0; // index of the labels of the current run
        int leftInRun = 0;   // results the current run still labels
        const double* v = values.data();
        for (std::size_t i = 0; i < lengths.size(); ++i)
        {
            const int columns = lengths[i];
            if (columns == 0)
            {
                // Creates the empty row, which UnsetResultRow would refuse to do for 0 columns.
                // Without it a stage ending in empty rows would come back with fewer rows.
                GrownRow(s, static_cast<int>(i));
                continue;
            }
            GeoDispResult* out = UnsetResultRow(s, static_cast<int>(i), columns);
            for (int j = 0; j < columns; ++j, v += kValuesPerResult)
            {
                // The run and what is left of it are kept outside the loop over rows, because one
                // run can cover the end of a row and the start of the next.
                if (leftInRun == 0)
                {
                    leftInRun = labels[run];
                    run += kLabelsPerRun;
                }
                --leftInRun;
                // By now run already points at the next run, so the labels in force lie five
                // numbers back. For the first run, run is 5 and this is the start of the list.
                const int* l = &labels[run - kLabelsPerRun];
                GeoDispResult r(v[0], v[1], v[2]);
                r.SetDisplacement({v[3], v[4], v[5]});
                r.SetMajorPrincipalStrain(v[6]);
                r.SetMinorPrincipalStrain(v[7]);
                r.SetPrincipalStrainAngle(v[8]);
                r.SetName(names[static_cast<std::size_t>(l[1])]);
                r.SetPointType(l[2]);
                r.SetPointGroup(l[3]);
                r.SetImportMatch(l[4]);
                out[j] = r;
            }
        }
    }
    if (json)
    {
        file.FinishCurrentArray(true);
    }
}

void CDisplacementPoint::WriteGeometry(FileIO::CDataFile& file) const
{
    file.WriteVdouble3(Names::DisplacementData::kPoint, m_point);
}

void CDisplacementPoint::ReadGeometry(const FileIO::CDataFile& file, int /*version*/)
{
    m_point = file.ReadVdouble3(Names::DisplacementData::kPoint);
}

double CDisplacementLine::GetLength(bool bPlan) const
{
    const Vec3<double> d = m_end - m_start;
    return bPlan ? d.PlanLength() : d.Length();
}

// The tolerance is absolute, in the units of the coordinates, and takes no account of the length
// of the line.
bool CDisplacementLine::IsHorizontal() const
{
    return std::fabs(m_end.z - m_start.z) < 1e-6;
}

void CDisplacementLine::MoveBy(const Vec3<double>& d)
{
    m_start += d;
    m_end += d;
}

// Location i lies i intervals along the line, so i from 0 to m_intervals gives one location more
// than there are intervals. From x = 0 to 10 with 4 intervals, i = 1 is at 2.5. Without intervals
// every i is the start, which also avoids dividing by zero. An i outside the range is not clamped
// and falls on the extension of the line.
Vec3<double> CDisplacementLine::GetLocation(int i) const
{
    if (m_intervals <= 0)
    {
        return m_start;
    }
    const double t = static_cast<double>(i) / static_cast<double>(m_intervals);
    return {m_start.x + (m_end.x - m_start.x) * t, m_start.y + (m_end.y - m_start.y) * t,
            m_start.z + (m_end.z - m_start.z) * t};
}

void CDisplacementLine::WriteGeometry(FileIO::CDataFile& file) const
{
    file.WriteVdouble3(Names::DisplacementData::kStart, m_start);
    file.WriteVdouble3(Names::DisplacementData::kEnd, m_end);
    file.WriteInt(Names::DisplacementData::kIntervals, m_intervals);
    // The flag has to stay last: a binary record before version 2 ends after the intervals, and
    // ReadInterpolate then reads nothing.
    file.WriteBool(Names::DisplacementData::kInterpolate, m_bInterpolate);
}

void CDisplacementLine::ReadGeometry(const FileIO::CDataFile& file, int version)
{
    m_start = file.ReadVdouble3(Names::DisplacementData::kStart);
    m_end = file.ReadVdouble3(Names::DisplacementData::kEnd);
    m_intervals = file.ReadInt(Names::DisplacementData::kIntervals);
    m_bInterpolate = ReadInterpolate(file, version);
}

// The polyline is stored by its number, so this record holds no coordinates of its own.
void CDisplacementPolyline::WriteGeometry(FileIO::CDataFile& file) const
{
    file.WriteInt(Names::DisplacementData::kPolyline, m_polyline);
    file.WriteInt(Names::DisplacementData::kIntervals, m_intervals);
    file.WriteBool(Names::DisplacementData::kInterpolate, m_bInterpolate);
}

void CDisplacementPolyline::ReadGeometry(const FileIO::CDataFile& file, int version)
{
    m_polyline = file.ReadInt(Names::DisplacementData::kPolyline);
    m_intervals = file.ReadInt(Names::DisplacementData::kIntervals);
    m_bInterpolate = ReadInterpolate(file, version);
}

// The numbers have to mean the same here as in GetLocation, where anything but 0 and 1 runs along
// Z too.
std::string CDisplacementGrid::StringifyExtrusionDirection(int direction)
{
    switch (direction)
    {
    case 0:
        return "Global X";
    case 1:
        return "Global Y";
    default:
        return "Global Z";
    }
}

// Index i runs along the line from start to end and j along the extrusion. On the extrusion axis
// the position is the start plus the distance, and the end's own coordinate there is not used.
// Along Z with start (0, 0, 5), end (10, 0, 20), distance 8, 2 line and 4 extrusion intervals, i =
// 1 and j = 2 give (5, 0, 9).
Vec3<double> CDisplacementGrid::GetLocation(int i, int j) const
{
    // A direction without intervals stays at its start, which also avoids a division by zero.
    const double fi = m_intervalsLine > 0 ? static_cast<double>(i) / m_intervalsLine : 0.0;
    const double fj = m_intervalsExtrusion > 0 ? static_cast<double>(j) / m_intervalsExtrusion : 0.0;
    const Vec3<double>& s = m_start;
    const Vec3<double>& e = m_end;
    const double along = m_extrusionDistance * fj;
    switch (m_extrusionDirection)
    {
    case 0:
        return {s.x + along, s.y + (e.y - s.y) * fi, s.z + (e.z - s.z) * fi};
    case 1:
        return {s.x + (e.x - s.x) * fi, s.y + along, s.z + (e.z - s.z) * fi};
    default:
        return {s.x + (e.x - s.x) * fi, s.y + (e.y - s.y) * fi, s.z + along};
    }
}

// Corner 0 is the start and any other number the opposite corner, at the last i and j. With
// intervals both ways that is start z plus the distance for an extrusion along Z, and the end's z
// for one along X or Y.
double CDisplacementGrid::GetCornerLevel(int corner) const
{
    if (corner == 0)
    {
        return m_start.z;
    }
    return GetLocation(m_intervalsLine, m_intervalsExtrusion).z;
}

void CDisplacementGrid::WriteGeometry(FileIO::CDataFile& file) const
{
    file.WriteVdouble3(Names::DisplacementData::kStart, m_start);
    file.WriteVdouble3(Names::DisplacementData::kEnd, m_end);
    file.WriteInt(Names::DisplacementData::kIntervals, m_intervalsLine);
    file.WriteInt(Names::DisplacementData::kIntervalsExtrusion, m_intervalsExtrusion);
    file.WriteDouble(Names::DisplacementData::kExtrusionDistance, m_extrusionDistance);
    file.WriteInt(Names::DisplacementData::kExtrusionDirection, m_extrusionDirection);
}

// The order is that of WriteGeometry, which a binary file depends on. The version plays no part,
// since a grid stores no interpolate flag.
void CDisplacementGrid::ReadGeometry(const FileIO::CDataFile& file, int /*version*/)
{
    m_start = file.ReadVdouble3(Names::DisplacementData::kStart);
    m_end = file.ReadVdouble3(Names::DisplacementData::kEnd);
    m_intervalsLine = file.ReadInt(Names::DisplacementData::kIntervals);
    m_intervalsExtrusion = file.ReadInt(Names::DisplacementData::kIntervalsExtrusion);
    m_extrusionDistance = file.ReadDouble(Names::DisplacementData::kExtrusionDistance);
    // The number is kept as read; GetLocation and StringifyExtrusionDirection both treat values
    // other than 0 and 1 as Z.
    m_extrusionDirection = file.ReadInt(Names::DisplacementData::kExtrusionDirection);
}

} // namespace Tarvex::Data
