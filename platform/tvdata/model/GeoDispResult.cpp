#include "tvdata/model/GeoDispResult.h"

#include "tvdata/fileio/DataFile.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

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

#if defined(__x86_64__)
namespace
{

// Where WriteRecords takes the records' numbers from.
struct SRecordSources
{
    const double* points; // three per record
    const double* vertical;
    const double* horizontal;
    const double* principal;
    __m128d labels; // the records' last two words
};

// Piece i (of eleven) of the 16-byte pieces of records k and k + 1, in order: each record is
// its position, displacement and strains, nine words in a row, then the labels' two words.
template <int I> [[gnu::always_inline]] inline __m128d PairPiece(const SRecordSources& s, std::size_t k)
{
    const double* p = s.points + 3 * k;
    const double* h = s.horizontal + 2 * k;
    const double* v = s.vertical + k;
    const double* e = s.principal + 3 * k;
    if constexpr (I == 0)
        return _mm_loadu_pd(p);
    else if constexpr (I == 1)
        return _mm_set_pd(h[0], p[2]);
    else if constexpr (I == 2)
        return _mm_set_pd(v[0], h[1]);
    else if constexpr (I == 3)
        return _mm_loadu_pd(e);
    else if constexpr (I == 4)
        return _mm_shuffle_pd(_mm_load_sd(e + 2), s.labels, 0);
    else if constexpr (I == 5)
        return _mm_shuffle_pd(s.labels, _mm_load_sd(p + 3), 1);
    else if constexpr (I == 6)
        return _mm_loadu_pd(p + 4);
    else if constexpr (I == 7)
        return _mm_loadu_pd(h + 2);
    else if constexpr (I == 8)
        return _mm_set_pd(e[3], v[1]);
    else if constexpr (I == 9)
        return _mm_loadu_pd(e + 4);
    else
        return s.labels;
}

// Piece j of the pieces of the records from k on, pairs after pairs.
template <int J> [[gnu::always_inline]] inline __m128d GroupPiece(const SRecordSources& s, std::size_t k)
{
    return PairPiece<J % 11>(s, k + 2 * (J / 11));
}

// Records k and k + 1 as the eleven 16-byte pieces of their memory, in order.
[[gnu::always_inline]] inline void PairPieces(const SRecordSources& s, std::size_t k, __m128d* piece)
{
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        ((piece[I] = PairPiece<I>(s, k)), ...);
    }
    (std::make_integer_sequence<int, 11>{});
}

// Records from k on, two at a time while two remain, into `out` (11 words a record, record k
// 16-byte aligned); gives the first record not written.
std::size_t StreamPairs(double* out, std::size_t k, std::size_t n, const SRecordSources& s)
{
    for (; k + 2 <= n; k += 2)
    {
        __m128d piece[11];
        PairPieces(s, k, piece);
        for (int i = 0; i < 11; ++i)
            _mm_stream_pd(out + 11 * k + 2 * i, piece[i]);
    }
    return k;
}

// As StreamPairs, four records at a time (record k 32-byte aligned), a whole 32-byte piece per
// store: fewer, wider writes keep the memory bus fuller.
[[gnu::target("avx")]] std::size_t StreamQuads(double* out, std::size_t k, std::size_t n,
                                               const SRecordSources& s)
{
    for (; k + 4 <= n; k += 4)
    {
        __m128d piece[22];
        PairPieces(s, k, piece);
        PairPieces(s, k + 2, piece + 11);
        for (int i = 0; i < 11; ++i)
            _mm256_stream_pd(out + 11 * k + 4 * i, _mm256_set_m128d(piece[2 * i + 1], piece[2 * i]));
    }
    return k;
}

// As StreamPairs, eight records at a time (record k 64-byte aligned): each store a whole
// cache line, made from its four pieces as it is stored, so that no piece waits in memory.
// (GCC 12 sees an unset variable inside its own insert intrinsic.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <int L>
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d OctetLine(const SRecordSources& s,
                                                                        std::size_t k)
{
    const __m256d low = _mm256_set_m128d(GroupPiece<4 * L + 1>(s, k), GroupPiece<4 * L>(s, k));
    const __m256d high = _mm256_set_m128d(GroupPiece<4 * L + 3>(s, k), GroupPiece<4 * L + 2>(s, k));
    return _mm512_insertf64x4(_mm512_zextpd256_pd512(low), high, 1);
}

