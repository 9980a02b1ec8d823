#include "groundel/core/document/LegacyModuleReader.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/model/GeoDispResult.h"

#include <fmt/printf.h>

namespace Groundel
{

using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;

namespace
{

const std::string kReadError = "Error reading data - ";
const std::string kSurfaceNotice = kSurfaceTypeNotice;

// Whether the module's records are used up. A record count in the header promises nothing:
// every loop below also stops at the module's end, so no count from the file sizes anything.
// Whether the module's end tag follows, at once or after the end of the record just read, or
// the record's reader has already closed the module (the next module's frame follows). The
// old records read here all start with an integer, never with a frame of their own.
bool AtModuleEnd(const CDataFile& file)
{
    if (!file.IsBinary())
    {
        return false;
    }
    using namespace Tarvex::FileIO::codec;
    const Tarvex::FileIO::CFile& raw = file.File();
    const std::size_t at = static_cast<std::size_t>(raw.GetPosition());
    const std::size_t length = static_cast<std::size_t>(raw.GetLength());
    if (at >= length || raw.Data()[at] == TagFrameEnd || raw.Data()[at] == TagFrame)
    {
        return true;
    }
    return raw.Data()[at] == TagRecordEnd && (at + 1 >= length || raw.Data()[at + 1] == TagFrameEnd);
}

// Past the end of the record just read, where it has one left: a reader that already took it
// must not make the next record's end count as this one's.
void EndRecord(const CDataFile& file)
{
    if (file.PeekObjectEnd())
    {
        file.ReadEnd(false, false);
    }
}

// Old polygonal excavations: records of the excavation class, one after the other. A broken
// record is reported once; what was read of it is kept and the module is closed, so nothing
// past the module's end marker is ever read as an excavation.
int ReadOldPolygonalExcavations(const CDataFile& file, const CKeyParam& header, GroundelData& data,
                                std::vector<std::string>& messages)
{
    const int version = header.Version().Major();
    bool last = AtModuleEnd(file);
    for (int i = 0; i < header.Count() && !last; ++i)
    {
        CPolygonalExcavation excavation;
        try
        {
            excavation.Read(file, version);
            last = AtModuleEnd(file);
            EndRecord(file);
        }
        catch (const std::exception&)
        {
            messages.push_back(kReadError + "Excavations");
            if (!file.ReadToEnd(2))
            {
                return 0;
            }
            file.SetModHeadZero();
            data.SetPolygonalExcavation(data.NumPolygonalExcavations() + 1, excavation);
            return 1;
        }
        data.SetPolygonalExcavation(data.NumPolygonalExcavations() + 1, excavation);
    }
    return 1;
}

int ReadOldPolylines(const CDataFile& file, const CKeyParam& header,
                     std::vector<Tarvex::Data::CPolylinePlusLegacy>& polylines, std::vector<std::string>& messages)
{
    int result = 1;
    bool last = AtModuleEnd(file);
    for (int i = 0; i < header.Count() && !last; ++i)
    {
        const std::uint64_t before = file.File().GetPosition();
        Tarvex::Data::CPolylinePlusLegacy polyline("");
        try
        {
            polyline.Read(file);
            last = AtModuleEnd(file);
            EndRecord(file);
            result = 1;
        }
        catch (const std::exception&)
        {
            messages.push_back(kReadError + "Legacy Polyline");
            result = 0;
        }
        polylines.push_back(std::move(polyline));
        if (result == 0 && file.File().GetPosition() == before)
        {
            break; // nothing more can be read here; the module is closed by the loop
        }
    }
    return result;
}

int ReadOldImportedDisplacements(const CDataFile& file, const CKeyParam& header, SLegacyReadState& state,
                                 std::vector<std::string>& messages)
{
    const int version = header.Version().Major();
    if (version < 11)
    {
        state.oldImportedDisplacements = true;
    }
    int result = 1;
    if (version >= 4)
    {
        // The records are not kept: read them only to reach the texts behind them.
        try
        {
            bool last = AtModuleEnd(file);
            for (int i = 0; i < header.Count() && !last; ++i)
            {
                Tarvex::Data::GeoDispResult record;
                record.Read(file, version);
                last = AtModuleEnd(file);
                EndRecord(file);
            }
            state.oldImportedResults = true;
        }
        catch (const std::exception&)
        {
            messages.push_back(kReadError + "Imported Displacements");
            result = 0;
        }
    }
    if (version > 5 && result != 0)
    {
        try
        {
            file.ReadString();
            state.importedFileName = file.ReadString();
        }
        catch (const std::exception&)
        {
            messages.push_back(kReadError + "Imported Displacements");
            if (!file.ReadToEnd(2))
            {
                messages.push_back(kReadError + "Module end");
                return 0;
            }
            return 1;
        }
    }
    return result;
}

// The records of an old list module, each followed by its end. Throws what the records throw;
// the records read until then stay in `list`.
template <class Record>
void ReadRecordList(const CDataFile& file, int count, int version, std::vector<Record>& list)
{
    list.clear();
    bool last = AtModuleEnd(file);
    for (int i = 0; i < count && !last; ++i)
    {
        Record record;
        record.Read(file, version);
        list.push_back(std::move(record));
        last = AtModuleEnd(file);
        EndRecord(file);
    }
}

// A broken old list module is closed once; only when even that fails does reading stop.
int CloseBrokenModule(const CDataFile& file, const std::string& module, std::vector<std::string>& messages)
{
    messages.push_back(kReadError + module);
    if (!file.ReadToEnd(2))
    {
        return 0;
    }
    file.SetModHeadZero();
    return 1;
}

int ReadOldSections(const CDataFile& file, const CKeyParam& header, SLegacyReadState& state,
                    std::vector<std::string>& messages)
{
    try
    {
        ReadRecordList(file, header.Count(), header.Version().Major(), state.coordinateSets);
    }
    catch (const std::exception&)
    {
        return CloseBrokenModule(file, "Sections", messages);
    }
    return 1;
}

int ReadResults(const CDataFile& file, const CKeyParam& header, SLegacyReadState& state,
                std::vector<std::string>& messages)
{
    const int version = header.Version().Major();
    try
    {
        if (version < 4)
        {
            ReadRecordList(file, header.Count(), version, state.oldResults);
            return 1;
        }
        state.currentResultsRead = true;
        // Version 4 of the module brought the current result records, in their first form.
        const int recordVersion = version - 3;
        if (recordVersion > Tarvex::Data::GeoDispResult::GetVersion())
        {
            messages.push_back(LaterGenerationMessage("Results"));
            return 0;
        }
        ReadRecordList(file, header.Count(), recordVersion, state.currentResults);
    }
    catch (const std::exception&)
    {
        return CloseBrokenModule(file, "Results", messages);
    }
    return 1;
}

int ReadOldDisplacementData(const CDataFile& file, const CKeyParam& header, GroundelData& data,
                            std::vector<std::string>& messages)
{
    std::vector<Tarvex::Data::CDisplacementPoint> points;
    std::vector<Tarvex::Data::CDisplacementLine> lines;
    std::vector<Tarvex::Data::CDisplacementPolyline> polylines;
    std::vector<Tarvex::Data::CDisplacementGrid> grids;
    const bool read = ReadLegacyDisplacementData(points, lines, polylines, grids, file, header.Version().Major(),
                                                 header.Count(), messages);
    for (const auto& p : points)
    {
        data.InsertDisplacementPoint(data.NumDisplacementPoints() + 1, p);
    }
    for (const auto& l : lines)
    {
        data.InsertDisplacementLine(data.NumDisplacementLines() + 1, l);
    }
    for (const auto& p : polylines)
    {
        data.InsertDisplacementPolyline(data.NumDisplacementPolylines() + 1, p);
    }
    for (const auto& g : grids)
    {
        data.InsertDisplacementGrid(data.NumDisplacementGrids() + 1, g);
    }
    return read ? 1 : 0;
}

} // namespace

ModelFile::OtherModuleReader MakeLegacyModuleReader(GroundelData& data,
                                                    std::vector<Tarvex::Data::CPolylinePlusLegacy>& polylines,
                                                    SLegacyReadState& state, std::vector<std::string>& messages)
{
    return [&data, &polylines, &state, &messages](const CDataFile& file, const CKeyParam& header, int& result)
    {
        switch (header.GetKey())
        {
        case Key::OldPolygonalExcavations:
            result = ReadOldPolygonalExcavations(file, header, data, messages);
            return true;
        case Key::LegacyPolylines:
            result = ReadOldPolylines(file, header, polylines, messages);
            return true;
        case Key::ImportedDisplacements:
            result = ReadOldImportedDisplacements(file, header, state, messages);
            return true;
        case Key::CoordinateSets:
            result = ReadOldSections(file, header, state, messages);
            return true;
        case Key::Results:
            result = ReadResults(file, header, state, messages);
            return true;
        case Key::DisplacementData:
            result = ReadOldDisplacementData(file, header, data, messages);
            return true;
        default:
            return false;
        }
    };
}

std::string LaterGenerationMessage(const std::string& module)
{
    return fmt::sprintf("The %s format in this file is a later generation than that with which this version of "
                        "Groundel is familiar. %s will be skipped.",
                        module, module);
}

bool ReadLegacyDisplacementData(std::vector<Tarvex::Data::CDisplacementPoint>& points,
                                std::vector<Tarvex::Data::CDisplacementLine>& lines,
                                std::vector<Tarvex::Data::CDisplacementPolyline>& polylines,
                                std::vector<Tarvex::Data::CDisplacementGrid>& grids, const CDataFile& file,
                                int version, int count, std::vector<std::string>& messages)
{
    if (version > Tarvex::Data::GeoCoordinateSet::GetVersion())
    {
        messages.push_back(LaterGenerationMessage("Displacement Data"));
        return false;
    }
    if (version < 4)
    {
        messages.push_back(kSurfaceNotice);
    }
    std::vector<Tarvex::Data::GeoCoordinateSet> sets;
    bool read = true;
    try
    {
        ReadRecordList(file, count, version, sets);
    }
    catch (const std::exception&)
    {
        messages.push_back(kReadError + "Displacement Data");
        read = false;
    }
    Tarvex::Data::ConvertGeoCoordinateSetsToDisplacementData(sets, points, lines, polylines, grids);
    return read;
}

void ReadLegacyDisplacementPolyline(const CDataFile& file, Tarvex::Data::CDisplacementPolyline& polyline)
{
    constexpr int kPolylineObject = 242;
    if (file.IsJson() && file.SelectCurrentObject(kPolylineObject))
    {
        polyline.Read(file, true, true);
        file.FinishCurrentObject(true);
    }
    file.ReadInt();
    file.SetVersion(2);
    polyline.SetPolyline(file.ReadInt());
    polyline.SetIntervalsAlongLine(file.ReadInt());
    file.ReadChar();
    if (file.IsBinary())
    {
        if (file.PeekObjectEnd())
        {
            file.ReadToEnd(1);
        }
        if (file.PeekModuleEnd())
        {
            file.ReadToEnd(2);
            file.SetModHeadZero();
        }
    }
}

} // namespace Groundel
