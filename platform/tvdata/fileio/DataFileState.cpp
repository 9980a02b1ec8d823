#include "tvdata/fileio/DataFileState.h"

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/JsonNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <cmath>
#include <limits>
#include <malloc.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tarvex::FileIO::detail
{

using namespace codec;

namespace
{
// The size of JSON text from which the memory its parse freed is handed back at once.
constexpr std::size_t kTrimAfterBytes = std::size_t{32} << 20;
// identifier, key, three text lengths, count, four version parts, end mark
constexpr std::uint64_t kMinFrameLength = 4 + 4 + 3 * 4 + 4 + 16 + 1;
} // namespace

DataFileState::DataFileState(CFile* file, int fileType, bool flag) : m_fileType(fileType), m_flag(flag)
{
    if (fileType != CDataFile::BinaryType && fileType != CDataFile::JsonType)
        throw std::invalid_argument(
            fmt::format("data file type {} is neither binary (0) nor JSON (4)", fileType));
    if (!file)
    {
        m_ownFile = std::make_unique<CFile>();
        file = m_ownFile.get();
    }
    m_file = file;
}

DataFileState::~DataFileState()
{
    m_placeParser.reset();
    if (m_readDoc)
    {
        ReleaseJsonDocument(*m_readDoc);
        m_readDoc.reset();
        // The document of a large file is many small pieces, which the allocator keeps once
        // they are free: given back to the system, the open leaves only the model behind. A
        // file's own text goes back with the file's bytes (CFile), this state's own text here.
        if (!m_readText.empty() && m_parsedBytes >= kTrimAfterBytes)
        {
            std::vector<std::uint8_t>().swap(m_readText);
            malloc_trim(0);
        }
    }
}

void DataFileState::Attach(CFile* file, const std::shared_ptr<DataFileState>& self)
{
    if (file)
        m_file = file;
    m_file->m_state = self;
}

// ============================================================================ binary writing

void DataFileState::BRawString(std::string_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw CDataFileException("text too long for the data file");
    BRaw(static_cast<std::uint32_t>(text.size()));
    BPut(text.data(), text.size());
}

void DataFileState::BWriteHeader(const Data::CKeyParam& header, bool object)
{
    if (!object && !m_writeFrames.empty())
        throw CDataFileException(
            fmt::format("module \"{}\" started before the previous module ended", header.Description()));
    BTag(TagFrame);
    std::uint64_t lengthPos = Pos();
    BRaw(std::uint64_t{0});
    BRaw(static_cast<std::int32_t>(header.Identifier()));
    BRaw(static_cast<std::int32_t>(Data::KeyValue(header.GetKey())));
    BRawString(header.Name());
    BRawString(header.Description());
    BRaw(static_cast<std::int32_t>(header.Count()));
    for (int i = 0; i < 4; ++i)
        BRaw(static_cast<std::int32_t>(header.Version().Part(i)));
    BRawString(header.Text());
    m_writeFrames.push_back({lengthPos, object});
}

void DataFileState::BCloseFrame()
{
    BTag(TagFrameEnd);
    const WriteFrame frame = m_writeFrames.back();
    m_writeFrames.pop_back();
    std::uint64_t end = Pos();
    F().Seek(frame.lengthPos);
    BRaw(end - (frame.lengthPos + 8));
    F().Seek(end);
}

void DataFileState::BWriteEnd(bool object)
{
    if (!m_writeFrames.empty())
    {
        WriteFrame& top = m_writeFrames.back();
        if ((!top.object && top.armed) || (top.object && object && top.depth == 0))
        {
            BCloseFrame();
            return;
        }
    }
    BTag(TagRecordEnd);
}

void DataFileState::BStructStart()
{
    if (m_writeFrames.empty())
        ++m_fileDepth;
    else
        ++m_writeFrames.back().depth;
}

void DataFileState::BObjectEnd()
{
    int& depth = m_writeFrames.empty() ? m_fileDepth : m_writeFrames.back().depth;
    if (depth == 0)
        throw CDataFileException("object end without an object start");
    --depth;
}

void DataFileState::BArrayEnd()
{
    if (!m_writeFrames.empty())
    {
        WriteFrame& top = m_writeFrames.back();
        if (top.depth == 0)
        {
            if (top.object || top.armed)
                throw CDataFileException("array end without an array start");
            top.armed = true;
            return;
        }
        --top.depth;
        return;
    }
    if (m_fileDepth == 0)
        throw CDataFileException("array end without an array start");
    --m_fileDepth;
}

// ============================================================================ binary reading

int DataFileState::BPeek()
{
    std::uint64_t pos = Pos();
    return pos < Avail() ? F().Data()[static_cast<std::size_t>(pos)] : -1;
}

void DataFileState::BFail(const std::string& what)
{
    throw CDataFileException(fmt::format("{} at offset {}", what, Pos()));
}

void DataFileState::BMismatch(std::string_view expected, int tag)
{
    if (tag < 0)
        BFail(fmt::format("data cut short: expected {}", expected));
    BFail(fmt::format("expected {}, found {}", expected, TagName(static_cast<std::uint8_t>(tag))));
}

void DataFileState::BNeed(std::uint64_t size)
{
    std::uint64_t pos = Pos();
    std::uint64_t limit = Limit();
    if (pos > limit || size > limit - pos)
        BFail("data cut short");
}

std::uint8_t DataFileState::BTakeTag(std::initializer_list<std::uint8_t> accepted, std::string_view expected)
{
    int tag = BPeek();
    for (std::uint8_t want : accepted)
        if (tag == want)
        {
            // A value never reaches into the frame's own end mark.
            if (Pos() >= Limit())
                BMismatch(expected, TagFrameEnd);
            F().Seek(Pos() + 1);
            return want;
        }
    BMismatch(expected, tag);
}

std::string DataFileState::BReadRawString()
{
    auto size = BRead<std::uint32_t>();
    BNeed(size); // never allocate more than the bytes that are there
    const auto* begin = reinterpret_cast<const char*>(F().Data().data() + Pos());
    std::string text(begin, size);
    F().Seek(Pos() + size);
    return text;
}

void DataFileState::BSkipPayload(std::uint8_t tag)
{
    std::uint64_t size = 0;
    switch (tag)
    {
    case TagInt:
        size = 4;
        break;
    case TagInt64:
        size = 8;
        break;
    case TagChar:
        size = 1;
        break;
    case TagFloat:
        size = 4;
        break;
    case TagDouble:
        size = 8;
        break;
    case TagVec2F:
        size = 8;
        break;
    case TagVec3F:
        size = 12;
        break;
    case TagVec2D:
        size = 16;
        break;
    case TagVec3D:
        size = 24;
        break;
    case TagString:
        size = BRead<std::uint32_t>();
        break;
    case TagList:
        size = std::uint64_t{BRead<std::uint32_t>()} * 4;
        break;
    case TagDoubles:
        size = std::uint64_t{BRead<std::uint32_t>()} * 8;
        break;
    case TagFrame:
        size = BRead<std::uint64_t>();
        break;
    default:
        BFail(fmt::format("unknown data (byte {})", static_cast<int>(tag)));
    }
    BNeed(size);
    F().Seek(Pos() + size);
}

bool DataFileState::BReadHeader(Data::CKeyParam& header, bool object)
{
    if (!object)
    {
        BLeaveAllFrames();
        if (Pos() >= F().GetLength())
            return false; // no module left
    }
    BTakeTag({TagFrame}, "module header");
    const std::uint64_t length = BRead<std::uint64_t>();
    const std::uint64_t bodyStart = Pos();
    BNeed(length);
    if (length < kMinFrameLength ||
        F().Data()[static_cast<std::size_t>(bodyStart + length - 1)] != TagFrameEnd)
        BFail("damaged module");
    const std::uint64_t end = bodyStart + length;
    // The header's fields lie inside the frame.
    m_readFrames.push_back({end, object, m_version, CVersion()});
    try
    {
        Data::CKeyParam read;
        read.SetIdentifier(BRead<std::int32_t>());
        read.SetKey(static_cast<Data::Key>(BRead<std::int32_t>()));
        read.SetName(BReadRawString());
        read.SetDescription(BReadRawString());
        std::int32_t count = BRead<std::int32_t>();
        if (count < 0 || static_cast<std::uint64_t>(count) > length)
            BFail(fmt::format("impossible record count {}", count));
        read.SetCount(count);
        CVersion version;
        for (int i = 0; i < 4; ++i)
            version.SetPart(i, BRead<std::int32_t>());
        read.SetVersion(version);
        read.SetText(BReadRawString());
        m_readFrames.back().version = version;
        m_version = version.Major();
        header = std::move(read);
    }
    catch (...)
    {
        m_readFrames.pop_back();
        throw;
    }
    return true;
}

bool DataFileState::BToRecordEnd()
{
    while (true)
    {
        int tag = BPeek();
        // A record never reaches past its module, nor from file level into a module.
        if (tag < 0 || tag == TagFrameEnd || (tag == TagFrame && m_readFrames.empty()))
            return false;
        F().Seek(Pos() + 1);
        if (tag == TagRecordEnd)
            return true;
        BSkipPayload(static_cast<std::uint8_t>(tag));
    }
}

void DataFileState::BPopTo(std::size_t size)
{
    while (m_readFrames.size() > size)
    {
        F().Seek(m_readFrames.back().end);
        m_version = m_readFrames.back().savedVersion;
        m_readFrames.pop_back();
    }
}

bool DataFileState::BToModuleEnd()
{
    if (m_readFrames.empty())
        return true; // already at module level
    // The innermost module; a record's own header inside it ends with it.
    std::size_t index = m_readFrames.size();
    while (index > 0 && m_readFrames[index - 1].object)
        --index;
    BPopTo(index > 0 ? index - 1 : 0);
    return true;
}

void DataFileState::BLeaveAllFrames()
{
    BPopTo(0);
}

double DataFileState::BReadReal()
{
    switch (BTakeTag({TagDouble, TagFloat, TagInt}, "number"))
    {
    case TagDouble:
        return BRead<double>();
    case TagFloat:
        return BRead<float>();
    default:
        return BRead<std::int32_t>();
    }
}

std::int64_t DataFileState::BReadInteger(std::int64_t min, std::int64_t max, std::string_view expected)
{
    std::int64_t value = 0;
    switch (BTakeTag({TagInt, TagChar, TagInt64}, expected))
    {
    case TagInt:
        value = BRead<std::int32_t>();
        break;
    case TagChar:
        value = static_cast<std::int8_t>(BRead<std::uint8_t>());
        break;
    default:
        value = BRead<std::int64_t>();
        break;
    }
    if (value < min || value > max)
        throw CDataValueException(fmt::format("{} is not a whole number from {} to {}", value, min, max));
    return value;
}

// ============================================================================ JSON writing

namespace
{
// The text goes to the file in pieces of about this size.
constexpr std::size_t kJsonPiece = std::size_t{1} << 20;

// A name that needs no escape is written as it is; any other goes through the library's
// escaping, so that the bytes are those of the library's own dump.
bool PlainName(std::string_view name)
{
    for (char c : name)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}
} // namespace

DataFileState::JsonWriteFrame& DataFileState::JTop()
{
    if (!m_writeStarted)
    {
        // The text replaces whatever the file held.
        m_file->Detach();
        m_writeStarted = true;
        m_out.clear();
        m_serializer = std::make_unique<nlohmann::detail::serializer<JsonValue>>(
            std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(m_out), '\t',
            nlohmann::json::error_handler_t::replace);
        m_out += '{';
        m_writeStack.push_back({});
    }
    if (m_writeStack.empty())
        throw CDataFileException("data file written after it was closed");
    return m_writeStack.back();
}

void DataFileState::JHandOver(bool all)
{
    if (m_out.size() >= kJsonPiece || (all && !m_out.empty()))
    {
        if (!m_sink)
            F().Write(m_out.data(), m_out.size());
        else if (!m_sinkRefused)
            m_sinkRefused = !m_sink(m_out);
        m_out.clear();
    }
}

void DataFileState::JSettleModule()
{
    if (!m_moduleClosePending)
        return;
    m_moduleClosePending = false;
    if (!m_pendingModule.empty)
    {
        m_out += "\n\t]";
    }
    else
    {
        m_out += ']';
    }
}

void DataFileState::JBeginValue(const StorageName* name)
{
    if (m_writeStack.size() == 1)
        JSettleModule();
    JsonWriteFrame& top = JTop();
    if (top.array)
    {
        JBeginMember(nullptr);
        return;
    }
    std::string member = name && name->IsLabelled() ? JsonName(name->id) : fmt::format("${}", top.plain++);
    // One object never holds a name twice; a repeated label is kept under a numbered name and
    // a read by the label finds the first.
    auto holds = [&](const std::string& wanted)
    { return std::find(top.names.begin(), top.names.end(), wanted) != top.names.end(); };
    if (holds(member))
    {
        int n = 2;
        while (holds(fmt::format("{}#{}", member, n)))
            ++n;
        member = fmt::format("{}#{}", member, n);
    }
    JBeginMember(&member);
}

void DataFileState::JBeginMember(const std::string* member)
{
    JsonWriteFrame& top = m_writeStack.back();
    m_out += top.empty ? "\n" : ",\n";
    top.empty = false;
    m_out.append(m_writeStack.size(), '\t');
    if (!member)
        return;
    if (PlainName(*member))
    {
        m_out += '"';
        m_out += *member;
        m_out += '"';
    }
    else
    {
        m_serializer->dump(JsonValue(*member), true, false, 1, 0);
    }
    m_out += ": ";
    top.names.push_back(*member);
}

void DataFileState::JAdd(const StorageName* name, const JsonValue& value)
{
    JBeginValue(name);
    m_serializer->dump(value, true, false, 1, static_cast<unsigned int>(m_writeStack.size()));
    JHandOver(false);
}

void DataFileState::JAddNumber(const StorageName* name, double value)
{
    const JsonValue number = JNumber(value);
    if (!number.is_number_float())
        return JAdd(name, number);
    JBeginValue(name);
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
    m_out.append(buffer, end);
    JHandOver(false);
}

void DataFileState::JDoubles(const StorageName* name, std::span<const double> values)
{
    JBeginValue(name);
    if (values.empty())
    {
        m_out += "[]";
        return;
    }
    m_out += '[';
    const std::size_t indent = m_writeStack.size() + 1;
    char buffer[64];
    bool first = true;
    for (double value : values)
    {
        m_out += first ? "\n" : ",\n";
        first = false;
        m_out.append(indent, '\t');
        const JsonValue number = JNumber(value);
        if (number.is_number_float())
        {
            char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
            m_out.append(buffer, end);
        }
        else
        {
            m_serializer->dump(number, true, false, 1, static_cast<unsigned int>(indent));
        }
        JHandOver(false);
    }
    m_out += '\n';
    m_out.append(indent - 1, '\t');
    m_out += ']';
}

void DataFileState::JStartStructure(const StorageName* name, bool array)
{
    JBeginValue(name);
    m_out += array ? '[' : '{';
    JsonWriteFrame frame;
    frame.array = array;
    m_writeStack.push_back(std::move(frame));
}

void DataFileState::JEndStructure()
{
    const JsonWriteFrame frame = std::move(m_writeStack.back());
    m_writeStack.pop_back();
    if (!frame.empty)
    {
        m_out += '\n';
        m_out.append(m_writeStack.size(), '\t');
    }
    m_out += frame.array ? ']' : '}';
    JHandOver(false);
}

void DataFileState::JFinishText()
{
    JSettleModule();
    const JsonWriteFrame& root = m_writeStack.front();
    m_out += root.empty ? "}" : "\n}";
    m_out += '\n';
    m_writeStack.clear();
    JHandOver(true);
}

JsonValue DataFileState::JNumber(double value) const
{
    if (std::isnan(value))
        return std::signbit(value) ? "-NaN" : "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (m_lossless)
    {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc{})
            return std::string(buffer, end);
    }
    return value;
}

