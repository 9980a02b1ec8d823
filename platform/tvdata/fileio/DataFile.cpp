/*
 * Writes and reads typed values, grouped into modules, records and arrays, as either tagged
 * little-endian binary or JSON. Each call asks the state behind the object which form is in use
 * and passes the work to its B helpers for binary or its J helpers for JSON; copies of a CDataFile
 * share that state. The binary form stores no names, so values must be read in the order they were
 * written, while JSON finds members by name. JSON reading keeps a stack of open nodes: ReadHeader
 * and the select calls push, the finish calls pop. The functions near the end work on a bare CFile
 * or a single JSON value instead.
 */
#include "tvdata/fileio/DataFile.h"

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFileState.h"
#include "tvdata/fileio/JsonNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace Tarvex::FileIO
{

using namespace codec;
using detail::DataFileState;

namespace
{

// ---------------------------------------------------------------- text helpers

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal reads as many characters from b as a has. Case
    // is folded byte by byte, so it is not meant for letters of several UTF-8 bytes.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // The cast matters: tolower is undefined for
                                                  // negative values, which a plain char above 127 can
                                                  // be.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Whether the text is one of the "|"-separated alternatives.
bool MatchesOneOf(std::string_view text, std::string_view alternatives)
{
    // For the text "y" and "YES|Y" the first round compares with "YES" and drops four characters;
    // the second finds no bar, compares with the whole rest "Y" and matches.
    while (true)
    {
        std::size_t bar = alternatives.find('|');
        if (EqualNoCase(text, alternatives.substr(0, bar)))
            return true;
        if (bar == std::string_view::npos)
            return false;
        alternatives.remove_prefix(bar + 1);
    }
}

// strtod in the C locale, whatever the user's locale is.
double StrtodC(const char* text, const char** end)
{
    // Created on the first call and kept for the life of the process. The initialisation of a
    // local static is thread-safe.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* stop = nullptr;
    // With plain strtod a user's locale with a decimal comma would stop "1.5" after the 1. If
    // nothing can be converted, the end comes back equal to the start.
    double value = strtod_l(text, &stop, cLocale);
    *end = stop;
    return value;
}

// The special texts of non-finite numbers (as other programs have written them).
bool SpecialNumber(std::string_view text, double& value)
{
    static constexpr std::string_view kNaN[] = {"1.#QNAN", "<N>", "NaN"};
    static constexpr std::string_view kNegNaN[] = {"-1.#QNAN", "-<N>", "-NaN"};
    static constexpr std::string_view kInf[] = {"1.#INF0", "<I>", "Infinity"};
    static constexpr std::string_view kNegInf[] = {"-1.#INF0", "-<I>", "-Infinity"};
    // Matches the whole text exactly, case included. For other texts the function returns false
    // and leaves the value as it was.
    auto in = [&](const auto& list)
    { return std::find(std::begin(list), std::end(list), text) != std::end(list); };
    if (in(kNaN))
        value = std::numeric_limits<double>::quiet_NaN();
    else if (in(kNegNaN))
        value = -std::numeric_limits<double>::quiet_NaN();
    else if (in(kInf))
        value = std::numeric_limits<double>::infinity();
    else if (in(kNegInf))
        value = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- JSON value conversions

[[noreturn]] void WrongKind(const JsonValue& value, std::string_view expected)
{
    // Does not return, which is why the converters below can end in this call without a return
    // statement of their own.
    throw CDataFileException(
        fmt::format("JSON value of kind {} where {} was expected", value.type_name(), expected));
}

// Null both for a value that is no object and for an object without this member; callers tell the
// two apart if they need to.
const JsonValue* ValueMember(const JsonValue& value)
{
    if (!value.is_object())
        return nullptr;
    auto it = value.find("Value");
    return it == value.end() ? nullptr : &*it;
}

// A number written with its dimension is {"Value": v, "Dimension": d}: one level, never more,
// so that no depth of nesting in a hostile file can exhaust the stack.
const JsonValue& Unwrapped(const JsonValue& value)
{
    // With {"Value": {"Value": 3}} the inner object comes back, which the converters then refuse
    // as the wrong kind. An object without "Value" is returned as it is and refused likewise.
    const JsonValue* member = ValueMember(value);
    return member ? *member : value;
}

// More lenient than the JSON type: true and false count as 1 and 0, null as NaN, and a text may
// hold a number. Arrays and objects are refused.
double JsonToDouble(const JsonValue& stored)
{
    const JsonValue& value = Unwrapped(stored);
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_null())
        return std::numeric_limits<double>::quiet_NaN();
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        double number = 0;
        if (SpecialNumber(text, number))
            return number;
        const char* end = nullptr;
        number = StrtodC(text.c_str(), &end);
        while (end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        // The whole text must be used up: "1.5 " is accepted, "1.5m" and "" are not. Comparing
        // with size() instead of looking for a zero byte also refuses text after an embedded zero.
        if (end != text.c_str() && end == text.c_str() + text.size())
            return number;
    }
    WrongKind(value, "a number");
}

// Converts without silent loss: a value outside min..max throws CDataValueException, and a kind
// that holds no integer throws through WrongKind. The bounds let one function serve char, int and
// int64.
std::int64_t JsonToInteger(const JsonValue& stored, std::int64_t min, std::int64_t max)
{
    const JsonValue& value = Unwrapped(stored);
    // Builds the exception without throwing it, so the text is formatted only when a check fails
    // and each throw stands in plain sight.
    const auto outside = [&]
    { return CDataValueException(fmt::format("{} is not a whole number from {} to {}", value.dump(), min, max)); };
    std::int64_t result = 0;
    // The JSON library counts unsigned numbers as integers too, so they must be ruled out here to
    // reach their own branch.
    if (value.is_number_integer() && !value.is_number_unsigned())
        result = value.get<std::int64_t>();
    else if (value.is_number_unsigned())
    {
        auto u = value.get<std::uint64_t>();
        // Compared while still unsigned; after the cast a number of 2^63 or more would look
        // negative.
        if (u > static_cast<std::uint64_t>(max))
            throw outside();
        result = static_cast<std::int64_t>(u);
    }
    else if (value.is_number_float())
    {
        double d = value.get<double>();
        // Written as a negated equality so that NaN, which equals nothing, is refused too. For an
        // int field 3.0 is accepted, 3.5 is not a whole number, and 3e9 is too large.
        if (!(d == std::floor(d)) || d < static_cast<double>(min) || d > static_cast<double>(max))
            throw outside();
        result = static_cast<std::int64_t>(d);
    }
    else if (value.is_boolean())
        result = value.get<bool>() ? 1 : 0;
    else if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
        // from_chars accepts no leading blank or plus sign, and the end check refuses "12x".
        // Digits too many for 64 bits set the error code and end here as well.
        if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
            WrongKind(value, "an integer");
    }
    else
        WrongKind(value, "an integer");
    // Still needed for signed numbers, Booleans and texts, whose branches have not compared with
    // the bounds.
    if (result < min || result > max)
        throw outside();
    return result;
}

// Rounds to the nearest float as IEEE does, overflow included, without an out-of-range cast.
float NarrowToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // The largest float is 2^128 - 2^104, and neighbours there lie 2^104 apart. Half that step
    // above it, at 2^128 - 2^103, rounding goes to infinity.
    constexpr double kOverflow = kMax + 0x1p103; // half a unit in the last place above the largest float
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && magnitude > kMax)
    {
        // A tie rounds to infinity, hence >= and not >. A double just above the largest float
        // becomes that float, while 1e39 becomes infinity.
        float clamped = magnitude >= kOverflow ? std::numeric_limits<float>::infinity()
                                               : std::numeric_limits<float>::max();
        return value > 0 ? clamped : -clamped;
    }
    // NaN and infinities also arrive here, and a float can represent them.
    return static_cast<float>(value);
}

