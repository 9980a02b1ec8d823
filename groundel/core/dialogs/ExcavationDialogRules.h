#pragma once

// What the polygonal and circular excavation dialogs and their two grids do apart from their
// windows: the CIRIA pairing of curves, the names of new and copied excavations, the checks
// of geometry and levels, the corner rows in the user's units, the working list with its
// changed flag, and the plan sketch's transform.

#include "groundel/core/dialogs/PolylineSketch.h"
#include "groundel/core/dialogs/RecordChecks.h"
#include "groundelcal/sources/curves/Direction.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <optional>
#include <string>
#include <vector>

namespace Groundel::Dialogs
{

// ---- texts
inline constexpr const char* kCiriaToCiria =
    "CIRIA ground movement curves must be applied in appropriate pairs.\n\nSetting the %s curve to a CIRIA curve "
    "will therefore force the %s curve to be reset to the appropriate CIRIA %s curve.\n\nIf you wish to use a CIRIA "
    "curve for movement in one direction, while using a 'user-defined' curve or no curve for movement in the other, "
    "then create a copy of the CIRIA curve and refer to that copy.";
inline constexpr const char* kCiriaToOther =
    "CIRIA ground movement curves must be applied in appropriate pairs.\n\nSetting the %s curve to a non-CIRIA curve "
    "will therefore force the %s curve to be reset to 'No %s movement'.\n\nIf you wish to use a CIRIA curve for "
    "movement in one direction, while using a 'user-defined' curve or no curve for movement in the other, then "
    "create a copy of the CIRIA curve and refer to that copy.";
inline constexpr const char* kWordVertical = "vertical";
inline constexpr const char* kWordHorizontal = "horizontal";
inline constexpr const char* kPastedRowBreaksPair =
    "Error: Row %i. CIRIA ground movement curves must be applied in appropriate pairs.";
// A side's curve cell holds only a curve of the list: a name typed that is not there is
// refused and the side keeps its curve.
inline constexpr const char* kUnknownSideCurve =
    "Side %i, %s ground movement curve: there is no %s curve of that name.\n\nThe side keeps \"%s\". "
    "Choose one of the curves listed (new curves are made in the Ground Movement Curves view).";
inline constexpr const char* kPastedRowUnknownCurve =
    "Error: Row %i. The %s ground movement curve is not one of the curves listed.";
inline constexpr const char* kNameExists = "The name:\n\n\"%s\"\n\nalready exists.  Please choose another.";
inline constexpr const char* kPerimeterTooShort = "The perimeter must be specified by at least 3 coordinates.";
inline constexpr const char* kWallsCross =
    "Coordinates %i and %i define a wall that crosses another that is defined by coordinates %i and %i.  "
    "Excavations must be discrete areas with boundary intersections at corners only.";
inline constexpr const char* kStiffenedReEntrant =
    "Corner stiffening cannot be applied to re-entrant corners.  Please corrrect corner(s) %s.";
inline constexpr const char* kSurfaceBelowBase =
    "The surface level of the excavation must not be lower than the base level.";
inline constexpr const char* kSurfaceCurveLevelAbove =
    "The surface level should be greater than the level up to which, the surface movement curves are applied.";
inline constexpr const char* kDiameterNegative = "Diameter cannot be negative.";
inline constexpr const char* kDiameterZero = "Diameter cannot be zero.";
inline constexpr const char* kVerticalCurveDeleted =
    "The vertical ground movement curve appears to have been deleted. Please re-select one.";
inline constexpr const char* kHorizontalCurveDeleted =
    "The horizontal ground movement curve appears to have been deleted. Please re-select one.";
inline constexpr const char* kSavePolygonalQuestion = "Do you wish to save the changes made to this excavation?";
inline constexpr const char* kSaveCircularQuestion = "Do you want to save the changes made to this excavation.";
std::string ReEntrantCornerWarning();

// Control ids the checks put the focus on.
inline constexpr int kIdGridFrame = 1059;
inline constexpr int kIdPolySurfaceLevel = 1058;
inline constexpr int kIdPolySurfaceCurveLevel = 1061;
inline constexpr int kIdCircSurfaceLevel = 1192;
inline constexpr int kIdCircSurfaceCurveLevel = 1062;

// ---- CIRIA pairs
// The position of the standard partner of the curve at `position` in direction d, or -1 when
// it has none (no movement, CIRIA curves without a partner, user-defined curves, positions
// that name no curve).
int StdPartner(Tarvex::GeoGlobal::EDirection d, int position);

struct SCurvePairing
{
    std::string question; // empty: no question, the change goes through
    int partner = 0;      // the partner direction's position once the change is agreed
};

// A curve of direction `changed` set to `position` where the other direction holds
// `storedPartner`: what is asked and what the other direction becomes.
SCurvePairing PairCurveChange(Tarvex::GeoGlobal::EDirection changed, int position, int storedPartner);

// A pasted row whose two curves do not form a CIRIA pair.
bool BreaksCiriaPair(int vertical, int horizontal);

// The curve grid's change of curve in row `row` (1-based side) to `position`, for that row
// alone or, with allRows ("Set All to This"), for every side.
struct SCurveGridChange
{
    bool considered = false; // false: nothing to change (Set All on a single side)
    std::string question;    // asked once; empty when every side agrees
    // The (vertical, horizontal) positions of each side from 1, for the sides that change.
    std::vector<std::pair<int, std::pair<int, int>>> sides;
};
SCurveGridChange PlanCurveGridChange(const CPolygonalExcavation& excavation, Tarvex::GeoGlobal::EDirection changed,
                                     int position, int row, bool allRows);
// "Set All to This" is greyed when every side already has the position in that direction.
bool AllSidesHaveCurve(const CPolygonalExcavation& excavation, Tarvex::GeoGlobal::EDirection d, int position);

// ---- names
// Whether a name of the list other than the one at `except` equals `name`, letter case aside.
bool NameInUse(const std::vector<std::string>& names, const std::string& name, int except = -1);
std::string MakeCopyName(const std::vector<std::string>& names, const std::string& name);

// ---- checks
// Whether the lines through two walls meet at one point; t1 and t2 give that point along each
// (0 at its start, 1 at its end). Parallel lines, overlapping ones too, do not meet.
bool IntersectEdges(const Tarvex::Data::CEdge& a, const Tarvex::Data::CEdge& b, double& t1, double& t2);
// Corner count, then crossing walls (smoothing on) or stiffened re-entrant corners (off).
std::optional<SCheckFailure> CheckPerimeter(const CPolygonalExcavation& excavation, bool smoothing);

struct SLevelValues
{
    double surface = 0;      // shown
    double lowestAllowed = 0; // the greatest base level, shown
    bool surfaceOnlyCurve = false;
    bool applyToLevel = false;
    double level = 0; // level for surface curves, shown
};
// Every failure, in the order shown; the values pass when it is empty.
std::vector<SCheckFailure> CheckLevels(const SLevelValues& values, int surfaceFocus, int levelFocus);
// The circular dialog's checks: its levels (a level failure ends them), then the diameter.
std::vector<SCheckFailure> CheckCircularValues(const SLevelValues& values, double diameter);
// The re-entrant-corner warning is asked for an outline that is not convex.
bool NeedsReEntrantWarning(const CPolygonalExcavation& excavation);

// ---- corner grid
struct SCornerFields
{
    int count;
    int x = 1, y = 2, baseLevel = 3, arc = 4, stiffened = 5, linear = 6;
    int prevD = 7, prevP1 = 8, prevP2 = 9, prevFraction; // 0 when not shown
    int nextD, nextP1, nextP2, nextFraction;
};
SCornerFields CornerFields(bool smoothing);

enum class ECornerValue
{
    kD,
    kP1Star,
    kP2Star,
    kTransitionFraction
};
// The range message for a shown value, or nothing when it passes. Both bounds are allowed;
// a value that is not a finite number fails.
std::optional<std::string> CornerValueError(ECornerValue kind, double shown);

// One corner row in the user's units.
struct SCornerRow
{
    double x = 0, y = 0, baseLevel = 0;
    bool arc = true, stiffened = false, linear = true;
    double prevD = 0, prevP1 = 0, prevP2 = 0, prevFraction = 0;
    double nextD = 0, nextP1 = 0, nextP2 = 0, nextFraction = 0;
};
struct SCornerFactors
{
    double length = 1;
    double fraction = 1; // p1*, p2* and transition zone fractions
};
// Row n; a corner record or level missing from an old file counts as a default one.
SCornerRow LoadCornerRow(const CPolygonalExcavation& excavation, int n, const SCornerFactors& factors);
// The row's side values as a stored (or default) corner gives them, for a Stiffened change.
void ResetSideValues(SCornerRow& row, const CPolygonalExcavation& excavation, int n, const SCornerFactors& factors);
// Stores row n, keeping the corner's curves and, with smoothing off, its fractions.
void SaveCornerRow(CPolygonalExcavation& excavation, int n, const SCornerRow& row, bool smoothing,
                   const SCornerFactors& factors);
// Rows first..last deleted, or count rows inserted before first: outline, levels and corners
// stay in step.
void DeleteCornerRows(CPolygonalExcavation& excavation, int first, int last);
void InsertCornerRows(CPolygonalExcavation& excavation, int first, int count);

// ---- working list
// The dialogs' list of excavations with the current one and its changed flag. The current
// excavation as last loaded or saved is kept, so that the circular dialog can put the whole
// excavation back when its save question is declined (the polygonal dialog keeps the edits).
template <class Excavation>
class CExcavationWorkingList
{
public:
    // Single-excavation mode appends `given` when the list is shorter than n.
    void Init(const std::vector<Excavation>& stored, const Excavation* given, int n, bool single)
    {
        list = stored;
        current = n < 1 ? 0 : n - 1;
        if (single && given != nullptr && static_cast<int>(list.size()) < n)
        {
            list.push_back(*given);
        }
        if (!single)
        {
            current = 0;
        }
        Loaded();
    }
    bool Empty() const { return list.empty(); }
    bool HasCurrent() const { return current >= 0 && current < static_cast<int>(list.size()); }
    Excavation& Current() { return list.at(static_cast<std::size_t>(current)); }
    const Excavation& Current() const { return list.at(static_cast<std::size_t>(current)); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : list)
        {
            names.push_back(e.GetName());
        }
        return names;
    }
    // The current excavation becomes the reference that a declined save goes back to.
    void Loaded()
    {
        m_loaded = HasCurrent() ? std::optional<Excavation>(Current()) : std::nullopt;
        m_loadedIndex = current;
    }
    // The save question was declined: the excavation as before the edits.
    void Restore()
    {
        if (m_loaded && m_loadedIndex == current && HasCurrent())
        {
            Current() = *m_loaded;
        }
    }
    void Append(const Excavation& e)
    {
        list.push_back(e);
        current = static_cast<int>(list.size()) - 1;
        Loaded();
    }
    void RemoveCurrent()
    {
        if (HasCurrent())
        {
            list.erase(list.begin() + current);
        }
        current = 0;
        Loaded();
    }
    // False when another excavation has the name (letter case aside).
    bool RenameCurrent(const std::string& name)
    {
        if (!HasCurrent() || NameInUse(Names(), name, current))
        {
            return false;
        }
        Current().SetName(name);
        changed = true;
        return true;
    }
    void Select(int index)
    {
        current = index;
        Loaded();
    }

