#pragma once

// Internal: the state a data file and its copies share. Not part of the public interface.

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Tarvex::FileIO::detail
{

// Data files nest a few levels deep; the JSON library copies, compares and writes nested values
// recursively, so a hostile depth is refused before parsing.
inline constexpr int kMaxJsonDepth = 512;

// The JSON text as a document, members in the order written; a name an object holds twice
// keeps its first place and takes its last value. Malformed text throws the JSON library's
// parse error; a value followed by anything but white space (even where the library would stop
// at a NUL byte) throws CDataFileException, as does nesting deeper than 512 levels.
// `watch`, when given, follows the parse through the bytes and can stop it (a stopped parse
// fails as one of a text cut short).
// With `outline`, the text is checked as a whole but only the document's outline is built:
// each structured element of an array the top object holds is a text place (below), parsed
// when it is read.
JsonValue ParseJsonDocument(const std::uint8_t* data, std::size_t size, SReadWatch* watch = nullptr,
                            bool outline = false);

// A value standing for the part of the text from `start`, `length` bytes long, that is not
// parsed yet. Parsed text holds no binary value, so this one cannot be met in a file.
// Places are numbered in the order of the text.
struct STextPlace
{
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    std::uint64_t number = 0;
};
inline constexpr std::uint8_t kTextPlaceSubtype = 0x54;
inline JsonValue MakeTextPlace(const STextPlace& place)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&place);
    return JsonValue::binary(std::vector<std::uint8_t>(bytes, bytes + sizeof place), kTextPlaceSubtype);
}
inline bool IsTextPlace(const JsonValue& value)
{
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == kTextPlaceSubtype && value.get_binary().size() == sizeof(STextPlace);
}
inline STextPlace TextPlaceOf(const JsonValue& value)
{
    STextPlace place;
    std::memcpy(&place, value.get_binary().data(), sizeof place);
    return place;
}

// Empties a document from its leaves up. The library frees an array or object by first moving
// everything it holds onto a list of its own, which for a large document takes about as long
// as reading it; emptied this way, each value is freed where it is.
void ReleaseJsonDocument(JsonValue& document);

// Parses the text places of a document ahead of its reading, in the order of the text, on a few
// threads of their own, holding at most a few megabytes of text parsed ahead: the reading finds
// the next records ready while it takes the values of this one.
class CPlaceParser
{
public:
    CPlaceParser(std::span<const std::uint8_t> text, std::vector<STextPlace> places);
    CPlaceParser(const CPlaceParser&) = delete;
    CPlaceParser& operator=(const CPlaceParser&) = delete;
    ~CPlaceParser(); // stops the threads and waits for them
    // The document of the place, taken from the threads; nothing when the reading has passed it
    // already or a thread could not parse it (the caller parses it itself). Places before it
    // that were parsed and not taken are let go.
    std::optional<JsonValue> Take(const STextPlace& place);
    // A record the reading is done with, freed on a parsing thread (the one that made it, when
    // the record was parsed ahead), not on the reading's.
    void Done(const STextPlace& place, JsonValue&& value);

private:
    void Run(std::size_t worker);
    std::size_t IndexOf(const STextPlace& place) const;
    std::size_t WorkerOf(std::size_t index) const { return index % m_threadCount; }
    // Whether the place at `index` may be parsed now: it is the one the reading waits for, or
    // the text from there to the end of this place is within what may be held parsed ahead.
    bool HasRoom(std::size_t index) const;

    std::span<const std::uint8_t> m_text;
    std::vector<STextPlace> m_places; // in the order of the text
    std::mutex m_mutex;
    std::condition_variable m_room;     // the threads wait for room, or for a record to free
    std::condition_variable m_readyOne; // the reading waits for its record
    enum class EState : std::uint8_t
    {
        Waiting,
        Ready,
        Failed,
        Gone
    };
    struct SSlot
    {
        EState state = EState::Waiting;
        JsonValue value;
    };
    std::vector<SSlot> m_slots;  // by index in m_places
    std::size_t m_wanted = 0;    // places before it are of no more use
    std::vector<std::vector<JsonValue>> m_done; // by thread: records to free
    bool m_stop = false;
    std::size_t m_threadCount = 1; // set before the threads start
    std::size_t m_running = 0;
    std::size_t m_idle = 0; // threads waiting for room
    bool m_readerWaits = false;
    std::vector<std::thread> m_threads;
};

