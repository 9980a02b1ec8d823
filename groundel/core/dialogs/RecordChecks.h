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

// The stored value a dialog's value stands for: the stored one itself, bit for bit, while the
// value is still the stored one as shown (stored x factor); otherwise the value converted back.
// Converting a shown value back (0.0001 m through feet gives 9.999999999999999e-05) would
// change the model, and count as an edit, on an OK that changed nothing.
inline double ShownOrStored(double value, double stored, double factor)
{
    return value == stored * factor || factor == 0 ? stored : value / factor;
}

std::optional<SCheckFailure> CheckNotNegative(const std::string& caption, double value, int focusId);
std::optional<SCheckFailure> CheckNotGreater(const std::string& caption, double value, const std::string& limitCaption,
                                             double limit, int focusId);

} // namespace Groundel::Dialogs
