/*
 * Implements the guarded dictionary on top of a std::map, which keeps the keys unique and in
 * ascending order for iteration, merging and report(). Lookups that fail and writes that would
 * replace a value unasked end in error_in_tarvex_core, with the key and, for a conflict, both
 * values in the text. Both addition operators go through merge() with exact equality, which
 * reports a disagreement through throw_merge_conflict().
 */
#include "tarvex/core/dict/base.h"

#include "tarvex/core/base_exception.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <iterator>

namespace tarvex::core
{

template <typename T> SimpleDict<T>::SimpleDict() = default;

template <typename T> SimpleDict<T>::SimpleDict(const std::string& key, const T& value) : m_dict{{key, value}}
{
}

template <typename T>
SimpleDict<T>::SimpleDict(std::initializer_list<std::pair<const std::string, T>> entries)
{
    // map::insert keeps the first of equal keys, which is the documented rule.
    for (const auto& entry : entries)
        m_dict.insert(entry);
}

template <typename T> SimpleDict<T>::SimpleDict(const SimpleDict& other) = default;

template <typename T> SimpleDict<T>::SimpleDict(SimpleDict&& other) noexcept : m_dict(std::move(other.m_dict))
{
    other.m_dict.clear(); // a moved-from map is only "valid", we promise empty
}

template <typename T> SimpleDict<T>& SimpleDict<T>::operator=(const SimpleDict& other)
{
    if (this != &other)
        m_dict = other.m_dict;
    return *this;
}

template <typename T> SimpleDict<T>& SimpleDict<T>::operator=(SimpleDict&& other) noexcept
{
    // Without this check, moving a dictionary onto itself would reach the clear() below and lose
    // every entry.
    if (this != &other)
    {
        m_dict = std::move(other.m_dict);
        other.m_dict.clear();
    }
    return *this;
}

template <typename T> SimpleDict<T>::~SimpleDict() = default;

template <typename T> bool SimpleDict<T>::contains(const std::string& key) const
{
    return m_dict.contains(key);
}

template <typename T> const T& SimpleDict<T>::get(const std::string& key) const
{
    const auto found = m_dict.find(key);
    if (found == m_dict.end())
        throw error_in_tarvex_core(
            fmt::format("Requested key '{}' does not exist (check with contains() first)!", key));
    // The reference points into the map: a later set() with overwrite changes the value seen
    // through it, and clear() leaves it dangling.
    return found->second;
}

template <typename T> void SimpleDict<T>::set(const std::string& key, const T& value, bool overwrite)
{
    const auto found = m_dict.find(key);
    if (found == m_dict.end())
    {
        // found is end() here and serves only as a hint; the map still puts the key in its sorted
        // place.
        m_dict.emplace_hint(found, key, value);
        return;
    }
    if (!overwrite)
        throw error_in_tarvex_core(
            fmt::format(
                "Won't overwrite existing key '{}' if overwrite is specified as false (check with contains() "
                "first)!",
                key) +
            fmt::format("\n\n- existing value: {}\n- new value: {}", found->second, value));
    found->second = value;
}

template <typename T> std::int64_t SimpleDict<T>::size() const
{
    return static_cast<std::int64_t>(m_dict.size());
}

template <typename T> bool SimpleDict<T>::empty() const
{
    return m_dict.empty();
}

template <typename T> void SimpleDict<T>::clear()
{
    m_dict.clear();
}

template <typename T> typename SimpleDict<T>::iterator SimpleDict<T>::begin()
{
    return m_dict.begin();
}

template <typename T> typename SimpleDict<T>::iterator SimpleDict<T>::end()
{
    return m_dict.end();
}

template <typename T> typename SimpleDict<T>::const_iterator SimpleDict<T>::begin() const
{
    return m_dict.begin();
}

template <typename T> typename SimpleDict<T>::const_iterator SimpleDict<T>::end() const
{
    return m_dict.end();
}

template <typename T> SimpleDict<T>& SimpleDict<T>::operator+=(const SimpleDict& other)
{
    // Values are compared exactly, so doubles that differ only by rounding conflict, and a NaN
    // conflicts even with itself. If the merge throws, *this may already hold some of other's
    // entries.
    merge(other, std::equal_to<T>());
    return *this;
}

template <typename T> SimpleDict<T> SimpleDict<T>::operator+(const SimpleDict& other) const
{
    // Merging into a copy leaves *this unchanged even when a conflict throws halfway.
    SimpleDict result(*this);
    result.merge(other, std::equal_to<T>());
    return result;
}

template <typename T> bool SimpleDict<T>::operator==(const SimpleDict& other) const
{
    return m_dict == other.m_dict;
}

template <typename T> std::string SimpleDict<T>::report() const
{
    // The early return also protects the trimming below, where a lone "{" would be too short to
    // lose two characters.
    if (m_dict.empty())
        return "{}";
    std::string text = "{";
    for (const auto& [key, value] : m_dict)
        fmt::format_to(std::back_inserter(text), "{}: {}, ", key, value);
    // Drops the separator after the last entry: "{a: 2, b: 3, " becomes "{a: 2, b: 3" before the
    // brace is added.
    text.resize(text.size() - 2);
    text += '}';
    return text;
}

template <typename T>
void SimpleDict<T>::throw_merge_conflict(const std::string& key, const T& mine, const T& theirs)
{
    // The first line shows the key quoted and escaped by {:?}. In the second format string {0} is
    // the key, used twice, so merging {a: 2} into {a: 1} reports this->get("a") = 1 and
    // other.get("a") = 2.
    throw error_in_tarvex_core(
        fmt::format("Merging failed because *this and other contain the same key {:?} with different value!",
                    key) +
        fmt::format("\n   this->get(\"{0}\") = {1}\n   other.get(\"{0}\") = {2}", key, mine, theirs));
}

// The member definitions above are visible only in this source file, so a further value type needs
// its own line here and must be printable by fmt.
template class SimpleDict<std::vector<double>>;
template class SimpleDict<std::int64_t>;

} // namespace tarvex::core
