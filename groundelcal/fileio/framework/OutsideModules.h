#pragma once

// The two modules that the data library contributes to every model file: the JSON schema
// marker and the unit settings.

#include "groundelcal/fileio/framework/GroundelDataElement.h"
#include "tvutil/units/Unit.h"

namespace Tarvex::Data
{

// Key 12. Model files of this program carry no schema: nothing is written, and a stored schema
// module is passed over.
class DataHelperJsonSchema : public GroundelDataModule<DataHelperJsonSchema, const CTvDocArgs>
{
public:
    static constexpr Key kKey = Key::JsonSchema;
    static constexpr const char* kDescription = "Json Schema";

    DataHelperJsonSchema(const CTvDocArgs& args, int first, int second);

    int GetNumDataItems() const override { return 0; }
    int GetDataBinary() const override { return 1; }
    int ReadDataElements(const FileIO::CDataFile& file, int count, int version) override;
};

// Key 200020, "Units": the current unit of every dimension that has units, one record per
// dimension (its number and the unit's name). Reading a units module clears `unitsMissing`, so
// that the caller can give a file without one the default units.
class DataHelperGeoUnit : public GroundelDataModule<DataHelperGeoUnit, CUnit>
{
public:
    static constexpr Key kKey = Key::Units;
    static constexpr const char* kDescription = "Units";

    DataHelperGeoUnit(CUnit& units, int& unitsMissing, bool unused);

    int GetNumDataItems() const override;
    int GetDataBinary() const override { return 1; }
    void WriteDataElementRecord(FileIO::CDataFile& file, int index) const override;
    int ReadDataElements(const FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElementRecord(const FileIO::CDataFile& file, int version) override;

private:
    int& m_unitsMissing;
};

} // namespace Tarvex::Data
