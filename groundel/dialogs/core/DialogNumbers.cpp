#include "groundel/dialogs/core/DialogNumbers.h"

#include "tvutil/format/NumFormat.h"

#include <limits>
#include <utility>

namespace Groundel::Dialogs
{

namespace
{

std::function<int()>& PlacesSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

std::string DialogNumberText(double value, int places)
{
    // No zero threshold: a tiny value rounds by its decimal places like any other.
    const Tarvex::Util::CNumFormat format(Tarvex::Util::Decimal, places, std::numeric_limits<double>::denorm_min(),
                                          false);
    return Helmid::StringFrom(value, format);
}

void SetDialogPlacesSource(std::function<int()> source)
{
    PlacesSource() = std::move(source);
}

int DialogPlaces()
{
    const auto& source = PlacesSource();
    return source ? source() : kDefaultDialogPlaces;
}

} // namespace Groundel::Dialogs
