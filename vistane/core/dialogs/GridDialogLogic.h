#pragma once

// What the construction-grid dialogs decide, kept apart from their windows: the entries of the
// plane and layout lists, which record an editor opens, the values an editor shows, the
// ranges it accepts and how an edited record is stored.

#include "vistane/core/dialogs/KeyComboLogic.h"

#include <array>
#include <string>

namespace Tarvex
{
class CGrids;
namespace Data
{
class CUnit;
}

// Resource ids of the three dialog templates and their controls.
enum EGridDialogIds : int
{
    IDD_GRID_PLANE = 31616,
    IDD_GRID_LAYOUT = 31617,
    IDD_CURRENT_GRID = 31618,
    IDC_PLANE_NUMBER = 31619,
    IDC_PLANE_NAME = 31620,
    IDC_PLANE_ELEVATION = 31621,
    IDC_PLANE_UNIT = 31622,
    IDC_LAYOUT_NUMBER = 31623,
    IDC_LAYOUT_UNIT = 31624,
    IDC_LAYOUT_NAME = 31625,
    IDC_SPACING_X = 31626,
    IDC_SPACING_Y = 31627,
    IDC_SECOND_LABEL = 31628,
    IDC_AUTO_EXTENTS = 31629,
    IDC_MIN_X = 31630,
    IDC_MIN_Y = 31631,
    IDC_MAX_X = 31632,
    IDC_MAX_Y = 31633,
    IDC_EDIT_PLANE = 31634,
    IDC_PLANE_COMBO = 31635,
    IDC_LAYOUT_COMBO = 31636,
    IDC_EDIT_LAYOUT = 31637,
    IDS_NEW = 31569,
    IDS_DEFAULT = 31570,
};

inline constexpr const char* kNewEntry = "<new>";
inline constexpr const char* kDefaultEntry = "Default";

void FillPlaneList(CKeyComboLogic& combo, const CGrids& grids, int selected, bool addNew, bool addStandard);
void FillLayoutList(CKeyComboLogic& combo, const CGrids& grids, int selected);

// The record an editor opens from a list: read-only for the first entry ("Default"); else
// the key's record, or a new one after the last for "<new>". False when the box holds
// nothing that can be read.
struct SEditTarget
{
    bool userDefined = false;
    int record = 0;
};
bool EditTarget(const CKeyComboLogic& combo, int count, SEditTarget& target);

// "Grid plane #" with the number in place of "#".
std::string NewPlaneName(int record);
// Whether layouts on plane `key` have a Cartesian second coordinate; keys that are not planes do.
bool IsPlaneCartesian(const CGrids& grids, int key);

// Stores a plane; a record beyond the planes is appended. Returns the number it went to.
int StorePlane(CGrids& grids, int record, const std::string& name, double elevation);

// The layout editor's values, in the user's units (lengths) and degrees (angles).
struct SLayoutValues
{
    std::string number;
    std::string name;
    double spacingX = 1, spacingY = 1, minX = -0.5, minY = -0.5, maxX = 10.5, maxY = 5.5;
    bool automaticExtents = true;
};
SLayoutValues LayoutEditorValues(const CGrids& grids, const Data::CUnit& units, int record, bool userDefined,
                                 bool cartesian);

struct SRange
{
    double lo;
    double hi;
};
// Spacing x, spacing second, minimum x, minimum second, maximum x, maximum second.
std::array<SRange, 6> LayoutRanges(bool cartesian);
// Reads the six typed texts of the layout editor in the order of LayoutRanges. False with the
// message for the user and the index of the first text refused: "Please enter a number." or
// "Please enter a number between <lo> and <hi>.".
bool ReadLayoutTexts(const std::array<std::string, 6>& texts, bool cartesian, std::array<double, 6>& values,
                     std::string& message, int& refused);
// The plane editor's elevation text; false with the message for the user.
bool ReadNumber(const std::string& text, double& value, std::string& message);

// Stores the layout typed; a record beyond the layouts is appended. Returns the number it
// went to.
int StoreLayout(CGrids& grids, const Data::CUnit& units, int record, const SLayoutValues& typed, bool cartesian);

} // namespace Tarvex
