/*
 * Declares the modules that carry the damage-assessment data between the GroundelData model and a
 * data file. Every class here passes itself to the GroundelDataModule base, names its key and
 * description as static constants, and answers the questions of count and version from the shared
 * model in m_data. Most of them work record by record: a const writer takes an index and a reader
 * takes the version stored in the file. The calculation options are the exception and handle their
 * whole body at once. Where the model also holds built-in entries, the counts leave these out, so
 * that only the user's entries are stored.
 */
#pragma once

// The modules of the damage-assessment records: damage-category strains, buildings, utility
// tables and options, utilities and rail tracks.

#include "groundelcal/fileio/framework/GroundelDataElement.h"
#include "groundelcal/model/GroundelData.h"

// Key 202080, "Damage Category Strains", version 2: every set but the model's built-in first
// one; read sets follow the sets already in the model.
class GroundelDataDamageCatagoryStrains
    : public GroundelDataModule<GroundelDataDamageCatagoryStrains, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::DamageCategoryStrains;
    static constexpr const char* kDescription = "Damage Category Strains";
    using GroundelDataModule::GroundelDataModule;

    // The subtraction leaves out the built-in first set, so a model of four sets reports three
    // items. It relies on the built-in set being present: a model without any set would report -1.
    int GetNumDataItems() const override { return m_data.NumDamageCategoryStrains() - 1; }
    // This is the version of the layout written today. The reader is told the version of the file
    // through its own parameter and must not use this number in its place.
    int GetDataBinary() const override { return 2; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    // Since read sets are added behind those already present, a fresh model with its one built-in
    // set that reads three records ends with four, and GetNumDataItems gives three again.
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202070, "Specific Buildings", version 7.
class GroundelDataSpecificBuildings : public GroundelDataModule<GroundelDataSpecificBuildings, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::SpecificBuildings;
    static constexpr const char* kDescription = "Specific Buildings";
    using GroundelDataModule::GroundelDataModule;

    // All specific buildings belong to the user, so nothing is subtracted here and no start index
    // is needed.
    int GetNumDataItems() const override { return m_data.NumSpecificBuildings(); }
    // Raise this whenever the layout of the record changes, and keep the reader able to take the
    // older layouts, because the number is the only thing that tells them apart.
    int GetDataBinary() const override { return 7; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202200, "Generic Buildings", version 7.
class GroundelDataGenericBuildings : public GroundelDataModule<GroundelDataGenericBuildings, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::GenericBuildings;
    static constexpr const char* kDescription = "Generic Buildings";
    using GroundelDataModule::GroundelDataModule;

    // Generic buildings are counted apart from the specific ones. The two lists have their own
    // keys and versions, even though both versions are 7 at present.
    int GetNumDataItems() const override { return m_data.NumGenericBuildings(); }
    int GetDataBinary() const override { return 7; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202160, "Utility Dimensions", version 2: the user's (editable) dimensions only; the
// standard ones come before them in the model and are never stored.
class GroundelDataUtilityDimension : public GroundelDataModule<GroundelDataUtilityDimension, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::UtilityDimensions;
    static constexpr const char* kDescription = "Utility Dimensions";
    using GroundelDataModule::GroundelDataModule;

    // This count, the total and the start index must agree with each other. With 10 standard and 3
    // editable dimensions they give 3 items, a total of 13 and a start at 11, which covers the
    // indices 11 to 13.
    int GetNumDataItems() const override { return m_data.NumEditableUtilityDimensions(); }
    // The total includes the standard dimensions, because the indices of the editable ones run on
    // from them.
    int GetTotalDataItems() const override { return m_data.NumUtilityDimensions(); }
    // Model indices start at 1, so the first editable dimension comes one place after the last
    // standard one. Without standard dimensions this gives 1. The result is only right while the
    // standard entries stay in front.
    int StartElementRecord() const override { return m_data.NumStandardUtilityDimensions() + 1; }
    int GetDataBinary() const override { return 2; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202170, "Acceptance Criteria", version 6: the user's (editable) criteria only.
class GroundelDataAcceptanceCriteriaAndParameters
    : public GroundelDataModule<GroundelDataAcceptanceCriteriaAndParameters, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::AcceptanceCriteria;
    static constexpr const char* kDescription = "Acceptance Criteria";
    using GroundelDataModule::GroundelDataModule;

    // The same scheme as for the utility dimensions: 5 standard and 2 editable criteria give 2
    // items, a total of 7 and a start at 6.
    int GetNumDataItems() const override { return m_data.NumEditableAcceptanceCriteria(); }
    int GetTotalDataItems() const override { return m_data.NumAcceptanceCriteria(); }
    // Adding or removing a standard criterion moves this start by itself, because it is worked out
    // from the model at each call. Do not store it across a change of the model.
    int StartElementRecord() const override { return m_data.NumStandardAcceptanceCriteria() + 1; }
    int GetDataBinary() const override { return 6; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202230, "Utility Calculation Options", version 4: one body; reading replaces the model's
// options by a fresh record holding what was read.
class GroundelDataUtilitiesCalculationOptions
    : public GroundelDataModule<GroundelDataUtilitiesCalculationOptions, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::UtilityCalculationOptions;
    static constexpr const char* kDescription = "Utility Calculation Options";
    using GroundelDataModule::GroundelDataModule;

    // The options are a single record that the model has in any case, so the count is fixed and
    // does not depend on the data.
    int GetNumDataItems() const override { return 1; }
    int GetDataBinary() const override { return 4; }
    // The body is written as a whole at this level, which is why the class has no writer for a
    // numbered record.
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    // Because the options are replaced and not merged, values set in the model before reading do
    // not survive it.
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};

// Key 202180, "Specific Utilities", version 15.
class GroundelDataSpecificUtilities : public GroundelDataModule<GroundelDataSpecificUtilities, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::SpecificUtilities;
    static constexpr const char* kDescription = "Specific Utilities";
    using GroundelDataModule::GroundelDataModule;

    // Specific and generic utilities are separate lists with separate counts, so a change to one
    // module leaves the stored form of the other as it was.
    int GetNumDataItems() const override { return m_data.NumSpecificUtilities(); }
    int GetDataBinary() const override { return 15; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202210, "Generic Utilities", version 8.
class GroundelDataGenericUtilities : public GroundelDataModule<GroundelDataGenericUtilities, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::GenericUtilities;
    static constexpr const char* kDescription = "Generic Utilities";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumGenericUtilities(); }
    int GetDataBinary() const override { return 8; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202260, "Rail Acceptance Criteria", version 2. The records write their own ends.
class GroundelDataRailAcceptanceCriteria
    : public GroundelDataModule<GroundelDataRailAcceptanceCriteria, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::RailAcceptanceCriteria;
    static constexpr const char* kDescription = "Rail Acceptance Criteria";
    using GroundelDataModule::GroundelDataModule;

    // The count comes straight from the model, without a standard part to leave out, unlike the
    // acceptance criteria for utilities.
    int GetNumDataItems() const override { return m_data.NumRailAcceptanceCriteria(); }
    int GetDataBinary() const override { return 2; }
    // As the record writes its own end, the body of this method must not add another one in the
    // way the tunnel and mine writers do.
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202270, "Rail Track", version 1. The records write their own ends.
class GroundelDataRailTrack : public GroundelDataModule<GroundelDataRailTrack, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::RailTracks;
    static constexpr const char* kDescription = "Rail Track";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumRailTracks(); }
    int GetDataBinary() const override { return 1; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    // The reader has to match the writer on the record's end: it is part of the record and not a
    // separate step of the module.
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};