template <int... L>
[[gnu::target("avx512f"), gnu::always_inline]] inline void
StreamOctet(double* out, const SRecordSources& s, std::size_t k, std::integer_sequence<int, L...>)
{
    (_mm512_stream_pd(out + 11 * k + 8 * L, OctetLine<L>(s, k)), ...);
}

[[gnu::target("avx512f")]] std::size_t StreamOctets(double* out, std::size_t k, std::size_t n,
                                                    const SRecordSources& s)
{
    for (; k + 8 <= n; k += 8)
        StreamOctet(out, s, k, std::make_integer_sequence<int, 11>{});
    return k;
}
#pragma GCC diagnostic pop

// The widest store the machine has, in bytes.
std::uintptr_t WidestStore()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return 64;
    return __builtin_cpu_supports("avx") ? 32 : 16;
}

} // namespace
#endif

void GeoDispResult::WriteRecords(GeoDispResult* out, std::size_t n, const GeoDispResult& labels,
                                 const Vec3<double>* points, const double* vertical, const double* horizontal,
                                 const double* principal)
{
    WriteRecords(out, n, labels, points, vertical, horizontal, principal, 64);
}

void GeoDispResult::WriteRecords(GeoDispResult* out, std::size_t n, const GeoDispResult& labels,
                                 const Vec3<double>* points, const double* vertical, const double* horizontal,
                                 const double* principal, [[maybe_unused]] std::size_t storeWidth)
{
    if (n == 0)
        return;
    const auto record = [&](std::size_t k)
    {
        GeoDispResult r = labels;
        r.m_point = points[k];
        r.m_disp = {horizontal[2 * k], horizontal[2 * k + 1], vertical[k]};
        r.m_major = principal[3 * k];
        r.m_minor = principal[3 * k + 1];
        r.m_angle = principal[3 * k + 2];
        return r;
    };
#if defined(__x86_64__)
    static_assert(offsetof(GeoDispResult, m_point) == 0 && offsetof(GeoDispResult, m_disp) == 24 &&
                  offsetof(GeoDispResult, m_major) == 48 && offsetof(GeoDispResult, m_minor) == 56 &&
                  offsetof(GeoDispResult, m_angle) == 64 && offsetof(GeoDispResult, m_name) == 72 &&
                  sizeof(GeoDispResult) == 88 && sizeof(Vec3<double>) == 24);
    double* const words = reinterpret_cast<double*>(out);
    // A record alone, a word at a time: before the first aligned record and after the last
    // whole group.
    const auto single = [&](std::size_t k)
    {
        const GeoDispResult r = record(k);
        long long w[11];
        std::memcpy(w, &r, sizeof r);
        for (int i = 0; i < 11; ++i)
            _mm_stream_si64(reinterpret_cast<long long*>(words + 11 * k + i), w[i]);
    };
    const auto alignedAt = [&](std::size_t k, std::uintptr_t bytes)
    { return reinterpret_cast<std::uintptr_t>(words + 11 * k) % bytes == 0; };
    static const std::uintptr_t machine = WidestStore();
    const std::uintptr_t widest = std::min<std::uintptr_t>(machine, storeWidth >= 64   ? 64
                                                                    : storeWidth >= 32 ? 32
                                                                                       : 16);
    const SRecordSources sources{&points[0].x, vertical, horizontal, principal,
                                 _mm_loadu_pd(reinterpret_cast<const double*>(&labels.m_name))};
    std::size_t k = 0;
    // A record is 88 bytes, so one of any eight records in a row is 64-byte aligned.
    while (k < n && !alignedAt(k, widest))
        single(k++);
    if (widest == 64)
        k = StreamOctets(words, k, n, sources);
    else if (widest == 32)
        k = StreamQuads(words, k, n, sources);
    k = StreamPairs(words, k, n, sources);
    while (k < n)
        single(k++);
#else
    for (std::size_t k = 0; k < n; ++k)
        out[k] = record(k);
#endif
}

void GeoDispResult::FinishWrites()
{
#if defined(__x86_64__)
    _mm_sfence();
#endif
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
