#pragma once

// Records written into one module of a data file of either form and read back from a fresh
// data file over the bytes, the way a module reader does: the round trip of every record test.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/Keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace record_file
{

using Bytes = std::vector<std::uint8_t>;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;

inline constexpr int kBinary = CDataFile::BinaryType;
inline constexpr int kJson = CDataFile::JsonType;

inline std::string FormName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == kJson ? "Json" : "Binary";
}

// One module of `count` records at the given module version. `writeRecord` writes record i
// with whatever record end it needs (`WithEnd` adds the module's end of record).
inline Bytes WriteModule(int form, int moduleVersion, int count,
                         const std::function<void(CDataFile&, int)>& writeRecord, Key key = Key::Tunnels)
{
    CDataFile out(nullptr, form);
    Tarvex::Data::CKeyParam header(key, Tarvex::CVersion(moduleVersion, 0), {});
    header.SetCount(count);
    out.WriteHeader(header);
    for (int i = 0; i < count; ++i)
        writeRecord(out, i);
    out.WriteArrayEnd();
    out.WriteEnd();
    out.Close();
    return out.File().Data();
}

template <class F> std::function<void(CDataFile&, int)> WithEnd(F write)
{
    return [write](CDataFile& file, int i)
    {
        write(file, i);
        file.WriteEnd();
    };
}

// Calls `readRecord` once per record of the first module with the record current; each binary
// record is followed by the end-of-record step, as the module readers do.
inline void ReadModule(const Bytes& bytes, int form, const std::function<void(const CDataFile&, int)>& readRecord)
{
    Tarvex::FileIO::CFile in(bytes);
    CDataFile file(&in, form);
    Tarvex::Data::CKeyParam header;
    ASSERT_TRUE(file.ReadHeader(header));
    if (form == kJson)
    {
        int i = 0;
        for (const Tarvex::FileIO::JsonValue& element : file.GetCurrentRJObject())
        {
            file.SetCurrentRJObject(element);
            readRecord(file, i++);
            file.FinishCurrentObject();
        }
        return;
    }
    for (int i = 0; i < header.Count(); ++i)
    {
        readRecord(file, i);
        Tarvex::FileIO::ReadToElementEnd(file);
    }
}

// A JSON data file of one module whose records are the given values.
inline Bytes JsonModule(const Tarvex::FileIO::JsonValue& records)
{
    Tarvex::FileIO::JsonValue top = Tarvex::FileIO::JsonValue::object();
    top["Records"] = records;
    const std::string text = top.dump();
    return Bytes(text.begin(), text.end());
}

// How a record goes into a module and comes back. Most records write their values and leave
// the record end to the module; some write their own end. A record reads with Read(file), or
// with Read(file, version) given the stored version in the binary form and -1 in JSON.
struct WriteWithEnd
{
    template <class R> void operator()(const R& record, CDataFile& file) const
    {
        record.Write(file);
        file.WriteEnd();
    }
};

struct WriteOwnEnd
{
    template <class R> void operator()(const R& record, CDataFile& file) const { record.Write(file); }
};

struct ReadRecord
{
    template <class R> void operator()(R& record, const CDataFile& file) const
    {
        if constexpr (requires { record.Read(file); })
            record.Read(file);
        else
            record.Read(file, file.IsJson() ? -1 : file.Version());
    }
};

// Reads the one record of `bytes` into `into`. A record read with its stored version is read
// whole, so in the binary form it must take exactly the values its writer wrote; a record read
// through its module leaves the rest of the record to the module's end-of-record step.
template <class R, class Read = ReadRecord> void ReadOneRecord(const Bytes& bytes, int form, R& into, Read read = {})
{
    ReadModule(bytes, form,
               [&](const CDataFile& file, int)
               {
                   read(into, file);
                   if (file.IsBinary() && !requires { into.Read(file); })
                   {
                       EXPECT_TRUE(file.PeekObjectEnd()) << "the record reads every value it wrote, and no more";
                   }
               });
}

// `record` written alone in a module and read back into `into`.
template <class R, class Write = WriteWithEnd, class Read = ReadRecord>
void RoundTripInto(const R& record, R& into, int form, int moduleVersion = 7, Write write = {}, Read read = {})
{
    ReadOneRecord(WriteModule(form, moduleVersion, 1, [&](CDataFile& file, int) { write(record, file); }), form,
                  into, read);
}

template <class R, class Write = WriteWithEnd, class Read = ReadRecord>
R RoundTrip(const R& record, int form, int moduleVersion = 7, Write write = {}, Read read = {})
{
    R into;
    RoundTripInto(record, into, form, moduleVersion, write, read);
    return into;
}

// A module holding one record that `writeRecord` writes (the record end is added here), for
// files that tests build by hand.
class OneRecordFile
{
public:
    OneRecordFile(int form, int moduleVersion, const std::function<void(CDataFile&)>& writeRecord)
        : m_form(form),
          m_bytes(WriteModule(form, moduleVersion, 1, WithEnd([&](CDataFile& file, int) { writeRecord(file); })))
    {
    }

    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()); }

    template <class R> void ReadInto(R& record) const { ReadOneRecord(m_bytes, m_form, record); }

private:
    int m_form;
    Bytes m_bytes;
};

} // namespace record_file
