#pragma once

// Internal: the state a data file and its copies share. Not part of the public interface.

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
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
JsonValue ParseJsonDocument(const std::uint8_t* data, std::size_t size, SReadWatch* watch = nullptr);

// Empties a document from its leaves up. The library frees an array or object by first moving
// everything it holds onto a list of its own, which for a large document takes about as long
// as reading it; emptied this way, each value is freed where it is.
void ReleaseJsonDocument(JsonValue& document);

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
    std::size_t m_parsedBytes = 0; // the largest text parsed
    std::vector<JsonReadFrame> m_readStack;
    JsonValue::const_iterator m_moduleCursor; // the next member ReadHeader looks at

    void JParse(const std::uint8_t* data, std::size_t size);
    void JEnsureParsed();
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
