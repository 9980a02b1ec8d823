#pragma once

#include "tvdata/fileio/Version.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::Data
{

// Record keys: each names one kind of record (or module) in the data file and in the undo log.
// The values are part of the file format and never change.
enum class Key : std::int32_t
{
    None = 0,
    FileHeader = 1, // the data file's own header module
    History = 10,
    JsonSchema = 12,
    SurfacePolynomial = 111112,
    DisplacementData = 200010, // old combined displacement data (read only)
    DisplacementPoints = 200011,
    DisplacementLines = 200012,
    DisplacementPolylines = 200013,
    DisplacementGrids = 200014,
    Units = 200020,
    Titles = 200030,
    BackgroundLines = 200050,
    BackgroundPolylines = 200060,
    BackgroundLWPolylines = 200070,
    BackgroundCircles = 200080,
    SiblingPolylines = 200100,             // sibling-product files
    SiblingResults = 201100,               // sibling-product files
    SiblingImportedDisplacements = 201110, // sibling-product files
    SiblingConsolidationData = 201160,     // sibling-product files
    Parameters = 202001,
    Tunnels = 202010,
    Mines = 202020,
    CoordinateSets = 202030, // old sections (read only)
    VerticalGMCurves = 202040,
    HorizontalGMCurves = 202050,
    OldPolygonalExcavations = 202060, // read only
    SpecificBuildings = 202070,
    DamageCategoryStrains = 202080,
    Results = 202100,
    GraphicSettings = 202110,
    ImportedDisplacements = 202120, // old imported displacements (read only)
    PolygonalExcavations = 202130,
    CircularExcavations = 202140,
    Grids = 202150,
    UtilityDimensions = 202160,
    AcceptanceCriteria = 202170,
    SpecificUtilities = 202180,
    LegacyPolylines = 202190, // read only
    GenericBuildings = 202200,
    GenericUtilities = 202210,
    Polylines = 202220,
    UtilityCalculationOptions = 202230,
    Stages = 202240,
    StageProperties = 202250,
    RailAcceptanceCriteria = 202260,
    RailTracks = 202270,
    ImportedDisplacementsSets = 202280,
    ReEntrantCornerOptions = 202290,
};

constexpr std::int32_t KeyValue(Key key)
{
    return static_cast<std::int32_t>(key);
}

// A module (or embedded record) header: identifier (0 = none), name, key, description,
// record count, version and a trailing text.
class CKeyParam
{
public:
    CKeyParam() = default;
    // The registered header of the key (KeyInfo) with the given version, count 1 and the text.
    CKeyParam(Key key, const CVersion& version, std::string text);

    int Identifier() const { return m_identifier; }
    void SetIdentifier(int identifier) { m_identifier = identifier; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Key GetKey() const { return m_key; }
    void SetKey(Key key) { m_key = key; }
    const std::string& Description() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    const CVersion& Version() const { return m_version; }
    void SetVersion(const CVersion& version) { m_version = version; }
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    bool operator==(const CKeyParam&) const = default;

private:
    int m_identifier = 0;
    std::string m_name;
    Key m_key = Key::None;
    std::string m_description;
    int m_count = 0;
    CVersion m_version;
    std::string m_text;
};

// The registered header of a key; a header with identifier 0 for a key that is not registered.
const CKeyParam& KeyInfo(Key key);
// The registered header whose description is the text (exact comparison); identifier 0 when none.
const CKeyParam& KeyFromDescription(std::string_view description);
// Every registered key, in ascending order.
const std::vector<Key>& RegisteredKeys();

} // namespace Tarvex::Data
