/*
 * Holds the grid dialogs' logic apart from their windows: it fills the selection lists, turns a
 * selection into a record to edit, converts layouts between stored and displayed units, and checks
 * typed text. An edit runs from EditTarget through LayoutEditorValues and ReadLayoutTexts to
 * StoreLayout, and the same unit and axis kind must be used throughout. Nothing is kept here
 * between calls; the records live in the CGrids passed in.
 */
#include "vistane/core/dialogs/GridDialogLogic.h"

#include "tvutil/units/Unit.h"
#include "vistane/core/grids/Grids.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Tarvex
{

namespace
{
// Selects the factor that multiplies stored lengths for display and divides typed lengths before
// storing.
constexpr int kLogicLength = 2;
}

// The selection stays at -1 when no entry matches, for example when selected is 0 and addStandard
// is false.
void FillPlaneList(CKeyComboLogic& combo, const CGrids& grids, int selected, bool addNew, bool addStandard)
{
    combo.Clear();
    combo.SetNumeric(true);
    combo.SetLo(0);
    int select = -1;
    if (addStandard)
    {
        const int index = combo.AddItem(kDefaultEntry, 0);
        select = selected == 0 ? index : select;
    }
    // A selected number beyond the last plane still gets an entry: with 3 planes and selected 5,
    // entries 4 and 5 are added with blank names.
    for (int i = 1; i <= std::max(selected, grids.NumGridPlane()); ++i)
    {
        const int index = combo.AddItem(i <= grids.NumGridPlane() ? grids.GetGridPlane(i).GetName() : std::string(), i);
        select = i == selected ? index : select;
    }
    if (addNew)
    {
        // Carries the same data value, 0, as the default entry, so the two can be told apart only
        // by position.
        combo.AddItem(kNewEntry, 0);
    }
    combo.SetCurSel(select);
}

void FillLayoutList(CKeyComboLogic& combo, const CGrids& grids, int selected)
{
    combo.Clear();
    combo.SetNumeric(true);
    combo.SetLo(0);
    int select = combo.AddItem(kDefaultEntry, 0);
    select = selected == 0 ? select : -1;
    // As in the plane list, numbers up to selected are listed even without a record, but here they
    // show the number as their name.
    for (int i = 1; i <= std::max(selected, grids.NumGridLayout()); ++i)
    {
        const int index = combo.AddItem(
            i <= grids.NumGridLayout() ? grids.GetGridLayout(i).GetName() : fmt::format("{}", i), i);
        select = i == selected ? index : select;
    }
    combo.AddItem(kNewEntry, 0);
    combo.SetCurSel(select);
}

// Relies on the default entry being first in the list. When the combo yields no key, target is
// left untouched.
bool EditTarget(const CKeyComboLogic& combo, int count, SEditTarget& target)
{
    int key = 0;
    if (combo.GetCurData(key) != 0)
    {
        return false;
    }
    // Default and new entries both have key 0, so the index decides. With count 3, the default
    // gives record 0 and the new entry gives record 4.
    target.userDefined = combo.GetCurSel() != 0;
    target.record = target.userDefined ? (key <= 0 ? count + 1 : key) : 0;
    return true;
}

std::string NewPlaneName(int record)
{
    std::string name = "Grid plane #";
    name.replace(name.find('#'), 1, std::to_string(record));
    return name;
}

bool IsPlaneCartesian(const CGrids& grids, int key)
{
    // The axis type is looked up only for user-defined planes; any other key counts as Cartesian.
    return !grids.GridPlaneIsUser(key) || grids.GridPlaneGridAxis(key).GetType() == 1;
}

// The plane is built afresh from name and elevation, with nothing carried over from an existing
// record. Callers need the returned number: record 7 with 3 planes is stored as 4.
int StorePlane(CGrids& grids, int record, const std::string& name, double elevation)
{
    CGridPlaneData plane(name);
    plane.SetElevation(static_cast<float>(elevation));
    // A record typed beyond the end is appended, so it is numbered by where it went.
    const int stored = record <= grids.NumGridPlane() ? record : grids.NumGridPlane() + 1;
    grids.SetGridPlane(stored, plane);
    return stored;
}

SLayoutValues LayoutEditorValues(const CGrids& grids, const Data::CUnit& units, int record, bool userDefined,
                                 bool cartesian)
{
    SLayoutValues v;
    CGridLayoutData layout;
    if (!userDefined)
    {
        v.number = v.name = kDefaultEntry;
    }
    else
    {
        if (record == 0 || grids.GridLayoutIsUser(record))
        {
            layout = grids.GridLayout(record, units);
        }
        else
        {
            // A number without a record of its own starts from layout 0 and gets a generated name.
            layout = grids.GridLayout(0, units);
            layout.SetName(fmt::format("Grid layout {}", record));
        }
        v.number = fmt::format("{}", record);
        v.name = layout.GetName();
    }
    const double f = units.Conversion(kLogicLength);
    v.spacingX = layout.Spacing().x * f;
    v.minX = layout.MinExtent().x * f;
    v.maxX = layout.MaxExtent().x * f;
    if (cartesian)
    {
        v.spacingY = layout.Spacing().y * f;
        v.minY = layout.MinExtent().y * f;
        v.maxY = layout.MaxExtent().y * f;
    }
    else
    {
        // Polar layouts have no negative radius, so a stored minimum of -10 is shown as 0. The
        // second coordinate is an angle and is not scaled by the length unit.
        v.minX = std::max(v.minX, 0.0);
        v.maxX = std::max(v.maxX, 0.0);
        v.spacingY = std::min<double>(layout.Spacing().y, 180.0);
        v.minY = std::clamp<double>(layout.MinExtent().y, 0.0, 360.0);
        v.maxY = std::clamp<double>(layout.MaxExtent().y, 0.0, 360.0);
    }
    v.automaticExtents = !layout.IsExtentLocked();
    return v;
}

// Both spacings come first, then two pairs of extents, with the first axis ahead of the second in
// each pair. The small positive lower limit keeps a spacing from being zero.
std::array<SRange, 6> LayoutRanges(bool cartesian)
{
    if (cartesian)
    {
        return {{{1e-12, 1e12}, {1e-12, 1e12}, {-1e12, 1e12}, {-1e12, 1e12}, {-1e12, 1e12}, {-1e12, 1e12}}};
    }
    return {{{1e-12, 1e12}, {1e-12, 180}, {0, 1e12}, {0, 360}, {0, 1e12}, {0, 360}}};
}

// On failure value may already have been changed: "12abc" writes 12 before the leftover text is
// noticed.
bool ReadNumber(const std::string& text, double& value, std::string& message)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    const std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+')
    {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Requiring stop to reach end rejects trailing text, and the finite check rejects "inf" and
    // "nan", which from_chars can parse.
    if (trimmed.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    {
        message = "Please enter a number.";
        return false;
    }
    return true;
}

bool ReadLayoutTexts(const std::array<std::string, 6>& texts, bool cartesian, std::array<double, 6>& values,
                     std::string& message, int& refused)
{
    const std::array<SRange, 6> ranges = LayoutRanges(cartesian);
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        // Set before the checks so that a failure reports the index of the offending field;
        // success resets it to -1. Limits are inclusive, and values before the refused one are
        // already filled in.
        refused = static_cast<int>(i);
        if (!ReadNumber(texts[i], values[i], message))
        {
            return false;
        }
        if (values[i] < ranges[i].lo || values[i] > ranges[i].hi)
        {
            message = fmt::format("Please enter a number between {:g} and {:g}.", ranges[i].lo, ranges[i].hi);
            return false;
        }
    }
    refused = -1;
    return true;
}

int StoreLayout(CGrids& grids, const Data::CUnit& units, int record, const SLayoutValues& typed, bool cartesian)
{
    const double f = units.Conversion(kLogicLength);
    // Only lengths are converted. With a factor of 1000, a typed 2500 is stored as 2.5, while a
    // polar angle of 90 stays 90.
    const auto second = [&](double v) { return static_cast<float>(cartesian ? v / f : v); };
    CGridLayoutData layout(typed.name.empty() ? fmt::format("Grid layout {}", record).c_str() : typed.name.c_str());
    layout.SetSpacing({static_cast<float>(typed.spacingX / f), second(typed.spacingY)});
    layout.SetMinExtent({static_cast<float>(typed.minX / f), second(typed.minY)});
    layout.SetMaxExtent({static_cast<float>(typed.maxX / f), second(typed.maxY)});
    layout.SetMargin({1.0f, 1.0f});
    layout.SetExtentLocked(!typed.automaticExtents);
    // A number past the end is appended at the next free place, so the caller must go on with the
    // returned one.
    const int stored = record <= grids.NumGridLayout() ? record : grids.NumGridLayout() + 1;
    grids.SetGridLayout(stored, layout);
    return stored;
}

} // namespace Tarvex
