#pragma once

// The rules of the Graphics Settings sheet without a window: what each page loads from the
// model's graphic settings, which controls it enables, how it compares, checks and applies its
// values, and the element tree's groups. The pages only move these values to their controls.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CGraphicSettings;
class CUnit;
class SinkelGroundelData;
} // namespace Tarvex::Data

class GroundelData;

namespace GraphicsSettings
{

// What the displacement tree tells the displacements page.
struct STreeGroups
{
    bool points = false;
    bool lines = false;
    bool grids = false;
    bool imported = false;
    bool checkedGridWithResults = false;
    std::map<int, bool> shownGrids; // 1-based grid number to checked
};

struct SDisplacementsValues
{
    int resultType = 0;
    int undeflected = 0, deflected = 0, displayNodes = 0, displayValues = 0, fillPolygons = 0;
    int editContouringValues = 0;
    int contourStyle = 0; // 0 none, 1 fill, 2 line
    double interval = 0.0, minimum = 0.0, maximum = 0.0; // the user's unit of the result
    int smoothed = 1;
    bool operator==(const SDisplacementsValues&) const = default;
};

struct SDisplacementsEnabling
{
    bool result = false, undeflected = false, deflected = false, nodes = false, values = false, fill = false;
    bool styles = false, contourLabels = false, minimumUnitLabel = false, edits = false, editCheck = false;
    std::string unitLabel;
    bool operator==(const SDisplacementsEnabling&) const = default;
};

class CDisplacementsPage
{
public:
    static constexpr const char* kNoGridsMessage =
        "Contouring will be disabled since no displacement grids with results are selected.";
    static constexpr const char* kCheckMessage =
        "The maximum value to contour must be greater than the minimum value to contour, and the contour "
        "interval positive and less than the difference between them.";
    static constexpr const char* kDeflectedQuestion =
        "Contours will not be drawn on a deflected shape.  Settings will be adjusted accordingly.";

    CDisplacementsPage(const Tarvex::Data::SinkelGroundelData& model, Tarvex::Data::CGraphicSettings& settings,
                       const Tarvex::Data::CUnit& units, std::set<int> resultTypes);

    void SetStage(int stage) { m_stage = stage; }
    void SetStep(int step) { m_step = step; }
    int GetStage() const { return m_stage; }
    // The stage whose results are tested; the program's sheet points smoothed views elsewhere.
    std::function<int(const CDisplacementsPage&)> relativeStage;
    int GetRelativeStage() const { return relativeStage ? relativeStage(*this) : m_stage; }

    SDisplacementsValues& Values() { return m_values; }
    const SDisplacementsValues& Values() const { return m_values; }
    const std::set<int>& ResultTypes() const { return m_resultTypes; }
    bool shown = false;
    int applySnapshot = 0;

    void GetDocumentData();
    // Returns the enabling; `message` gets the contouring message when contouring was switched off.
    SDisplacementsEnabling SetStatusOfControls(bool typeChanged, const STreeGroups& tree,
                                               std::optional<std::string>* message = nullptr);
    bool IsContouringPossible(const STreeGroups& tree) const;
    int CompareData() const;
    // Nothing happens while the page was never shown; false when it was not.
    bool ApplySettings();
    // The message to show, or nothing when the values are accepted.
    std::optional<std::string> CheckData() const;
    // Edit contouring values switched on: the shown values reach the settings at once.
    void StoreContouringValues();
    double Conversion() const;

private:
    void LoadContouringValues();
    const Tarvex::Data::SinkelGroundelData& m_model;
    Tarvex::Data::CGraphicSettings& m_settings;
    const Tarvex::Data::CUnit& m_units;
    std::set<int> m_resultTypes;
    int m_stage = -1;
    int m_step = 0;
    SDisplacementsValues m_values;
};

struct SGeneralValues
{
    int rotationCentre = 0;
    float xCentre = 0.0f, yCentre = 0.0f; // the user's length unit
    int transparent = 0, lighting = 0, perspective = 0, legendBackground = 0, ghost = 0, labelBackground = 0;
    int labelStyle = 2, backgroundData = 1, backgroundDataLabels = 0;
};

struct SGeneralEnabling
{
    bool centreEdits = false, transparent = false, backgroundData = false, backgroundDataLabels = false;
};

class CGeneralPage
{
public:
    CGeneralPage(Tarvex::Data::CGraphicSettings& settings, const Tarvex::Data::CUnit& units, unsigned modeFlags);
    SGeneralValues& Values() { return m_values; }
    void SetModelExtents(float x1, float x2, float y1, float y2) { m_extents = {x1, x2, y1, y2}; }
    void SetBackgroundDataAvailable(bool b) { m_background = b; }
    bool IsTranparencyEnabled() const { return (m_modeFlags & 1u) != 0; }
    bool shown = false;
    int applySnapshot = 0;

    void GetDocumentData();
    void CalculateDrawingCentre();
    SGeneralEnabling SetButtonStatus();
    int CompareData() const;
    bool ApplySettings();

private:
    Tarvex::Data::CGraphicSettings& m_settings;
    const Tarvex::Data::CUnit& m_units;
    unsigned m_modeFlags;
    bool m_background = false;
    std::vector<float> m_extents = {0, 0, 0, 0};
    SGeneralValues m_values;
};

struct SElementsValues
{
    int wireFrame = 0, fill = 0, bauble = 0, combinedSegments = 0;
    double baubleDiameter = 5.0; // the user's length unit
    int utilityDisplay = 0, railDisplay = 0;
};

// Element groups of the tree, the same under "Elements" and "Labels".
struct SElementGroup
{
    std::string title;
    std::vector<std::string> items;
    std::function<bool(int)> shown, labelled;         // 0-based position
    std::function<void(int, bool)> setShown, setLabelled;
};
std::vector<SElementGroup> ElementGroups(GroundelData& model);

struct SElementsEnabling
{
    bool fill = false, bauble = false, diameter = false, combined = false, utility = false, rail = false;
};

class CElementsPage
{
public:
    CElementsPage(Tarvex::Data::CGraphicSettings& settings, const Tarvex::Data::CUnit& units);
    SElementsValues& Values() { return m_values; }
    // The bauble diameter is kept in metres and shown in the user's length unit.
    void Load();
    void Apply();
    // groupChecked: whether the "Elements" item of the group of that title is checked.
    SElementsEnabling Enabling(const std::function<bool(const std::string&)>& groupChecked, bool results,
                               bool combinedSegmentsVisible) const;

private:
    Tarvex::Data::CGraphicSettings& m_settings;
    const Tarvex::Data::CUnit& m_units;
    SElementsValues m_values;
};

// Applies a visibility or labelling map: entries walked in key order with a running count
// from 1, an entry used only when its key equals the count.
void ApplyNumberedFlags(const std::map<int, bool>& flags, const std::function<void(int, bool)>& set);

} // namespace GraphicsSettings
