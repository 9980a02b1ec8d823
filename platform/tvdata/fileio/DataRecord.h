#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"

#include <concepts>

namespace Tarvex::Data
{

// The frame of every persistent record: a heap copy, and its stored form read from and
// written to a data file in either form.
//
// Versioning is static, in one of two shapes:
//  - `static constexpr int m_iVer = N;` with `static int GetVersion()` returning it, or
//  - `static CVersion Version()` together with `static Key KeyID()`.
// `Read` receives the stored version where the module knows it (binary), or -1 (JSON, or a
// record that reads its own leading format number). A record read into a freshly constructed
// record keeps the constructor's defaults for every value its stored version lacks.
class IDataRecord
{
public:
    virtual ~IDataRecord() = default;
    // A heap copy of the most derived record; the caller owns it (hold it in a std::unique_ptr).
    [[nodiscard]] virtual IDataRecord* Clone() const = 0;
    virtual IDataRecord& Read(const FileIO::CDataFile& file, int version) = 0;
    virtual void Write(FileIO::CDataFile& file) const = 0;

protected:
    IDataRecord() = default;
    IDataRecord(const IDataRecord&) = default;
    IDataRecord& operator=(const IDataRecord&) = default;
};

template <class T>
concept RecordWithIntVersion = requires
{
    {
        T::GetVersion()
        } -> std::convertible_to<int>;
};

template <class T>
concept RecordWithKey = requires
{
    {
        T::Version()
        } -> std::convertible_to<CVersion>;
    {
        T::KeyID()
        } -> std::convertible_to<Key>;
};

// The header of a record written on its own: the registered header of its key with the
// record's version, count 1 and an empty text.
template <RecordWithKey T> CKeyParam RecordHeader()
{
    return CKeyParam(T::KeyID(), T::Version(), {});
}

} // namespace Tarvex::Data
