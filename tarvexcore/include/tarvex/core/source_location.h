#pragma once

// The place a call was written, as std::source_location gives it. Clang 14 (Debian 12's, which
// the sanitizer and fuzz builds use) lacks the compiler built-in that libstdc++ 12 builds
// std::source_location on, so there a small type of the same shape stands in, filled from the
// older built-ins that both compilers have. Everywhere else it is std::source_location itself.
#if __has_include(<source_location>)
#include <source_location>
#endif

#include <cstdint>

namespace tarvex::core
{

#if defined(__cpp_lib_source_location)
using source_location = std::source_location;
#else
class source_location
{
public:
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             std::uint_least32_t line = __builtin_LINE(),
                                             std::uint_least32_t column = __builtin_COLUMN()) noexcept
    {
        source_location location;
        location.m_file = file;
        location.m_function = function;
        location.m_line = line;
        location.m_column = column;
        return location;
    }

    constexpr source_location() noexcept = default;

    constexpr std::uint_least32_t line() const noexcept { return m_line; }
    constexpr std::uint_least32_t column() const noexcept { return m_column; }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }

private:
    const char* m_file = "";
    const char* m_function = "";
    std::uint_least32_t m_line = 0;
    std::uint_least32_t m_column = 0;
};
#endif

} // namespace tarvex::core