// The outline of a JSON text (ParseJsonDocument with `outline`) made on a thread of its own
// while the text is still being read into memory: a large file's reading and its outline take
// about as long each, and overlapped the open waits for one of them only. The parse follows the
// bytes as they arrive; whatever it could not make of them (a fault, a value longer than what
// it waits for at a time, a stop) leaves no outline, and the text is parsed again once whole,
// which is what meets and names any fault.
class COutlineAhead
{
public:
    // For the text that will be read to `text` (its room set aside): null when no thread can be
    // started.
    static std::unique_ptr<COutlineAhead> Start(const std::uint8_t* text);
    COutlineAhead(const COutlineAhead&) = delete;
    COutlineAhead& operator=(const COutlineAhead&) = delete;
    ~COutlineAhead(); // stops the parse and waits for it

    // The first `bytes` of the text are in place.
    void Arrived(std::size_t bytes);
    // No more will come: the text is its first `size` bytes.
    void Complete(std::size_t size);
    // The outline of the whole text, when these are its bytes and the parse made one: waited for,
    // its progress told to `watch`, whose stop gives it up.
    std::optional<JsonValue> Take(const std::uint8_t* text, std::size_t size, SReadWatch* watch);
    // For the parse: waits until `want` bytes are in place, no more will come or the parse is
    // given up, and says how many are in place.
    std::size_t WaitFor(std::size_t want);

private:
    explicit COutlineAhead(const std::uint8_t* text) : m_text(text) {}
    void Run();
    void Stop();

    const std::uint8_t* m_text;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_arrived = 0;
    bool m_complete = false;
    bool m_finished = false;
    std::optional<JsonValue> m_outline;
    SReadWatch m_progress; // the parse's own: its stop gives the parse up
    std::thread m_thread;
};

class DataFileState
{
public:
    DataFileState(CFile* file, int fileType, bool flag);
    DataFileState(const DataFileState&) = delete;
    DataFileState& operator=(const DataFileState&) = delete;
    ~DataFileState();

    CFile& F() { return *m_file; }
    bool IsJson() const { return m_fileType == CDataFile::JsonType; }
    void Attach(CFile* file, const std::shared_ptr<DataFileState>& self);

    CFile* m_file = nullptr;
    std::unique_ptr<CFile> m_ownFile;
    int m_fileType = CDataFile::BinaryType;
    bool m_flag = false;
    std::filesystem::path m_realPath;
    int m_codepage = -1;
    int m_version = 0;
    bool m_lossless = false;
    bool m_dimensions = false;

    // ---- binary writing
    struct WriteFrame
    {
        std::uint64_t lengthPos; // where the frame's length goes
        bool object;             // a record's own header rather than a module
        int depth = 0;           // objects and arrays open inside the frame
        bool armed = false;      // the module's array was closed: the next end ends the module
    };
    std::vector<WriteFrame> m_writeFrames;
    int m_fileDepth = 0;

    void BPut(const void* data, std::size_t size) { F().Write(data, size); }
    void BTag(std::uint8_t tag) { BPut(&tag, 1); }
    template <class T> void BRaw(T value);
    void BRawString(std::string_view text);
    void BWriteHeader(const Data::CKeyParam& header, bool object);
    void BWriteEnd(bool object);
    void BStructStart();
    void BObjectEnd();
    void BArrayEnd();
    void BCloseFrame();

    // ---- binary reading
    struct ReadFrame
    {
        std::uint64_t end; // just past the frame's end mark
        bool object;
        int savedVersion;
        CVersion version;
    };
    std::vector<ReadFrame> m_readFrames;

    std::uint64_t Pos() { return F().GetPosition(); }
    std::uint64_t Avail() { return m_readFrames.empty() ? F().GetLength() : m_readFrames.back().end; }
    std::uint64_t Limit() { return m_readFrames.empty() ? F().GetLength() : m_readFrames.back().end - 1; }
    int BPeek();
    void BNeed(std::uint64_t size);
    [[noreturn]] void BFail(const std::string& what);
    [[noreturn]] void BMismatch(std::string_view expected, int tag);
    std::uint8_t BTakeTag(std::initializer_list<std::uint8_t> accepted, std::string_view expected);
    template <class T> T BRead();
    std::string BReadRawString();
    void BSkipPayload(std::uint8_t tag);
    bool BReadHeader(Data::CKeyParam& header, bool object);
    bool BToRecordEnd();
    bool BToModuleEnd();
    void BPopTo(std::size_t size);
    void BLeaveAllFrames();
    double BReadReal();
    std::int64_t BReadInteger(std::int64_t min, std::int64_t max, std::string_view expected);

