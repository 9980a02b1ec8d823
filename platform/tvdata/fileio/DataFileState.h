#pragma once

// Internal: the state a data file and its copies share. Not part of the public interface.

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Tarvex::FileIO::detail
{

// The JSON text as a document, members in the order written; a name an object holds twice
// keeps its first place and takes its last value. Malformed text throws the JSON library's
// parse error.
// `watch`, when given, follows the parse through the bytes and can stop it (a stopped parse
// fails as one of a text cut short).
JsonValue ParseJsonDocument(const std::uint8_t* data, std::size_t size, SReadWatch* watch = nullptr);

class DataFileState
{
public:
    DataFileState(CFile* file, int fileType, bool flag);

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
    bool m_lossless = true;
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
    struct JsonWriteFrame
    {
        JsonValue* node;
        int plain = 0;
        bool moduleArray = false;
    };
    std::unique_ptr<JsonValue> m_writeDoc;
    std::vector<JsonWriteFrame> m_writeStack;
    bool m_moduleArmed = false;

    JsonWriteFrame& JTop();
    JsonValue& JAdd(const StorageName* name, JsonValue value);
    // Room for one more member in a JSON object, made without copying the members it holds.
    static void JMakeRoomForMember(JsonValue& object);
    void JPutNumber(const StorageName* name, double value, int dimension);
    JsonValue JNumber(double value) const;
    JsonValue JFloat(float value) const;

    // ---- JSON reading
    struct JsonReadFrame
    {
        const JsonValue* node;
        std::size_t cursor = 0;
        int plain = 0;
    };
    std::unique_ptr<JsonValue> m_readDoc;
    std::vector<JsonReadFrame> m_readStack;
    JsonValue::const_iterator m_moduleCursor; // the next member ReadHeader looks at

    void JParse(const std::uint8_t* data, std::size_t size);
    void JEnsureParsed();
    JsonReadFrame& JReadTop();
    // The next value for a read: labelled reads look the member up (nullptr when absent), plain
    // reads take the next position (throwing when there is none).
    const JsonValue* JGet(const StorageName* name);
    const JsonValue& JRequire(const StorageName* name);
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