// True texts are tried first, so a text in both lists counts as true. A text in neither gives the
// default instead of an error.
bool TextToBool(std::string_view text, bool defaultValue, std::string_view trueTexts,
                std::string_view falseTexts)
{
    if (MatchesOneOf(text, trueTexts))
        return true;
    if (MatchesOneOf(text, falseTexts))
        return false;
    return defaultValue;
}

// Numbers count as true unless they are zero. Null, arrays and objects throw, so the default
// applies to unknown texts alone.
bool JsonToBool(const JsonValue& stored, bool defaultValue, std::string_view trueTexts,
                std::string_view falseTexts)
{
    const JsonValue& value = Unwrapped(stored);
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return TextToBool(value.get_ref<const std::string&>(), defaultValue, trueTexts, falseTexts);
    if (value.is_number())
        return value.get<double>() != 0;
    WrongKind(value, "a Boolean");
}

// Strict: numbers are not turned into text, and the Value and Dimension form is not unwrapped.
std::string JsonToString(const JsonValue& value)
{
    if (value.is_string())
        return value.get<std::string>();
    WrongKind(value, "a text");
}

template <std::size_t N> std::array<double, N> JsonToReals(const JsonValue& value)
{
    // The length must match exactly, so a triple is not cut down to a pair. The entries go through
    // JsonToDouble, which makes [1, null, 3] a triple with NaN in the middle.
    if (!value.is_array() || value.size() != N)
        WrongKind(value, fmt::format("an array of {} numbers", N));
    std::array<double, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = JsonToDouble(value[i]);
    return result;
}

} // namespace

// ============================================================================ CDataFile

CDataValueException::CDataValueException(std::string problem)
    : CDataFileException(problem), m_problem(std::move(problem))
{
    // The text is built at once, so Account works even if no field or record is set later.
    Describe();
}

void CDataValueException::SetField(std::string field)
{
    // Readers know the field and their callers may know the record. Each setter rebuilds the text
    // from all parts, so the two can come in either order.
    m_field = std::move(field);
    Describe();
}

void CDataValueException::SetRecord(int record)
{
    m_record = record;
    Describe();
}

std::string CDataValueException::Account() const
{
    return m_text;
}

void CDataValueException::Describe()
{
    // Record 3, field Width and the problem "5 is too large" give: Record 3, field "Width": 5 is
    // too large. A record of 0 or less and an empty field are left out.
    m_text.clear();
    if (m_record > 0)
        m_text = fmt::format("Record {}, ", m_record);
    if (!m_field.empty())
        m_text += fmt::format("field \"{}\": ", m_field);
    m_text += m_problem + ".";
    // Capitalises whichever part came first: "field" without a record, or the problem itself. A
    // problem that starts with a digit stays as it is.
    if (!m_text.empty())
        m_text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[0])));
}

CDataFile::CDataFile(CFile* file, int fileType, bool flag)
    : m_state(std::make_shared<DataFileState>(file, fileType, flag))
{
    // Done after make_shared, because the state has no shared pointer to itself inside its
    // constructor. _ReadToEnd later reaches the state through the weak pointer a file keeps.
    m_state->Attach(nullptr, m_state);
}

// A copy shares the state and is no second reader: position, open nodes, version and options set
// through one object are seen by the other.
CDataFile::CDataFile(const CDataFile& other) = default;
CDataFile& CDataFile::operator=(const CDataFile& other) = default;
CDataFile::~CDataFile() = default;

bool CDataFile::IsJson() const
{
    return m_state->IsJson();
}
int CDataFile::FileType() const
{
    return m_state->m_fileType;
}
CFile& CDataFile::File() const
{
    return m_state->F();
}
void CDataFile::SetFile(CFile* file)
{
    // Refused before Attach, so the state keeps its present file when this throws.
    if (!file)
        throw std::invalid_argument("data file needs a file");
    m_state->Attach(file, m_state);
}
void CDataFile::SetRealFilePath(const std::filesystem::path& path)
{
    m_state->m_realPath = path;
}
const std::filesystem::path& CDataFile::RealFilePath() const
{
    return m_state->m_realPath;
}
void CDataFile::SetLegacyCodepage(int codepage)
{
    m_state->m_codepage = codepage;
}
int CDataFile::LegacyCodepage() const
{
    return m_state->m_codepage;
}
int CDataFile::Version() const
{
    return m_state->m_version;
}
void CDataFile::SetVersion(int version) const
{
    // The method can be const because the version lives in the shared state and not in this
    // object.
    m_state->m_version = version;
}
bool CDataFile::GetLossless() const
{
    return m_state->m_lossless;
}
void CDataFile::SetLossless(bool lossless)
{
    m_state->m_lossless = lossless;
}
bool CDataFile::GetDimensions() const
{
    return m_state->m_dimensions;
}
void CDataFile::SetDimensions(bool dimensions)
{
    m_state->m_dimensions = dimensions;
}

void CDataFile::SetTextSink(std::function<bool(std::string_view)> sink)
{
    m_state->m_sink = std::move(sink);
    // A refusal by the previous sink must not carry over to the new one.
    m_state->m_sinkRefused = false;
}

void CDataFile::Close()
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
    {
        // A frame left on this stack is a module or record whose end was not written. Throwing
        // keeps the caller from taking the file for complete.
        if (!s.m_writeFrames.empty())
            throw CDataFileException("data file closed inside a module");
        return;
    }
    // Nothing was written, or no frame is left open: there is no text to end.
    if (!s.m_writeStarted || s.m_writeStack.empty())
        return;
    // The bottom frame is the top-level object. Anything above it is an array or object the caller
    // has not ended.
    if (s.m_writeStack.size() > 1)
        throw CDataFileException("data file closed inside a module");
    s.JFinishText();
}

// ---------------------------------------------------------------- modules and ends