JsonValue DataFileState::JFloat(float value) const
{
    if (!std::isfinite(value))
        return JNumber(value);
    // The shortest decimal that reads back as the same float.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    if (ec == std::errc{})
        std::from_chars(buffer, end, widened);
    // Through double the short form could in rare cases round to a neighbouring float; the
    // exact value of the float always reads back.
    if (static_cast<float>(widened) != value)
        widened = value;
    return widened;
}

void DataFileState::JPutNumber(const StorageName* name, double value, int dimension)
{
    JsonValue number = JNumber(value);
    if (m_dimensions && dimension != 0)
        JAdd(name, JsonValue{{"Value", std::move(number)}, {"Dimension", dimension}});
    else
        JAddNumber(name, value);
}

// ============================================================================ JSON reading

void DataFileState::JFail(const std::string& what)
{
    throw CDataFileException(what);
}

namespace
{


void CheckJsonDepth(const std::uint8_t* data, std::size_t size)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < size; ++i)
    {
        const std::uint8_t c = data[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > kMaxJsonDepth)
                throw CDataFileException(fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth));
        }
        else if (c == '}' || c == ']')
            --depth;
    }
}

// Builds the document from the parser's events. The library's own builder inserts each member
// into its object before the member's value is read, so every time an object's vector of
// (const name, value) pairs grows it copies the members read so far, with all they hold, and
// it looks up every name among those before it. Here an object's members are gathered first
// and the object is made once at its end, each value moved into place.
//
// Following a parser's place in the text (`Follow`), it builds the document's outline only: each
// structured element of an array the top object holds (each record of a module) stays a
// placeholder that says where in the text the element is (MakeTextPlace), parsed when a reader
// comes to it.
class CDocumentBuilder
{
public:
    JsonValue Take() { return std::move(m_document); }
    // Ready for a new text, keeping its room.
    void Reset()
    {
        m_depth = 0;
        m_skip = 0;
        m_at = nullptr;
        m_document = JsonValue();
        for (SOpen& open : m_open)
        {
            open.members.clear();
            open.items.clear();
        }
    }
    bool Skipping() const { return m_skip != 0; }
    void Follow(const char* const* at, const char* begin)
    {
        m_at = at;
        m_begin = begin;
    }

