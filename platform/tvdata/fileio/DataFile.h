#pragma once

#include "tvdata/fileio/File.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Storage.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/geometry/Vec.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::FileIO
{

// Every read or write failure of the data-file layer: data cut short, malformed or hostile
// data, a value of the wrong kind, unbalanced structure. The module protocol catches it.
// A failure of the disk itself carries the system's reason, for the message the user sees.
class CDataFileException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    CDataFileException(const std::string& what, std::string reason)
        : std::runtime_error(what), m_reason(std::move(reason))
    {
    }
    // The system's own words ("No space left on device"); empty for a fault of the data.
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_reason;
};

// A value the file holds that its field cannot take: an integer beyond the field's range or
// not whole, a count that is negative or more than the file holds. Nothing of the record can
// stand for it, so the record is not read; the message names the value's field as the JSON
// form does (its member name, "$0"... for an unlabelled value of an object, its place in an
// array) and, once the module loop knows it, the record's number in its module.
class CDataValueException : public CDataFileException
{
public:
    explicit CDataValueException(std::string problem);
    // "9223372036854775808 is not a whole number from -2147483648 to 2147483647"
    const std::string& Problem() const { return m_problem; }
    const std::string& Field() const { return m_field; }
    void SetField(std::string field);
    // 0 until the record's number is known (1-based).
    int Record() const { return m_record; }
    void SetRecord(int record);
    // For the user: "Record 2, field "id9131": 9223372036854775808 is not ...".
    std::string Account() const;

private:
    void Describe();
    std::string m_problem;
    std::string m_field;
    int m_record = 0;
    std::string m_text;

public:
    const char* what() const noexcept override { return m_text.c_str(); }
};

using JsonValue = nlohmann::ordered_json;

// Reader and writer of module-structured data files in a binary form (file type 0) and a JSON
// form (file type 4). The binary encoding is described in docs/data-file-format.md.
//
// A file is a header followed by modules. A module starts with `WriteHeader` (a CKeyParam),
// holds records, and ends with `WriteArrayEnd` at module level followed by `WriteEnd`. Each
// record ends with `WriteEnd`. Values are written plain (read back by position) or labelled
// with a StorageName (the JSON form stores them under the id's member name). Reads are const,
// as record readers receive a const data file; the reading state is held behind it.
//
// Copies share the file, the reading and writing state and the options.
class CDataFile
{
public:
    static constexpr int BinaryType = 0;
    static constexpr int JsonType = 4;

    // `file` may be null: the data file then works on a file of its own (see `File`).
    // File type 0 is the binary form, 4 the JSON form; any other type throws
    // std::invalid_argument. `flag` is kept and has no effect.
    explicit CDataFile(CFile* file, int fileType = BinaryType, bool flag = false);
    CDataFile(const CDataFile& other);
    CDataFile& operator=(const CDataFile& other);
    virtual ~CDataFile();

    // ---- form and settings
    virtual bool IsJson() const;
    bool IsBinary() const { return !IsJson(); }
    int FileType() const;
    CFile& File() const;
    void SetFile(CFile* file);
    void SetRealFilePath(const std::filesystem::path& path);
    const std::filesystem::path& RealFilePath() const;
    void SetLegacyCodepage(int codepage);
    int LegacyCodepage() const;
    // Major version of the module (or embedded record) being read; set by ReadHeader.
    int Version() const;
    void SetVersion(int version) const;
    // Doubles written as explicit strings of their round-trip digits, which every JSON reader
    // takes exactly; otherwise JSON numbers of the same digits (this reader reads them back
    // exactly, a reader that parses numbers in less than double precision may not).
    bool GetLossless() const;
    void SetLossless(bool lossless);
    // Labelled values with a unit dimension written as {"Value": v, "Dimension": d}.
    bool GetDimensions() const;
    void SetDimensions(bool dimensions);

    // JSON form: the text goes to `sink` in pieces as it is written, not into the file. Once the
    // sink refuses a piece, nothing more is given to it (the sink's owner knows why).
    void SetTextSink(std::function<bool(std::string_view)> sink);

    // Completes a write: the JSON form puts the rest of its text into the file (or the sink); both forms check that every
    // module was ended. Throws CDataFileException when the structure is left open.
    void Close();