    std::vector<Excavation> list;
    int current = -1;
    bool changed = false;

private:
    std::optional<Excavation> m_loaded;
    int m_loadedIndex = -1;
};

// ---- plan sketch (its points are the polyline sketch's SSketchPoint)

// The sketch's isotropic mapping: a w x h pixel area shows logical units 10 w x 10 h plus a
// 30% margin, y upwards from the centre; model points are scaled to fill it.
class CExcavationSketch
{
public:
    static constexpr double kMargin = 0.3;

    // `excavation` null, or without corners, draws the empty frame.
    void SetUp(int w, int h, const CPolygonalExcavation* excavation);

    SSketchPoint Map(const Vec2<double>& p) const;
    int CornerRadius() const;
    // Logical half sizes of the frame.
    int HalfWidth() const;
    int HalfHeight() const;
    // The model's axes when they fall inside the frame.
    std::optional<int> XAxisY() const;
    std::optional<int> YAxisX() const;

    double XMin() const { return m_xmin; }
    double XMax() const { return m_xmax; }
    double YMin() const { return m_ymin; }
    double YMax() const { return m_ymax; }

private:
    double m_w = 0, m_h = 0;
    double m_xmin = 2000, m_xmax = -2000, m_ymin = 2000, m_ymax = -2000;
    double m_sx = 1, m_sy = 1;
};

// A value clamped into int's range before the truncation that a device coordinate needs.
int ToDeviceInt(double v);

} // namespace Groundel::Dialogs