    bool null() { return m_skip != 0 || Add(nullptr); }
    bool boolean(bool value) { return m_skip != 0 || Add(value); }
    bool number_integer(JsonValue::number_integer_t value) { return m_skip != 0 || Add(value); }
    bool number_unsigned(JsonValue::number_unsigned_t value) { return m_skip != 0 || Add(value); }
    bool number_float(JsonValue::number_float_t value, const JsonValue::string_t&) { return m_skip != 0 || Add(value); }
    bool string(JsonValue::string_t& value) { return m_skip != 0 || Add(std::move(value)); }
    bool binary(JsonValue::binary_t& value) { return m_skip != 0 || Add(JsonValue::binary(std::move(value))); }
    bool start_object(std::size_t)
    {
        if (Skipped())
            return true;
        Push(true);
        return true;
    }
    bool key(JsonValue::string_t& name)
    {
        if (m_skip == 0)
            Top().name = std::move(name);
        return true;
    }
    bool end_object()
    {
        if (m_skip != 0)
            return EndSkipped();
        SOpen& open = Top();
        --m_depth;
        JsonValue object = JsonValue::object();
        auto& members = object.get_ref<JsonValue::object_t&>();
        members.reserve(open.members.size());
        // A repeated name is rare; only an object of many members is worth an index.
        std::unordered_map<std::string_view, std::size_t> places;
        const bool indexed = open.members.size() > 16;
        for (auto& [name, value] : open.members)
        {
            std::size_t place = members.size();
            if (indexed)
            {
                const auto found = places.find(name);
                if (found != places.end())
                    place = found->second;
            }
            else
            {
                for (auto member = members.begin(); member != members.end(); ++member)
                    if (member->first == name)
                        place = static_cast<std::size_t>(member - members.begin());
            }
            if (place < members.size())
            {
                (members.begin() + static_cast<std::ptrdiff_t>(place))->second = std::move(value);
                continue;
            }
            members.emplace_back(std::move(name), std::move(value));
            if (indexed)
                places.emplace(members.back().first, place);
        }
        open.members.clear();
        return Add(std::move(object));
    }
    bool start_array(std::size_t)
    {
        if (Skipped())
            return true;
        // Arrays at one depth tend to be alike (the stages of a result set, the corners of
        // points): each starts with the room the one before it took.
        Push(false);
        SOpen& open = Top();
        open.items.reserve(open.hint);
        return true;
    }
    bool end_array()
    {
        if (m_skip != 0)
            return EndSkipped();
        SOpen& open = Top();
        --m_depth;
        open.hint = open.items.size();
        if (open.items.capacity() > 2 * open.items.size() + 16)
            open.items.shrink_to_fit();
        JsonValue array = JsonValue::array();
        array.get_ref<JsonValue::array_t&>().swap(open.items);
        return Add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
    {
        throw error;
    }

private:
    struct SOpen
    {
        bool object = false;
        std::string name;
        std::vector<std::pair<std::string, JsonValue>> members;
        std::vector<JsonValue> items;
        std::size_t hint = 0;
    };

    // A structure starting (its opening bracket just passed): true when it is passed over, as
    // part of an element left in the text or as such an element itself.
    bool Skipped()
    {
        if (m_skip != 0)
        {
            ++m_skip;
            return true;
        }
        if (!m_at || m_depth != 2 || !m_open[0].object || m_open[1].object)
            return false;
        m_skip = 1;
        m_skipStart = static_cast<std::uint64_t>(*m_at - 1 - m_begin);
        return true;
    }
    bool EndSkipped()
    {
        if (--m_skip != 0)
            return true;
        return Add(MakeTextPlace({m_skipStart, static_cast<std::uint64_t>(*m_at - m_begin) - m_skipStart, m_places++}));
    }

    void Push(bool object)
    {
        if (m_depth == m_open.size())
            m_open.emplace_back();
        m_open[m_depth++].object = object;
    }
    SOpen& Top() { return m_open[m_depth - 1]; }

    template <class T> bool Add(T&& value)
    {
        if (m_depth == 0)
            m_document = JsonValue(std::forward<T>(value));
        else if (SOpen& open = Top(); open.object)
            open.members.emplace_back(std::move(open.name), std::forward<T>(value));
        else
            open.items.emplace_back(std::forward<T>(value));
        return true;
    }

    std::vector<SOpen> m_open; // the open objects and arrays, kept past m_depth for their hints
    std::size_t m_depth = 0;
    JsonValue m_document;
    const char* const* m_at = nullptr; // the parser's place, when only the outline is built
    const char* m_begin = nullptr;
    int m_skip = 0; // structures open in the element passed over
    std::uint64_t m_skipStart = 0;
    std::uint64_t m_places = 0;
};

} // namespace