void CDataFile::WriteHeader(const Data::CKeyParam& header, bool object)
{
    // In binary both module and record headers are written. In JSON a module becomes a named array
    // in the top-level object, so its name has to be found and kept unique.
    DataFileState& s = *m_state;
    if (!s.IsJson())
    {
        s.BWriteHeader(header, object);
        return;
    }
    if (object)
        return; // a record's own header has no JSON form
    s.JTop();
    // Modules live directly in the top-level object, where just the bottom frame may be open.
    if (s.m_writeStack.size() > 1)
        throw CDataFileException(
            fmt::format("module \"{}\" started before the previous module ended", header.Description()));
    // The name is tried in three steps: the header's own description, the one registered for the
    // key, and at last the key's number, such as "Module 12".
    std::string name = header.Description();
    if (name.empty())
        name = Data::KeyInfo(header.GetKey()).Description();
    if (name.empty())
        name = fmt::format("Module {}", Data::KeyValue(header.GetKey()));
    s.m_moduleArmed = false;
    // A module written again at once continues its array.
    if (s.m_moduleClosePending && name == s.m_lastModule)
    {
        // The array's bracket has not been closed in the text yet, so putting its frame back is
        // enough and no new member is begun.
        s.m_moduleClosePending = false;
        s.m_writeStack.push_back(std::move(s.m_pendingModule));
        return;
    }
    // Writing A, A, B is accepted and gives two arrays, but A, B, A would repeat a member name in
    // one JSON object and is refused here.
    if (std::find(s.m_writtenModules.begin(), s.m_writtenModules.end(), name) != s.m_writtenModules.end())
        throw CDataFileException(fmt::format("module \"{}\" written twice", name));
    // Finishes the previous module, whose end WriteArrayEnd had put off, before the new member
    // begins.
    s.JSettleModule();
    s.JBeginMember(&name);
    s.m_out += '[';
    DataFileState::JsonWriteFrame frame;
    frame.array = true;
    frame.moduleArray = true;
    s.m_writeStack.push_back(std::move(frame));
    s.m_writtenModules.push_back(name);
    s.m_lastModule = name;
}

bool CDataFile::ReadHeader(Data::CKeyParam& header, bool object) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return s.BReadHeader(header, object);
    if (object)
        return false;
    // The next member of the top object that holds an array is the next module.
    s.JEnsureParsed();
    // Drops whatever an earlier module left selected and keeps the root. The parse comes first, as
    // it provides that root.
    s.m_readStack.resize(1);
    const JsonValue& root = *s.m_readDoc;
    const std::string headerName = JsonName(1308);
    // A reference, so the cursor moves in the shared state and the next call goes on behind the
    // module returned by this one.
    auto& it = s.m_moduleCursor;
    for (; it != root.end(); ++it)
    {
        // Members that hold no array are not modules, and the member with the header's name is
        // passed over even if it is one.
        if (!it->is_array() || it.key() == headerName)
            continue;
        Data::CKeyParam read = Data::KeyFromDescription(it.key());
        read.SetDescription(it.key());
        // The count is an int, so a larger array is reported as the largest int instead of
        // wrapping to a negative number.
        read.SetCount(static_cast<int>(std::min<std::size_t>(it->size(), std::numeric_limits<int>::max())));
        // The JSON form stores no module version; -1 here and in m_version marks it as unknown.
        read.SetVersion(CVersion(-1, 0));
        header = std::move(read);
        s.m_version = -1;
        // Makes the module's array the current node. SetBaseArrayRJItem is the step that goes on
        // into its first object.
        s.m_readStack.push_back({&*it});
        ++it;
        return true;
    }
    // No module is left; the caller's header is unchanged.
    return false;
}

void CDataFile::WriteEnd(bool object)
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
    {
        s.BWriteEnd(object);
        return;
    }
    // The module's array was already ended by WriteArrayEnd, so in JSON there is nothing to write
    // here.
    s.m_moduleArmed = false;
}

bool CDataFile::ReadEnd(bool object, bool) const
{
    DataFileState& s = *m_state;
    // JSON has no end marks to look for, so this succeeds without moving.
    if (s.IsJson())
        return true;
    // A record with its own header has a frame, which is popped here. A record without one is
    // ended through its end tag instead.
    if (object && !s.m_readFrames.empty() && s.m_readFrames.back().object)
    {
        s.BPopTo(s.m_readFrames.size() - 1);
        return true;
    }
    return s.BToRecordEnd();
}

bool CDataFile::ReadToEnd(int scope) const
{
    return m_state->ReadToEnd(scope);
}

bool CDataFile::PeekObjectEnd() const
{
    DataFileState& s = *m_state;
    // Looks at the tag without consuming it. JSON gives false, so callers can test this in either
    // form.
    return !s.IsJson() && s.BPeek() == TagRecordEnd;
}

bool CDataFile::PeekModuleEnd() const
{
    DataFileState& s = *m_state;
    // The frame's end lies behind its closing tag byte, so one byte left means that just the end
    // tag remains: with an end of 120 this is true at position 119.
    return !s.IsJson() && !s.m_readFrames.empty() && s.Pos() + 1 == s.m_readFrames.back().end;
}

void CDataFile::SetModHeadZero() const
{
    m_state->SetModHeadZero();
}

void CDataFile::CheckVersion(const CVersion& supported) const
{
    DataFileState& s = *m_state;
    if (s.IsJson() || s.m_readFrames.empty())
        return;
    const CVersion& stored = s.m_readFrames.back().version;
    // Compares major and minor numbers alone, so a file that differs in a later part of the
    // version is still read. With 2.5 supported, 2.5 passes and 2.6 throws.
    if (CVersion(stored.Major(), stored.Minor()) > CVersion(supported.Major(), supported.Minor()))
        throw CDataFileException(
            fmt::format("stored version {} is newer than {}", stored.Version(2), supported.Version(2)));
}

// ---------------------------------------------------------------- structure

void CDataFile::WriteObjectStart(JsonNameID id, int)
{
    DataFileState& s = *m_state;
    // The binary form does not tell objects from arrays at their start and calls the same helper
    // for both; the JSON form has to know which bracket to write.
    if (!s.IsJson())
        return s.BStructStart();
    StorageName name(0, id);
    s.JStartStructure(&name, false);
}

void CDataFile::WriteArrayStart(JsonNameID id, int)
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return s.BStructStart();
    StorageName name(0, id);
    s.JStartStructure(&name, true);
}

void CDataFile::WriteObjectEnd(int)
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return s.BObjectEnd();
    // Fewer than two frames means that just the top-level object is open, which Close ends. An
    // array on top means that the ends come in the wrong order.
    if (s.m_writeStack.size() < 2 || s.JTop().array)
        throw CDataFileException("object end without an object start");
    s.JEndStructure();
}

