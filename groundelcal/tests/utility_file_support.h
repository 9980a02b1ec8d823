#pragma once

// Test helpers of the utility and rail-track records: records written into one module of a
// data file of either form and read back the way a module reader does.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace UtilityFileSupport
{

using Tarvex::FileIO::CDataFile;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBinary = CDataFile::BinaryType;
constexpr int kJson = CDataFile::JsonType;

inline std::string FormName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == kJson ? "Json" : "Binary";
}

// One module of `count` records at the given module version. `writeRecord` writes record i
// with whatever record end it needs (`WithEnd` adds the module's end of record).
inline Bytes WriteModule(int fileType, int moduleVersion, int count,
                         const std::function<void(CDataFile&, int)>& writeRecord,
                         Tarvex::Data::Key key = Tarvex::Data::Key::SpecificUtilities)
{
    CDataFile out(nullptr, fileType);
    Tarvex::Data::CKeyParam header(key, Tarvex::CVersion(moduleVersion, 1), {});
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
inline void ReadModule(const Bytes& bytes, int fileType,
                       const std::function<void(const CDataFile&, int)>& readRecord)
{
    Tarvex::FileIO::CFile in(bytes);
    CDataFile file(&in, fileType);
    Tarvex::Data::CKeyParam header;
    ASSERT_TRUE(file.ReadHeader(header));
    if (fileType == kJson)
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

// `record` written alone with `write` and read back into a new record with `read`.
template <class T, class W, class R>
T RoundTrip(int fileType, int moduleVersion, const T& record, W write, R read)
{
    T into;
    const Bytes bytes =
        WriteModule(fileType, moduleVersion, 1, [&](CDataFile& file, int) { write(record, file); });
    ReadModule(bytes, fileType, [&](const CDataFile& file, int) { read(into, file); });
    return into;
}

// The plain case: `Write(file)` followed by the module's record end, `Read(file)`.
template <class T> T RoundTrip(int fileType, const T& record, int moduleVersion = 20)
{
    return RoundTrip(
        fileType, moduleVersion, record,
        [](const T& r, CDataFile& file)
        {
            r.Write(file);
            file.WriteEnd();
        },
        [](T& r, const CDataFile& file) { r.Read(file); });
}

} // namespace UtilityFileSupport
