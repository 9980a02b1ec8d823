#include "groundelcal/fileio/framework/GroundelDataHelpers.h"

#include "groundelcal/fileio/framework/OutsideModules.h"
#include "groundelcal/fileio/modules/BaseModelModules.h"
#include "groundelcal/fileio/modules/DamageModules.h"
#include "groundelcal/fileio/modules/SourceModules.h"

GroundelDataHelpers::GroundelDataHelpers(Tarvex::Data::CHistory& history, Tarvex::Data::CUnit& units,
                                         GroundelData& data, const std::string& programVersion)
{
    m_helpers = {
        new Tarvex::Data::DataHelperJsonSchema(*this, 1, 0),
        new GroundelDataHistory(history),
        new Tarvex::Data::DataHelperGeoUnit(units, m_iUnitsFlag, false),
        new GroundelDataParameters(data.GetGeneral()),
        new GroundelDataDisplacementPoints(data),
        new GroundelDataDisplacementLines(data),
        new GroundelDataDisplacementPolylines(data),
        new GroundelDataDisplacementGrids(data),
        new GroundelDataLegacyImportedDisplacement(data),
        new GroundelDataImportedDisplacementsSets(data),
        new GroundelDataTunnels(data),
        new GroundelDataMines(data),
        new GroundelDataVerticalGMCurves(data),
        new GroundelDataHorizontalGMCurves(data),
        new GroundelDataPolygonExcavation(data),
        new GroundelDataCircularExcavations(data),
        new GroundelDataDamageCatagoryStrains(data),
        new GroundelDataSpecificBuildings(data),
        new GroundelDataGraphicsSettings(data),
        new GroundelDataGrids(data),
        new GroundelDataUtilityDimension(data),
        new GroundelDataAcceptanceCriteriaAndParameters(data),
        new GroundelDataUtilitiesCalculationOptions(data),
        new GroundelDataReentrantCornerOptions(data),
        new GroundelDataSpecificUtilities(data),
        new GroundelDataPolylines(data, programVersion),
        new GroundelDataGenericBuildings(data),
        new GroundelDataGenericUtilities(data),
        new GroundelDataBKLines(data),
        new GroundelDataBKPoly(data),
        new GroundelDataBKLWPoly(data),
        new GroundelDataBKCircles(data),
        new GroundelDataStages(data),
        new GroundelDataStageProperties(data),
        new GroundelDataRailAcceptanceCriteria(data),
        new GroundelDataRailTrack(data),
    };
}

GroundelDataHelpers::~GroundelDataHelpers()
{
    for (Tarvex::Data::DataItemHelper* helper : m_helpers)
    {
        delete helper;
    }
    m_helpers.clear();
}

const Tarvex::Data::CKeyParam& GroundelDataHelpers::KeyFromDescripton(const std::string& description) const
{
    return KeyFromHelpers(m_helpers, description);
}

Tarvex::Data::DataItemHelper* GroundelDataHelpers::Find(Tarvex::Data::Key key) const
{
    for (Tarvex::Data::DataItemHelper* helper : m_helpers)
    {
        if (helper->GetDataKey() == key)
        {
            return helper;
        }
    }
    return nullptr;
}