namespace
{
// The parser's way through the bytes, told to a watch every 64 KiB; a watch that says stop
// makes the bytes end there.
class CWatchedBytes
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CWatchedBytes(const std::uint8_t* at, const std::uint8_t* begin, SReadWatch* watch)
        : m_at(at), m_begin(begin), m_watch(watch)
    {
    }
    reference operator*() const { return *reinterpret_cast<const char*>(m_at); }
    CWatchedBytes& operator++()
    {
        ++m_at;
        if (((m_at - m_begin) & 0xFFFF) == 0)
            m_watch->position.store(static_cast<std::uint64_t>(m_at - m_begin), std::memory_order_relaxed);
        return *this;
    }
    bool operator==(const CWatchedBytes& other) const
    {
        return m_at == other.m_at || (other.m_watch && other.m_watch->stop.load(std::memory_order_relaxed));
    }
    bool operator!=(const CWatchedBytes& other) const { return !(*this == other); }

private:
    const std::uint8_t* m_at;
    const std::uint8_t* m_begin;
    SReadWatch* m_watch;
};
} // namespace

namespace
{

// The parser of whole data files: one pass over the bytes, straight into the document builder,
// each number worked out as its digits are passed. It takes the text the JSON library takes, nothing else, and
// nothing but white space after the top value. On anything it does not take it gives up, and
// the library's own parser reads the text again, so that a malformed file fails with the
// library's own words.
class CFastParser
{
public:
    // With `arriving`, the text is still coming in: `size` bytes of it are there, and the parse
    // asks for more as it nears their end.
    CFastParser(const std::uint8_t* data, std::size_t size, SReadWatch* watch, CDocumentBuilder& builder,
                bool outline = false, COutlineAhead* arriving = nullptr)
        : m_begin(reinterpret_cast<const char*>(data)), m_at(m_begin), m_end(m_begin + size), m_watch(watch),
          m_builder(builder), m_arriving(arriving)
    {
        m_nextReport = m_begin + std::min<std::ptrdiff_t>(kReportStep, m_end - m_begin);
        if (outline)
            m_builder.Follow(&m_at, m_begin);
    }

    // True when the whole text is one JSON value with white space around it.
    bool Parse();
    // After a failed parse: whether the text was a whole value followed by something else.
    bool TrailingContent() const { return m_trailing; }
    std::size_t Position() const { return static_cast<std::size_t>(m_at - m_begin); }

private:
    static constexpr std::ptrdiff_t kReportStep = 0x10000;
    // How much of an arriving text the parse wants in front of it before each value, name and
    // separator. A value cut off by the end of what is there fails the parse (which is then made
    // again of the whole text), so this is well beyond any value of a data file.
    static constexpr std::ptrdiff_t kArrivingMargin = std::ptrdiff_t{1} << 20;

    void More()
    {
        if (m_arriving && m_end - m_at < kArrivingMargin)
            Extend(static_cast<std::size_t>(m_at - m_begin + kArrivingMargin));
    }
    void Extend(std::size_t want) { m_end = m_begin + m_arriving->WaitFor(want); }

    void SkipSpace()
    {
#if defined(__SSE2__)
        // A third of a data file is the tabs that indent it, in runs: sixteen bytes at a time.
        while (m_end - m_at >= 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_at));
            const __m128i space = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            const auto others = static_cast<unsigned>(~_mm_movemask_epi8(space)) & 0xFFFFu;
            if (others != 0)
            {
                m_at += std::countr_zero(others);
                return;
            }
            m_at += 16;
        }
#endif
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    // Tells the watch where the parse is; false once the watch says stop.
    bool Report()
    {
        if (!m_watch || m_at < m_nextReport)
            return true;
        m_watch->position.store(Position() & ~std::uint64_t{0xFFFF}, std::memory_order_relaxed);
        m_nextReport = m_at + std::min<std::ptrdiff_t>(kReportStep, m_end - m_at);
        return !m_watch->stop.load(std::memory_order_relaxed);
    }
    bool String(std::string& text);
    bool Utf8(std::string& text);
    bool Escape(std::string& text);
    bool Hex4(unsigned& value);
    bool Number();
    bool Literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    const char* m_nextReport;
    SReadWatch* m_watch;
    CDocumentBuilder& m_builder;
    COutlineAhead* m_arriving;
    bool m_trailing = false;
    std::string m_text;
};

