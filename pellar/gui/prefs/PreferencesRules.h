#pragma once

// The Preferences dialog's values to and from the preferences themselves.

#include "pellar/core/prefs/PreferencesChecks.h"

namespace Tarvex::Data
{
class CPrefData;
}

namespace Pellar
{

// The backup interval is only meaningful while timed backup is on; off stores 0.
SPreferencesValues PreferencesValuesOf(const Tarvex::Data::CPrefData& prefs);
void StorePreferencesValues(const SPreferencesValues& values, Tarvex::Data::CPrefData& prefs);

// What the preferences pane's "Restore Defaults" item does to the preferences: the dialog's
// button, applied straight to them (the choices that button keeps stay too).
void RestoreDefaultPreferences(Tarvex::Data::CPrefData& prefs);

} // namespace Pellar