void CDataFile::WriteArrayEnd(int)
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return s.BArrayEnd();
    if (s.m_writeStack.size() < 2 || !s.JTop().array)
        throw CDataFileException("array end without an array start");
    if (s.JTop().moduleArray)
    {
        // Closed in the text when something else follows: the module may go on at once.
        s.m_moduleArmed = true;
        // The frame is set aside instead of being closed, so that WriteHeader can put it back if
        // the same module follows at once.
        s.m_pendingModule = std::move(s.m_writeStack.back());
        s.m_writeStack.pop_back();
        s.m_moduleClosePending = true;
        return;
    }
    s.JEndStructure();
}

// ---------------------------------------------------------------- JSON navigation

void CDataFile::ParseJson()
{
    DataFileState& s = *m_state;
    // The bytes belong to the file, so no copy is made, and text kept from an earlier parse by
    // path can go afterwards.
    s.JParse(s.F().Data().data(), s.F().Data().size(), s.F().Watcher());
    s.m_readText.clear();
}

void CDataFile::ParseJson(const std::filesystem::path& path)
{
    DataFileState& s = *m_state;
    std::vector<std::uint8_t> text = CFile::Load(path)->Detach();
    s.JParse(text.data(), text.size(), nullptr);
    // The state keeps the text, as no attached file holds it here. Moving the vector hands over
    // its buffer, so the bytes stay at the address that was parsed.
    s.m_readText = std::move(text);
}

bool CDataFile::SelectCurrentObject(JsonNameID id) const
{
    // In binary there is nothing to select, so true lets the same reading code run in both forms.
    // In JSON a false leaves the stack as it was, and the matching finish call must then be left
    // out.
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return true;
    const DataFileState::JsonReadFrame& top = s.JReadTop();
    if (!top.node->is_object())
        return false;
    StorageName name(0, id);
    const JsonValue* member = s.JGet(&name);
    if (!member || !member->is_object())
        return false;
    // Pushes a bare pointer into the parsed document. FinishCurrentObject takes it off again and
    // must follow once for each success.
    s.m_readStack.push_back({member});
    return true;
}

bool CDataFile::SelectCurrentArray(JsonNameID id) const
{
    // Works as SelectCurrentObject does, but the member must be an array; the current node must
    // still be an object, since the array is looked up by name.
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return true;
    const DataFileState::JsonReadFrame& top = s.JReadTop();
    if (!top.node->is_object())
        return false;
    StorageName name(0, id);
    const JsonValue* member = s.JGet(&name);
    if (!member || !member->is_array())
        return false;
    s.m_readStack.push_back({member});
    return true;
}

const JsonValue& CDataFile::GetCurrentRJObject() const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
    {
        // A static null value gives the binary form something to refer to after the call has
        // returned.
        static const JsonValue none;
        return none;
    }
    return *s.JReadTop().node;
}

void CDataFile::SetCurrentRJObject(const JsonValue& value) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return;
    s.JEnsureParsed();
    // The stack keeps a pointer to the node, so the value passed in must outlive its frame.
    s.m_readStack.push_back({&s.JOpen(value)});
}

bool CDataFile::SetCurrentRJArray(const JsonValue& value) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return false;
    s.JEnsureParsed();
    // A value that is no array is turned down before anything is pushed, so after false there is
    // nothing to finish.
    if (!s.JOpen(value).is_array())
        return false;
    s.m_readStack.push_back({&value});
    return true;
}

void CDataFile::SetBaseArrayRJItem() const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return;
    DataFileState::JsonReadFrame& top = s.JReadTop();
    // Reading item 0 of an empty array would be undefined, so the call throws instead.
    if (!top.node->is_array() || top.node->empty())
        throw CDataFileException("the module's JSON array holds no object");
    // Item 0 is opened here, so reading goes on at item 1 once it is finished. The cursor is set
    // first because top refers into the stack, which the push below changes.
    top.cursor = 1;
    s.m_readStack.push_back({&s.JOpen((*top.node)[0])});
}

void CDataFile::FinishCurrentObject(bool) const
{
    DataFileState& s = *m_state;
    // The root frame stays, so one finish call too many does not leave the stack without a
    // document.
    if (s.IsJson() && s.m_readStack.size() > 1)
        s.m_readStack.pop_back();
}

void CDataFile::ReleaseJsonModule(const JsonValue& module) const
{
    // Gives back the memory of a module that has been read, while the rest of the document stays
    // usable.
    DataFileState& s = *m_state;
    if (!s.IsJson() || !s.m_readDoc || !s.m_readDoc->is_object() || !module.is_structured())
        return;
    // A module still on the read stack is kept, because the frames hold bare pointers to it.
    for (const DataFileState::JsonReadFrame& frame : s.m_readStack)
        if (frame.node == &module)
            return;
    // The caller holds a const reference, so the member is found again by its address to get at it
    // for changing. Equal contents elsewhere do not match.
    for (auto& member : s.m_readDoc->get_ref<JsonValue::object_t&>())
    {
        if (&member.second == &module)
        {
            s.JForgetOpened(member.second);
            detail::ReleaseJsonDocument(member.second);
            // The member stays, now with an empty array, so its name is kept and the module cursor
            // of ReadHeader remains a valid iterator.
            member.second = JsonValue::array();
            return;
        }
    }
}

void CDataFile::FinishCurrentArray(bool unused) const
{
    // Arrays and objects each take one frame, so the same pop serves both.
    FinishCurrentObject(unused);
}

void CDataFile::FinishCurrentArrayAndObject(bool unused) const
{
    // Pops two frames: first the array, then the object it was selected from.
    FinishCurrentObject(unused);
    FinishCurrentObject(unused);
}

// ---------------------------------------------------------------- values

// Int
void CDataFile::WriteInt(int value)
{
    WriteInt(StorageName(), value);
}
void CDataFile::WriteInt(const Storage<int>& value)
{
    WriteInt(value.Name(), value.Get());
}
void CDataFile::WriteInt(const StorageName& name, int value)
{
    // The other typed writers keep this shape: JSON gets a named member, binary a tag and the bare
    // value. The name is lost in binary, so reader and writer must agree on the order.
    DataFileState& s = *m_state;
    if (s.IsJson())
        s.JAdd(&name, value);
    else
    {
        s.BTag(TagInt);
        s.BRaw(static_cast<std::int32_t>(value));
    }
}

namespace
{
// Held as 64-bit numbers, so that a value too wide for an int can be compared with them before it
// is cast.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
} // namespace