    // ---- modules and ends
    // `object` false: a module at file level; true: a record written on its own inside a record.
    void WriteHeader(const Data::CKeyParam& header, bool object = false);
    // Reads the next header. At module level any unread rest of the previous module is skipped
    // first. False when no module is left; throws when the header is cut short or malformed.
    bool ReadHeader(Data::CKeyParam& header, bool object = false) const;
    // Ends a record; after `WriteArrayEnd` at module level it ends the module; with `object`
    // true and nothing open inside a record header of its own, it ends that record.
    void WriteEnd(bool object = false);
    // Binary: consumes the end of the current record (skipping values the reader left unread),
    // or with `object` true the end of a record that has its own header. False when the module
    // end comes first (not consumed). JSON: nothing, true.
    bool ReadEnd(bool object = false, bool unused = false) const;
    // Scope 1: to the end of the current record; scope 2: to the end of the current module,
    // which leaves the reader at module level. True on success; also true when already there.
    bool ReadToEnd(int scope) const;
    bool ReadToModuleEnd() const { return ReadToEnd(2); }
    // Binary: whether a record end or the module end comes next. JSON: false.
    bool PeekObjectEnd() const;
    bool PeekModuleEnd() const;
    // Returns the reader to module level: whatever of the current module is left is passed
    // over, so that the next ReadHeader starts at the next header.
    void SetModHeadZero() const;
    // Throws CDataFileException when the version of the header being read is newer than
    // `supported` (major, then minor).
    void CheckVersion(const CVersion& supported) const;

    // ---- structure (binary: no bytes, only bookkeeping)
    // Inside an array the id is not used: the object or array becomes the next element.
    void WriteObjectStart(JsonNameID id = 0, int dimension = 0);
    void WriteObjectEnd(int dimension = 0);
    void WriteArrayStart(JsonNameID id = 0, int dimension = 0);
    // At module level this closes the module's array; the next WriteEnd ends the module.
    void WriteArrayEnd(int dimension = 0);

    // ---- JSON navigation (binary: selections succeed, finishing does nothing)
    // Parses the file's bytes (or the file at the path) and makes the top object current.
    void ParseJson();
    void ParseJson(const std::filesystem::path& path);
    // Make the member (object / array) of the current object current; false when it is
    // absent or of another kind, and the current value stays.
    bool SelectCurrentObject(JsonNameID id) const;
    bool SelectCurrentArray(JsonNameID id) const;
    bool SelectValueArray(JsonNameID id) const { return SelectCurrentArray(id); }
    const JsonValue& GetCurrentRJObject() const;
    // Makes a value of the parsed document current (an element of the current array).
    void SetCurrentRJObject(const JsonValue& value) const;
    // Makes an array of the parsed document current; false when the value is not an array.
    bool SetCurrentRJArray(const JsonValue& value) const;
    // Makes the first element of the current array current; throws when there is none.
    void SetBaseArrayRJItem() const;
    // Return to the value that was current before; throws when nothing is left to finish.
    void FinishCurrentObject(bool unused = true) const;
    void FinishCurrentArray(bool unused = true) const;
    void FinishCurrentArrayAndObject(bool unused = true) const;
    // Gives back the memory of a member of the top object (a module) once it is read: it reads
    // as an empty array from then on. Nothing is done for a value that is no such member, or
    // while the member is current.
    void ReleaseJsonModule(const JsonValue& module) const;

    // ---- values
    // Plain values are written without label and read back by position (in the JSON form:
    // elements of the current array, or members "$0", "$1"... of the current object).
    // Labelled values are stored under their name in the JSON form; a labelled read of an
    // absent member throws, a Storage read of it leaves the value unchanged.
    // Dimension arguments are accepted and the value is stored as it is (SI).
    void WriteInt(int value);
    void WriteInt(const StorageName& name, int value);
    void WriteInt(const Storage<int>& value);
    int ReadInt() const;
    int ReadInt(const StorageName& name) const;
    void ReadInt(Storage<int>& value) const;
    // A count read plainly and checked: never negative and never more than the bytes left.
    int ReadCount() const;

    void WriteInt64(std::int64_t value);
    void WriteInt64(const StorageName& name, std::int64_t value);
    std::int64_t ReadInt64() const;
    std::int64_t ReadInt64(const StorageName& name) const;

    void WriteChar(char value);
    void WriteChar(const StorageName& name, char value);
    char ReadChar() const;
    char ReadChar(const StorageName& name) const;

    void WriteFloat(float value, int dimension = 0);
    void WriteFloat(const StorageName& name, float value);
    void WriteFloat(const Storage<float>& value);
    float ReadFloat(int dimension = 0) const;
    float ReadFloat(const StorageName& name) const;
    void ReadFloat(Storage<float>& value) const;

    void WriteDouble(double value, int dimension = 0);
    void WriteDouble(const StorageName& name, double value);
    void WriteDouble(const Storage<double>& value);
    double ReadDouble(int dimension = 0) const;
    double ReadDouble(const StorageName& name) const;
    void ReadDouble(Storage<double>& value) const;

    void WriteString(std::string_view value);
    void WriteString(const StorageName& name, std::string_view value);
    void WriteString(const Storage<std::string>& value);
    std::string ReadString() const;
    std::string ReadString(const StorageName& name) const;
    void ReadString(Storage<std::string>& value) const;