bool CFastParser::Parse()
{
    More();
    // A byte order mark is passed over, as the library does.
    if (m_at != m_end && static_cast<unsigned char>(*m_at) == 0xEF)
    {
        if (!Literal("\xEF\xBB\xBF"))
            return false;
    }
    std::vector<bool> open; // true: an object
    int depth = 0;
value:
    if (!Report())
        return false;
    More();
    SkipSpace();
    if (m_at == m_end)
        return false;
    switch (*m_at)
    {
    case '{':
        ++m_at;
        if (++depth > kMaxJsonDepth)
            throw CDataFileException(fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth));
        m_builder.start_object(static_cast<std::size_t>(-1));
        SkipSpace();
        if (m_at != m_end && *m_at == '}')
        {
            ++m_at;
            --depth;
            m_builder.end_object();
            goto after;
        }
        open.push_back(true);
        goto member;
    case '[':
        ++m_at;
        if (++depth > kMaxJsonDepth)
            throw CDataFileException(fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth));
        m_builder.start_array(static_cast<std::size_t>(-1));
        SkipSpace();
        if (m_at != m_end && *m_at == ']')
        {
            ++m_at;
            --depth;
            m_builder.end_array();
            goto after;
        }
        open.push_back(false);
        goto value;
    case '"':
        if (!String(m_text))
            return false;
        m_builder.string(m_text);
        goto after;
    case 't':
        if (!Literal("true"))
            return false;
        m_builder.boolean(true);
        goto after;
    case 'f':
        if (!Literal("false"))
            return false;
        m_builder.boolean(false);
        goto after;
    case 'n':
        if (!Literal("null"))
            return false;
        m_builder.null();
        goto after;
    default:
        if (!Number())
            return false;
        goto after;
    }
member:
    More();
    SkipSpace();
    if (m_at == m_end || *m_at != '"' || !String(m_text))
        return false;
    m_builder.key(m_text);
    SkipSpace();
    if (m_at == m_end || *m_at != ':')
        return false;
    ++m_at;
    goto value;
after:
    if (open.empty())
    {
        // Nothing but white space may follow, to the very end.
        if (m_arriving)
            Extend(std::numeric_limits<std::size_t>::max());
        SkipSpace();
        m_trailing = m_at != m_end;
        return !m_trailing;
    }
    More();
    SkipSpace();
    if (m_at == m_end)
        return false;
    if (*m_at == ',')
    {
        ++m_at;
        if (open.back())
            goto member;
        goto value;
    }
    if (*m_at == (open.back() ? '}' : ']'))
    {
        ++m_at;
        --depth;
        if (open.back())
            m_builder.end_object();
        else
            m_builder.end_array();
        open.pop_back();
        goto after;
    }
    return false;
}

bool CFastParser::String(std::string& text)
{
    text.clear();
    ++m_at; // the opening quote
    while (true)
    {
        const char* run = m_at;
#if defined(__SSE2__)
        // Sixteen bytes at a time up to a quote, a backslash, a control character or a byte of
        // a longer character: as signed bytes, those of 0x80 and above are below 0x20 too.
        while (m_end - m_at >= 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_at));
            const __m128i stops = _mm_or_si128(
                _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
            const auto found = static_cast<unsigned>(_mm_movemask_epi8(stops));
            if (found != 0)
            {
                m_at += std::countr_zero(found);
                break;
            }
            m_at += 16;
        }
#endif
        while (m_at != m_end)
        {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                break;
            ++m_at;
        }
        if (!m_builder.Skipping())
            text.append(run, m_at);
        if (m_at == m_end)
            return false;
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"')
        {
            ++m_at;
            return true;
        }
        if (c == '\\')
        {
            if (!Escape(text))
                return false;
        }
        else if (c < 0x20 || !Utf8(text))
        {
            return false;
        }
    }
}

// One character of two to four bytes, well formed as RFC 3629 says.
bool CFastParser::Utf8(std::string& text)
{
    const auto* at = reinterpret_cast<const unsigned char*>(m_at);
    const auto left = static_cast<std::size_t>(m_end - m_at);
    const unsigned char lead = at[0];
    std::size_t size = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        size = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        size = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        size = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    else
        return false;
    if (left < size || at[1] < low || at[1] > high)
        return false;
    for (std::size_t k = 2; k < size; ++k)
        if (at[k] < 0x80 || at[k] > 0xBF)
            return false;
    text.append(m_at, size);
    m_at += size;
    return true;
}

bool CFastParser::Hex4(unsigned& value)
{
    if (m_end - m_at < 4)
        return false;
    value = 0;
    for (int k = 0; k < 4; ++k)
    {
        const char c = *m_at++;
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

bool CFastParser::Escape(std::string& text)
{
    ++m_at; // the backslash
    if (m_at == m_end)
        return false;
    const char c = *m_at++;
    switch (c)
    {
    case '"':
    case '\\':
    case '/':
        text += c;
        return true;
    case 'b':
        text += '\b';
        return true;
    case 'f':
        text += '\f';
        return true;
    case 'n':
        text += '\n';
        return true;
    case 'r':
        text += '\r';
        return true;
    case 't':
        text += '\t';
        return true;
    case 'u':
        break;
    default:
        return false;
    }
    unsigned code = 0;
    if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF))
        return false;
    if (code >= 0xD800 && code <= 0xDBFF)
    {
        // A high surrogate and its low one make one character.
        unsigned second = 0;
        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
            return false;
        m_at += 2;
        if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF)
            return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
}

