#include "tvdata/model/GeoDispResult.h"

#include "tvdata/fileio/DataFile.h"

#include <atomic>
#include <bit>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Tarvex::Data
{

namespace
{

// Labels of the stored values; the point uses the shared coordinate ids.
constexpr StorageName kX{0, GeoDispResult::kXId};
constexpr StorageName kY{0, GeoDispResult::kYId};
constexpr StorageName kZ{0, GeoDispResult::kZId};
constexpr StorageName kDx{0, 9101};
constexpr StorageName kDy{0, 9102};
constexpr StorageName kDz{0, 9103};
constexpr StorageName kMajor{0, 9104};
constexpr StorageName kMinor{0, 9105};
constexpr StorageName kAngle{0, 9106};
constexpr StorageName kName{0, 9107};
constexpr StorageName kType{0, 9108};
constexpr StorageName kGroup{0, 9109};
constexpr StorageName kMatch{0, 9110};

} // namespace

// A grid's results are the bulk of a model's memory: a point costs the numbers it keeps (nine
// doubles, the name's number and three ints) and no padding.
static_assert(sizeof(GeoDispResult) == 9 * sizeof(double) + 4 * sizeof(std::uint32_t));

// The names are numbered from 1 in the order they were first asked for and kept in blocks
// that never move: block k holds the 2^k names numbered 2^k to 2^(k+1) - 1, so a reader finds
// a name without the lock while another thread adds names (and blocks). The pool lives to the
// end of the process (never destroyed, so results of static objects stay valid at exit); item
// names are few and short.
namespace
{

constexpr int kNameBlocks = 32;
std::atomic<std::string*> g_nameBlocks[kNameBlocks];

} // namespace

const std::string& GeoDispResult::NameText(NameHandle n)
{
    static const std::string none;
    if (n == 0)
    {
        return none;
    }
    const int block = std::bit_width(n) - 1;
    return g_nameBlocks[block].load(std::memory_order_acquire)[n - (NameHandle{1} << block)];
}

GeoDispResult::NameHandle GeoDispResult::InternName(const std::string& n)
{
    // Callers label runs of points with one name, so the last name a thread asked for answers
    // most calls without the lock.
    if (n.empty())
    {
        return 0;
    }
    thread_local NameHandle last = 0;
    if (last != 0 && NameText(last) == n)
    {
        return last;
    }
    static std::mutex lock;
    static auto* numbers = new std::unordered_map<std::string, NameHandle>;
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto found = numbers->find(n); found != numbers->end())
    {
        return last = found->second;
    }
    const NameHandle next = static_cast<NameHandle>(numbers->size() + 1);
    if (next == 0)
    {
        throw std::length_error("too many result point names");
    }
    const int block = std::bit_width(next) - 1;
    const NameHandle first = NameHandle{1} << block;
    std::string* names = g_nameBlocks[block].load(std::memory_order_relaxed);
    if (next == first)
    {
        names = new std::string[first];
        g_nameBlocks[block].store(names, std::memory_order_release);
    }
    names[next - first] = n;
    numbers->emplace(n, next);
    return last = next;
}

void GeoDispResult::ClearResult()
{
    m_disp = {};
    m_major = m_minor = m_angle = 0.0;
    m_importMatch = 0;
}

void GeoDispResult::Write(FileIO::CDataFile& file, int /*version*/) const
{
    file.WriteObjectStart(kObjectId);
    file.WriteDouble(kX, m_point.x);
    file.WriteDouble(kY, m_point.y);
    file.WriteDouble(kZ, m_point.z);
    file.WriteDouble(kDx, m_disp.x);
    file.WriteDouble(kDy, m_disp.y);
    file.WriteDouble(kDz, m_disp.z);
    file.WriteDouble(kMajor, m_major);
    file.WriteDouble(kMinor, m_minor);
    file.WriteDouble(kAngle, m_angle);
    file.WriteString(kName, GetName());
    file.WriteInt(kType, m_pointType);
    file.WriteInt(kGroup, m_pointGroup);
    file.WriteInt(kMatch, m_importMatch);
    file.WriteObjectEnd();
}

GeoDispResult& GeoDispResult::Read(const FileIO::CDataFile& file, int /*version*/)
{
    const bool selected = file.IsJson() && file.SelectCurrentObject(kObjectId);
    m_point.x = file.ReadDouble(kX);
    m_point.y = file.ReadDouble(kY);
    m_point.z = file.ReadDouble(kZ);
    m_disp.x = file.ReadDouble(kDx);
    m_disp.y = file.ReadDouble(kDy);
    m_disp.z = file.ReadDouble(kDz);
    m_major = file.ReadDouble(kMajor);
    m_minor = file.ReadDouble(kMinor);
    m_angle = file.ReadDouble(kAngle);
    m_name = InternName(file.ReadString(kName));
    m_pointType = file.ReadInt(kType);
    m_pointGroup = file.ReadInt(kGroup);
    m_importMatch = file.ReadInt(kMatch);
    if (selected)
    {
        file.FinishCurrentObject(true);
    }
    return *this;
}

} // namespace Tarvex::Data