// A value its field cannot take names the field, as the JSON form names it in both forms.
template <class Read> auto NamingTheField(DataFileState& s, const StorageName& name, Read read)
{
    // Runs the reader and adds a name to a value error passing through. Exceptions of other types
    // go by unchanged.
    try
    {
        return read();
    }
    catch (CDataValueException& e)
    {
        // By the name the user knows it by where it has one, else as the JSON form names it.
        if (const char* title = name.IsLabelled() ? FieldTitle(name.id) : nullptr; e.Field().empty() && title)
            e.SetField(title);
        else if (e.Field().empty())
            e.SetField(s.IsJson() ? s.JFieldName(&name)
                                  : name.IsLabelled() ? JsonName(name.id) : std::string("an unlabelled value"));
        // Rethrows the same object, which was caught by reference, so the field just set travels
        // on. A name already there is kept, so in nested calls the innermost one wins.
        throw;
    }
}

int CDataFile::ReadInt() const
{
    return ReadInt(StorageName());
}
int CDataFile::ReadInt(const StorageName& name) const
{
    DataFileState& s = *m_state;
    return NamingTheField(s, name,
                          [&]
                          {
                              if (s.IsJson())
                                  return static_cast<int>(JsonToInteger(s.JRequire(&name), kIntMin, kIntMax));
                              return static_cast<int>(s.BReadInteger(kIntMin, kIntMax, "int"));
                          });
}
void CDataFile::ReadInt(Storage<int>& value) const
{
    DataFileState& s = *m_state;
    // In binary the value is there and must be consumed to keep the position right. In JSON the
    // member may be missing, and then the storage keeps what it held.
    if (!s.IsJson())
        return value.Set(ReadInt(value.Name()));
    NamingTheField(s, value.Name(),
                   [&]
                   {
                       if (const JsonValue* json = s.JGet(&value.Name()))
                           value.Set(static_cast<int>(JsonToInteger(*json, kIntMin, kIntMax)));
                       // The result is not used; the lambda returns something because the other
                       // branch of this helper's callers does.
                       return 0;
                   });
}

int CDataFile::ReadCount() const
{
    DataFileState& s = *m_state;
    const StorageName plain;
    // The wrapper names the errors thrown by the checks below; one raised inside ReadInt already
    // carries its name.
    return NamingTheField(s, plain,
                          [&]
                          {
                              const int count = ReadInt();
                              // The JSON form's bound is the text parsed, which its owner may have
                              // freed since.
                              const std::uint64_t bound =
                                  s.IsJson() ? std::max<std::uint64_t>(s.m_parsedBytes, s.F().GetLength())
                                             : s.Limit() - std::min(s.Limit(), s.Pos());
                              if (count < 0)
                                  throw CDataValueException(
                                      fmt::format("{} is a count of items, which is never negative", count));
                              // Callers may size containers by this number. An item takes at least
                              // one byte, so with 10 bytes left a count of 11 is refused before
                              // memory is asked for. Past the limit the inner min makes the bound
                              // 0 instead of letting the unsigned difference wrap.
                              if (static_cast<std::uint64_t>(count) > bound)
                                  throw CDataValueException(
                                      fmt::format("{} is a count of items, more than the file holds", count));
                              return count;
                          });
}

int ReadFormatNumber(const CDataFile& file)
{
    const int number = file.ReadInt();
    // The same rule as for a count, but with a message of its own. The field is set here because
    // the exception is not passed through NamingTheField.
    if (number < 0)
    {
        CDataValueException refused(fmt::format("{} is no format number of the record, which is never negative", number));
        refused.SetField(file.IsJson() ? file.m_state->JFieldName(nullptr) : std::string("the format number"));
        throw refused;
    }
    return number;
}

// Int64
void CDataFile::WriteInt64(std::int64_t value)
{
    WriteInt64(StorageName(), value);
}
void CDataFile::WriteInt64(const StorageName& name, std::int64_t value)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        s.JAdd(&name, value);
    else
    {
        // A tag of its own and eight bytes, so that values beyond the int range keep their full
        // width.
        s.BTag(TagInt64);
        s.BRaw(value);
    }
}
std::int64_t CDataFile::ReadInt64() const
{
    return ReadInt64(StorageName());
}
std::int64_t CDataFile::ReadInt64(const StorageName& name) const
{
    DataFileState& s = *m_state;
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    if (s.IsJson())
        return JsonToInteger(s.JRequire(&name), min, max);
    return s.BReadInteger(min, max, "int64");
}

// Char
void CDataFile::WriteChar(char value)
{
    WriteChar(StorageName(), value);
}
void CDataFile::WriteChar(const StorageName& name, char value)
{
    DataFileState& s = *m_state;
    // Goes through unsigned char, so a char of -1 is written as 255. ReadChar accepts -128 to 255
    // and its cast turns 255 back into the same char.
    if (s.IsJson())
        s.JAdd(&name, static_cast<int>(static_cast<unsigned char>(value)));
    else
    {
        s.BTag(TagChar);
        s.BPut(&value, 1);
    }
}
char CDataFile::ReadChar() const
{
    return ReadChar(StorageName());
}
char CDataFile::ReadChar(const StorageName& name) const
{
    DataFileState& s = *m_state;
    if (s.IsJson())
    {
        const JsonValue& json = s.JRequire(&name);
        // Lets a field written by WriteBool as text be read as a char: "YES" gives 1, and both
        // "NO" and an unknown text give 0.
        if (json.is_string())
            return JsonToBool(json, false, "YES|Y", "NO|N") ? 1 : 0;
        return static_cast<char>(JsonToInteger(json, -128, 255));
    }
    return static_cast<char>(s.BReadInteger(-128, 255, "char"));
}

// Float
void CDataFile::WriteFloat(float value, int dimension)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
    {
        JsonValue number = s.JFloat(value);
        // With dimensions switched on, 1.5 of dimension 3 becomes {"Value": 1.5, "Dimension": 3},
        // which Unwrapped undoes on reading. Dimension 0 writes the plain number, and the binary
        // form drops the dimension.
        if (s.m_dimensions && dimension != 0)
            s.JAdd(nullptr, JsonValue{{"Value", std::move(number)}, {"Dimension", dimension}});
        else
            s.JAdd(nullptr, std::move(number));
    }
    else
    {
        s.BTag(TagFloat);
        s.BRaw(value);
    }
}
void CDataFile::WriteFloat(const Storage<float>& value)
{
    WriteFloat(value.Name(), value.Get());
}
void CDataFile::WriteFloat(const StorageName& name, float value)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
    {
        JsonValue number = s.JFloat(value);
        if (s.m_dimensions && name.dimension != 0)
            s.JAdd(&name, JsonValue{{"Value", std::move(number)}, {"Dimension", name.dimension}});
        else
            s.JAdd(&name, std::move(number));
    }
    else
    {
        s.BTag(TagFloat);
        s.BRaw(value);
    }
}
float CDataFile::ReadFloat(int) const
{
    return ReadFloat(StorageName());
}
float CDataFile::ReadFloat(const StorageName& name) const
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        return NarrowToFloat(JsonToDouble(s.JRequire(&name)));
    // The stored number is read as a double and then rounded, so one too large for a float becomes
    // infinity instead of an undefined cast.
    return NarrowToFloat(s.BReadReal());
}
void CDataFile::ReadFloat(Storage<float>& value) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return value.Set(ReadFloat(value.Name()));
    // A missing member leaves the storage at its present value, in contrast to the overload that
    // returns the float and requires the member.
    if (const JsonValue* json = s.JGet(&value.Name()))
        value.Set(NarrowToFloat(JsonToDouble(*json)));
}

