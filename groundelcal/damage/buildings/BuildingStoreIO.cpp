/*
 * Stores lists of damage results and movement results, and rebuilds them from binary or JSON data.
 * The readers go by a leading count in binary files and by the array's elements in JSON. The
 * damage writer emits that count itself, while WriteMovementArray does not, so its caller must
 * write the count first.
 */
#include "groundelcal/damage/buildings/BuildingStoreIO.h"
#include "groundelcal/fileio/RecordIo.h"

using namespace Groundel::RecordIo;

namespace GroundelBuildingIO
{

using Tarvex::Data::GeoDispResult;

void WriteDamageResults(CDataFile& file, const DamageResults& results, JsonNameID id)
{
    file.WriteInt(static_cast<int>(results.size()));
    file.WriteArrayStart(id);
    for (const CBuildingDamageResult& result : results)
        result.Write(file);
    file.WriteArrayEnd();
}

DamageResults ReadDamageResults(const CDataFile& file, JsonNameID id)
{
    DamageResults results;
    if (file.IsJson())
    {
        ForEachJsonElement(file, id, [&] { results.emplace_back().Read(file); });
        return results;
    }
    // Each result takes bytes, so a count beyond what is left fails at the data's end before
    // much is held.
    const int count = file.ReadCount();
    for (int i = 0; i < count; ++i)
        results.emplace_back().Read(file);
    return results;
}

void WriteMovementArray(CDataFile& file, const MovementResults& results, JsonNameID id)
{
    file.WriteArrayStart(id);
    for (const GeoDispResult& result : results)
    {
        file.WriteObjectStart();
        // Goes ahead of each result because the binary reader passes it to GeoDispResult::Read;
        // the JSON reader passes -1 instead.
        file.WriteInt(GeoDispResult::GetVersion());
        result.Write(file, -1);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

MovementResults ReadMovementResults(const CDataFile& file, JsonNameID id)
{
    MovementResults results;
    if (file.IsJson())
    {
        ForEachJsonElement(file, id, [&] {
            // The result is added inside the inner callback, so an element without the object adds
            // nothing: three elements of which one lacks it give two results.
            InJsonObject(file, GeoDispResult::kObjectId, [&] { results.emplace_back().Read(file, -1); });
        });
        return results;
    }
    const int count = file.ReadCount();
    for (int i = 0; i < count; ++i)
    {
        const int version = file.ReadInt();
        results.emplace_back().Read(file, version);
    }
    return results;
}

} // namespace GroundelBuildingIO
