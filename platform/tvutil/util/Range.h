#pragma once

#include <exception>
#include <string>

#include <fmt/format.h>

namespace Tarvex::Util
{

// Raised by table look-ups for an argument that the table cannot answer.
template <class T>
class CRange : public std::exception
{
public:
    enum EKind
    {
        AboveMaximum = 0, // the argument lies above the largest abscissa; Limit() is that abscissa
        BelowMinimum = 1, // below the smallest; Limit() is the smallest abscissa
        BadInterval = 3   // the bracketing points are too close, or nothing brackets the argument
    };

    CRange(int kind, T limit) : m_kind(kind), m_limit(limit)
    {
        m_text = fmt::format("value out of range (kind {}, limit {})", kind, static_cast<double>(limit));
    }

    int Kind() const noexcept { return m_kind; }
    T Limit() const noexcept { return m_limit; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    int m_kind;
    T m_limit;
    std::string m_text;
};

} // namespace Tarvex::Util