// Double
void CDataFile::WriteDouble(double value, int dimension)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        s.JPutNumber(nullptr, value, dimension);
    else
    {
        s.BTag(TagDouble);
        s.BRaw(value);
    }
}
void CDataFile::WriteDouble(const Storage<double>& value)
{
    WriteDouble(value.Name(), value.Get());
}
void CDataFile::WriteDouble(const StorageName& name, double value)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        s.JPutNumber(&name, value, name.dimension);
    else
    {
        s.BTag(TagDouble);
        s.BRaw(value);
    }
}
double CDataFile::ReadDouble(int) const
{
    return ReadDouble(StorageName());
}
double CDataFile::ReadDouble(const StorageName& name) const
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        return JsonToDouble(s.JRequire(&name));
    return s.BReadReal();
}
void CDataFile::ReadDouble(Storage<double>& value) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return value.Set(ReadDouble(value.Name()));
    // Optional in JSON just as for floats; in binary the value was read above without that choice.
    if (const JsonValue* json = s.JGet(&value.Name()))
        value.Set(JsonToDouble(*json));
}

// String
void CDataFile::WriteString(std::string_view value)
{
    WriteString(StorageName(), value);
}
void CDataFile::WriteString(const Storage<std::string>& value)
{
    WriteString(value.Name(), value.Get());
}
void CDataFile::WriteString(const StorageName& name, std::string_view value)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        s.JAdd(&name, std::string(value));
    else
    {
        // The length goes before the bytes, so text may contain zero bytes.
        s.BTag(TagString);
        s.BRawString(value);
    }
}
std::string CDataFile::ReadString() const
{
    return ReadString(StorageName());
}
std::string CDataFile::ReadString(const StorageName& name) const
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        return JsonToString(s.JRequire(&name));
    s.BTakeTag({TagString}, "string");
    return s.BReadRawString();
}
void CDataFile::ReadString(Storage<std::string>& value) const
{
    DataFileState& s = *m_state;
    if (!s.IsJson())
        return value.Set(ReadString(value.Name()));
    if (const JsonValue* json = s.JGet(&value.Name()))
        value.Set(JsonToString(*json));
}

// Bool
void CDataFile::WriteBool(bool value, std::string_view trueText, std::string_view falseText)
{
    WriteBool(StorageName(), value, trueText, falseText);
}
void CDataFile::WriteBool(JsonNameID id, bool value, std::string_view trueText, std::string_view falseText)
{
    WriteBool(StorageName(0, id), value, trueText, falseText);
}
void CDataFile::WriteBool(const Storage<bool>& value, std::string_view trueText, std::string_view falseText)
{
    WriteBool(value.Name(), value.Get(), trueText, falseText);
}
void CDataFile::WriteBool(const StorageName& name, bool value, std::string_view trueText,
                          std::string_view falseText)
{
    DataFileState& s = *m_state;
    // JSON stores the caller's word for the value, so that word must be among the texts the reader
    // passes. Binary stores one byte of 0 or 1 and ignores the words.
    if (s.IsJson())
        s.JAdd(&name, std::string(value ? trueText : falseText));
    else
    {
        s.BTag(TagChar);
        char c = value ? 1 : 0;
        s.BPut(&c, 1);
    }
}
bool CDataFile::ReadBool(bool defaultValue, std::string_view trueTexts, std::string_view falseTexts) const
{
    return ReadBool(StorageName(), defaultValue, trueTexts, falseTexts);
}
bool CDataFile::ReadBool(const StorageName& name, bool defaultValue, std::string_view trueTexts,
                         std::string_view falseTexts) const
{
    DataFileState& s = *m_state;
    if (s.IsJson())
        return JsonToBool(s.JRequire(&name), defaultValue, trueTexts, falseTexts);
    // Three stored types are accepted: a byte, an int or a text. The default value matters for
    // texts alone, where neither list may match.
    switch (s.BTakeTag({TagChar, TagInt, TagString}, "Boolean"))
    {
    case TagChar:
        return s.BRead<std::uint8_t>() != 0;
    case TagInt:
        return s.BRead<std::int32_t>() != 0;
    default:
        return TextToBool(s.BReadRawString(), defaultValue, trueTexts, falseTexts);
    }
}
void CDataFile::ReadBool(Storage<bool>& value, std::string_view trueTexts, std::string_view falseTexts) const
{
    DataFileState& s = *m_state;
    // The storage's present value serves as the default for a text that matches neither list.
    if (!s.IsJson())
        return value.Set(ReadBool(value.Name(), value.Get(), trueTexts, falseTexts));
    if (const JsonValue* json = s.JGet(&value.Name()))
        value.Set(JsonToBool(*json, value.Get(), trueTexts, falseTexts));
}

// Vectors: one tagged value in the binary form, an array of numbers in the JSON form.
namespace
{

// Shared by the eight vector writers below. A null name stands for an unnamed value.
template <std::size_t N, class T>
void WriteVector(DataFileState& s, const StorageName* name, const std::array<T, N>& parts)
{
    if (s.IsJson())
    {
        JsonValue array = JsonValue::array();
        for (T part : parts)
        {
            if constexpr (std::is_same_v<T, float>)
                array.push_back(s.JFloat(part));
            else
                array.push_back(s.JNumber(part));
        }
        s.JAdd(name, std::move(array));
        return;
    }
    constexpr bool isFloat = std::is_same_v<T, float>;
    // One tag covers all parts, which follow without tags of their own: three floats take 1 + 12
    // bytes, three doubles 1 + 24. A size other than 2 is treated as a triple.
    s.BTag(N == 2 ? (isFloat ? TagVec2F : TagVec2D) : (isFloat ? TagVec3F : TagVec3D));
    for (T part : parts)
        s.BRaw(part);
}

template <std::size_t N, class T> std::array<T, N> ReadVector(DataFileState& s, const StorageName* name)
{
    std::array<T, N> parts{};
    if (s.IsJson())
    {
        auto reals = JsonToReals<N>(s.JRequire(name));
        for (std::size_t i = 0; i < N; ++i)
        {
            if constexpr (std::is_same_v<T, float>)
                parts[i] = NarrowToFloat(reals[i]);
            else
                parts[i] = reals[i];
        }
        return parts;
    }
    const std::uint8_t floats = N == 2 ? TagVec2F : TagVec3F;
    const std::uint8_t doubles = N == 2 ? TagVec2D : TagVec3D;
    // Both widths are accepted whatever T is, so a field can change between float and double and
    // still read older values.
    std::uint8_t tag = s.BTakeTag({floats, doubles}, N == 2 ? "pair of numbers" : "triple of numbers");
    for (std::size_t i = 0; i < N; ++i)
    {
        // The width read follows the tag and not T. Taking a float for a double would move the
        // position four bytes too far for each part.
        double part = tag == floats ? static_cast<double>(s.BRead<float>()) : s.BRead<double>();
        if constexpr (std::is_same_v<T, float>)
            parts[i] = NarrowToFloat(part);
        else
            parts[i] = part;
    }
    return parts;
}

} // namespace