    // ---- JSON writing
    // The text is written as the values come, in the layout of a tab-indented dump of the
    // whole document, and handed to the file in pieces: no document is ever built.
    struct JsonWriteFrame
    {
        bool array = false;
        bool moduleArray = false;
        bool empty = true; // nothing written inside yet: closes as "[]" or "{}"
        int plain = 0;
        std::vector<std::string> names; // an object's members so far, for repeated labels
    };
    std::vector<JsonWriteFrame> m_writeStack; // the top object first, while the text is open
    bool m_writeStarted = false;
    bool m_moduleArmed = false;
    // A module whose array was ended but not yet closed in the text: a module written again at
    // once continues that array.
    bool m_moduleClosePending = false;
    JsonWriteFrame m_pendingModule;
    std::string m_lastModule;
    std::vector<std::string> m_writtenModules;
    std::string m_out; // text not yet handed to the file
    std::function<bool(std::string_view)> m_sink;
    bool m_sinkRefused = false;
    std::unique_ptr<nlohmann::detail::serializer<JsonValue>> m_serializer;

    JsonWriteFrame& JTop();
    // Starts the next value of the open object or array: the separator, the indent and, in an
    // object, the member's name.
    void JBeginValue(const StorageName* name);
    // The same with the member's name given (none in an array).
    void JBeginMember(const std::string* member);
    void JAdd(const StorageName* name, const JsonValue& value);
    void JAddNumber(const StorageName* name, double value);
    void JStartStructure(const StorageName* name, bool array);
    void JEndStructure();
    void JSettleModule();
    void JDoubles(const StorageName* name, std::span<const double> values);
    void JFinishText();
    void JHandOver(bool all);
    void JPutNumber(const StorageName* name, double value, int dimension);
    JsonValue JNumber(double value) const;
    JsonValue JFloat(float value) const;

    // ---- JSON reading
    struct JsonReadFrame
    {
        const JsonValue* node;
        std::size_t cursor = 0;
        int plain = 0;
        // Where in an object the next look-up starts: members are read in the order they were
        // written, so the one after the last found is nearly always the next one asked for.
        std::size_t hint = 0;
    };
    std::unique_ptr<JsonValue> m_readDoc;
    // The text behind the document's text places: the file's own bytes, or the text this state
    // holds (m_readText) when it parsed another file; and the places parsed so far.
    std::span<const std::uint8_t> m_text;
    std::vector<std::uint8_t> m_readText;
    struct SOpened
    {
        JsonValue* value;
        STextPlace place;
    };
    std::vector<SOpened> m_opened;
    std::unique_ptr<CPlaceParser> m_placeParser;
    std::size_t m_parsedBytes = 0; // the largest text parsed
    std::vector<JsonReadFrame> m_readStack;
    JsonValue::const_iterator m_moduleCursor; // the next member ReadHeader looks at

    // Reads the document's outline from the text (ParseJsonDocument, or the one made while the
    // file's own text was read), which must stay as it is while the document is read.
    void JParse(const std::uint8_t* data, std::size_t size, SReadWatch* watch);
    void JEnsureParsed();
    // The value itself; a text place is parsed first, in place. A record parsed before it that
    // no read is in goes back to its place, so the reading holds one record's document at a time.
    const JsonValue& JOpen(const JsonValue& value);
    // Forgets the parsed places inside `value` (about to be freed).
    void JForgetOpened(const JsonValue& value);
    // The text is about to go: nothing may parse it ahead any more.
    void JStopPlaceParser() { m_placeParser.reset(); }
    JsonReadFrame& JReadTop();
    // The next value for a read: labelled reads look the member up (nullptr when absent), plain
    // reads take the next position (throwing when there is none).
    const JsonValue* JGet(const StorageName* name);
    const JsonValue& JRequire(const StorageName* name);
    // The field of the value the last JGet found, as the JSON form names it.
    std::string JFieldName(const StorageName* name);
    [[noreturn]] void JFail(const std::string& what);

    // ---- both forms
    bool ReadToEnd(int scope);
    void SetModHeadZero();
};

template <class T> void DataFileState::BRaw(T value)
{
    std::uint8_t bytes[sizeof(T)];
    codec::EncodeLE(bytes, value);
    BPut(bytes, sizeof(T));
}

template <class T> T DataFileState::BRead()
{
    BNeed(sizeof(T));
    T value = codec::DecodeLE<T>(F().Data().data() + Pos());
    F().Seek(Pos() + sizeof(T));
    return value;
}

} // namespace Tarvex::FileIO::detail
