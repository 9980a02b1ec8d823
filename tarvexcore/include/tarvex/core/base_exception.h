#pragma once

#include <exception>
#include "tarvex/core/source_location.h"
#include <string>
#include <string_view>

namespace tarvex::core
{

// Base of every error raised by tarvexcore and tarvexsectionprofiles. The text is composed
// once from a message and the failing component; the source location is accepted so that
// call sites stay uniform, but it is not kept.
class BaseException : public std::exception
{
public:
    BaseException(std::string_view message, std::string_view component, const source_location& location);
    BaseException(const BaseException& other);
    BaseException(BaseException&& other) noexcept;
    BaseException& operator=(const BaseException& other);
    BaseException& operator=(BaseException&& other) noexcept;
    ~BaseException() override;

    const char* what() const noexcept override;

private:
    static std::string init_message(std::string_view message, std::string_view component,
                                    const source_location& location);

    std::string m_message;
};

class error_in_tarvex_core : public BaseException
{
public:
    explicit error_in_tarvex_core(const std::string& message,
                                  source_location location = source_location::current());
    error_in_tarvex_core(const error_in_tarvex_core&) = default;
    error_in_tarvex_core(error_in_tarvex_core&&) noexcept = default;
    error_in_tarvex_core& operator=(const error_in_tarvex_core&) = default;
    error_in_tarvex_core& operator=(error_in_tarvex_core&&) noexcept = default;
    ~error_in_tarvex_core() override = default;
};

} // namespace tarvex::core
