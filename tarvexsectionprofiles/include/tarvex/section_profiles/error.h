#pragma once

#include "tarvex/core/base_exception.h"

#include "tarvex/core/source_location.h"
#include <string>

namespace tarvex::section_profiles
{

// Offered to callers of the library, which itself reports degenerate input through its
// results and throws nothing.
class error_in_tarvex_section_profiles : public tarvex::core::BaseException
{
public:
    explicit error_in_tarvex_section_profiles(
        const std::string& message, tarvex::core::source_location location = tarvex::core::source_location::current());
    error_in_tarvex_section_profiles(const error_in_tarvex_section_profiles& other);
    error_in_tarvex_section_profiles(error_in_tarvex_section_profiles&& other) noexcept;
    error_in_tarvex_section_profiles& operator=(const error_in_tarvex_section_profiles& other);
    error_in_tarvex_section_profiles& operator=(error_in_tarvex_section_profiles&& other) noexcept;
    ~error_in_tarvex_section_profiles() override;
};

} // namespace tarvex::section_profiles
