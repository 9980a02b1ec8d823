#pragma once

#include <functional>
#include <string>

namespace Groundel::Dialogs
{

// Decimal places a number box shows when nothing says otherwise: the preferences' own default.
inline constexpr int kDefaultDialogPlaces = 5;

// The text a number box shows for a value already in the user's unit: rounded to `places`
// decimal places, trailing zeros and a bare point dropped, never "-0". A converted value such as
// 10 m in feet would otherwise show every binary digit of the conversion.
std::string DialogNumberText(double value, int places);

// Where the number boxes take their decimal places from: the application hands over the
// preferences' "Decimal places" so a change there reaches the next dialog. Without a source the
// boxes use kDefaultDialogPlaces.
void SetDialogPlacesSource(std::function<int()> source);
int DialogPlaces();

} // namespace Groundel::Dialogs
