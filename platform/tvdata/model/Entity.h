#pragma once

#include "tvdata/fileio/Storage.h"

#include <array>
#include <string>

namespace Tarvex
{

// Base of the persistent entities: a polymorphic value with two words of flag bits.
class BaseEntity
{
public:
    explicit BaseEntity(int flags = 0) : m_flags{flags, 0} {}
    BaseEntity(const BaseEntity&) = default;
    BaseEntity& operator=(const BaseEntity&) = default;
    virtual ~BaseEntity() = default;

    // A heap copy of the most derived object; the caller owns it (hold it in a std::unique_ptr).
    [[nodiscard]] virtual BaseEntity* Clone() const = 0;

    // The bits of flag word `index` (0 or 1) selected by `mask`.
    int Flags(int index, int mask) const { return Word(index) & mask; }
    int GetFlags(int index = 0) const { return Word(index); }
    void SetFlags(int index, int value)
    {
        if (index == 0 || index == 1)
        {
            m_flags[static_cast<std::size_t>(index)] = value;
        }
    }
    // Sets or clears the bits of `mask` in word `index`, leaving the other bits.
    void SetFlags(int index, int mask, bool on)
    {
        SetFlags(index, on ? (Word(index) | mask) : (Word(index) & ~mask));
    }

    bool operator==(const BaseEntity& o) const { return m_flags == o.m_flags; }

private:
    int Word(int index) const { return (index == 0 || index == 1) ? m_flags[static_cast<std::size_t>(index)] : 0; }

    std::array<int, 2> m_flags;
};

// An entity with a name, held as a labelled stored string.
class NamedEntity : public BaseEntity
{
public:
    // JSON name id of every entity's name.
    static constexpr JsonNameID kNameJsonId = 9001;

    explicit NamedEntity(const std::string& name = std::string(), int flags = 0)
        : BaseEntity(flags), m_name(StorageName(0, kNameJsonId), name)
    {
    }

    const std::string& GetName() const { return m_name.Get(); }
    void SetName(const std::string& name) { m_name.Set(name); }
    // The stored form, for records that write and read their name through the data file.
    const Storage<std::string>& NameStorage() const { return m_name; }
    Storage<std::string>& NameStorage() { return m_name; }

    bool operator==(const NamedEntity& o) const
    {
        return BaseEntity::operator==(o) && m_name == o.m_name;
    }

private:
    Storage<std::string> m_name;
};

} // namespace Tarvex
