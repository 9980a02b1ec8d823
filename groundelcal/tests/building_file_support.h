#pragma once

// Test helpers of the building records: a module of records written to a data file of
// either form, and read back the way the file modules do.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include <cstdint>
#include <functional>
#include <vector>

namespace BuildingFileSupport
{

using Tarvex::FileIO::CDataFile;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBinary = CDataFile::BinaryType;
constexpr int kJson = CDataFile::JsonType;

// One module holding `count` records; writeRecord writes record i (its values only; the
// record end is added here). `moduleVersion` is the major version stored in the header.
inline Bytes WriteModule(int fileType, int moduleVersion, int count,
                         const std::function<void(CDataFile&, int)>& writeRecord,
                         Tarvex::Data::Key key = Tarvex::Data::Key::SpecificBuildings)
{
    CDataFile out(nullptr, fileType);
    Tarvex::Data::CKeyParam header(key, Tarvex::CVersion(moduleVersion, 1), {});
    header.SetCount(count);
    out.WriteHeader(header);
    for (int i = 0; i < count; ++i)
    {
        writeRecord(out, i);
        out.WriteEnd();
    }
    out.WriteArrayEnd();
    out.WriteEnd();
    out.Close();
    return out.File().Data();
}

// Reads the first module: readRecord is called once per record with the record current; the
// end-of-record step follows each record, as the module readers do.
inline void ReadModule(const Bytes& bytes, int fileType, const std::function<void(const CDataFile&, int)>& readRecord)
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

// A JSON data file of one module whose records are the given values.
inline Bytes JsonModule(const Tarvex::FileIO::JsonValue& records)
{
    Tarvex::FileIO::JsonValue top = Tarvex::FileIO::JsonValue::object();
    top["Records"] = records;
    const std::string text = top.dump();
    return Bytes(text.begin(), text.end());
}

// A record written alone in a module of the given form and read back into `into`.
template <class T>
void RoundTrip(const T& record, T& into, int fileType, int moduleVersion = 7)
{
    const Bytes bytes =
        WriteModule(fileType, moduleVersion, 1, [&](CDataFile& file, int) { record.Write(file); });
    ReadModule(bytes, fileType, [&](const CDataFile& file, int) { into.Read(file); });
}

template <class T>
T RoundTrip(const T& record, int fileType, int moduleVersion = 7)
{
    T into;
    RoundTrip(record, into, fileType, moduleVersion);
    return into;
}

} // namespace BuildingFileSupport
