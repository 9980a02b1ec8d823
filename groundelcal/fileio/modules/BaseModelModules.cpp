/*
 * Moves the base model's records between the model and a file. Modules with many items write one
 * record per index and, on reading, fill a fresh item and append it to the model; modules with a
 * single body read straight into the object they serve. For a single body in JSON,
 * SetBaseArrayRJItem comes before the reading and FinishCurrentObject after it, so that the values
 * come from the module's one object. The history module instead hands its sessions to library
 * functions as a whole.
 */
#include "groundelcal/fileio/modules/BaseModelModules.h"

#include "groundelcal/fileio/ModelFile.h"

#include <utility>

using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::ReadToElementEnd;

int GroundelDataHistory::WriteData(CDataFile& file) const
{
    // An exception of any type thrown while writing is caught here and turned into the result of
    // WriteError, so a failed history is reported through the return value, where 1 means success.
    try
    {
        Tarvex::Data::WriteHistory(file, m_data);
    }
    catch (...)
    {
        return WriteError(GetDataDescription(), FailureOf(std::current_exception()));
    }
    return 1;
}

int GroundelDataHistory::ReadDataElements(const CDataFile& file, int count, int /*version*/)
{
    Tarvex::Data::ReadHistory(file, m_data, count);
    // This opening's session, after those of the file; the document opens none of its own
    // when a history was read.
    m_data.OpenSession(Groundel::ModelFile::ProgramVersionText());
    return 1;
}

void GroundelDataTitles::WriteDataElement(CDataFile& file) const
{
    m_data.Write(file);
    file.WriteEnd();
}

int GroundelDataTitles::ReadDataElements(const CDataFile& file, int /*count*/, int /*version*/)
{
    // One record; a later version may add texts, which the record end passes over.
    file.SetBaseArrayRJItem();
    m_data.Read(file);
    file.ReadEnd(false, false);
    file.FinishCurrentObject(true);
    return 1;
}

void GroundelDataImportedDisplacementsSets::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetImportedDisplacementsSet(index).Write(file);
}

int GroundelDataImportedDisplacementsSets::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    Tarvex::Data::CImportedDisplacementsSet set;
    set.Read(file);
    // Appends behind the sets already present: with two sets in the model, this record becomes
    // number 3.
    m_data.SetImportedDisplacementsSet(m_data.NumImportedDisplacementsSets() + 1, std::move(set));
    return 1;
}

GroundelDataPolylines::GroundelDataPolylines(GroundelData& data, const std::string& programVersion)
    : GroundelDataModule(data), m_programVersion(programVersion)
{
}

void GroundelDataPolylines::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetPolyline(index).Write(file, true);
    file.WriteEnd();
}

int GroundelDataPolylines::ReadDataElementRecord(const CDataFile& file, int version)
{
    Tarvex::Data::CPolylinePlus polyline("Polyline #", 0);
    // Both conditions matter: a binary module of version 2 takes the older reader, while a JSON
    // module of version 2 takes the current one. When the older reader fails, the method returns
    // before the append, so no partly read polyline enters the model.
    if (version < 3 && file.IsBinary())
    {
        if (!polyline.ReadFromFile(file))
        {
            return 0;
        }
    }
    else
    {
        polyline.Read(file, false);
    }
    ReadToElementEnd(file);
    m_data.SetPolyline(m_data.NumPolylines() + 1, std::move(polyline));
    return 1;
}

void GroundelDataGraphicsSettings::WriteDataElement(CDataFile& file) const
{
    m_data.GetGraphicSettings().Write(file, -1);
}

int GroundelDataGraphicsSettings::ReadDataElements(const CDataFile& file, int /*count*/, int version)
{
    // JSON is handled before the version test below, so settings of version 19 are read from JSON
    // but passed over in the other forms.
    if (file.IsJson())
    {
        file.SetBaseArrayRJItem();
        m_data.GetGraphicSettings().Read(file, version);
        file.FinishCurrentObject(true);
        return 1;
    }
    // Older settings do not fit today's: the model keeps its own.
    if (version < 20)
    {
        return file.ReadToEnd(2) ? 1 : 0;
    }
    m_data.GetGraphicSettings().Read(file, version);
    file.ReadEnd(false, false);
    return 1;
}

int GroundelDataGrids::GetNumDataItems() const
{
    const Tarvex::CGrids& grids = m_data.GetGrids();
    // The conditional operator binds more loosely than the comparisons and the "or", so both
    // counts are tested first: no planes and one layout gives 1.
    return grids.NumGridPlane() > 0 || grids.NumGridLayout() > 0 ? 1 : 0;
}

void GroundelDataGrids::WriteDataElement(CDataFile& file) const
{
    m_data.GetGrids().Write(file);
}

int GroundelDataGrids::ReadDataElements(const CDataFile& file, int /*count*/, int /*version*/)
{
    // The grids read their values from the module's one object (binary: no-ops).
    file.SetBaseArrayRJItem();
    m_data.GetGrids().Read(file);
    file.FinishCurrentObject(true);
    if (file.IsBinary())
    {
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
    }
    else
    {
        file.ReadEnd(false, false);
    }
    return 1;
}
