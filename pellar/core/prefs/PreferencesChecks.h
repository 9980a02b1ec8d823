#pragma once

// The values behind the Preferences dialog and the checks of its edits, without a window or the
// preferences themselves: the dialog only moves the values between these members and its
// controls (pellar/gui/prefs/PreferencesRules.h moves them to and from the preferences).

#include <optional>
#include <string>

namespace Pellar
{

struct SPreferencesValues
{
    bool wizard = true;
    bool save = true; // timed backup
    bool saveFileAfterAnalysis = false;
    bool welcome = true;
    bool autoplay = true;
    int saveValue = 10; // minutes between backups
    int engSigFig = 5;
    int decDecPla = 5;
    int sciSigFig = 5;
    float zero = 1e-6f;
    bool undo = true;
    unsigned undoSteps = 1000;
    bool openFileNewInstance = true;
    bool jsonLossless = false;
    bool jsonDimensions = false;
    bool sendLogs = false;

    // Numbers and the backup, wizard, welcome and undo flags; the new-instance, JSON, logs
    // and autoplay choices are the user's and stay.
    void RestoreDefaults();
};

// The checks of the dialog's edits, one per edit so that leaving an edit reports its own
// fault. Each returns the message to show, or nothing when the text is accepted (and then
// the value is stored).
namespace PreferencesChecks
{
// The spin button steps through 1..60 minutes; typed, any longer interval is taken too.
inline constexpr int kMinBackupMinutes = 1;
inline constexpr int kMaxBackupMinutes = 60;

std::optional<std::string> ParseInt(const std::string& text, int minimum, int maximum, int& value);
std::optional<std::string> ParseUnsigned(const std::string& text, unsigned& value);
std::optional<std::string> ParseFloat(const std::string& text, double minimum, double maximum, float& value);

// Exchange order of the numeric edits: backup interval (only while timed backup is on, and at
// least a minute: an interval of 0 would leave timed backup ticked but never saving), figures,
// places, zero, steps.
struct SEditTexts
{
    std::string saveValue, engSigFig, decDecPla, sciSigFig, zero, undoSteps;
};
// The first failing edit's message and its index in the order above, or nothing.
struct SFault
{
    int edit;
    std::string message;
};
std::optional<SFault> Exchange(const SEditTexts& texts, SPreferencesValues& values);
} // namespace PreferencesChecks

} // namespace Pellar
