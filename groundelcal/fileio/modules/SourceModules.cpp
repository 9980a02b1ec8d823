/*
 * Moves the ground-movement sources between the model and a data file. For the lists, a writer
 * fetches one entry by its index, counted from 1, and lets it write itself; a reader fills a fresh
 * object, passes the end of the record and stores the object one place after the last. Reading
 * therefore adds to what the model holds and does not clear it. The general parameters and the
 * corner options are single bodies and are updated in place. Records of older versions are mostly
 * handled by the objects' own readers, which are given the stored version.
 */
#include "groundelcal/fileio/modules/SourceModules.h"

#include "groundelcal/fileio/framework/GroundelJSONDecorator.h"

#include <utility>

using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::ReadToElementEnd;
using Tarvex::GeoGlobal::EDirection;

void GroundelDataParameters::WriteDataElement(CDataFile& file) const
{
    m_data.Write(file);
}

int GroundelDataParameters::ReadDataElements(const CDataFile& file, int /*count*/, int version)
{
    // The current item has to be chosen before the record reads from it, and it is finished again
    // afterwards.
    file.SetBaseArrayRJItem();
    m_data.Read(file, version);
    file.FinishCurrentObject(true);
    file.ReadEnd(false, false);
    return 1;
}

void GroundelDataTunnels::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetTunnel(index).Write(file);
    // The end written here is matched by the ReadEnd in the reader below, so the two must be
    // changed together.
    file.WriteEnd();
}

int GroundelDataTunnels::ReadDataElementRecord(const CDataFile& file, int version)
{
    GeoTunnel tunnel;
    tunnel.Read(file, version);
    file.ReadEnd(false, false);
    // The place is the present count plus one: with three tunnels in the model the new one becomes
    // number 4. The local tunnel is not used after the move.
    m_data.SetTunnel(m_data.NumTunnels() + 1, std::move(tunnel));
    return 1;
}

void GroundelDataMines::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetMine(index).Write(file);
    file.WriteEnd();
}

int GroundelDataMines::ReadDataElement(const CDataFile& file, int count, int version)
{
    const int result = ReadDataElementArray(file, count, version);
    // The names can only be given once the whole array is read, since they are numbered over all
    // mines in the model.
    AssignNamesToLegacyFiles(version);
    return result;
}

int GroundelDataMines::ReadDataElementRecord(const CDataFile& file, int version)
{
    GeoMine mine;
    mine.Read(file, version);
    file.ReadEnd(false, false);
    m_data.SetMine(m_data.NumMines() + 1, std::move(mine));
    return 1;
}

template <class Derived, EDirection Direction>
void GroundelDataGMCurves<Derived, Direction>::WriteDataElementRecord(CDataFile& file, int index) const
{
    const CGMCurve& curve = this->m_data.GetGMCurve(Direction, index);
    // The index runs over all curves of the direction, standard ones included, so the standard
    // ones are passed over here without writing anything.
    if (curve.GetEditable())
    {
        curve.Write(file);
    }
}

template <class Derived, EDirection Direction>
int GroundelDataGMCurves<Derived, Direction>::ReadDataElementRecord(const CDataFile& file, int version)
{
    // The curve is made editable, so it counts among those that are stored again. The direction
    // given here is only a starting value and is replaced below.
    CGMCurve curve(true, Tarvex::GeoGlobal::HORIZONTAL);
    if (file.IsBinary())
    {
        if (version < 5)
        {
            // Binary records before version 5 have an integer in front of the curve. It is read
            // only to get past it.
            file.ReadInt();
        }
        else if (version == 5)
        {
            // Some records of this version start with a header of their own polynomial part,
            // which the curve's reader does not expect: it is passed over when it is there.
            Tarvex::FileIO::CFile& raw = file.File();
            const std::uint64_t start = raw.GetPosition();
            int first = 0;
            int second = 0;
            int third = 0;
            std::string text;
            // The four reads must keep this order, as it is the layout of the header: integer,
            // text, integer, integer. If one of them fails, 0 is returned and no curve is added.
            if (!Tarvex::FileIO::ReadIntFromFile(raw, first) ||
                !Tarvex::FileIO::ReadStringFromFile(raw, text) ||
                !Tarvex::FileIO::ReadIntFromFile(raw, second) || !Tarvex::FileIO::ReadIntFromFile(raw, third))
            {
                return 0;
            }
            if (text != "Surface polynomial")
            {
                // Without the expected text these values belong to the curve itself, so the file
                // goes back to the start of the record. With it, reading goes on behind the
                // header.
                raw.Seek(start);
            }
        }
    }
    curve.Read(file, version);
    // The direction is set after reading, so the module's own direction wins over whatever the
    // curve held.
    curve.SetDirection(Direction);
    this->m_data.SetGMCurve(Direction, this->m_data.NumGMCurves(Direction) + 1, curve);
    return 1;
}

