#pragma once

#include <utility>

namespace Tarvex
{

// Identifier of a JSON member name (see JsonNames.h for the names behind the ids).
using JsonNameID = int;

// Unit dimension codes used by the records; 0 means "stored as it is".
namespace Dimension
{
inline constexpr int None = 0;
inline constexpr int Length = 2;
inline constexpr int Angle = 12;
} // namespace Dimension

// How a persisted value is labelled: its unit dimension and the JSON name id under which the
// JSON form stores it. An id of 0 means unlabelled: the value is read back by position.
struct StorageName
{
    int dimension = Dimension::None;
    JsonNameID id = 0;

    constexpr StorageName() = default;
    constexpr StorageName(int dimension_, JsonNameID id_) : dimension(dimension_), id(id_) {}

    constexpr bool IsLabelled() const { return id > 0; }
    constexpr bool operator==(const StorageName&) const = default;
};

// A persisted value together with its label. Reading a labelled value that the JSON form
// lacks leaves the value as it was, so a record's defaults survive.
template <class T>
class Storage
{
public:
    Storage() = default;
    explicit Storage(StorageName name, T value = T{}) : m_value(std::move(value)), m_name(name) {}

    const T& Get() const { return m_value; }
    T& Value() { return m_value; }
    void Set(T value) { m_value = std::move(value); }
    Storage& operator=(const T& value)
    {
        m_value = value;
        return *this;
    }

    const StorageName& Name() const { return m_name; }
    void SetName(StorageName name) { m_name = name; }

    bool operator==(const Storage&) const = default;

private:
    T m_value{};
    StorageName m_name;
};

} // namespace Tarvex