bool CFastParser::Number()
{
    const char* start = m_at;
    const bool negative = *m_at == '-';
    if (negative)
        ++m_at;
    // The digits are gathered as they are passed: most numbers need nothing more.
    std::uint64_t mantissa = 0;
    int count = 0; // digits in the mantissa, leading zeros included
    int exponent = 0;
    auto isDigit = [&] { return m_at != m_end && static_cast<unsigned char>(*m_at - '0') <= 9; };
    auto digits = [&](bool fraction)
    {
        const char* first = m_at;
        if constexpr (std::endian::native == std::endian::little)
        {
            // Eight digits at a time, as results have sixteen or seventeen.
            while (m_end - m_at >= 8)
            {
                std::uint64_t eight = 0;
                std::memcpy(&eight, m_at, 8);
                if ((((eight & 0xF0F0F0F0F0F0F0F0) | (((eight + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4))) !=
                    0x3333333333333333)
                    break;
                eight = ((eight & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
                eight = ((eight & 0x00FF00FF00FF00FF) * 6553601) >> 16;
                eight = ((eight & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
                mantissa = mantissa * 100000000 + eight;
                count += 8;
                if (fraction)
                    exponent -= 8;
                m_at += 8;
            }
        }
        for (; isDigit(); ++m_at, ++count)
        {
            mantissa = mantissa * 10 + static_cast<unsigned>(*m_at - '0');
            if (fraction)
                --exponent;
        }
        return m_at != first;
    };
    if (m_at == m_end)
        return false;
    if (*m_at == '0')
    {
        ++m_at;
        count = 1;
    }
    else if (!isDigit() || !digits(false))
        return false;
    bool real = false;
    if (m_at != m_end && *m_at == '.')
    {
        ++m_at;
        if (!digits(true))
            return false;
        real = true;
    }
    if (m_at != m_end && (*m_at == 'e' || *m_at == 'E'))
    {
        ++m_at;
        bool down = false;
        if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
            down = *m_at++ == '-';
        if (!isDigit())
            return false;
        int written = 0;
        for (; isDigit(); ++m_at)
            written = std::min(written * 10 + (*m_at - '0'), 100000);
        exponent += down ? -written : written;
        real = true;
    }
    // A number inside a part left in the text is only checked: one well below the largest
    // double cannot be refused.
    if (m_builder.Skipping() && count + exponent <= 300)
        return true;
    constexpr int kExactDigits = 19; // below 10^19 the mantissa is exact in 64 bits
    if (!real && count <= kExactDigits)
    {
        if (!negative)
            m_builder.number_unsigned(mantissa);
        else if (mantissa <= (std::uint64_t{1} << 63))
            m_builder.number_integer(mantissa == 0 ? 0 : -static_cast<std::int64_t>(mantissa - 1) - 1);
        else
            m_builder.number_float(-static_cast<double>(mantissa), m_text);
        return true;
    }
    if (!real)
    {
        // An integer too large for 64 bits is a real number, as the library has it.
        if (negative)
        {
            std::int64_t value = 0;
            if (std::from_chars(start, m_at, value).ec == std::errc{})
                return m_builder.number_integer(value);
        }
        else
        {
            std::uint64_t value = 0;
            if (std::from_chars(start, m_at, value).ec == std::errc{})
                return m_builder.number_unsigned(value);
        }
    }
    // A mantissa and a power of ten that doubles hold exactly give the correctly rounded
    // number in one operation; any other number goes to std::from_chars.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (count <= kExactDigits && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22)
    {
        double value = static_cast<double>(mantissa);
        value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
        return m_builder.number_float(negative ? -value : value, m_text);
    }
    double value = 0;
    // Out of range either way (the library refuses an overflow and keeps an underflow): the
    // library's parser decides.
    if (std::from_chars(start, m_at, value).ec != std::errc{})
        return false;
    return m_builder.number_float(value, m_text);
}

} // namespace

JsonValue ParseJsonDocument(const std::uint8_t* data, std::size_t size, SReadWatch* watch, bool outline)
{
    {
        // One builder a thread, so that the records of a file, parsed one by one, find the
        // room and the array sizes the records before them left.
        thread_local CDocumentBuilder reused;
        CDocumentBuilder fresh;
        CDocumentBuilder& builder = outline ? fresh : reused;
        builder.Reset();
        CFastParser parser(data, size, watch, builder, outline);
        if (parser.Parse())
        {
            if (watch)
                watch->position.store(size, std::memory_order_relaxed);
            return builder.Take();
        }
        if (parser.TrailingContent())
        {
            // Said after the library's own check: a text it refuses fails in its words.
            CheckJsonDepth(data, size);
            CDocumentBuilder again;
            JsonValue::sax_parse(data, data + size, &again);
            throw CDataFileException(
                fmt::format("not a JSON data file: more after the top value, at byte {}", parser.Position() + 1));
        }
    }
    CheckJsonDepth(data, size);
    CDocumentBuilder builder;
    if (watch)
    {
        JsonValue::sax_parse(CWatchedBytes(data, data, watch), CWatchedBytes(data + size, data, watch), &builder);
        watch->position.store(size, std::memory_order_relaxed);
    }
    else
    {
        JsonValue::sax_parse(data, data + size, &builder);
    }
    return builder.Take();
}

void ReleaseJsonDocument(JsonValue& document)
{
    // Nesting is bounded by the parse, so the recursion is too.
    if (document.is_array())
    {
        auto& items = document.get_ref<JsonValue::array_t&>();
        for (JsonValue& item : items)
            if (item.is_structured())
                ReleaseJsonDocument(item);
        items.clear();
    }
    else if (document.is_object())
    {
        auto& members = document.get_ref<JsonValue::object_t&>();
        for (auto& member : members)
            if (member.second.is_structured())
                ReleaseJsonDocument(member.second);
        members.clear();
    }
}

namespace
{
// Text held parsed ahead of the reading (beyond one place), and the size of text worth threads
// that parse ahead.
constexpr std::uint64_t kAheadBytes = std::uint64_t{2} << 20;
constexpr std::size_t kParseAheadFrom = std::size_t{4} << 20;
// Parsing a record takes about twice as long as reading its values into the model: two threads
// keep the reading fed, a third keeps it so on a machine busy with other work.
constexpr unsigned kMostParseThreads = 3;
} // namespace

CPlaceParser::CPlaceParser(std::span<const std::uint8_t> text, std::vector<STextPlace> places)
    : m_text(text), m_places(std::move(places)), m_slots(m_places.size())
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min<std::size_t>({kMostParseThreads, std::max(1u, cores - 1), m_places.size()});
    m_done.resize(threads);
    m_running = threads;
    m_threadCount = threads;
    m_threads.reserve(threads);
    try
    {
        for (std::size_t worker = 0; worker < threads; ++worker)
            m_threads.emplace_back([this, worker] { Run(worker); });
    }
    catch (...)
    {
        // A thread that could not start leaves its places unparsed: the ones started stop.
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        throw;
    }
}

CPlaceParser::~CPlaceParser()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    for (std::vector<JsonValue>& done : m_done)
        for (JsonValue& value : done)
            ReleaseJsonDocument(value);
    for (SSlot& slot : m_slots)
        ReleaseJsonDocument(slot.value);
}

std::size_t CPlaceParser::IndexOf(const STextPlace& place) const
{
    const auto found = std::lower_bound(m_places.begin(), m_places.end(), place.number,
                                        [](const STextPlace& p, std::uint64_t number) { return p.number < number; });
    return static_cast<std::size_t>(found - m_places.begin());
}

bool CPlaceParser::HasRoom(std::size_t index) const
{
    if (index <= m_wanted)
        return true;
    const STextPlace& first = m_places[m_wanted];
    const STextPlace& place = m_places[index];
    return place.start + place.length - first.start <= kAheadBytes;
}

void CPlaceParser::Run(std::size_t worker)
{
    std::vector<JsonValue> read; // records the reading is done with, freed here
    // The places are dealt out in turn, so the threads go through the text side by side.
    for (std::size_t index = worker; index < m_places.size(); index += m_threadCount)
    {
        bool wanted = false;
        bool stop = false;
        while (true)
        {
            {
                std::unique_lock lock(m_mutex);
                while (!m_stop && index >= m_wanted && !HasRoom(index) && m_done[worker].empty())
                {
                    ++m_idle;
                    m_room.wait(lock);
                    --m_idle;
                }
                stop = m_stop;
                if (stop)
                    break;
                read.swap(m_done[worker]);
                if (read.empty())
                {
                    wanted = index >= m_wanted;
                    break;
                }
            }
            for (JsonValue& value : read)
                ReleaseJsonDocument(value);
            read.clear();
        }
        if (stop)
            break;
        if (!wanted)
            continue;
        const STextPlace& place = m_places[index];
        std::optional<JsonValue> parsed;
        try
        {
            parsed = ParseJsonDocument(m_text.data() + place.start, static_cast<std::size_t>(place.length));
        }
        catch (...)
        {
            // The reading parses it again itself and meets the fault there.
        }
        bool waiting = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || index < m_wanted)
            {
                // Passed while it was parsed: let go here.
                if (parsed)
                    read.push_back(std::move(*parsed));
                if (m_stop)
                    break;
                continue;
            }
            SSlot& slot = m_slots[index];
            slot.state = parsed ? EState::Ready : EState::Failed;
            if (parsed)
                slot.value = std::move(*parsed);
            waiting = m_readerWaits && index == m_wanted;
        }
        if (waiting)
            m_readyOne.notify_one();
    }
    for (JsonValue& value : read)
        ReleaseJsonDocument(value);
    std::lock_guard lock(m_mutex);
    --m_running;
    if (m_readerWaits)
        m_readyOne.notify_one();
}

std::optional<JsonValue> CPlaceParser::Take(const STextPlace& place)
{
    const std::size_t index = IndexOf(place);
    std::optional<JsonValue> taken;
    bool wake = false;
    {
        std::unique_lock lock(m_mutex);
        if (index >= m_places.size() || m_places[index].number != place.number || index < m_wanted)
            return std::nullopt;
        // Places passed over, parsed and never taken, go back to the threads that made them.
        bool freed = false;
        for (std::size_t passed = m_wanted; passed < index; ++passed)
        {
            SSlot& slot = m_slots[passed];
            if (slot.state == EState::Ready)
            {
                m_done[WorkerOf(passed)].push_back(std::move(slot.value));
                slot.value = JsonValue();
                freed = true;
            }
            slot.state = EState::Gone;
        }
        const bool moved = m_wanted != index;
        m_wanted = index;
        if ((moved || freed) && m_idle > 0)
            m_room.notify_all();
        SSlot& slot = m_slots[index];
        m_readerWaits = true;
        while (slot.state == EState::Waiting && m_running > 0)
            m_readyOne.wait(lock);
        m_readerWaits = false;
        if (slot.state == EState::Ready)
        {
            taken = std::move(slot.value);
            slot.value = JsonValue();
        }
        slot.state = EState::Gone;
        m_wanted = index + 1;
        wake = m_idle > 0;
    }
    if (wake)
        m_room.notify_all();
    return taken;
}

void CPlaceParser::Done(const STextPlace& place, JsonValue&& value)
{
    const std::size_t index = IndexOf(place);
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_done[WorkerOf(std::min(index, m_places.size() - 1))].push_back(std::move(value));
        wake = m_idle > 0;
    }
    if (wake)
        m_room.notify_all();
}

