/*
 * Builds one read-only table of module headers from a fixed list and answers lookups in it by key
 * or by description. The first lookup of either kind constructs the table, and later ones share
 * it. A lookup that finds nothing returns a reference to one shared blank header, so callers test
 * for identifier 0 rather than for null. Headers for actual records start as a copy of the table
 * entry and then take their own version, count and text.
 */
#include "tvdata/fileio/Keys.h"

#include <algorithm>
#include <map>

namespace Tarvex::Data
{

namespace
{

// One row of the table below. A row's position matters, because the registry numbers the headers
// in row order.
struct KeyEntry
{
    Key key;
    const char* name;
    const char* description;
};

// The registered modules and records. The descriptions are the module names that the file
// modules use (also the member names of the JSON form).
constexpr KeyEntry kKeys[] = {
    {Key::FileHeader, "FileHeader", "File Header"},
    {Key::History, "History", "File history"},
    {Key::JsonSchema, "JsonSchema", "Json Schema"},
    {Key::SurfacePolynomial, "SurfacePolynomial", "Surface Polynomial"},
    {Key::DisplacementData, "DisplacementData", "Displacement Data"},
    {Key::DisplacementPoints, "DisplacementPoints", "Displacement Points"},
    {Key::DisplacementLines, "DisplacementLines", "Displacement Lines"},
    {Key::DisplacementPolylines, "DisplacementPolylines", "Displacement Polylines"},
    {Key::DisplacementGrids, "DisplacementGrids", "Displacement Grids"},
    {Key::Units, "Units", "Units"},
    {Key::Titles, "Titles", "Titles"},
    {Key::BackgroundLines, "BackgroundLines", "Background Data Line"},
    {Key::BackgroundPolylines, "BackgroundPolylines", "Background Data Polyline"},
    {Key::BackgroundLWPolylines, "BackgroundLWPolylines", "Background Data LWPolyline"},
    {Key::BackgroundCircles, "BackgroundCircles", "Background Data Circle"},
    {Key::SiblingPolylines, "SiblingPolylines", "Sibling Polylines"},
    {Key::SiblingResults, "SiblingResults", "Sibling Results"},
    {Key::SiblingImportedDisplacements, "SiblingImportedDisplacements", "Sibling Imported Displacements"},
    {Key::SiblingConsolidationData, "SiblingConsolidationData", "Consolidation Data"},
    {Key::Parameters, "Parameters", "Parameters"},
    {Key::Tunnels, "Tunnels", "Tunnels"},
    {Key::Mines, "Mines", "Mine Seams"},
    {Key::CoordinateSets, "CoordinateSets", "Sections"},
    {Key::VerticalGMCurves, "VerticalGMCurves", "Vertical Ground Movement Curves"},
    {Key::HorizontalGMCurves, "HorizontalGMCurves", "Horizontal Ground Movement Curves"},
    {Key::OldPolygonalExcavations, "OldPolygonalExcavations", "Excavations"},
    {Key::SpecificBuildings, "SpecificBuildings", "Specific Buildings"},
    {Key::DamageCategoryStrains, "DamageCategoryStrains", "Damage Category Strains"},
    {Key::Results, "Results", "Results"},
    {Key::GraphicSettings, "GraphicSettings", "Graphic Settings"},
    {Key::ImportedDisplacements, "ImportedDisplacements", "Imported Displacements"},
    {Key::PolygonalExcavations, "PolygonalExcavations", "Polygonal Excavations"},
    {Key::CircularExcavations, "CircularExcavations", "Circular Excavations"},
    {Key::Grids, "Grids", "Grids"},
    {Key::UtilityDimensions, "UtilityDimensions", "Utility Dimensions"},
    {Key::AcceptanceCriteria, "AcceptanceCriteria", "Acceptance Criteria"},
    {Key::SpecificUtilities, "SpecificUtilities", "Specific Utilities"},
    {Key::LegacyPolylines, "LegacyPolylines", "Legacy Polylines"},
    {Key::GenericBuildings, "GenericBuildings", "Generic Buildings"},
    {Key::GenericUtilities, "GenericUtilities", "Generic Utilities"},
    {Key::Polylines, "Polylines", "Polylines"},
    {Key::UtilityCalculationOptions, "UtilityCalculationOptions", "Utility Calculation Options"},
    {Key::Stages, "Stages", "Stages"},
    {Key::StageProperties, "StageProperties", "Stage Properties"},
    {Key::RailAcceptanceCriteria, "RailAcceptanceCriteria", "Rail Acceptance Criteria"},
    {Key::RailTracks, "RailTracks", "Rail Track"},
    {Key::ImportedDisplacementsSets, "ImportedDisplacementsSets", "Imported Displacements Sets"},
    {Key::ReEntrantCornerOptions, "ReEntrantCornerOptions", "ReEntrantCornerOptions"},
};

// Indexes built once from kKeys and not changed afterwards. Lookups hand out references into byKey
// and to none, so these members must stay in place while callers hold such references.
struct Registry
{
    std::map<Key, CKeyParam> byKey;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // temporary string.
    std::map<std::string, Key, std::less<>> byDescription;
    std::vector<Key> keys;
    // Default header with identifier 0 and Key::None, returned for a failed lookup.
    CKeyParam none;

    Registry()
    {
        // Pre-increment below starts the numbering at 1, which keeps 0 free to mean "none":
        // FileHeader gets 1, History 2, JsonSchema 3. Inserting a row in the middle shifts the
        // identifiers of the rows after it.
        int identifier = 0;
        for (const KeyEntry& entry : kKeys)
        {
            CKeyParam header;
            header.SetIdentifier(++identifier);
            header.SetName(entry.name);
            header.SetKey(entry.key);
            header.SetDescription(entry.description);
            header.SetCount(0);
            header.SetVersion(CVersion());
            byKey.emplace(entry.key, header);
            // emplace keeps the first entry on a clash, so descriptions must be unique or the
            // later key can't be found by its description.
            byDescription.emplace(entry.description, entry.key);
            keys.push_back(entry.key);
        }
        // The order promised by RegisteredKeys then doesn't depend on where a row stands in kKeys.
        std::sort(keys.begin(), keys.end());
    }
};

const Registry& TheRegistry()
{
    // A function-local static is built on first use, under the language's own initialization lock,
    // so lookups from other static initializers or threads find it complete.
    static const Registry registry;
    return registry;
}

} // namespace

CKeyParam::CKeyParam(Key key, const CVersion& version, std::string text) : CKeyParam(KeyInfo(key))
{
    // An unregistered key copies the blank header, whose key is None. Setting it here keeps the
    // requested key, while identifier 0 still shows that it has no registration.
    m_key = key;
    m_version = version;
    m_count = 1;
    m_text = std::move(text);
}

const CKeyParam& KeyInfo(Key key)
{
    const Registry& registry = TheRegistry();
    auto it = registry.byKey.find(key);
    return it != registry.byKey.end() ? it->second : registry.none;
}

const CKeyParam& KeyFromDescription(std::string_view description)
{
    const Registry& registry = TheRegistry();
    auto it = registry.byDescription.find(description);
    // Goes through KeyInfo so that both lookups return the same header object.
    return it != registry.byDescription.end() ? KeyInfo(it->second) : registry.none;
}

const std::vector<Key>& RegisteredKeys()
{
    return TheRegistry().keys;
}

} // namespace Tarvex::Data