    // Binary: one character, 1 or 0. JSON: the true or false text.
    void WriteBool(bool value, std::string_view trueText = "YES", std::string_view falseText = "NO");
    void WriteBool(const StorageName& name, bool value, std::string_view trueText = "YES",
                   std::string_view falseText = "NO");
    void WriteBool(JsonNameID id, bool value, std::string_view trueText, std::string_view falseText);
    void WriteBool(const Storage<bool>& value, std::string_view trueText = "YES",
                   std::string_view falseText = "NO");
    // Texts are alternatives separated by "|", compared without case; a text that matches
    // neither list gives `defaultValue`. A stored character or number is true when non-zero.
    bool ReadBool(bool defaultValue = false, std::string_view trueTexts = "YES|Y",
                  std::string_view falseTexts = "NO|N") const;
    bool ReadBool(const StorageName& name, bool defaultValue = false, std::string_view trueTexts = "YES|Y",
                  std::string_view falseTexts = "NO|N") const;
    void ReadBool(Storage<bool>& value, std::string_view trueTexts = "YES|Y",
                  std::string_view falseTexts = "NO|N") const;

    void WriteVdouble2(const Vec2<double>& value, int dimension = 0);
    void WriteVdouble2(const StorageName& name, const Vec2<double>& value);
    Vec2<double> ReadVdouble2(int dimension = 0) const;
    Vec2<double> ReadVdouble2(const StorageName& name) const;
    void WriteVdouble3(const Vec3<double>& value, int dimension = 0);
    void WriteVdouble3(const StorageName& name, const Vec3<double>& value);
    Vec3<double> ReadVdouble3(int dimension = 0) const;
    Vec3<double> ReadVdouble3(const StorageName& name) const;
    void WriteVsingle2(const Vec2<float>& value, int dimension = 0);
    void WriteVsingle2(const StorageName& name, const Vec2<float>& value);
    Vec2<float> ReadVsingle2(int dimension = 0) const;
    Vec2<float> ReadVsingle2(const StorageName& name) const;
    void WriteVsingle3(const Vec3<float>& value, int dimension = 0);
    void WriteVsingle3(const StorageName& name, const Vec3<float>& value);
    Vec3<float> ReadVsingle3(int dimension = 0) const;
    Vec3<float> ReadVsingle3(const StorageName& name) const;

    // A list of integers (for example object numbers).
    void WriteList(const std::vector<int>& value);
    void WriteList(const StorageName& name, const std::vector<int>& value);
    std::vector<int> ReadList() const;
    std::vector<int> ReadList(const StorageName& name) const;

    // A run of doubles in one value (binary: one tag, the count, then the numbers; JSON: an array
    // of numbers), for results that come in large numbers. The read replaces `values`; its
    // count is checked against the bytes left before anything is allocated.
    void WriteDoubles(const StorageName& name, std::span<const double> values);
    void ReadDoubles(const StorageName& name, std::vector<double>& values) const;

    friend int ReadFormatNumber(const CDataFile& file);

protected:
    std::shared_ptr<detail::DataFileState> m_state;
};

// The format number a record stores before its values (plain, as ReadInt). A negative one
// names no layout the record was ever written in: the record is refused by name
// (CDataValueException) rather than read in a layout it does not have.
int ReadFormatNumber(const CDataFile& file);

// The end-of-record step of binary record readers: at a record end it skips to the end of the
// record, then at a module end it skips to the end of the module and returns to module level.
// Nothing happens for a JSON data file.
void ReadToElementEnd(const CDataFile& file);

// `count` items read one after another by `read` (given each new item to fill), the list
// growing as they are read. A count read from a file is bounded by the bytes left, but an item
// in memory can be many times its bytes in the file: nothing is sized by the count in advance,
// so a damaged count costs no more memory than the items actually there.
template <class T, class Read> std::vector<T> ReadGrowing(int count, Read read)
{
    std::vector<T> items;
    for (int i = 0; i < count; ++i)
    {
        read(items.emplace_back());
    }
    return items;
}

// Numbers straight out of the JSON value tree. A string gives a special value ("NaN",
// "Infinity", "1.#QNAN", "<N>"...) or what strtod reads from its start (0 when nothing);
// a double gives itself, an integer that fits 32 bits gives itself, true 1 and false 0;
// anything else leaves `value` unchanged. Returns `value`.
double& JsonValueToDouble(double& value, const JsonValue& json);
// As JsonValueToDouble; an object gives its member "Value" (unchanged when it has none).
double& JsonValueMemberToDouble(double& value, const JsonValue& json);

} // namespace Tarvex::FileIO

namespace Tarvex::Data::JSONDecorator
{
// Reads the Boolean member `id` of the current object into `value`; an absent member leaves
// it unchanged. Returns whether the member was there.
bool ReadJsonBool(const FileIO::CDataFile& file, JsonNameID id, bool& value);
} // namespace Tarvex::Data::JSONDecorator
