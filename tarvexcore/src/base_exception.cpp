/*
 * Composes an error's text once, at construction, and what() then hands out the stored string.
 * init_message() picks the wording by which of message and component is non-empty, and
 * error_in_tarvex_core goes the same way with a fixed component name.
 */
#include "tarvex/core/base_exception.h"

#include <fmt/format.h>

#include <utility>

namespace tarvex::core
{

BaseException::BaseException(std::string_view message, std::string_view component,
                             const source_location& location)
    : m_message(init_message(message, component, location))
{
}

BaseException::BaseException(const BaseException& other) = default;

// std::exchange leaves other with an empty text, so what() on a moved-from error returns "" and
// not an unspecified remainder.
BaseException::BaseException(BaseException&& other) noexcept : m_message(std::exchange(other.m_message, {})) {}

BaseException& BaseException::operator=(const BaseException& other)
{
    if (this != &other)
        m_message = other.m_message;
    return *this;
}

BaseException& BaseException::operator=(BaseException&& other) noexcept
{
    if (this != &other)
        m_message = std::exchange(other.m_message, {});
    return *this;
}

BaseException::~BaseException() = default;

// The pointer refers to m_message's own buffer, so it must not be used after the object is
// destroyed or assigned to.
const char* BaseException::what() const noexcept { return m_message.c_str(); }

std::string BaseException::init_message(std::string_view message, std::string_view component,
                                        const source_location& /*location*/)
{
    // Message "x" with component "tarvex-core" gives "There was an error in tarvex-core: x".
    if (!message.empty() && !component.empty())
        return fmt::format("There was an error in {}: {}", component, message);
    if (!message.empty())
        return fmt::format("There was an error (consider passing a component to Tarvex::Core::BaseException): {}",
                           message);
    if (!component.empty())
        return fmt::format(
            "There was an unspecified error in {} (consider passing a message to Tarvex::Core::BaseException)!",
            component);
    return "There was an unspecified error (consider passing message and component to "
           "Tarvex::Core::BaseException)!";
}

error_in_tarvex_core::error_in_tarvex_core(const std::string& message, source_location location)
    : BaseException(message, "tarvex-core", location)
{
}

} // namespace tarvex::core
