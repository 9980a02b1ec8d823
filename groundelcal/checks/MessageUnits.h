#pragma once

// The length unit in which the checks' messages give lengths. The model holds metres and knows
// no unit set: a caller that shows the messages to the user (the analysis run, the results
// report) names the user's unit for the checks it runs on its thread; elsewhere they say metres.

#include <string>

struct SMessageLengthUnit
{
    double perMetre = 1.0; // the unit's count in one metre
    std::string name = "m";
};

// The unit for the messages made on this thread while the scope lives; the one before after it.
class CMessageLengthScope
{
public:
    explicit CMessageLengthScope(SMessageLengthUnit unit);
    ~CMessageLengthScope();
    CMessageLengthScope(const CMessageLengthScope&) = delete;
    CMessageLengthScope& operator=(const CMessageLengthScope&) = delete;

private:
    SMessageLengthUnit m_before;
};

// A length in metres as a message gives it: "200 ft", "60.96 m" (%G and the unit's name).
std::string MessageLength(double metres);
