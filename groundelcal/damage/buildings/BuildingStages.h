#pragma once

// The stage entries of a building record's stored form: per stage the per-segment and the
// combined damage results, then the movement results.

#include "groundelcal/damage/buildings/MovementStore.h"
#include "groundelcal/damage/buildings/ResultStores.h"
#include "groundelcal/fileio/RecordIo.h"

#include <algorithm>
#include <array>

namespace GroundelBuildingIO
{

using Groundel::RecordIo::CDataFile;
using Groundel::RecordIo::ForEachJsonElement;
using Groundel::RecordIo::JsonNameID;

// Every stage entry that any store holds is written, so that no result is lost when one store
// runs ahead of the others. writeDamage(entry or null, combined) writes one damage entry.
template <class DamageStore, class WriteDamage>
void WriteStages(CDataFile& file, const std::array<DamageStore, 2>& damage, const CBuildingMovementStore& movements,
                 JsonNameID stagesId, JsonNameID stageId, bool arrayWhenEmpty,
                 const CBuildingMovementStore::JsonIds& ids, WriteDamage writeDamage)
{
    const std::size_t stages = std::max({damage[0].size(), damage[1].size(), movements.NumStages()});
    file.WriteInt(static_cast<int>(stages));
    if (stages == 0 && !arrayWhenEmpty)
        return;
    file.WriteArrayStart(stagesId);
    for (int s = 0; s < static_cast<int>(stages); ++s)
    {
        file.WriteObjectStart(stageId);
        writeDamage(GroundelBuildingStores::Find(damage[0], s), false);
        writeDamage(GroundelBuildingStores::Find(damage[1], s), true);
        movements.WriteStage(file, s, ids);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

// Each stored stage gives one entry in every store, empty where the file holds nothing for it,
// so that the stores stay aligned stage by stage. A binary file's `count` stages replace the
// stores; the JSON form's stages (the array `stagesId`) are appended. readDamage(combined)
// reads one damage entry.
template <class DamageStore, class ReadDamage>
void ReadStages(const CDataFile& file, int count, JsonNameID stagesId, std::array<DamageStore, 2>& damage,
                CBuildingMovementStore& movements, const CBuildingMovementStore::JsonIds& ids,
                ReadDamage readDamage)
{
    std::array<DamageStore, 2> readDamageStores;
    CBuildingMovementStore readMovements;
    auto readStage = [&] {
        readDamageStores[0].push_back(readDamage(false));
        readDamageStores[1].push_back(readDamage(true));
        readMovements.ReadStage(file, ids);
    };
    if (file.IsBinary())
    {
        for (int s = 0; s < count; ++s)
            readStage();
        damage = std::move(readDamageStores);
        movements = std::move(readMovements);
        return;
    }
    ForEachJsonElement(file, stagesId, readStage);
    for (std::size_t i = 0; i < damage.size(); ++i)
        damage[i].insert(damage[i].end(), readDamageStores[i].begin(), readDamageStores[i].end());
    movements.vertical.insert(movements.vertical.end(), readMovements.vertical.begin(), readMovements.vertical.end());
    movements.horizontal.insert(movements.horizontal.end(), readMovements.horizontal.begin(),
                                readMovements.horizontal.end());
}

} // namespace GroundelBuildingIO
