#pragma once

namespace Tarvex::Data
{

// Where a JSON data file takes its two options from (the user's preferences).
class IJSONPrefData
{
public:
    virtual ~IJSONPrefData() = default;
    virtual bool GetJSONLossless() const = 0;
    virtual bool GetJSONDimensions() const = 0;
};

} // namespace Tarvex::Data
