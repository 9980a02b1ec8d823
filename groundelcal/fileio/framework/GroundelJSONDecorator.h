#pragma once

#include "tvdata/fileio/DataFile.h"

class CUtilityCalculationOptions;
class CReEntrantCornerOptions;

// The JSON form of the two single-option records of a model file: each one object holding
// its flag as "YES" or "NO". The trailing flag of each is not used.
class GroundelJSONDecorator
{
public:
    GroundelJSONDecorator() = default;
    virtual ~GroundelJSONDecorator() = default;

    static void WriteCUtilityCalculationOptionsJson(Tarvex::FileIO::CDataFile& file,
                                                    const CUtilityCalculationOptions& options, bool unused);
    // Only the neglect-beneficial-contribution flag is read; an absent flag leaves the options.
    static CUtilityCalculationOptions&
    ReadCUtilityCalculationOptionsJson(const Tarvex::FileIO::CDataFile& file,
                                       CUtilityCalculationOptions& options, bool unused);
    static void WriteCReEntrantCornerOptionsJson(Tarvex::FileIO::CDataFile& file,
                                                 const CReEntrantCornerOptions& options, bool unused);
    static CReEntrantCornerOptions& ReadCReEntrantCornerOptionsJson(const Tarvex::FileIO::CDataFile& file,
                                                                    CReEntrantCornerOptions& options,
                                                                    bool unused);
};
