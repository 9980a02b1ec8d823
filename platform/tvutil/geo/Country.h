#pragma once

// The countries and currencies a model's location can name. Country codes first number the
// continents (0 to NumContinent() - 1), then the countries (up to NumCountry() - 1); -1 is no
// country.

#include <string>

namespace Tarvex::Util
{

class CCountry
{
public:
    static int NumContinent();
    static int NumCountry();
    // The name of a continent or country code; empty for any other code.
    static std::string Name(int code);
};

class CCurrency
{
public:
    static int NumCurrency();
    // Currency i (0-based) of the list: its code, its label ("GBP"), the country that issues
    // it and its name; empty texts and -1 for an i outside the list.
    static int CurrencyCode(int i);
    static std::string Label(int i);
    static std::string Country(int i);
    static std::string Name(int i);
};

} // namespace Tarvex::Util