void CDataFile::WriteVdouble2(const Vec2<double>& v, int)
{
    // The unnamed int is not used: vectors are written without a dimension in both forms.
    WriteVector<2, double>(*m_state, nullptr, {v.x, v.y});
}
void CDataFile::WriteVdouble2(const StorageName& n, const Vec2<double>& v)
{
    WriteVector<2, double>(*m_state, &n, {v.x, v.y});
}
Vec2<double> CDataFile::ReadVdouble2(int) const
{
    return ReadVdouble2(StorageName());
}
Vec2<double> CDataFile::ReadVdouble2(const StorageName& n) const
{
    auto p = ReadVector<2, double>(*m_state, &n);
    return {p[0], p[1]};
}
void CDataFile::WriteVdouble3(const Vec3<double>& v, int)
{
    WriteVector<3, double>(*m_state, nullptr, {v.x, v.y, v.z});
}
void CDataFile::WriteVdouble3(const StorageName& n, const Vec3<double>& v)
{
    WriteVector<3, double>(*m_state, &n, {v.x, v.y, v.z});
}
Vec3<double> CDataFile::ReadVdouble3(int) const
{
    return ReadVdouble3(StorageName());
}
Vec3<double> CDataFile::ReadVdouble3(const StorageName& n) const
{
    auto p = ReadVector<3, double>(*m_state, &n);
    return {p[0], p[1], p[2]};
}
void CDataFile::WriteVsingle2(const Vec2<float>& v, int)
{
    WriteVector<2, float>(*m_state, nullptr, {v.x, v.y});
}
void CDataFile::WriteVsingle2(const StorageName& n, const Vec2<float>& v)
{
    WriteVector<2, float>(*m_state, &n, {v.x, v.y});
}
Vec2<float> CDataFile::ReadVsingle2(int) const
{
    return ReadVsingle2(StorageName());
}
Vec2<float> CDataFile::ReadVsingle2(const StorageName& n) const
{
    auto p = ReadVector<2, float>(*m_state, &n);
    return {p[0], p[1]};
}
void CDataFile::WriteVsingle3(const Vec3<float>& v, int)
{
    WriteVector<3, float>(*m_state, nullptr, {v.x, v.y, v.z});
}
void CDataFile::WriteVsingle3(const StorageName& n, const Vec3<float>& v)
{
    WriteVector<3, float>(*m_state, &n, {v.x, v.y, v.z});
}
Vec3<float> CDataFile::ReadVsingle3(int) const
{
    return ReadVsingle3(StorageName());
}
Vec3<float> CDataFile::ReadVsingle3(const StorageName& n) const
{
    auto p = ReadVector<3, float>(*m_state, &n);
    return {p[0], p[1], p[2]};
}

// List
void CDataFile::WriteList(const std::vector<int>& value)
{
    WriteList(StorageName(), value);
}
void CDataFile::WriteList(const StorageName& name, const std::vector<int>& value)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
    {
        s.JAdd(&name, JsonValue(value));
        return;
    }
    // The length is stored in 32 bits. Checking it before the tag goes out means that a refused
    // list leaves nothing behind in the file.
    if (value.size() > std::numeric_limits<std::uint32_t>::max())
        throw CDataFileException("list too long for the data file");
    s.BTag(TagList);
    s.BRaw(static_cast<std::uint32_t>(value.size()));
    for (int item : value)
        s.BRaw(static_cast<std::int32_t>(item));
}
std::vector<int> CDataFile::ReadList() const
{
    return ReadList(StorageName());
}
std::vector<int> CDataFile::ReadList(const StorageName& name) const
{
    DataFileState& s = *m_state;
    std::vector<int> list;
    if (s.IsJson())
    {
        const JsonValue& json = s.JRequire(&name);
        if (!json.is_array())
            WrongKind(json, "a list of integers");
        const auto& items = json.get_ref<const JsonValue::array_t&>();
        list.reserve(items.size());
        // Each item is checked against the int range, so one that does not fit throws instead of
        // being cut.
        for (const JsonValue& item : items)
            list.push_back(static_cast<int>(JsonToInteger(item, kIntMin, kIntMax)));
        return list;
    }
    s.BTakeTag({TagList}, "list");
    auto count = s.BRead<std::uint32_t>();
    // Widened before multiplying: a count of 0x40000001 times 4 would come out as 4 in 32 bits and
    // pass the check.
    s.BNeed(std::uint64_t{count} * 4); // never allocate more than the bytes that are there
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        list.push_back(s.BRead<std::int32_t>());
    return list;
}

// Doubles
void CDataFile::WriteDoubles(const StorageName& name, std::span<const double> values)
{
    DataFileState& s = *m_state;
    if (s.IsJson())
    {
        s.JDoubles(&name, values);
        return;
    }
    if (values.size() > std::numeric_limits<std::uint32_t>::max())
        throw CDataFileException("list of doubles too long for the data file");
    s.BTag(TagDoubles);
    s.BRaw(static_cast<std::uint32_t>(values.size()));
    // On a little-endian machine the doubles already lie in memory as the file wants them, so they
    // go out in one block. Elsewhere they are turned round one by one.
    if constexpr (std::endian::native == std::endian::little)
        s.BPut(values.data(), values.size() * sizeof(double));
    else
        for (double value : values)
            s.BRaw(value);
}
void CDataFile::ReadDoubles(const StorageName& name, std::vector<double>& values) const
{
    DataFileState& s = *m_state;
    // Cleared first, so old contents do not survive when the read throws early, while the capacity
    // can be used again.
    values.clear();
    if (s.IsJson())
    {
        const JsonValue& json = s.JRequire(&name);
        if (!json.is_array())
            WrongKind(json, "a list of numbers");
        const auto& items = json.get_ref<const JsonValue::array_t&>();
        values.resize(items.size());
        double* out = values.data();
        for (const JsonValue& item : items)
        {
            // Results are stored as plain numbers; anything else goes the long way.
            const double* number = item.get_ptr<const JsonValue::number_float_t*>();
            *out++ = number ? *number : JsonToDouble(item);
        }
        return;
    }
    s.BTakeTag({TagDoubles}, "list of doubles");
    const auto count = s.BRead<std::uint32_t>();
    s.BNeed(std::uint64_t{count} * sizeof(double)); // never allocate more than the bytes that are there
    values.resize(count);
    // The checked bytes are taken straight from the file's buffer. This pointer is computed after
    // BNeed has vouched for the length.
    const std::uint8_t* bytes = s.F().Data().data() + s.Pos();
    if constexpr (std::endian::native == std::endian::little)
    {
        if (count > 0) // an empty vector's data() may be null, which memcpy must not be given
            std::memcpy(values.data(), bytes, values.size() * sizeof(double));
    }
    else
        for (std::uint32_t i = 0; i < count; ++i)
            values[i] = codec::DecodeLE<double>(bytes + std::size_t{i} * sizeof(double));
    // The block was copied without the reading helpers, so the position has to be moved by hand:
    // four doubles move it 32 bytes.
    s.F().Seek(s.Pos() + std::uint64_t{count} * sizeof(double));
}

