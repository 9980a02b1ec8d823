/*
 * Turns the bytes of a DXF drawing, text or binary, into a list of entities, and works out where
 * the faces lie once blocks are inserted. Bytes pass through a piece reader to Groups, which cuts
 * them into code and value pairs; Parser walks these with one group of lookahead and builds the
 * Drawing, passing layer names through Recoder and planar points through Ocs. FacePlacer later
 * takes a finished Drawing, counts what its inserts would place, and copies the corners once the
 * count is within limits. Faults are thrown as ReadError from wherever they are found, so a caller
 * gets a whole drawing or none. The header section has to come before the entities for their layer
 * names to be decoded by its code page.
 */
#include "tvdata/model/DXFReader.h"

#include "tvutil/util/PieceReader.h"
#include "tvutil/util/RegularFile.h"

#include <fmt/format.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace Tarvex::Data::Dxf
{

namespace
{

// The length is given because the heading ends in a NUL, which a plain C string constructor would
// drop. It is 18 characters of text followed by four control bytes.
constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// The cast to unsigned char is needed: toupper has no defined result for a negative char, and
// bytes from 0x80 up are negative where char is signed.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
    {
        v.remove_prefix(1);
    }
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
    {
        v.remove_suffix(1);
    }
    return v;
}

// A value quoted in a message: short and printable whatever the file held.
std::string Quote(std::string_view v)
{
    std::string q;
    for (char c : v.substr(0, 24))
    {
        q += (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) ? c : '?';
    }
    return v.size() > 24 ? q + "..." : q;
}

// One code and value pair. Text files leave `number` alone and keep the written digits in `text`,
// to be parsed if a reader asks for them; `binaryNumber` tells Parser::Real which of the two to
// use.
struct Group
{
    int code = 0;
    std::string text;        // strings; the written number of a text file
    double number = 0.0;     // numbers of a binary file
    bool binaryNumber = false;
    std::uint64_t where = 0; // line of the group code (text) or its byte offset (binary)
};

// The value type of a group code in a binary file.
enum class EType
{
    Text,
    Double,
    Int16,
    Int32,
    Int64,
    Byte,
    Chunk
};

// In a binary file the code alone fixes how many bytes the value takes, so a wrong range here
// would put the reading of all later groups out of step. Codes outside the listed ranges are read
// as NUL-terminated text.
EType TypeOf(int code)
{
    const auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
    {
        return EType::Double;
    }
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    {
        return EType::Int16;
    }
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
    {
        return EType::Int32;
    }
    if (in(160, 169))
    {
        return EType::Int64;
    }
    if (in(290, 299))
    {
        return EType::Byte;
    }
    if (in(310, 319) || code == 1004)
    {
        return EType::Chunk;
    }
    return EType::Text;
}

// The drawing's groups one by one, from text or binary bytes taken in pieces. Each call
// consumes at least one byte; the end of the bytes ends the groups. No line or text longer than
// kMaxLineBytes is held: a file of one endless line costs a piece, not its size.
class Groups
{
public:
    explicit Groups(Util::CPieceReader& in) : m_in(in)
    {
        const std::string_view start = m_in.Peek(kBinarySentinel.size() + 2);
        // The 18 readable characters are compared apart from the control bytes after them. A file
        // that has the words but not the exact ending, as when a text-mode transfer changed its
        // line ends, is then named as damaged instead of being read as text.
        if (start.substr(0, 18) == kBinarySentinel.substr(0, 18))
        {
            if (start.substr(0, kBinarySentinel.size()) != kBinarySentinel)
            {
                throw ReadError("The file is not a DXF drawing: its binary heading is damaged.");
            }
            m_binary = true;
            m_in.Skip(kBinarySentinel.size());
            // Releases before R13 write one-byte group codes; the first group, "0", shows which.
            const std::string_view first = m_in.Peek(2);
            // The value of the first group is the text SECTION. With two-byte codes the file goes
            // on 00 00 'S', with one-byte codes 00 'S', so the second byte decides.
            m_wideCodes = first.size() > 1 && first[0] == '\0' && first[1] == '\0';
        }
        else if (start.substr(0, 3) == "\xEF\xBB\xBF")
        {
            m_in.Skip(3); // a byte-order mark some editors leave
        }
    }

    bool IsBinary() const { return m_binary; }

    // Returns false at the end of the bytes, leaving `g` as it was. Comment groups are passed over
    // here, so the parser does not meet them in any section, and a file of nothing but comments
    // counts as empty.
    bool Next(Group& g)
    {
        for (;;)
        {
            if (m_in.AtEnd())
            {
                return false;
            }
            m_binary ? NextBinary(g) : NextText(g);
            if (g.code != 999) // comments
            {
                return true;
            }
        }
    }

    std::string Where(const Group& g) const
    {
        return m_binary ? fmt::format("at byte {}", g.where) : fmt::format("on line {}", g.where);
    }

private:
    // The bytes the input had, once it has ended.
    std::uint64_t Size() { return m_in.Offset() + m_in.Peek(0).size(); }

    // The next line, valid until the next read.
    std::string_view Line()
    {
        ++m_line;
        // The search looks one byte past the limit, so a line of exactly kMaxLineBytes still finds
        // its line end. A result equal to the search limit means that no line end was found within
        // it.
        const std::size_t end = m_in.Find("\r\n", kMaxLineBytes + 1);
        if (end == kMaxLineBytes + 1)
        {
            throw ReadError(fmt::format("The file is not a DXF drawing: line {} is longer than 1 MB.", m_line));
        }
        // Two bytes past the text are requested so that a CR and its LF are seen together even
        // where a piece of input ends between them. Otherwise the LF would count as an empty line
        // of its own, and codes and values would swap places.
        const std::string_view held = m_in.Peek(end == Util::CPieceReader::npos ? 0 : end + 2);
        const std::string_view line = held.substr(0, end == Util::CPieceReader::npos ? held.size() : end);
        if (line.find('\0') != std::string_view::npos)
        {
            throw ReadError(fmt::format("The file is not a DXF drawing: line {} holds a NUL byte.", m_line));
        }
        std::size_t taken = line.size();
        if (end != Util::CPieceReader::npos)
        {
            // CR LF takes two bytes, a lone CR or a lone LF one, so the three line-end styles can
            // be mixed in a file.
            taken += (held[end] == '\r' && end + 1 < held.size() && held[end + 1] == '\n') ? 2 : 1;
        }
        // Copied before the skip, because the view points into bytes held by the piece reader,
        // which may let go of them when it moves on.
        m_lineHeld.assign(line);
        m_in.Skip(taken);
        return m_lineHeld;
    }

    // A text group is two lines, the code and then its value. Codes are often padded with blanks,
    // hence the trim; the whole of what remains must be a number of zero or more, so an empty line
    // or "10x" in a code's place is refused.
    void NextText(Group& g)
    {
        const std::string_view codeText = Trim(Line());
        g.where = m_line;
        int code = -1;
        const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (ec != std::errc() || end != codeText.data() + codeText.size() || code < 0)
        {
            throw ReadError(fmt::format("The file is not a DXF drawing: line {} (\"{}\") is not a group code.",
                                        m_line, Quote(codeText)));
        }
        // The value line must exist before it is read: at the end of the input Line would return
        // an empty string, and a file cut after a code would pass for one with an empty value.
        if (m_in.AtEnd())
        {
            throw ReadError(fmt::format("The file ends on line {} inside a group: it is cut short.", m_line));
        }
        g.code = code;
        // This call overwrites the held line that `codeText` views, so the code has to be parsed,
        // and any message quoting it made, before this point.
        g.text.assign(Line());
        g.binaryNumber = false;
    }

    // Looks ahead without consuming, and guarantees `n` bytes to the caller or throws. The view
    // holds until the input is next read or skipped.
    std::string_view Need(std::size_t n)
    {
        const std::string_view held = m_in.Peek(n);
        if (held.size() < n)
        {
            throw ReadError(fmt::format("The file ends at byte {} inside a group: it is cut short.", Size()));
        }
        return held;
    }

    template <class T>
    T Raw()
    {
        // Binary files are little-endian, as is every machine the program runs on.
        T v;
        // Copied byte by byte because the value may start at any address in the held bytes, where
        // reading through a cast pointer could be misaligned.
        std::memcpy(&v, Need(sizeof(T)).data(), sizeof(T));
        m_in.Skip(sizeof(T));
        return v;
    }

    void NextBinary(Group& g)
    {
        g.where = m_in.Offset();
        if (m_wideCodes)
        {
            g.code = Raw<std::uint16_t>();
        }
        else
        {
            g.code = Raw<std::uint8_t>();
            // In the one-byte form 255 is an escape for codes that do not fit: FF E8 03 is read as
            // code 0x03E8, which is 1000.
            if (g.code == 255)
            {
                g.code = Raw<std::uint16_t>();
            }
        }
        g.binaryNumber = true;
        g.text.clear();
        switch (TypeOf(g.code))
        {
        case EType::Double:
            g.number = Raw<double>();
            break;
        case EType::Int16:
            g.number = Raw<std::int16_t>();
            break;
        case EType::Int32:
            g.number = Raw<std::int32_t>();
            break;
        case EType::Int64:
            // A double holds whole numbers exactly up to 2^53; larger 64-bit values are rounded.
            g.number = static_cast<double>(Raw<std::int64_t>());
            break;
        case EType::Byte:
            g.number = Raw<std::uint8_t>();
            break;
        case EType::Chunk:
        {
            const std::size_t n = Raw<std::uint8_t>();
            // The length byte allows at most 255 bytes of data. They are checked to be there
            // before being skipped, so a chunk cut off by the end of the file is reported; the
            // data itself is not kept.
            Need(n);
            m_in.Skip(n);
            g.binaryNumber = false;
            break;
        }
        case EType::Text:
        {
            // The same search limit as for text lines, with two outcomes to tell apart: no NUL
            // before the input ends means a file cut short, no NUL within the limit means the
            // bytes are not a drawing's text.
            const std::size_t end = m_in.Find(std::string_view("\0", 1), kMaxLineBytes + 1);
            if (end == Util::CPieceReader::npos)
            {
                throw ReadError(fmt::format("The file ends at byte {} inside a text: it is cut short.", Size()));
            }
            if (end == kMaxLineBytes + 1)
            {
                throw ReadError(
                    fmt::format("The file is not a DXF drawing: the text at byte {} is longer than 1 MB.", m_in.Offset()));
            }
            g.text.assign(m_in.Peek(end).substr(0, end));
            // Skips the terminating NUL too, which would otherwise be read as the start of the
            // next code.
            m_in.Skip(end + 1);
            g.binaryNumber = false;
            break;
        }
        }
    }

    Util::CPieceReader& m_in;
    std::string m_lineHeld;
    std::uint64_t m_line = 0;
    bool m_binary = false;
    bool m_wideCodes = true;
};

// Turns layer names written in the drawing's code page into UTF-8. Drawings from AC1021 on
// are UTF-8 already; older ones name their code page, Windows-1252 when they do not.
class Recoder
{
public:
    // Called once the header has been read. Until then the members' initial values apply, and
    // names are decoded as Windows-1252.
    void SetDrawing(const std::string& version, const std::string& codePage)
    {
        // Release names compare correctly as strings because they share one length and prefix:
        // "AC1018" sorts before "AC1021", "AC1027" after it.
        m_utf8 = version >= "AC1021";
        std::string cp = codePage;
        std::transform(cp.begin(), cp.end(), cp.begin(), [](unsigned char c) { return std::toupper(c); });
        m_target.clear();
        // A name such as "ansi_1251" becomes "CP1251" for iconv. Digits are required after the
        // prefix, so nothing else from the file reaches iconv_open. ANSI_1252 and names of other
        // forms leave the target empty, which selects the built-in table.
        if (!m_utf8 && cp.rfind("ANSI_", 0) == 0 && cp != "ANSI_1252" && cp.size() > 5 &&
            std::all_of(cp.begin() + 5, cp.end(), [](unsigned char c) { return std::isdigit(c); }))
        {
            m_target = "CP" + cp.substr(5);
        }
        // The same bytes can stand for different letters under a new code page, so earlier results
        // no longer hold.
        m_cache.clear();
    }

    // A drawing repeats few layer names over many entities, so each distinct name is converted
    // once. The reference returned stays good while names are added, as the map does not move its
    // elements, but not past the next SetDrawing.
    const std::string& operator()(std::string_view bytes)
    {
        const auto found = m_cache.find(std::string(bytes));
        if (found != m_cache.end())
        {
            return found->second;
        }
        return m_cache.emplace(std::string(bytes), Convert(bytes)).first->second;
    }

private:
    std::string Convert(std::string_view bytes) const
    {
        // Pure ASCII reads the same in the Windows code pages and in UTF-8, so the usual names
        // skip the conversion.
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (m_utf8 || ascii)
        {
            return std::string(bytes);
        }
        if (!m_target.empty())
        {
            std::string out;
            if (Iconv(bytes, out))
            {
                return out;
            }
            return std::string(bytes); // the layer's setter makes what is left valid UTF-8
        }
        return FromWindows1252(bytes);
    }

    bool Iconv(std::string_view bytes, std::string& out) const
    {
        iconv_t cd = iconv_open("UTF-8", m_target.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
        {
            return false;
        }
        std::string in(bytes);
        // A character takes at most four bytes in UTF-8 and comes from at least one input byte, so
        // four times the input is room enough and the call need not be repeated for lack of space.
        out.assign(in.size() * 4 + 4, '\0');
        char* src = in.data();
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        iconv_close(cd);
        // An invalid byte or input left over counts as failure, and the partial output is not
        // used.
        if (r == static_cast<std::size_t>(-1) || srcLeft != 0)
        {
            return false;
        }
        out.resize(out.size() - dstLeft);
        return true;
    }

    // Each byte becomes one code point, written as one to three UTF-8 bytes. 0x80 looks up 0x20AC
    // and is written E2 82 AC; 0xE4 keeps its value and is written C3 A4.
    static std::string FromWindows1252(std::string_view bytes)
    {
        // 0x80-0x9F differ from Latin-1; 0 marks the five unassigned bytes.
        static constexpr std::array<char16_t, 32> high = {
            0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        std::string out;
        for (char ch : bytes)
        {
            const auto b = static_cast<unsigned char>(ch);
            char32_t c = b;
            if (b >= 0x80 && b < 0xA0)
            {
                // An unassigned byte becomes the replacement character U+FFFD, so the output is
                // valid UTF-8 whatever the input.
                c = high[b - 0x80] ? high[b - 0x80] : 0xFFFD;
            }
            if (c < 0x80)
            {
                out += static_cast<char>(c);
            }
            else if (c < 0x800)
            {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
            else
            {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    bool m_utf8 = false;
    std::string m_target;
    std::unordered_map<std::string, std::string> m_cache;
};

// Object coordinates of a planar entity to world coordinates by the extrusion direction (the
// drawing format's arbitrary-axis rule). The usual direction (0, 0, 1) changes nothing.
class Ocs
{
public:
    explicit Ocs(Vec3<double> n)
    {
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A direction that is not finite or has almost no length cannot be normalised, so the
        // identity set by the member initialisers stays in force.
        if (!std::isfinite(len) || len < 1e-12)
        {
            return;
        }
        n = Vec3<double>(n.x / len, n.y / len, n.z / len);
        // Tested after normalising, so (0, 0, 5) counts as the usual direction too. Points are
        // then returned untouched, without rounding.
        if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
        {
            return;
        }
        m_identity = false;
        m_z = n;
        // The helper axis must not run nearly parallel to the normal, or the cross product would
        // shrink towards zero and its direction be lost. World Y is used close to the Z axis and
        // world Z elsewhere; the 1/64 is the format's own figure, and another would turn some
        // entities differently.
        const Vec3<double> w = (std::abs(n.x) < 1.0 / 64.0 && std::abs(n.y) < 1.0 / 64.0) ? Vec3<double>(0, 1, 0)
                                                                                         : Vec3<double>(0, 0, 1);
        // For a normal of (0, 0, -1) the helper is Y, which gives X = (-1, 0, 0) and Y = (0, 1,
        // 0). The point (5, 2, 3) then lands at (-5, 2, -3), which is how mirrored entities come
        // out.
        m_x = Unit(CrossOf(w, n));
        m_y = Unit(CrossOf(n, m_x));
    }

    Vec3<double> ToWorld(const Vec3<double>& p) const
    {
        if (m_identity)
        {
            return p;
        }
        return Vec3<double>(p.x * m_x.x + p.y * m_y.x + p.z * m_z.x, p.x * m_x.y + p.y * m_y.y + p.z * m_z.y,
                            p.x * m_x.z + p.y * m_y.z + p.z * m_z.z);
    }

    // The axes are valid in the identity case as well, where they keep their initial values;
    // Placement builds its matrix from them without asking.
    const Vec3<double>& X() const { return m_x; }
    const Vec3<double>& Y() const { return m_y; }
    const Vec3<double>& Z() const { return m_z; }

private:
    static Vec3<double> CrossOf(const Vec3<double>& a, const Vec3<double>& b)
    {
        return Vec3<double>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static Vec3<double> Unit(const Vec3<double>& v)
    {
        const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return Vec3<double>(v.x / len, v.y / len, v.z / len);
    }

    bool m_identity = true;
    Vec3<double> m_x{1, 0, 0};
    Vec3<double> m_y{0, 1, 0};
    Vec3<double> m_z{0, 0, 1};
};

// Recursive descent over the groups with `m_g` as the single group of lookahead. A reading method
// starts with `m_g` on the group that opens its part and returns with it on the first group it did
// not use, so the next method can go on from there.
class Parser
{
public:
    Parser(Util::CPieceReader& in, EWant want) : m_in(in), m_want(want) {}

    // Sections are taken in file order until 0 / EOF; bytes after that marker are not looked at.
    // Each pass of the loop either returns or consumes a group, which is what makes it end.
    Drawing Run()
    {
        if (!m_in.Next(m_g))
        {
            throw ReadError("The file is empty.");
        }
        if (!IsZero("SECTION"))
        {
            throw ReadError(fmt::format("The file is not a DXF drawing: it does not begin with a section ({}).",
                                        m_in.Where(m_g)));
        }
        for (;;)
        {
            if (IsZero("EOF"))
            {
                return std::move(m_out);
            }
            if (!IsZero("SECTION"))
            {
                Advance(); // a stray group between sections
                continue;
            }
            Advance();
            std::string name;
            if (m_g.code == 2)
            {
                name = Trim(m_g.text);
                Advance();
            }
            if (SameName(name, "HEADER"))
            {
                Header();
            }
            else if (SameName(name, "ENTITIES"))
            {
                // The reader stops at the end of the section, or at a new SECTION or EOF if ENDSEC
                // was left out. For that reason ENDSEC is consumed further down only when it is
                // there.
                Entities(m_out.entities, false);
            }
            else if (SameName(name, "BLOCKS") && m_want == EWant::Faces)
            {
                Blocks();
            }
            else
            {
                SkipTo([this] { return SectionEnds(); });
            }
            if (IsZero("ENDSEC"))
            {
                Advance();
            }
        }
    }

private:
    bool IsZero(std::string_view name) const { return m_g.code == 0 && SameName(Trim(m_g.text), name); }

    // Accepting EOF and SECTION as ends as well keeps a section without its ENDSEC from swallowing
    // the one after it.
    bool SectionEnds() const { return IsZero("ENDSEC") || IsZero("EOF") || IsZero("SECTION"); }

    // The next group; the bytes ending before "0 / EOF" means a file cut short.
    void Advance()
    {
        if (!m_in.Next(m_g))
        {
            throw ReadError("The file ends before its end marker (0 / EOF): it is cut short.");
        }
    }

    template <class Stop>
    void SkipTo(Stop stop)
    {
        while (!stop())
        {
            Advance();
        }
    }

    // The groups of the entity begun by the current "0" group, up to the next "0" group.
    template <class Use>
    void Properties(Use use)
    {
        // The first Advance steps off the opening "0" group, so this must be called while that
        // group is still current. `use` may read `m_g` but must not advance it, or a group would
        // be missed.
        for (Advance(); m_g.code != 0; Advance())
        {
            use(m_g.code);
        }
    }

    // Binary numbers arrive ready; written ones are parsed in full, so "12abc" and an empty value
    // are refused, and so is a number too large for a double. The words "nan" and "inf" do parse,
    // which is why coordinates are tested for finiteness later.
    double Real() const
    {
        double v = 0.0;
        if (m_g.binaryNumber)
        {
            v = m_g.number;
        }
        else
        {
            std::string_view t = Trim(m_g.text);
            // from_chars takes a leading minus but not a plus, so "+1.5" needs its sign removed
            // first.
            if (!t.empty() && t.front() == '+')
            {
                t.remove_prefix(1);
            }
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            {
                throw ReadError(fmt::format("The value of group {} {} (\"{}\") is not a number.", m_g.code,
                                            m_in.Where(m_g), Quote(m_g.text)));
            }
        }
        return v;
    }

    // Whole numbers, some writers put them as "8.0".
    int Integer() const
    {
        const double v = Real();
        // Converting a double outside the range of int is undefined, so the range is tested before
        // the cast. A fraction is cut off towards zero.
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<int>::max())
        {
            throw ReadError(fmt::format("The value of group {} {} is not a whole number.", m_g.code, m_in.Where(m_g)));
        }
        return static_cast<int>(v);
    }

    // One running total for the whole drawing, blocks included. The list readers call it before
    // adding a point, so a drawing over the limit is stopped while it is being read and not after
    // it has filled memory.
    void Count(std::size_t points = 1)
    {
        m_points += static_cast<long long>(points);
        if (m_points > kMaxPoints)
        {
            throw ReadError("The drawing holds more than 10000000 points.");
        }
    }

    std::string Layer() { return m_recode(m_g.text); }

    // A header variable is a group 9 with its name followed by groups with its value, so the last
    // name seen is remembered and a value is taken only when both the name and the code fit.
    void Header()
    {
        std::string variable;
        while (!SectionEnds())
        {
            if (m_g.code == 9)
            {
                variable = Trim(m_g.text);
            }
            else if (variable == "$ACADVER" && m_g.code == 1)
            {
                m_out.version = std::string(Trim(m_g.text));
            }
            else if (variable == "$DWGCODEPAGE" && m_g.code == 3)
            {
                m_out.codePage = std::string(Trim(m_g.text));
            }
            Advance();
        }
        // Done even if neither variable was found, and before any later section is read, because
        // layer names are decoded as soon as they are met.
        m_recode.SetDrawing(m_out.version, m_out.codePage);
    }

    void Blocks()
    {
        while (!SectionEnds())
        {
            if (!IsZero("BLOCK"))
            {
                Advance();
                continue;
            }
            Block block;
            // Reads the block's own groups, up to the first "0" group, which is already its first
            // entity or ENDBLK.
            Properties([&](int code) {
                switch (code)
                {
                case 2:
                    block.name = std::string(Trim(m_g.text));
                    break;
                case 10:
                    block.base.x = Real();
                    break;
                case 20:
                    block.base.y = Real();
                    break;
                case 30:
                    block.base.z = Real();
                    break;
                default:
                    break;
                }
            });
            Entities(block.entities, true);
            m_out.blocks.push_back(std::move(block));
            // ENDBLK has properties of its own to be read past. If the section ended without it,
            // the block is kept with the entities found so far.
            if (IsZero("ENDBLK"))
            {
                Properties([](int) {});
            }
        }
    }

    // Entities up to the end of the section (or of the block).
    void Entities(std::vector<Entity>& out, bool inBlock)
    {
        // The two kinds of read take separate sets of entities from the same walk: lines, circles
        // and polylines for the plan, faces and inserts for the surface. Whatever is not wanted is
        // stepped over group by group.
        const bool plan = m_want == EWant::PlanEntities;
        while (!SectionEnds() && !(inBlock && IsZero("ENDBLK")))
        {
            if (m_g.code != 0)
            {
                Advance();
                continue;
            }
            const std::string name(Trim(m_g.text));
            if (plan && SameName(name, "LINE"))
            {
                out.push_back(ReadLine());
            }
            else if (plan && SameName(name, "CIRCLE"))
            {
                out.push_back(ReadCircle());
            }
            else if (plan && SameName(name, "LWPOLYLINE"))
            {
                Entity e = ReadLWPolyline();
                // A single point draws nothing, so shorter polylines are dropped here.
                if (e.points.size() >= 2)
                {
                    out.push_back(std::move(e));
                }
            }
            else if (SameName(name, "POLYLINE"))
            {
                // Read also when not kept, so that its VERTEXes are not taken for entities.
                Entity e = ReadPolyline(plan);
                if (plan && e.points.size() >= 2)
                {
                    out.push_back(std::move(e));
                }
            }
            else if (!plan && SameName(name, "3DFACE"))
            {
                Entity e = ReadFace();
                // ReadFace returns no points when one of the first three corners was not given,
                // and such a face is left out without an error.
                if (e.points.size() >= 3)
                {
                    out.push_back(std::move(e));
                }
            }
            else if (!plan && SameName(name, "INSERT"))
            {
                out.push_back(ReadInsert());
            }
            else
            {
                Properties([](int) {});
            }
        }
    }

    // Extrusion direction groups, shared by the planar kinds.
    static bool Extrusion(int code, double v, Vec3<double>& n)
    {
        switch (code)
        {
        case 210:
            n.x = v;
            return true;
        case 220:
            n.y = v;
            return true;
        case 230:
            n.z = v;
            return true;
        default:
            return false;
        }
    }

    // The format spaces the axes of one point ten codes apart: with base 11, x is group 11, y is
    // 21 and z is 31.
    static bool Coordinate(int code, int base, double v, Vec3<double>& p)
    {
        if (code == base)
        {
            p.x = v;
        }
        else if (code == base + 10)
        {
            p.y = v;
        }
        else if (code == base + 20)
        {
            p.z = v;
        }
        else
        {
            return false;
        }
        return true;
    }

    // These two are asked before Real is called, because Real throws on text that is not a number;
    // parsing first would refuse a drawing for some unrelated text group.
    static bool IsExtrusion(int code) { return code == 210 || code == 220 || code == 230; }
    static bool IsCoordinate(int code, int base) { return code == base || code == base + 10 || code == base + 20; }

    // The ends of a LINE are stored in world coordinates, so no extrusion is applied, unlike for
    // the planar kinds below. Two points are put in the list whatever groups were given, which the
    // import relies on for front and back.
    Entity ReadLine()
    {
        Entity e;
        e.kind = EKind::Line;
        Vec3<double> a, b;
        Properties([&](int code) {
            if (code == 8)
            {
                e.layer = Layer();
            }
            else if (IsCoordinate(code, 10))
            {
                Coordinate(code, 10, Real(), a);
            }
            else if (IsCoordinate(code, 11))
            {
                Coordinate(code, 11, Real(), b);
            }
        });
        Count(2);
        e.points = {a, b};
        return e;
    }

    Entity ReadCircle()
    {
        Entity e;
        e.kind = EKind::Circle;
        Vec3<double> c, n(0, 0, 1);
        Properties([&](int code) {
            if (code == 8)
            {
                e.layer = Layer();
            }
            else if (IsCoordinate(code, 10))
            {
                Coordinate(code, 10, Real(), c);
            }
            else if (code == 40)
            {
                // A negative radius is taken by its size.
                e.radius = std::abs(Real());
            }
            else if (IsExtrusion(code))
            {
                Extrusion(code, Real(), n);
            }
        });
        Count();
        // The centre is turned after the groups have been read, since the extrusion direction may
        // follow it in the file. The radius needs no change, as a rotation keeps lengths.
        e.points = {Ocs(n).ToWorld(c)};
        return e;
    }

    Entity ReadLWPolyline()
    {
        Entity e;
        e.kind = EKind::LWPolyline;
        double elevation = 0.0;
        Vec3<double> n(0, 0, 1);
        int flags = 0;
        Properties([&](int code) {
            switch (code)
            {
            case 8:
                e.layer = Layer();
                break;
            // Each group 10 opens a new vertex and the group 20 after it completes that vertex. A
            // 20 with no vertex before it is ignored.
            case 10:
                Count();
                e.points.emplace_back(Real(), 0.0, 0.0);
                break;
            case 20:
                if (!e.points.empty())
                {
                    e.points.back().y = Real();
                }
                break;
            case 38:
                elevation = Real();
                break;
            case 70:
                flags = Integer();
                break;
            default:
                if (IsExtrusion(code))
                {
                    Extrusion(code, Real(), n);
                }
                break;
            }
        });
        // The elevation and direction hold for the whole entity and may come anywhere among its
        // groups, so the vertices are kept flat until here and then raised and turned together.
        const Ocs ocs(n);
        for (auto& p : e.points)
        {
            p = ocs.ToWorld(Vec3<double>(p.x, p.y, elevation));
        }
        Close(e, (flags & 1) != 0);
        return e;
    }

    // A POLYLINE and the VERTEXes up to its SEQEND. Meshes and polyface meshes are no lines and
    // are read past; so are spline frame points, which lie off the curve.
    Entity ReadPolyline(bool keep)
    {
        Entity e;
        e.kind = EKind::Polyline;
        double elevation = 0.0;
        Vec3<double> n(0, 0, 1);
        int flags = 0;
        Properties([&](int code) {
            // When the polyline is not wanted its groups are stepped over without being parsed, so
            // a bad number in it does not refuse a read for faces.
            if (!keep)
            {
                return;
            }
            if (code == 8)
            {
                e.layer = Layer();
            }
            else if (code == 30)
            {
                elevation = Real();
            }
            else if (code == 70)
            {
                flags = Integer();
            }
            else if (IsExtrusion(code))
            {
                Extrusion(code, Real(), n);
            }
        });
        // The flags are single bits that can be combined: 9 is 8 + 1, a closed 3D polyline, while
        // 17 is 16 + 1, a closed mesh, which is dropped.
        const bool mesh = (flags & (16 | 64)) != 0;
        const bool is3d = (flags & 8) != 0;
        // The vertices are separate entities that follow the POLYLINE, so they are gathered until
        // another entity begins. A polyline without its SEQEND ends at that entity.
        while (IsZero("VERTEX"))
        {
            Vec3<double> p;
            int vertexFlags = 0;
            Properties([&](int code) {
                if (!keep || mesh)
                {
                    return;
                }
                if (IsCoordinate(code, 10))
                {
                    Coordinate(code, 10, Real(), p);
                }
                else if (code == 70)
                {
                    vertexFlags = Integer();
                }
            });
            if (keep && !mesh && (vertexFlags & 16) == 0)
            {
                Count();
                e.points.push_back(p);
            }
        }
        if (IsZero("SEQEND"))
        {
            Properties([](int) {});
        }
        if (mesh)
        {
            e.points.clear();
            return e;
        }
        // The points of a 3D polyline are in world coordinates already and stay as they are.
        if (!is3d)
        {
            // A flat polyline lies at its elevation; some writers leave that 0 and put the level
            // in each vertex instead.
            const Ocs ocs(n);
            for (auto& p : e.points)
            {
                // With an elevation of 3 a vertex at z = 12.5 is placed at 3; with an elevation of
                // 0 it keeps 12.5.
                p = ocs.ToWorld(Vec3<double>(p.x, p.y, elevation != 0.0 ? elevation : p.z));
            }
        }
        Close(e, (flags & 1) != 0);
        return e;
    }

    // A closed shape also gets its start repeated at the end, so four corners of a square become
    // five points, and code that just joins the points draws it whole. Nothing is added when the
    // last point equals the first already.
    void Close(Entity& e, bool closed)
    {
        e.closed = closed;
        if (closed && e.points.size() >= 2 && !(e.points.front() == e.points.back()))
        {
            Count();
            e.points.push_back(e.points.front());
        }
    }

    Entity ReadFace()
    {
        Entity e;
        e.kind = EKind::Face;
        std::array<Vec3<double>, 4> c{};
        unsigned given = 0;
        Properties([&](int code) {
            if (code == 8)
            {
                e.layer = Layer();
            }
            else if (code >= 10 && code <= 33 && code % 10 <= 3)
            {
                const int corner = code % 10;
                Coordinate(code, 10 + corner, Real(), c[static_cast<std::size_t>(corner)]);
                given |= 1u << corner;
            }
        });
        // A triangle repeats its third corner as the fourth.
        const int n = (given & 8u) && !(c[3] == c[2]) ? 4 : 3;
        // Bits 0 to 2 stand for the first three corners, and 7 means that each had at least one
        // coordinate. Otherwise the list stays empty and Entities drops the face.
        if ((given & 7u) == 7u)
        {
            Count(static_cast<std::size_t>(n));
            e.points.assign(c.begin(), c.begin() + n);
        }
        return e;
    }

    Entity ReadInsert()
    {
        Entity e;
        e.kind = EKind::Insert;
        Vec3<double> p;
        Properties([&](int code) {
            switch (code)
            {
            case 2:
                e.block = std::string(Trim(m_g.text));
                break;
            case 8:
                e.layer = Layer();
                break;
            case 41:
                e.scale.x = Real();
                break;
            case 42:
                e.scale.y = Real();
                break;
            case 43:
                e.scale.z = Real();
                break;
            case 44:
                e.columnSpacing = Real();
                break;
            case 45:
                e.rowSpacing = Real();
                break;
            case 50:
                e.rotation = Real();
                break;
            // 16-bit counts in the format; anything else is damage, held to that range.
            case 70:
                // Zero or a negative count becomes 1, so the insert still places one copy, and
                // 40000 becomes 32767. The upper bound also keeps the product of columns and rows
                // small enough for the counting in FacePlacer.
                e.columns = std::clamp(Integer(), 1, 32767);
                break;
            case 71:
                e.rows = std::clamp(Integer(), 1, 32767);
                break;
            default:
                if (IsCoordinate(code, 10))
                {
                    Coordinate(code, 10, Real(), p);
                }
                else if (IsExtrusion(code))
                {
                    Extrusion(code, Real(), e.extrusion);
                }
                break;
            }
        });
        // An insert counts as one point, which bounds how many inserts a drawing may hold. The
        // copies it makes are limited separately in FacePlacer.
        Count();
        e.points = {p};
        return e;
    }

    Groups m_in;
    EWant m_want;
    Group m_g;
    Drawing m_out;
    Recoder m_recode;
    long long m_points = 0;
};

// An affine map of 3D points: a 3x3 matrix and a shift.
struct Affine
{
    std::array<std::array<double, 4>, 3> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    // The fourth column is the shift; the implied last row is 0 0 0 1 and is not stored.
    Vec3<double> operator()(const Vec3<double>& p) const
    {
        return Vec3<double>(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
    }

    // this after o.
    Affine operator*(const Affine& o) const
    {
        Affine r;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                // The shift of the outer map enters the last column once, on top of the turned
                // shift of the inner one: applying `o` and then this gives M (N p + t) + u = M N p
                // + (M t + u).
                double v = j == 3 ? m[i][3] : 0.0;
                for (int k = 0; k < 3; ++k)
                {
                    v += m[i][k] * o.m[k][j];
                }
                r.m[i][j] = v;
            }
        }
        return r;
    }
};

// Where an INSERT puts the copy at (column, row) of the block based at `base`: the block's
// points less its base, scaled, moved along the array, turned, moved to the insertion point,
// all in the insert's object coordinates.
Affine Placement(const Entity& insert, const Vec3<double>& base, int column, int row)
{
    const double a = insert.rotation * std::acos(-1.0) / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const Vec3<double>& k = insert.scale;
    // The array step is added after scaling, so the spacing is not scaled, and before turning, so
    // the rows and columns turn with the insert.
    const double ax = column * insert.columnSpacing, ay = row * insert.rowSpacing;
    // Local: q = S (p - base) + (ax, ay, 0); turned: R q; shifted by the insertion point.
    Affine local;
    // The base is subtracted inside the scale, giving k (p - base). With scale 2, base x = 1, a
    // turn of 90 degrees and insertion at (10, 0, 0), the point (2, 0, 0) goes to (2, 0, 0) here,
    // is turned to (0, 2, 0) and ends at (10, 2, 0).
    local.m = {{{k.x, 0, 0, -k.x * base.x + ax}, {0, k.y, 0, -k.y * base.y + ay}, {0, 0, k.z, -k.z * base.z}}};
    Affine turn;
    const Vec3<double>& p = insert.points.front();
    turn.m = {{{c, -s, 0, p.x}, {s, c, 0, p.y}, {0, 0, 1, p.z}}};
    const Ocs ocs(insert.extrusion);
    Affine world;
    world.m = {{{ocs.X().x, ocs.Y().x, ocs.Z().x, 0}, {ocs.X().y, ocs.Y().y, ocs.Z().y, 0},
                {ocs.X().z, ocs.Y().z, ocs.Z().z, 0}}};
    // The order matters: the insertion point is given in object coordinates, so it must be added
    // before the change to world axes.
    return world * (turn * local);
}

// Works in two passes over the tree of inserts. Count sums up each block once and notes the steps
// that place something; Place then follows these steps, visiting a block as often as it is
// inserted. The steps point into the drawing, which therefore has to stay alive and unchanged
// while this object is in use.
class FacePlacer
{
public:
    explicit FacePlacer(const Drawing& d) : m_drawing(d), m_blocks(d.blocks.size())
    {
        for (std::size_t i = 0; i < d.blocks.size(); ++i)
        {
            m_byName.emplace(Key(d.blocks[i].name), i); // the first of equal names holds
        }
    }

    std::vector<std::vector<Vec3<double>>> Run()
    {
        // Counted first, so that a drawing whose inserts multiply past the limit is refused
        // before anything is placed; what places nothing is left out of the walk.
        const Sum top = Count(m_drawing.entities, 0, m_top);
        // CountBlock's own depth test can miss a deep nesting: a block first counted near the top
        // returns its stored sum when it is met again further down. The height adds up along the
        // longest chain, so this test catches it and bounds the recursion of Place.
        if (top.height > kMaxBlockDepth)
        {
            throw ReadError(DepthMessage());
        }
        if (top.corners > kMaxPoints)
        {
            throw ReadError("The drawing's faces, with its blocks inserted, have more than 10000000 corners.");
        }
        // The faces written in the drawing are taken off, so the limit falls on the extra copies;
        // without inserts the difference is not above zero. This is tested after the corner limit,
        // by which time the face count is exact and not held at its ceiling.
        if (top.faces - Written() > kMaxCopiedFaces)
        {
            throw ReadError(fmt::format("The drawing's inserts copy its faces more than {} times: they place {} "
                                        "faces where the drawing holds {}.",
                                        kMaxCopiedFaces, top.faces, Written()));
        }
        std::vector<std::vector<Vec3<double>>> faces;
        faces.reserve(static_cast<std::size_t>(top.faces));
        Place(m_top, Affine(), faces);
        return faces;
    }

private:
    // What a list of entities places: corners (held just past the limit), and how deep its
    // inserts nest.
    struct Sum
    {
        long long corners = 0;
        long long faces = 0;
        int height = 0;
    };

    // An entity that places at least one corner, with the block it inserts.
    struct Step
    {
        const Entity* entity;
        std::size_t block;
    };

    // The state of one block during counting, at the same index as in the drawing's list. `busy`
    // marks a block whose count is still under way, `counted` one whose `sum` and `steps` are
    // final.
    struct BlockState
    {
        bool counted = false;
        bool busy = false;
        Sum sum;
        std::vector<Step> steps;
    };

    // Names are looked up in upper case, so an INSERT finds its block whichever way either name is
    // written.
    static std::string Key(std::string_view name)
    {
        std::string k(name);
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::toupper(c); });
        return k;
    }

    static std::string DepthMessage()
    {
        return fmt::format("Blocks are inserted within blocks more than {} deep.", kMaxBlockDepth);
    }

    // Holds a count at one past the limit, enough to show that it was exceeded. The largest
    // product is 32767 x 32767 copies of 10000001 corners, about 1.1e16, which fits in a long long
    // before it is cut back.
    static long long Saturated(long long v) { return std::min(v, kMaxPoints + 1); }

    // The faces the drawing holds, placed or not.
    long long Written() const
    {
        const auto faces = [](const std::vector<Entity>& entities) {
            return static_cast<long long>(std::count_if(entities.begin(), entities.end(),
                                                        [](const Entity& e) { return e.kind == EKind::Face; }));
        };
        long long n = faces(m_drawing.entities);
        for (const Block& b : m_drawing.blocks)
        {
            n += faces(b.entities);
        }
        return n;
    }

    const Sum& CountBlock(std::size_t i, int depth)
    {
        BlockState& b = m_blocks[i];
        // Without the stored result, blocks that each insert the next one twice would be counted
        // 2^n times for n levels.
        if (b.counted)
        {
            return b.sum;
        }
        // Meeting a block whose count has not finished means that a chain of inserts leads back to
        // it, which would never end.
        if (b.busy)
        {
            throw ReadError(
                fmt::format("The block \"{}\" is inserted within itself.", Quote(m_drawing.blocks[i].name)));
        }
        // Bounds the recursion while counting, before the heights are known.
        if (depth > kMaxBlockDepth)
        {
            throw ReadError(DepthMessage());
        }
        b.busy = true;
        std::vector<Step> steps;
        const Sum sum = Count(m_drawing.blocks[i].entities, depth, steps);
        BlockState& done = m_blocks[i];
        done.busy = false;
        done.counted = true;
        done.sum = sum;
        done.steps = std::move(steps);
        return done.sum;
    }

    Sum Count(const std::vector<Entity>& entities, int depth, std::vector<Step>& steps)
    {
        Sum n;
        for (const Entity& e : entities)
        {
            if (e.kind == EKind::Face)
            {
                n.corners = Saturated(n.corners + static_cast<long long>(e.points.size()));
                n.faces = Saturated(n.faces + 1);
                // The block index means nothing for a face; Place looks at the entity's kind
                // first.
                steps.push_back({&e, 0});
            }
            else if (e.kind == EKind::Insert)
            {
                const auto found = m_byName.find(Key(e.block));
                if (found == m_byName.end())
                {
                    continue; // a block the drawing does not define places nothing
                }
                const Sum inner = CountBlock(found->second, depth + 1);
                // Raised even when the block holds no faces, so the depth limit applies to empty
                // nests too.
                n.height = std::max(n.height, inner.height + 1);
                // An insert of an empty block gets no step. Otherwise an array of 32767 by 32767
                // copies of nothing would pass the corner limit and still take a billion rounds in
                // Place.
                if (inner.corners > 0)
                {
                    const long long copies = static_cast<long long>(e.columns) * e.rows;
                    n.corners = Saturated(n.corners + Saturated(copies * inner.corners));
                    n.faces = Saturated(n.faces + Saturated(copies * inner.faces));
                    steps.push_back({&e, found->second});
                }
            }
        }
        return n;
    }

    // `to` maps the coordinates of the list being walked to world coordinates. For an insert, the
    // copy's own placement is applied first and `to` after it, so nested inserts build up from the
    // inside out.
    void Place(const std::vector<Step>& steps, const Affine& to, std::vector<std::vector<Vec3<double>>>& faces)
    {
        for (const Step& step : steps)
        {
            const Entity& e = *step.entity;
            if (e.kind == EKind::Face)
            {
                std::vector<Vec3<double>> corners;
                corners.reserve(e.points.size());
                for (const auto& p : e.points)
                {
                    corners.push_back(to(p));
                }
                faces.push_back(std::move(corners));
                continue;
            }
            const Block& b = m_drawing.blocks[step.block];
            for (int row = 0; row < e.rows; ++row)
            {
                for (int column = 0; column < e.columns; ++column)
                {
                    // Uses the steps stored for the block by the counting pass, so Count must have
                    // finished before the first call.
                    Place(m_blocks[step.block].steps, to * Placement(e, b.base, column, row), faces);
                }
            }
        }
    }

    const Drawing& m_drawing;
    std::unordered_map<std::string, std::size_t> m_byName;
    std::vector<BlockState> m_blocks;
    std::vector<Step> m_top;
};

} // namespace

// The view is read in place, so its bytes must stay valid until the call returns; the piece reader
// outlives the parser that refers to it.
Drawing Read(std::string_view bytes, EWant want)
{
    Util::CPieceReader in(bytes);
    return Parser(in, want).Run();
}

Drawing ReadFile(const std::filesystem::path& path, EWant want)
{
    Util::SFileReadFailure failure;
    Util::COpenedRegularFile file(path, &failure);
    if (!file.IsOpen())
    {
        throw ReadError(failure.text);
    }
    // Refused by size before any of it is read.
    if (file.Size() > kMaxFileBytes)
    {
        throw ReadError("The file is larger than 1 GB, the most a drawing may take.");
    }
    // No more than the size the limit let through, however the file grows meanwhile.
    std::uint64_t left = file.Size();
    bool failed = false;
    Util::CPieceReader in(
        [&](char* data, std::size_t size) -> long long
        {
            // The request is cut to what is left of the size first seen, so a file still being
            // written to is read up to that size and no further.
            const long long got = file.Read(data, std::min<std::uint64_t>(size, left));
            if (got < 0)
            {
                // errno is taken directly after the failed read, before another call can change
                // it. The parser just sees the input end, so `failed` keeps the real cause for the
                // handler below.
                failure = Util::ReadFailure(path, errno);
                failed = true;
                return -1;
            }
            left -= static_cast<std::uint64_t>(got);
            return got;
        });
    try
    {
        // Building the parser already reads the heading and can throw, so it has to happen inside
        // the try as well.
        return Parser(in, want).Run();
    }
    catch (const ReadError&)
    {
        // A read fault shows as a file cut short: the system's reason says what happened.
        if (failed)
        {
            throw ReadError(failure.text);
        }
        throw;
    }
}

std::vector<std::vector<Vec3<double>>> PlacedFaces(const Drawing& drawing)
{
    return FacePlacer(drawing).Run();
}

} // namespace Tarvex::Data::Dxf
