/*
 * Gives the library's exception type its out-of-line members. The constructor hands the message
 * and location to BaseException with a fixed component name, and the remaining special members are
 * defaulted.
 */
#include "tarvex/section_profiles/error.h"

namespace tarvex::section_profiles
{

error_in_tarvex_section_profiles::error_in_tarvex_section_profiles(const std::string& message,
                                                                   tarvex::core::source_location location)
    : BaseException(message, "tarvex-section-profiles", location)
{
}

error_in_tarvex_section_profiles::error_in_tarvex_section_profiles(
    const error_in_tarvex_section_profiles& other) = default;
error_in_tarvex_section_profiles::error_in_tarvex_section_profiles(
    error_in_tarvex_section_profiles&& other) noexcept = default;
error_in_tarvex_section_profiles&
error_in_tarvex_section_profiles::operator=(const error_in_tarvex_section_profiles& other) = default;
error_in_tarvex_section_profiles&
error_in_tarvex_section_profiles::operator=(error_in_tarvex_section_profiles&& other) noexcept = default;
// Under the Itanium C++ ABI, defining this virtual destructor outside the class places the vtable
// in this translation unit.
error_in_tarvex_section_profiles::~error_in_tarvex_section_profiles() = default;

} // namespace tarvex::section_profiles
