#pragma once

// TEMPORARY. The platform's named-entity base has not landed yet; until it does, the
// utility and rail-track records take their name from this small base of the same shape
// (a stored name with the label that every record name carries). Replace the base class by
// the platform's `Tarvex::NamedEntity` and delete this file once that exists.

#include "tvdata/fileio/DataFile.h"

#include <string>

namespace Groundel::Pending
{

class NamedEntity
{
public:
    static constexpr Tarvex::StorageName kNameLabel{0, 1229};

    explicit NamedEntity(std::string name = {}) : m_name(kNameLabel, std::move(name)) {}
    NamedEntity(const NamedEntity&) = default;
    NamedEntity& operator=(const NamedEntity&) = default;
    virtual ~NamedEntity() = default;

    const std::string& Name() const { return m_name.Get(); }
    void SetName(std::string name) { m_name.Set(std::move(name)); }

protected:
    void WriteName(Tarvex::FileIO::CDataFile& file) const { file.WriteString(m_name); }
    void ReadName(const Tarvex::FileIO::CDataFile& file) { file.ReadString(m_name); }

    Tarvex::Storage<std::string> m_name;
};

} // namespace Groundel::Pending
