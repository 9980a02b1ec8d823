#pragma once

#include "tarvex/core/dict/base.h"

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex::core
{

class ParameterType;

// A named set of numeric values: every (non-empty) key holds a vector of doubles. Keys are
// checked when a parameter is built from keys and values and by operator+; the inherited
// dictionary operations and operator+= do not check them.
class Parameter : public SimpleDict<std::vector<double>>
{
public:
    using base_type = SimpleDict<std::vector<double>>;

    Parameter();
    Parameter(const std::string& key, const double& value);
    Parameter(const std::string& key, const std::vector<double>& values);
    Parameter(std::initializer_list<std::pair<const std::string, std::vector<double>>> entries);
    explicit Parameter(const base_type& dict);
    Parameter(const Parameter& other);
    Parameter(Parameter&& other) noexcept;
    Parameter& operator=(const Parameter& other);
    Parameter& operator=(Parameter&& other) noexcept;
    ~Parameter() override;

    // Key -> number of values; not checked, so an empty vector gives size 0.
    ParameterType type() const;

    // Inclusion order with a tolerance of 100 machine epsilons (relative and absolute) per
    // value: less when every key of this is in other with almost the same values and other
    // has more keys; equivalent when both have the same keys; unordered otherwise.
    std::partial_ordering operator<=>(const Parameter& other) const;
    bool operator==(const Parameter& other) const;

    Parameter operator+(const Parameter& other) const;
    Parameter& operator+=(const Parameter& other);

private:
    void check_keys() const;
};

// The shape of a parameter: every (non-empty) key maps to the number of values it takes, at
// least 1. Checked like Parameter; equality is exact and inherited.
class ParameterType : public SimpleDict<std::int64_t>
{
public:
    using base_type = SimpleDict<std::int64_t>;

    ParameterType();
    ParameterType(const std::string& key, std::int64_t size);
    ParameterType(std::initializer_list<std::pair<const std::string, std::int64_t>> entries);
    explicit ParameterType(const base_type& dict);
    ParameterType(const ParameterType& other);
    ParameterType(ParameterType&& other) noexcept;
    ParameterType& operator=(const ParameterType& other);
    ParameterType& operator=(ParameterType&& other) noexcept;
    ~ParameterType() override;

    // Inclusion order with equal sizes, as Parameter's.
    std::partial_ordering operator<=>(const ParameterType& other) const;
    using base_type::operator==;

    ParameterType operator+(const ParameterType& other) const;
    ParameterType& operator+=(const ParameterType& other);

private:
    void check_keys_and_sizes() const;
};

// "Parameter({a: [1, 2]})", "ParameterType({a: 2})".
std::string format_as(const Parameter& mu);
std::string format_as(const ParameterType& type);

// Base of objects described by a parameter type: they accept a parameter when it holds
// every key of that type with exactly the type's number of values.
class ParametricInterface
{
public:
    explicit ParametricInterface(ParameterType type = ParameterType());
    ParametricInterface(const ParametricInterface& other);
    ParametricInterface(ParametricInterface&& other) noexcept;
    ParametricInterface& operator=(const ParametricInterface& other);
    ParametricInterface& operator=(ParametricInterface&& other) noexcept;
    virtual ~ParametricInterface();

    virtual bool is_parametric() const;
    virtual const ParameterType& parameter_type() const;

    // A copy of mu, all its keys included, when parameter_type() is included in mu.type().
    Parameter parse_parameter(const Parameter& mu) const;

protected:
    void extend_parameter_type(const ParameterType& extension);

private:
    ParameterType m_parameter_type;
};

} // namespace tarvex::core

// fmt 10 and later find format_as by themselves; for older fmt the formatters below route
// through it, as strings, so width, fill, alignment and precision apply to the text.
#if FMT_VERSION < 100000
template <> struct fmt::formatter<tarvex::core::Parameter> : fmt::formatter<std::string_view>
{
    auto format(const tarvex::core::Parameter& mu, format_context& ctx) const -> decltype(ctx.out())
    {
        return formatter<std::string_view>::format(tarvex::core::format_as(mu), ctx);
    }
};

template <> struct fmt::formatter<tarvex::core::ParameterType> : fmt::formatter<std::string_view>
{
    auto format(const tarvex::core::ParameterType& type, format_context& ctx) const -> decltype(ctx.out())
    {
        return formatter<std::string_view>::format(tarvex::core::format_as(type), ctx);
    }
};
#endif
