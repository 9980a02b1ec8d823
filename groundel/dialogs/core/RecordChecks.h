#pragma once

// The checks of a record dialog's OK as plain functions: each gives the first failure (the
// message and the control to focus), or nothing when the values pass.

#include <optional>
#include <string>

namespace Groundel::Dialogs
{

inline constexpr const char* kMustNotBeNegative = "%s must not be negative.";
inline constexpr const char* kMustNotBeGreater = "%s must not be greater than %s.";

struct SCheckFailure
{
    std::string text;
    int focusId;
};

std::optional<SCheckFailure> CheckNotNegative(const std::string& caption, double value, int focusId);
std::optional<SCheckFailure> CheckNotGreater(const std::string& caption, double value, const std::string& limitCaption,
                                             double limit, int focusId);

} // namespace Groundel::Dialogs