// The bodies of the template are in this source file, so both directions must be instantiated
// here. A further direction would need its own line, or linking would fail.
template class GroundelDataGMCurves<GroundelDataVerticalGMCurves, Tarvex::GeoGlobal::VERTICAL>;
template class GroundelDataGMCurves<GroundelDataHorizontalGMCurves, Tarvex::GeoGlobal::HORIZONTAL>;

void GroundelDataPolygonExcavation::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetPolygonalExcavation(index).Write(file);
    file.WriteEnd();
}

int GroundelDataPolygonExcavation::ReadDataElementRecord(const CDataFile& file, int version)
{
    CPolygonalExcavation excavation;
    excavation.Read(file, version);
    ReadToElementEnd(file);
    m_data.SetPolygonalExcavation(m_data.NumPolygonalExcavations() + 1, std::move(excavation));
    return 1;
}

void GroundelDataCircularExcavations::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetCircularExcavation(index).Write(file);
    file.WriteEnd();
}

int GroundelDataCircularExcavations::ReadDataElementRecord(const CDataFile& file, int version)
{
    CCircularExcavation excavation;
    excavation.Read(file, version);
    ReadToElementEnd(file);
    m_data.SetCircularExcavation(m_data.NumCircularExcavations() + 1, std::move(excavation));
    return 1;
}

void GroundelDataStages::WriteDataElementRecord(CDataFile& file, int index) const
{
    // Stages are numbered from 1 but their container counts from 0, so index 1 fetches element 0.
    m_data.GetStages().at(static_cast<std::size_t>(index - 1)).Write(file);
    file.WriteEnd();
}

int GroundelDataStages::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CStage stage;
    stage.Read(file);
    file.ReadEnd(false, false);
    // The container's size plus one is the next free stage number: two stages present give number
    // 3.
    m_data.SetStage(static_cast<int>(m_data.GetStages().size()) + 1, stage);
    return 1;
}

void GroundelDataStageProperties::WriteDataElementRecord(CDataFile& file, int index) const
{
    m_data.GetStageProperty(index).Write(file);
    file.WriteEnd();
}

int GroundelDataStageProperties::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    CStageProperty property;
    property.Read(file);
    file.ReadEnd(false, false);
    m_data.SetStageProperty(m_data.NumStageProperties() + 1, std::move(property));
    return 1;
}

void GroundelDataReentrantCornerOptions::WriteDataElement(CDataFile& file) const
{
    if (file.IsJson())
    {
        GroundelJSONDecorator::WriteCReEntrantCornerOptionsJson(file, m_data.GetReEntrantCornerOptions(),
                                                                false);
    }
    else
    {
        file.WriteBool(m_data.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing(), "YES", "NO");
    }
}

int GroundelDataReentrantCornerOptions::ReadDataElements(const CDataFile& file, int /*count*/,
                                                         int /*version*/)
{
    file.SetBaseArrayRJItem();
    // Reading starts from a copy of the model's options, so any setting that the file does not
    // supply keeps its present value.
    CReEntrantCornerOptions options = m_data.GetReEntrantCornerOptions();
    if (file.IsJson())
    {
        GroundelJSONDecorator::ReadCReEntrantCornerOptionsJson(file, options, false);
    }
    else
    {
        options.SetReEntrantCornerSmoothing(file.ReadBool(false, "YES|Y", "NO|N"));
        file.ReadEnd(false, false);
    }
    // The copy is stored only after reading, and this line serves both the JSON form and the plain
    // one.
    m_data.SetReEntrantCornerOptions(options);
    file.FinishCurrentObject(true);
    return 1;
}