// ============================================================================ free functions

bool _ReadToEnd(CFile& file, int scope)
{
    // The file holds its state weakly, so it can outlive the CDataFile. In that case, or if none
    // was attached, the answer is false.
    std::shared_ptr<DataFileState> state = file.m_state.lock();
    return state && state->ReadToEnd(scope);
}

void ReadToElementEnd(const CDataFile& file)
{
    if (!file.IsBinary())
        return;
    // The record comes first: once its end has been read, the module's end tag may be all that is
    // left, which the second test then finds.
    if (file.PeekObjectEnd())
        _ReadToEnd(file.File(), 1);
    if (file.PeekModuleEnd())
    {
        _ReadToEnd(file.File(), 2);
        file.SetModHeadZero();
    }
}

// The forgiving counterpart of JsonToDouble: nothing is refused here, and null, arrays and objects
// leave the value as it was. The result is the caller's own variable.
double& JsonValueToDouble(double& value, const JsonValue& json)
{
    if (json.is_string())
    {
        const std::string& text = json.get_ref<const std::string&>();
        if (!SpecialNumber(text, value))
        {
            const char* end = nullptr;
            // The end is not looked at, so "12 m" gives 12, and a text without a number gives 0.
            value = StrtodC(text.c_str(), &end);
        }
    }
    else if (json.is_number_float())
        value = json.get<double>();
    else if (json.is_number_integer())
    {
        // Only what fits a 32-bit integer; a wider integer leaves the value alone.
        if (json.is_number_unsigned())
        {
            auto u = json.get<std::uint64_t>();
            // An unsigned 3000000000 is above the 32-bit limit and changes nothing, although a
            // double could hold it.
            if (u <= static_cast<std::uint64_t>(kIntMax))
                value = static_cast<double>(u);
        }
        else
        {
            auto i = json.get<std::int64_t>();
            if (i >= kIntMin && i <= kIntMax)
                value = static_cast<double>(i);
        }
    }
    else if (json.is_boolean())
        value = json.get<bool>() ? 1.0 : 0.0;
    return value;
}

double& JsonValueMemberToDouble(double& value, const JsonValue& json)
{
    if (json.is_object())
    {
        // An object without "Value" leaves the caller's number untouched. The member itself is
        // converted without unwrapping it once more.
        if (const JsonValue* member = ValueMember(json))
            JsonValueToDouble(value, *member);
        return value;
    }
    return JsonValueToDouble(value, json);
}

// Raw tagged values on a file, outside any module bookkeeping.
namespace
{

// Reads tag and value in one piece, five bytes for a 32-bit type. On a wrong tag or too few bytes
// it goes back to the start, so the caller can try another type.
template <class T> bool RawRead(CFile& file, std::uint8_t tag, T& value)
{
    std::uint64_t start = file.GetPosition();
    std::uint8_t bytes[1 + sizeof(T)];
    if (file.Read(bytes, sizeof bytes) != sizeof bytes || bytes[0] != tag)
    {
        file.Seek(start);
        return false;
    }
    value = DecodeLE<T>(bytes + 1);
    return true;
}

template <class T> bool RawWrite(CFile& file, std::uint8_t tag, T value)
{
    std::uint8_t bytes[1 + sizeof(T)];
    bytes[0] = tag;
    // Tag and value are put together first and go out in a single write, in the layout RawRead
    // expects.
    EncodeLE(bytes + 1, value);
    file.Write(bytes, sizeof bytes);
    return true;
}

} // namespace

bool ReadIntFromFile(CFile& file, int& value)
{
    // The type of this variable fixes the number of bytes read. The caller's int is set on success
    // alone.
    std::int32_t v = 0;
    if (!RawRead(file, TagInt, v))
        return false;
    value = v;
    return true;
}

bool ReadFloatFromFile(CFile& file, float& value)
{
    return RawRead(file, TagFloat, value);
}

bool ReadStringFromFile(CFile& file, std::string& value)
{
    std::uint64_t start = file.GetPosition();
    std::uint32_t size = 0;
    // Tag and length are read together as one raw value. The length is compared with the bytes
    // left before a string of that size is allocated, and a failed check goes back to before the
    // tag.
    if (!RawRead(file, TagString, size) || size > file.Remaining())
    {
        file.Seek(start);
        return false;
    }
    std::string text(size, '\0');
    file.Read(text.data(), size);
    value = std::move(text);
    return true;
}

bool WriteIntToFile(CFile& file, int value)
{
    return RawWrite(file, TagInt, static_cast<std::int32_t>(value));
}
bool WriteFloatToFile(CFile& file, float value)
{
    return RawWrite(file, TagFloat, value);
}
bool WriteStringToFile(CFile& file, const std::string& value)
{
    // Refused before a byte is written, since the length would not fit its 32-bit field.
    if (value.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    RawWrite(file, TagString, static_cast<std::uint32_t>(value.size()));
    file.Write(value.data(), value.size());
    return true;
}

} // namespace Tarvex::FileIO

namespace Tarvex::Data::JSONDecorator
{

// Reads an optional Boolean and tells whether the JSON held it. In binary the value is read in its
// turn without a name, so the answer there is true.
bool ReadJsonBool(const FileIO::CDataFile& file, JsonNameID id, bool& value)
{
    if (!file.IsJson())
    {
        value = file.ReadBool(value);
        return true;
    }
    // Starts from the caller's value, which therefore stands if the member is missing or its text
    // is in neither list.
    Storage<bool> stored(StorageName(0, id), value);
    const FileIO::JsonValue& current = file.GetCurrentRJObject();
    // Looked up separately because ReadBool into a storage does not tell whether it found
    // anything. Either of the two names counts as present.
    bool present =
        current.is_object() && (current.contains(JsonName(id)) || current.contains(JsonFallbackName(id)));
    file.ReadBool(stored);
    value = stored.Get();
    return present;
}

} // namespace Tarvex::Data::JSONDecorator
