/*
 * Compares a dialog value with its bound and, on failure, returns the formatted message with the
 * caller's focus id unchanged. The bounds themselves pass: zero is not negative, and a value equal
 * to its limit is accepted.
 */
#include "groundel/core/dialogs/RecordChecks.h"

#include <fmt/printf.h>

namespace Groundel::Dialogs
{

std::optional<SCheckFailure> CheckNotNegative(const std::string& caption, double value, int focusId)
{
    if (value < 0)
    {
        return SCheckFailure{fmt::sprintf(kMustNotBeNegative, caption), focusId};
    }
    return std::nullopt;
}

std::optional<SCheckFailure> CheckNotGreater(const std::string& caption, double value, const std::string& limitCaption,
                                             double limit, int focusId)
{
    if (value > limit)
    {
        return SCheckFailure{fmt::sprintf(kMustNotBeGreater, caption, limitCaption), focusId};
    }
    return std::nullopt;
}

} // namespace Groundel::Dialogs
