#pragma once

#include "tarvex/core/base_exception.h"

#include <source_location>
#include <string>

namespace tarvex::section_profiles
{

// Offered to callers of the library, which itself reports degenerate input through its
// results and throws nothing.
class error_in_tarvex_section_profiles : public tarvex::core::BaseException
{
public:
    explicit error_in_tarvex_section_profiles(
        const std::string& message, std::source_location location = std::source_location::current());
    error_in_tarvex_section_profiles(const error_in_tarvex_section_profiles& other);
    error_in_tarvex_section_profiles(error_in_tarvex_section_profiles&& other) noexcept;
    error_in_tarvex_section_profiles& operator=(const error_in_tarvex_section_profiles& other);
    error_in_tarvex_section_profiles& operator=(error_in_tarvex_section_profiles&& other) noexcept;
    ~error_in_tarvex_section_profiles() override;
};

} // namespace tarvex::section_profiles
