#include "groundelcal/model/GroundelData.h"

#include <algorithm>

namespace
{

template <class T> int CountEditable(const std::vector<T>& records, bool editable)
{
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [editable](const T& r) { return r.GetEditable() == editable; }));
}

} // namespace

int GroundelData::NumStandardUtilityDimensions() const
{
    return CountEditable(GetUtilityDimensions(), false);
}

int GroundelData::NumEditableUtilityDimensions() const
{
    return CountEditable(GetUtilityDimensions(), true);
}

int GroundelData::NumStandardAcceptanceCriteria() const
{
    return CountEditable(GetAcceptanceCriteria(), false);
}

int GroundelData::NumEditableAcceptanceCriteria() const
{
    return CountEditable(GetAcceptanceCriteria(), true);
}

int GroundelData::NumSpecificUtilities(CSpecificUtility::EDisplacementDataType type) const
{
    const auto& utilities = GetSpecificUtilities();
    return static_cast<int>(std::count_if(utilities.begin(), utilities.end(),
                                          [type](const CSpecificUtility& u)
                                          { return u.GetDisplacementDataType() == type; }));
}
