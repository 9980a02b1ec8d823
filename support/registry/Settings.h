#pragma once

#include <string>
#include <vector>

// The application profile (the MFC profile of Windows): one section per group of settings,
// kept under the user's key "Software\<company>\<application>", that is in
// ~/.config/<company>/<application>/settings.ini. Section and entry names are used as given.
namespace Helmid::Settings
{

// Company and application default to the program's version block and application name
// ("Tarvex", "Groundel"); a program may name them itself before first use.
void setProfileKey(const std::string& company, const std::string& application);
std::string getProfileKey();
std::string getProfileFile();

// A number stored as such, or a plain decimal text; else the default.
int getProfileInt(const std::string& section, const std::string& entry, int defaultValue);
bool writeProfileInt(const std::string& section, const std::string& entry, int value);
std::string getProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = {});
bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value);
bool getProfileBinary(const std::string& section, const std::string& entry,
                      std::vector<unsigned char>& bytes);
bool writeProfileBinary(const std::string& section, const std::string& entry,
                        const std::vector<unsigned char>& bytes);
bool deleteProfileEntry(const std::string& section, const std::string& entry);
bool deleteProfileSection(const std::string& section);

} // namespace Helmid::Settings
