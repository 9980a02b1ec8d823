#pragma once

// Writes records into a one-module data file and reads them back from a fresh data file over a
// copy of the bytes, as a saved and reopened file would be.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/JsonNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace record_test
{

using Tarvex::CVersion;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::CFile;

inline constexpr int kBinary = CDataFile::BinaryType;
inline constexpr int kJson = CDataFile::JsonType;

// One module holding one record whose stored values `writeRecord` writes.
class OneRecordFile
{
public:
    OneRecordFile(int type, int version, const std::function<void(CDataFile&)>& writeRecord) : m_type(type)
    {
        CFile written;
        CDataFile w(&written, type);
        CKeyParam header(Key::Tunnels, CVersion(version, 0), {});
        header.SetCount(1);
        w.WriteHeader(header);
        writeRecord(w);
        w.WriteEnd();
        w.WriteArrayEnd(0);
        w.WriteEnd();
        w.Close();
        m_bytes = written.Data();
    }

    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()); }

    // Reads the record into `record` with the module's version, and checks that the reader
    // took exactly the values of the record.
    template <class R> void ReadInto(R& record) const
    {
        CFile file(m_bytes);
        CDataFile r(&file, m_type);
        CKeyParam header;
        ASSERT_TRUE(r.ReadHeader(header));
        if (r.IsJson())
        {
            r.SetCurrentRJObject(r.GetCurrentRJObject().at(0));
            record.Read(r, -1);
            r.FinishCurrentObject();
        }
        else
        {
            record.Read(r, r.Version());
            EXPECT_TRUE(r.PeekObjectEnd()) << "the record reads every value it wrote, and no more";
            EXPECT_TRUE(r.ReadEnd());
        }
    }

private:
    int m_type;
    std::vector<std::uint8_t> m_bytes;
};

template <class R> R RoundTrip(const R& record, int type, int version)
{
    OneRecordFile file(type, version, [&record](CDataFile& w) { record.Write(w); });
    R read;
    file.ReadInto(read);
    return read;
}

inline std::string FormName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == kJson ? "Json" : "Binary";
}

} // namespace record_test
