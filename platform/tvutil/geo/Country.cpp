/*
 * Answers look-ups of continent, country and currency names from constant tables. Countries share
 * one code range with the continents, so a country code has the continent count taken off before
 * it indexes its table. Currencies are numbered separately, by position in their own table, and
 * every look-up there passes the same range check first.
 */
#include "tvutil/geo/Country.h"

#include <array>

namespace Tarvex::Util
{

namespace
{
// The length of this table is also the first country's code, so adding a continent shifts every
// country code by one.
constexpr std::array kContinents = {"Africa", "Antarctica", "Asia", "Europe", "North America", "Oceania",
                                    "South America"};

// A name's code is its position here plus the continent count: Argentina is 7 and Vietnam, the
// 49th name, is 55. Inserting a name before others renumbers those after it.
constexpr std::array kCountries = {
    "Argentina", "Australia",      "Austria",      "Belgium",        "Brazil",        "Canada",
    "Chile",     "China",          "Colombia",     "Czech Republic", "Denmark",       "Egypt",
    "Finland",   "France",         "Germany",      "Greece",         "Hong Kong",     "India",
    "Indonesia", "Ireland",        "Israel",       "Italy",          "Japan",         "Kenya",
    "Malaysia",  "Mexico",         "Netherlands",  "New Zealand",    "Nigeria",       "Norway",
    "Peru",      "Philippines",    "Poland",       "Portugal",       "Qatar",         "Saudi Arabia",
    "Singapore", "South Africa",   "South Korea",  "Spain",          "Sweden",        "Switzerland",
    "Taiwan",    "Thailand",       "Turkey",       "United Arab Emirates", "United Kingdom",
    "United States", "Vietnam"};

struct SCurrency
{
    int code; // ISO 4217 number
    const char* label;
    // Plain text, not tied to a country code: the euro's "European Union" has no entry in
    // kCountries.
    const char* country;
    const char* name;
};

// Callers address rows by position, so reordering them changes what an index means. The stated
// length must match the rows, as a missing one would leave null texts that cannot become a
// std::string.
constexpr std::array<SCurrency, 24> kCurrencies = {{
    {36, "AUD", "Australia", "Dollar"},         {124, "CAD", "Canada", "Dollar"},
    {156, "CNY", "China", "Yuan Renminbi"},     {208, "DKK", "Denmark", "Krone"},
    {344, "HKD", "Hong Kong", "Dollar"},        {356, "INR", "India", "Rupee"},
    {392, "JPY", "Japan", "Yen"},               {410, "KRW", "South Korea", "Won"},
    {458, "MYR", "Malaysia", "Ringgit"},        {484, "MXN", "Mexico", "Peso"},
    {554, "NZD", "New Zealand", "Dollar"},      {578, "NOK", "Norway", "Krone"},
    {634, "QAR", "Qatar", "Rial"},              {682, "SAR", "Saudi Arabia", "Riyal"},
    {702, "SGD", "Singapore", "Dollar"},        {710, "ZAR", "South Africa", "Rand"},
    {752, "SEK", "Sweden", "Krona"},            {756, "CHF", "Switzerland", "Franc"},
    {784, "AED", "United Arab Emirates", "Dirham"}, {826, "GBP", "United Kingdom", "Pound Sterling"},
    {840, "USD", "United States", "Dollar"},    {949, "TRY", "Turkey", "Lira"},
    {978, "EUR", "European Union", "Euro"},     {985, "PLN", "Poland", "Zloty"},
}};

bool InCurrencies(int i)
{
    return i >= 0 && i < static_cast<int>(kCurrencies.size());
}
} // namespace

int CCountry::NumContinent()
{
    return static_cast<int>(kContinents.size());
}

// One past the last valid code rather than the number of countries: 7 + 49 = 56.
int CCountry::NumCountry()
{
    return NumContinent() + static_cast<int>(kCountries.size());
}

std::string CCountry::Name(int code)
{
    if (code >= 0 && code < NumContinent())
    {
        return kContinents[static_cast<std::size_t>(code)];
    }
    if (code >= NumContinent() && code < NumCountry())
    {
        // Code 9 gives index 9 - 7 = 2, Austria.
        return kCountries[static_cast<std::size_t>(code - NumContinent())];
    }
    return {};
}

int CCurrency::NumCurrency()
{
    return static_cast<int>(kCurrencies.size());
}

int CCurrency::CurrencyCode(int i)
{
    return InCurrencies(i) ? kCurrencies[static_cast<std::size_t>(i)].code : -1;
}

std::string CCurrency::Label(int i)
{
    return InCurrencies(i) ? kCurrencies[static_cast<std::size_t>(i)].label : "";
}

std::string CCurrency::Country(int i)
{
    return InCurrencies(i) ? kCurrencies[static_cast<std::size_t>(i)].country : "";
}

std::string CCurrency::Name(int i)
{
    return InCurrencies(i) ? kCurrencies[static_cast<std::size_t>(i)].name : "";
}

} // namespace Tarvex::Util