std::unique_ptr<COutlineAhead> COutlineAhead::Start(const std::uint8_t* text)
{
    std::unique_ptr<COutlineAhead> ahead(new COutlineAhead(text));
    try
    {
        ahead->m_thread = std::thread([outline = ahead.get()] { outline->Run(); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the text is outlined once it is all there.
        return nullptr;
    }
    return ahead;
}

COutlineAhead::~COutlineAhead()
{
    Stop();
}

void COutlineAhead::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_progress.stop.store(true, std::memory_order_relaxed);
    }
    m_changed.notify_all();
    m_thread.join();
}

void COutlineAhead::Arrived(std::size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_arrived = bytes;
    }
    m_changed.notify_all();
}

void COutlineAhead::Complete(std::size_t size)
{
    {
        std::lock_guard lock(m_mutex);
        m_arrived = size;
        m_complete = true;
    }
    m_changed.notify_all();
}

std::size_t COutlineAhead::WaitFor(std::size_t want)
{
    std::unique_lock lock(m_mutex);
    while (m_arrived < want && !m_complete && !m_progress.stop.load(std::memory_order_relaxed))
        m_changed.wait(lock);
    return m_arrived;
}

void COutlineAhead::Run()
{
    std::optional<JsonValue> outline;
    try
    {
        CDocumentBuilder builder;
        CFastParser parser(m_text, 0, &m_progress, builder, true, this);
        if (parser.Parse())
            outline = builder.Take();
    }
    catch (...)
    {
        // Made again of the whole text, which meets the fault in its own words.
    }
    {
        std::lock_guard lock(m_mutex);
        m_outline = std::move(outline);
        m_finished = true;
    }
    m_changed.notify_all();
}

std::optional<JsonValue> COutlineAhead::Take(const std::uint8_t* text, std::size_t size, SReadWatch* watch)
{
    {
        std::unique_lock lock(m_mutex);
        if (text == m_text && m_complete && m_arrived == size)
        {
            // Waited for in steps, so that the reader's watch follows the parse and can stop it.
            while (!m_finished && !(watch && watch->stop.load(std::memory_order_relaxed)))
            {
                m_changed.wait_for(lock, std::chrono::milliseconds(20));
                if (watch)
                    watch->position.store(m_progress.position.load(std::memory_order_relaxed),
                                          std::memory_order_relaxed);
            }
            if (m_finished)
            {
                if (m_outline && watch)
                    watch->position.store(size, std::memory_order_relaxed);
                return std::move(m_outline);
            }
        }
    }
    Stop();
    return std::nullopt;
}

