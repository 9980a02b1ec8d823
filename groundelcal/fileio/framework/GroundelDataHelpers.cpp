/*
 * Builds the set of modules that together make up a model file and answers lookups in it. The
 * constructor ties each module to the history, the units or the model data it serves, then stores
 * it twice: as an owning pointer and as a plain pointer in the view. Lookups by key or by
 * description work from that view. The units module also holds a reference to the registry's units
 * flag, which it clears once units have been read.
 */
#include "groundelcal/fileio/framework/GroundelDataHelpers.h"

#include "groundelcal/fileio/framework/OutsideModules.h"
#include "groundelcal/fileio/modules/BaseModelModules.h"
#include "groundelcal/fileio/modules/DamageModules.h"
#include "groundelcal/fileio/modules/SourceModules.h"

GroundelDataHelpers::GroundelDataHelpers(Tarvex::Data::CHistory& history, Tarvex::Data::CUnit& units,
                                         GroundelData& data, const std::string& programVersion)
{
    // The order of this list becomes the order of the file, so moving an entry changes the layout
    // of saved files. A braced list given straight to a vector would have to copy its elements,
    // which unique_ptr forbids; the array lets them be moved out.
    std::unique_ptr<Tarvex::Data::DataItemHelper> modules[] = {
        std::make_unique<Tarvex::Data::DataHelperJsonSchema>(*this, 1, 0),
        std::make_unique<GroundelDataHistory>(history),
        std::make_unique<Tarvex::Data::DataHelperGeoUnit>(units, m_iUnitsFlag, false),
        std::make_unique<GroundelDataTitles>(data.GetTitles()),
        std::make_unique<GroundelDataParameters>(data.GetGeneral()),
        std::make_unique<GroundelDataDisplacementPoints>(data),
        std::make_unique<GroundelDataDisplacementLines>(data),
        std::make_unique<GroundelDataDisplacementPolylines>(data),
        std::make_unique<GroundelDataDisplacementGrids>(data),
        std::make_unique<GroundelDataLegacyImportedDisplacement>(data),
        std::make_unique<GroundelDataImportedDisplacementsSets>(data),
        std::make_unique<GroundelDataTunnels>(data),
        std::make_unique<GroundelDataMines>(data),
        std::make_unique<GroundelDataVerticalGMCurves>(data),
        std::make_unique<GroundelDataHorizontalGMCurves>(data),
        std::make_unique<GroundelDataPolygonExcavation>(data),
        std::make_unique<GroundelDataCircularExcavations>(data),
        std::make_unique<GroundelDataDamageCatagoryStrains>(data),
        std::make_unique<GroundelDataSpecificBuildings>(data),
        std::make_unique<GroundelDataGraphicsSettings>(data),
        std::make_unique<GroundelDataGrids>(data),
        std::make_unique<GroundelDataUtilityDimension>(data),
        std::make_unique<GroundelDataAcceptanceCriteriaAndParameters>(data),
        std::make_unique<GroundelDataUtilitiesCalculationOptions>(data),
        std::make_unique<GroundelDataReentrantCornerOptions>(data),
        std::make_unique<GroundelDataSpecificUtilities>(data),
        std::make_unique<GroundelDataPolylines>(data, programVersion),
        std::make_unique<GroundelDataGenericBuildings>(data),
        std::make_unique<GroundelDataGenericUtilities>(data),
        std::make_unique<GroundelDataBKLines>(data),
        std::make_unique<GroundelDataBKPoly>(data),
        std::make_unique<GroundelDataBKLWPoly>(data),
        std::make_unique<GroundelDataBKCircles>(data),
        std::make_unique<GroundelDataStages>(data),
        std::make_unique<GroundelDataStageProperties>(data),
        std::make_unique<GroundelDataRailAcceptanceCriteria>(data),
        std::make_unique<GroundelDataRailTrack>(data),
    };
    for (auto& module : modules)
    {
        // The plain pointer has to be taken first, because the move leaves the array's pointer
        // null. It stays valid while the vectors grow: only the owning pointers move, not the
        // modules.
        m_view.push_back(module.get());
        m_helpers.push_back(std::move(module));
    }
}

GroundelDataHelpers::~GroundelDataHelpers() = default;

const Tarvex::Data::CKeyParam& GroundelDataHelpers::KeyFromDescripton(const std::string& description) const
{
    return KeyFromHelpers(m_view, description);
}

// Scans from the front, so the first module would win if two shared a key. The result still
// belongs to the registry and must not be deleted or kept beyond its life.
Tarvex::Data::DataItemHelper* GroundelDataHelpers::Find(Tarvex::Data::Key key) const
{
    for (Tarvex::Data::DataItemHelper* helper : m_view)
    {
        if (helper->GetDataKey() == key)
        {
            return helper;
        }
    }
    return nullptr;
}
