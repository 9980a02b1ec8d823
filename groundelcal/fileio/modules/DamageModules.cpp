/*
 * Saves and restores the records for buildings, utilities and rail tracks, with the strains,
 * dimensions and criteria stored beside them. A writer fetches the item of its index from the
 * model and lets it write itself. A reader builds a new item, fills it from the file, steps to the
 * end of the element and adds it at the model's count plus one, so records keep their order and
 * add to what the model already holds. The utility calculation options are the exception: a single
 * value that replaces the model's and has its own JSON form.
 */
#include "groundelcal/fileio/modules/DamageModules.h"

#include "groundelcal/fileio/framework/GroundelJSONDecorator.h"

#include <utility>

using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::ReadToElementEnd;

// The records of these modules consume the record end that their module writes; the
// end-of-element step after each is a no-op then, and only guards a record that leaves it.

void GroundelDataDamageCatagoryStrains::WriteDataElementRecord(CDataFile& file, int index) const
{
    // The shift by one leaves out the model's first set: record index 1 writes set 2, and index 3
    // writes set 4.
    m_data.GetDamageCategoryStrains(index + 1).Write(file);
    file.WriteEnd();
}

int GroundelDataDamageCatagoryStrains::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CDamageCategoryStrains strains;
    strains.SetName("Damage Category Strains #");
    strains.Read(file);
    ReadToElementEnd(file);
    // This matches the shift in the writer as long as the model already holds its first set: the
    // first record then becomes set 2. In a model without sets it would become set 1, and every
    // later one would also be one lower than when it was saved.
    m_data.SetDamageCategoryStrains(m_data.NumDamageCategoryStrains() + 1, std::move(strains));
    return 1;
}

void GroundelDataSpecificBuildings::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetSpecificBuilding(index).Write(file);
    file.WriteEnd();
}

int GroundelDataSpecificBuildings::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CSpecificBuilding building;
    building.Read(file);
    ReadToElementEnd(file);
    // The new building takes the next free number: with three in the model it becomes number 4.
    m_data.SetSpecificBuilding(m_data.NumSpecificBuildings() + 1, std::move(building));
    return 1;
}

void GroundelDataGenericBuildings::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetGenericBuilding(index).Write(file);
    file.WriteEnd();
}

int GroundelDataGenericBuildings::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CGenericBuilding building("Generic Building #");
    building.Read(file);
    ReadToElementEnd(file);
    m_data.SetGenericBuilding(m_data.NumGenericBuildings() + 1, std::move(building));
    return 1;
}

void GroundelDataUtilityDimension::WriteDataElementRecord(CDataFile& file, int index) const
{
    const CUtilityDimension& dimension = m_data.GetUtilityDimension(index);
    // A dimension that is not editable leaves nothing in the file, not even a record end. The
    // record end must stay inside the condition, or a reader would meet an end with no record
    // before it.
    if (dimension.GetEditable())
    {
        dimension.Write(file);
        file.WriteEnd();
    }
}

int GroundelDataUtilityDimension::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CUtilityDimension dimension(true, "Utility Dimension #");
    dimension.Read(file);
    ReadToElementEnd(file);
    m_data.SetUtilityDimension(m_data.NumUtilityDimensions() + 1, std::move(dimension));
    return 1;
}

void GroundelDataAcceptanceCriteriaAndParameters::WriteDataElementRecord(CDataFile& file, int index) const
{
    const CAcceptanceCriteria& criteria = m_data.GetAcceptanceCriteria(index);
    // Sets that are not editable are passed over in the same way, so a position in the file can be
    // lower than the model index: if only sets 1 and 2 are not editable, set 3 is the first
    // record.
    if (criteria.GetEditable())
    {
        criteria.Write(file);
        file.WriteEnd();
    }
}

int GroundelDataAcceptanceCriteriaAndParameters::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CAcceptanceCriteria criteria(true, "Acceptance Criteria #");
    criteria.Read(file);
    ReadToElementEnd(file);
    m_data.SetAcceptanceCriteria(m_data.NumAcceptanceCriteria() + 1, std::move(criteria));
    return 1;
}

void GroundelDataUtilitiesCalculationOptions::WriteDataElement(CDataFile& file) const
{
    // The form chosen here must agree with the branch in ReadDataElements, which tests the file in
    // the same way.
    if (file.IsJson())
    {
        GroundelJSONDecorator::WriteCUtilityCalculationOptionsJson(file, m_data.GetUtilityCalcOptions(),
                                                                   false);
    }
    else
    {
        m_data.GetUtilityCalcOptions().Write(file);
    }
}

int GroundelDataUtilitiesCalculationOptions::ReadDataElements(const CDataFile& file, int /*count*/,
                                                              int /*version*/)
{
    file.SetBaseArrayRJItem();
    // Reading starts from fresh options, not from the model's. The JSON reader keeps the value it
    // is given when the flag is absent, so such a file yields the default of a new object and
    // replaces the model's earlier setting.
    CUtilityCalculationOptions options;
    if (file.IsJson())
    {
        GroundelJSONDecorator::ReadCUtilityCalculationOptionsJson(file, options, false);
    }
    else
    {
        options.Read(file);
        file.ReadEnd(false, false);
    }
    m_data.SetUtilityCalcOptions(options);
    file.FinishCurrentObject(true);
    return 1;
}

void GroundelDataSpecificUtilities::WriteDataElementRecord(CDataFile& file, int index) const
{
    // Unlike the other items here, a specific utility is given the whole model when it is written.
    // Reading passes it the module version instead, so that version has to reach Read unchanged.
    m_data.GetSpecificUtility(index).Write(file, m_data);
    file.WriteEnd();
}

int GroundelDataSpecificUtilities::ReadDataElementRecord(const CDataFile& file, int version)
{
    CSpecificUtility utility("Specific Utility #");
    utility.Read(file, version);
    ReadToElementEnd(file);
    m_data.SetSpecificUtility(m_data.NumSpecificUtilities() + 1, std::move(utility));
    return 1;
}

void GroundelDataGenericUtilities::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetGenericUtility(index).Write(file);
    file.WriteEnd();
}

int GroundelDataGenericUtilities::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CGenericUtility utility("Generic Utility #");
    utility.Read(file);
    ReadToElementEnd(file);
    m_data.SetGenericUtility(m_data.NumGenericUtilities() + 1, std::move(utility));
    return 1;
}

void GroundelDataRailAcceptanceCriteria::WriteDataElementRecord(CDataFile& file, int index) const
{
    // No record end is added at this point, unlike in the building and utility modules; adding one
    // would change the stored form of the record.
    m_data.GetRailAcceptanceCriteria(index).Write(file);
}

int GroundelDataRailAcceptanceCriteria::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CRailAcceptanceCriteria criteria("Rail Acceptance Criteria #");
    criteria.Read(file);
    ReadToElementEnd(file);
    m_data.SetRailAcceptanceCriteria(m_data.NumRailAcceptanceCriteria() + 1, std::move(criteria));
    return 1;
}

void GroundelDataRailTrack::WriteDataElementRecord(CDataFile& file, int index) const
{
    // As with the rail criteria, the track's own Write supplies all that this method puts in the
    // file.
    m_data.GetRailTrack(index).Write(file);
}

int GroundelDataRailTrack::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CRailTrack track;
    track.Read(file);
    ReadToElementEnd(file);
    m_data.SetRailTrack(m_data.NumRailTracks() + 1, std::move(track));
    return 1;
}
