/*
 * Checks the tables a utility refers to: first its dimension number, then its criteria number,
 * then the signs of the values in that criteria record. Each failure goes to the caller's
 * CheckList, whose answer decides whether the checks go on or the function returns at once.
 */
#include "groundelcal/model/UtilityChecks.h"

#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

namespace GroundelModel
{

bool CheckUtilityTables(const GroundelData& model, const CUtility& utility, const char* kind, int number,
                        CheckList& checks)
{
    const int d = utility.GetDimension();
    // Fail is called only for a bad number. When messages are being collected it returns true, so
    // the criteria are still checked after a bad dimension.
    if ((d < 1 || d > model.NumUtilityDimensions()) &&
        !checks.Fail(
            fmt::sprintf("%s %i refers to Utility Dimension %i.  This Utility Dimension deoes not exist.",
                         kind, number, d)))
    {
        return false;
    }
    const int c = utility.GetCriteria();
    if (c < 1 || c > model.NumAcceptanceCriteria())
    {
        // The answer of Fail is ignored here: without a valid number there is no criteria record
        // to examine, so the checks end in both modes.
        checks.Fail(
            fmt::sprintf("%s %i refers to Acceptance Criteria %i.  This Acceptance Criteria record does not "
                         "exist.",
                         kind, number, c));
        return false;
    }
    const CAcceptanceCriteria& a = model.GetAcceptanceCriteria(c);
    // The two allowable strains count only when marked as used; the factors are always tested.
    // Zero passes throughout.
    const struct
    {
        bool negative;
        const char* what;
    } values[] = {
        {a.IsAllowableStrain_Tension_Used() && a.GetAllowableStrain_Tension() < 0.0,
         "allowable strain in tension"},
        {a.IsAllowableStrain_Compression_Used() && a.GetAllowableStrain_Compression() < 0.0,
         "allowable strain in compression"},
        {a.GetPulloutRF_Axial() < 0.0, "axial pullout factor"},
        {a.GetPulloutRF_Flexural() < 0.0, "flexural pullout factor"},
        {a.GetRotationFactor() < 0.0, "rotation factor"},
        {a.GetAxialStrainRF_Tension() < 0.0, "factor for axial strain in tension"},
        {a.GetAxialStrainRF_Compression() < 0.0, "factor for axial strain in compression"},
        {a.GetBendingFactorTension() < 0.0, "factor for flexural strain in tension"},
        {a.GetBendingFactorCompression() < 0.0, "factor for flexural strain in compression"},
    };
    for (const auto& v : values)
    {
        if (v.negative && !checks.Fail(fmt::sprintf(
                              "%s %i refers to Acceptance Criteria %i.  This Acceptance Criteria is negative "
                              "for %s.",
                              kind, number, c, v.what)))
        {
            return false;
        }
    }
    // Covers failures recorded in this list before the call too, not just those found here.
    return checks.Valid();
}

} // namespace GroundelModel
