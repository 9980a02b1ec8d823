/*
 * Orders string-keyed dictionaries of values and of sizes by inclusion, and uses that order to
 * decide whether a parameter supplies what a parametric object requires. Constructors that take
 * entries and operator+ check keys, and sizes for ParameterType; copies, type() and operator+= do
 * not, so a dictionary with an empty key or a size of 0 can exist. parse_parameter joins the
 * parts: it reduces mu to its sizes, compares them with parameter_type(), and returns mu or
 * throws.
 */
#include "tarvex/core/dict/parameter.h"

#include "floatcmp/almost/elementwise_matcher.h"
#include "tarvex/core/base_exception.h"

#include <fmt/format.h>

#include <functional>
#include <limits>

namespace tarvex::core
{

namespace
{

// About 2.2e-14, used as relative and as absolute bound: 1.0 and 1.0 + 1e-15 count as the same,
// 1.0 and 1.0 + 1e-12 do not.
constexpr double comparison_tolerance = 100 * std::numeric_limits<double>::epsilon();

// The inclusion order shared by both classes: `holds_same(q, key, value)` says whether q has
// the key with a value that counts as the same.
template <typename Dict, typename HoldsSame>
std::partial_ordering inclusion_order(const Dict& p, const Dict& q, HoldsSame holds_same)
{
    // The loop below needs p to be the smaller side. The swap happens at most once, and since the
    // sizes differ the inner call yields less or unordered, never equivalent: {a, b} against {a}
    // becomes less inside and greater outside. The swap also exchanges the arguments of
    // holds_same, so that predicate has to be symmetric.
    if (p.size() > q.size())
        return inclusion_order(q, p, holds_same) == std::partial_ordering::less
                   ? std::partial_ordering::greater
                   : std::partial_ordering::unordered;
    // contains() has to come first because get() throws on a missing key.
    for (const auto& [key, value] : p)
        if (!q.contains(key) || !holds_same(q.get(key), value))
            return std::partial_ordering::unordered;
    // Keys are unique, so equal sizes with each key of p found in q mean equal key sets. An empty
    // p skips the loop and is less than any non-empty q.
    return p.size() == q.size() ? std::partial_ordering::equivalent : std::partial_ordering::less;
}

} // namespace

// ---- Parameter ----

Parameter::Parameter() = default;

Parameter::Parameter(const std::string& key, const double& value) : base_type(key, std::vector<double>{value})
{
    check_keys();
}

Parameter::Parameter(const std::string& key, const std::vector<double>& values) : base_type(key, values)
{
    check_keys();
}

Parameter::Parameter(std::initializer_list<std::pair<const std::string, std::vector<double>>> entries)
    : base_type(entries)
{
    check_keys();
}

Parameter::Parameter(const base_type& dict) : base_type(dict)
{
    check_keys();
}

Parameter::Parameter(const Parameter& other) = default;
Parameter::Parameter(Parameter&& other) noexcept = default;
Parameter& Parameter::operator=(const Parameter& other) = default;
Parameter& Parameter::operator=(Parameter&& other) noexcept = default;
Parameter::~Parameter() = default;

void Parameter::check_keys() const
{
    for (const auto& entry : *this)
        if (entry.first.empty())
            throw error_in_tarvex_core("Parameter does not support empty keys!");
}

ParameterType Parameter::type() const
{
    ParameterType result; // sizes of 0 are reported, not refused
    // Goes through set(), which lets a size of 0 in, where a checking constructor would throw: {a:
    // [1, 2, 3], b: []} gives {a: 3, b: 0}.
    for (const auto& [key, values] : *this)
        result.set(key, static_cast<std::int64_t>(values.size()), true);
    return result;
}

std::partial_ordering Parameter::operator<=>(const Parameter& other) const
{
    return inclusion_order(*this, other,
                           [](const std::vector<double>& theirs, const std::vector<double>& mine)
                           {
                               return ElementwiseAlmostMatcher<double>(theirs)
                                   .rtol(comparison_tolerance)
                                   .atol(comparison_tolerance)
                                   .match(mine);
                           });
}

// Equality within a tolerance is not transitive: 1.0 equals 1.0 + 2e-14, which equals 1.0 + 4e-14,
// yet the outer two differ. A parameter holding NaN is not even equal to itself.
bool Parameter::operator==(const Parameter& other) const
{
    return (*this <=> other) == std::partial_ordering::equivalent;
}

Parameter Parameter::operator+(const Parameter& other) const
{
    Parameter result(*this);
    // Shared keys must agree exactly here, so two parameters that are equal under operator== can
    // still refuse to merge.
    result.merge(other, std::equal_to<std::vector<double>>());
    // Either operand may have gained an empty key through set() or operator+=, and copying does
    // not check.
    result.check_keys();
    return result;
}

Parameter& Parameter::operator+=(const Parameter& other)
{
    // Works in place: if a conflict throws, entries merged before it stay.
    merge(other, std::equal_to<std::vector<double>>());
    return *this;
}

// ---- ParameterType ----

ParameterType::ParameterType() = default;

ParameterType::ParameterType(const std::string& key, std::int64_t size) : base_type(key, size)
{
    check_keys_and_sizes();
}

ParameterType::ParameterType(std::initializer_list<std::pair<const std::string, std::int64_t>> entries)
    : base_type(entries)
{
    check_keys_and_sizes();
}

ParameterType::ParameterType(const base_type& dict) : base_type(dict)
{
    check_keys_and_sizes();
}

ParameterType::ParameterType(const ParameterType& other) = default;
ParameterType::ParameterType(ParameterType&& other) noexcept = default;
ParameterType& ParameterType::operator=(const ParameterType& other) = default;
ParameterType& ParameterType::operator=(ParameterType&& other) noexcept = default;
ParameterType::~ParameterType() = default;

void ParameterType::check_keys_and_sizes() const
{
    for (const auto& [key, size] : *this)
    {
        // The key is tested before the size, so an entry with both faults is reported for its
        // empty key.
        if (key.empty())
            throw error_in_tarvex_core("ParameterType does not support empty keys!");
        if (size < 1)
            throw error_in_tarvex_core(fmt::format("Key {} has a non-positive size {}!", key, size));
    }
}

std::partial_ordering ParameterType::operator<=>(const ParameterType& other) const
{
    return inclusion_order(*this, other,
                           [](std::int64_t theirs, std::int64_t mine) { return theirs == mine; });
}

ParameterType ParameterType::operator+(const ParameterType& other) const
{
    ParameterType result(*this);
    result.merge(other, std::equal_to<std::int64_t>());
    result.check_keys_and_sizes();
    return result;
}

ParameterType& ParameterType::operator+=(const ParameterType& other)
{
    merge(other, std::equal_to<std::int64_t>());
    return *this;
}

// ---- text ----

std::string format_as(const Parameter& mu)
{
    return "Parameter(" + mu.report() + ")";
}

std::string format_as(const ParameterType& type)
{
    return "ParameterType(" + type.report() + ")";
}

// ---- ParametricInterface ----

ParametricInterface::ParametricInterface(ParameterType type) : m_parameter_type(std::move(type)) {}

ParametricInterface::ParametricInterface(const ParametricInterface& other) = default;
ParametricInterface::ParametricInterface(ParametricInterface&& other) noexcept = default;
ParametricInterface& ParametricInterface::operator=(const ParametricInterface& other) = default;
ParametricInterface& ParametricInterface::operator=(ParametricInterface&& other) noexcept = default;
ParametricInterface::~ParametricInterface() = default;

bool ParametricInterface::is_parametric() const
{
    // Asks the virtual parameter_type() rather than the member, so a subclass that supplies its
    // own type is respected.
    return !parameter_type().empty();
}

const ParameterType& ParametricInterface::parameter_type() const
{
    return m_parameter_type;
}

Parameter ParametricInterface::parse_parameter(const Parameter& mu) const
{
    const ParameterType& type = parameter_type();
    const ParameterType mu_type = mu.type();
    const auto order = type <=> mu_type;
    // With type {a: 2}, a mu of sizes {a: 2, b: 1} gives less and is returned whole, b included.
    // Sizes {a: 1} give unordered and an empty mu gives greater; both throw. An empty type accepts
    // any mu.
    if (order == std::partial_ordering::less || order == std::partial_ordering::equivalent)
        return mu;
    throw error_in_tarvex_core(
        fmt::format("parse_parameter(mu) failed for a parametric object: parameter_type() "
                    "(which is {}) has to be a subset of mu.type() (which is {})!",
                    format_as(type), format_as(mu_type)));
}

void ParametricInterface::extend_parameter_type(const ParameterType& extension)
{
    // Changes the stored member, which an overridden parameter_type() need not return. Sizes are
    // not checked, and a conflict leaves the additions made before it.
    m_parameter_type.merge(extension, std::equal_to<std::int64_t>());
}

} // namespace tarvex::core
