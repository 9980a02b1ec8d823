#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::core
{

// An ordered dictionary from string keys to values of one type whose access is guarded:
// reading an absent key, overwriting a value unasked and merging two dictionaries that
// disagree on a key all throw error_in_tarvex_core instead of quietly doing something.
// Built for two value types only (see the explicit instantiations at the end).
template <typename T> class SimpleDict
{
public:
    using map_type = std::map<std::string, T>;
    using value_type = typename map_type::value_type;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;

    SimpleDict();
    SimpleDict(const std::string& key, const T& value);
    // When a key occurs more than once, its first occurrence wins.
    SimpleDict(std::initializer_list<std::pair<const std::string, T>> entries);
    SimpleDict(const SimpleDict& other);
    SimpleDict(SimpleDict&& other) noexcept;
    SimpleDict& operator=(const SimpleDict& other);
    SimpleDict& operator=(SimpleDict&& other) noexcept;
    virtual ~SimpleDict();

    bool contains(const std::string& key) const;
    const T& get(const std::string& key) const;
    // An existing value is only replaced when overwrite is true.
    void set(const std::string& key, const T& value, bool overwrite = false);

    std::int64_t size() const;
    bool empty() const;
    void clear();

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    // Adds the entries of other in ascending key order; a key present in both must hold
    // values that equal(this value, other value) accepts, or the merge throws. Entries
    // added before the conflicting key stay.
    template <typename Equal> void merge(const SimpleDict& other, Equal equal)
    {
        for (const auto& [key, value] : other.m_dict)
        {
            const auto found = m_dict.find(key);
            if (found == m_dict.end())
                m_dict.emplace_hint(found, key, value);
            else if (!equal(found->second, value))
                throw_merge_conflict(key, found->second, value);
        }
    }

    SimpleDict& operator+=(const SimpleDict& other);
    SimpleDict operator+(const SimpleDict& other) const;
    bool operator==(const SimpleDict& other) const;

    // All entries on one line, e.g. "{a: [], b: [1.5, 2]}"; "{}" when empty.
    std::string report() const;

private:
    [[noreturn]] static void throw_merge_conflict(const std::string& key, const T& mine, const T& theirs);

    map_type m_dict;
};

extern template class SimpleDict<std::vector<double>>;
extern template class SimpleDict<std::int64_t>;

} // namespace tarvex::core