void DataFileState::JParse(const std::uint8_t* data, std::size_t size, SReadWatch* watch)
{
    auto doc = std::make_unique<JsonValue>();
    std::optional<JsonValue> ahead;
    if (F().m_outline && data == F().Data().data())
    {
        ahead = F().m_outline->Take(data, size, watch);
        F().m_outline.reset();
    }
    try
    {
        *doc = ahead ? std::move(*ahead) : ParseJsonDocument(data, size, watch, true);
    }
    catch (const nlohmann::json::exception& e)
    {
        JFail(fmt::format("not a JSON data file: {}", e.what()));
    }
    if (!doc->is_object())
        JFail("not a JSON data file: the top value is not an object");
    m_placeParser.reset();
    if (m_readDoc)
        ReleaseJsonDocument(*m_readDoc);
    m_opened.clear();
    m_readDoc = std::move(doc);
    m_text = {data, size};
    m_parsedBytes = std::max(m_parsedBytes, size);
    m_readStack.assign(1, {m_readDoc.get()});
    m_moduleCursor = m_readDoc->cbegin();
    if (size >= kParseAheadFrom)
    {
        std::vector<STextPlace> places;
        for (const auto& member : m_readDoc->get_ref<const JsonValue::object_t&>())
            if (member.second.is_array())
                for (const JsonValue& element : member.second)
                    if (IsTextPlace(element))
                        places.push_back(TextPlaceOf(element));
        std::sort(places.begin(), places.end(),
                  [](const STextPlace& a, const STextPlace& b) { return a.number < b.number; });
        if (places.size() > 1)
        {
            try
            {
                m_placeParser = std::make_unique<CPlaceParser>(m_text, std::move(places));
            }
            catch (const std::system_error&)
            {
                // No thread to spare: the reading parses each record itself.
            }
        }
    }
}

void DataFileState::JEnsureParsed()
{
    if (!m_readDoc)
    {
        JParse(F().Data().data(), F().Data().size(), F().Watcher());
        m_readText.clear();
    }
}

const JsonValue& DataFileState::JOpen(const JsonValue& value)
{
    if (!IsTextPlace(value))
        return value;
    const STextPlace place = TextPlaceOf(value);
    // The text is the file's own unless this state holds it: a file emptied or written to since
    // it was parsed no longer holds what the places point at.
    if (m_readText.empty() && (F().Data().data() != m_text.data() || F().Data().size() != m_text.size()))
        JFail("the JSON text was let go before it was read");
    if (place.start > m_text.size() || place.length > m_text.size() - place.start)
        JFail("a JSON value outside its text");
    std::erase_if(m_opened,
                  [&](const SOpened& opened)
                  {
                      for (const JsonReadFrame& frame : m_readStack)
                          if (frame.node == opened.value)
                              return false;
                      if (m_placeParser)
                          m_placeParser->Done(opened.place, std::move(*opened.value));
                      else
                          ReleaseJsonDocument(*opened.value);
                      *opened.value = MakeTextPlace(opened.place);
                      return true;
                  });
    // The outline was made from a text that parsed as a whole, so each of its parts parses.
    JsonValue parsed;
    if (std::optional<JsonValue> ahead = m_placeParser ? m_placeParser->Take(place) : std::nullopt)
    {
        parsed = std::move(*ahead);
    }
    else
    {
        try
        {
            parsed = ParseJsonDocument(m_text.data() + place.start, static_cast<std::size_t>(place.length));
        }
        catch (const nlohmann::json::exception& e)
        {
            JFail(fmt::format("not a JSON data file: {}", e.what()));
        }
    }
    // The document is this state's own: the places in it are values it may fill in.
    auto& slot = const_cast<JsonValue&>(value);
    slot = std::move(parsed);
    m_opened.push_back({&slot, place});
    return slot;
}

void DataFileState::JForgetOpened(const JsonValue& value)
{
    if (!value.is_array())
        return;
    const auto& items = value.get_ref<const JsonValue::array_t&>();
    if (items.empty())
        return;
    const JsonValue* first = items.data();
    const JsonValue* last = first + items.size();
    std::erase_if(m_opened, [&](const SOpened& opened) { return opened.value >= first && opened.value < last; });
}

DataFileState::JsonReadFrame& DataFileState::JReadTop()
{
    JEnsureParsed();
    return m_readStack.back();
}

const JsonValue* DataFileState::JGet(const StorageName* name)
{
    JsonReadFrame& top = JReadTop();
    const JsonValue& node = *top.node;
    if (node.is_array())
    {
        if (top.cursor >= node.size())
            JFail("no further value in the JSON array");
        return &JOpen(node[top.cursor++]);
    }
    if (node.is_object())
    {
        // An object never holds a name twice (the parse keeps the last), so the first member of
        // the name met from the hint on is the member.
        const auto& members = node.get_ref<const JsonValue::object_t&>();
        auto find = [&](std::string_view wanted) -> const JsonValue*
        {
            const std::size_t n = members.size();
            for (std::size_t k = 0, at = top.hint < n ? top.hint : 0; k < n; ++k, at = at + 1 < n ? at + 1 : 0)
            {
                const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(at));
                if (member.first.size() == wanted.size() && std::string_view(member.first) == wanted)
                {
                    top.hint = at + 1;
                    return &member.second;
                }
            }
            return nullptr;
        };
        if (name && name->IsLabelled())
        {
            if (const std::string* registered = RegisteredJsonName(name->id))
            {
                if (const JsonValue* found = find(*registered))
                    return found;
            }
            // As JsonFallbackName spells it, without making a string for every value read.
            char fallback[24] = {'i', 'd'};
            const auto spelt = std::to_chars(fallback + 2, fallback + sizeof fallback, name->id);
            return find(std::string_view(fallback, static_cast<std::size_t>(spelt.ptr - fallback)));
        }
        char member[16] = {'$'};
        const auto written = std::to_chars(member + 1, member + sizeof member, top.plain++);
        const std::string_view wanted(member, static_cast<std::size_t>(written.ptr - member));
        if (const JsonValue* found = find(wanted))
            return found;
        JFail(fmt::format("JSON member \"{}\" missing", wanted));
    }
    // A bare value made current stands for itself, once.
    if (top.cursor++ == 0)
        return &node;
    JFail("no further value in the JSON data");
}

std::string DataFileState::JFieldName(const StorageName* name)
{
    if (name && name->IsLabelled())
        return JsonName(name->id);
    const JsonReadFrame& top = JReadTop();
    if (top.node->is_object())
        return fmt::format("${}", top.plain - 1);
    if (top.node->is_array())
        return fmt::format("element {}", top.cursor);
    return "value";
}

const JsonValue& DataFileState::JRequire(const StorageName* name)
{
    const JsonValue* value = JGet(name);
    if (!value)
        JFail(fmt::format("JSON member \"{}\" missing", JsonName(name->id)));
    return *value;
}

// ============================================================================ both forms

bool DataFileState::ReadToEnd(int scope)
{
    if (IsJson())
    {
        // Module level in the JSON form is the module's array, just below the top object.
        if (scope == 2 && m_readDoc)
            while (m_readStack.size() > 2)
                m_readStack.pop_back();
        return true;
    }
    if (scope == 1)
        return BToRecordEnd();
    if (scope == 2)
        return BToModuleEnd();
    return false;
}

void DataFileState::SetModHeadZero()
{
    if (IsJson())
    {
        if (m_readDoc)
            m_readStack.resize(1);
        return;
    }
    BLeaveAllFrames();
}

} // namespace Tarvex::FileIO::detail
