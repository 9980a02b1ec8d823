/*
 * Converts two option records to and from JSON. Each writer opens an object, writes one flag as
 * text and closes the object; each reader only looks up the flag, so the caller must already have
 * made that object the current one. The utilities options module does this with SetBaseArrayRJItem
 * before the call and FinishCurrentObject after it.
 */
#include "groundelcal/fileio/framework/GroundelJSONDecorator.h"

#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"
#include "groundelcal/sources/ReEntrantCornerOptions.h"

using Tarvex::FileIO::CDataFile;

namespace
{
// A reader must ask for the same flag id that the writer used, so both take it from here.
constexpr Tarvex::JsonNameID kIdUtilityCalculationOptions = 1763;
constexpr Tarvex::JsonNameID kIdNeglectBeneficialContribution = 1232;
constexpr Tarvex::JsonNameID kIdReEntrantCornerOptions = 1463;
constexpr Tarvex::JsonNameID kIdSmoothing = 1464;
} // namespace

void GroundelJSONDecorator::WriteCUtilityCalculationOptionsJson(CDataFile& file,
                                                                const CUtilityCalculationOptions& options,
                                                                bool)
{
    file.WriteObjectStart(kIdUtilityCalculationOptions);
    file.WriteBool(kIdNeglectBeneficialContribution, options.GetNeglectBenificialContribution(), "YES", "NO");
    file.WriteObjectEnd();
}

CUtilityCalculationOptions&
GroundelJSONDecorator::ReadCUtilityCalculationOptionsJson(const CDataFile& file,
                                                          CUtilityCalculationOptions& options, bool)
{
    // Seeded with the present setting because the value is set again below whether or not the file
    // held it: options standing at true stay true when the entry is absent.
    bool neglect = options.GetNeglectBenificialContribution();
    Tarvex::Data::JSONDecorator::ReadJsonBool(file, kIdNeglectBeneficialContribution, neglect);
    options.SetNeglectBenificialContribution(neglect);
    return options;
}

void GroundelJSONDecorator::WriteCReEntrantCornerOptionsJson(CDataFile& file,
                                                             const CReEntrantCornerOptions& options, bool)
{
    file.WriteObjectStart(kIdReEntrantCornerOptions);
    file.WriteBool(kIdSmoothing, options.GetReEntrantCornerSmoothing(), "YES", "NO");
    file.WriteObjectEnd();
}

CReEntrantCornerOptions&
GroundelJSONDecorator::ReadCReEntrantCornerOptionsJson(const CDataFile& file,
                                                       CReEntrantCornerOptions& options, bool)
{
    // Starting from a fixed false instead would switch smoothing off whenever the file has no such
    // entry.
    bool smoothing = options.GetReEntrantCornerSmoothing();
    Tarvex::Data::JSONDecorator::ReadJsonBool(file, kIdSmoothing, smoothing);
    options.SetReEntrantCornerSmoothing(smoothing);
    return options;
}
