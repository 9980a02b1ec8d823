#pragma once

// Finding what lies under the mouse on the plan, on plain geometry: a line equation and a box
// per drawn piece, in the logical units of the last paint; the prompts of the hover; the chart
// a picked entity opens; and the value an annotating click writes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Plan
{

// a·x + b·y + c = 0 through the piece.
struct SLineEq
{
    double a = 0, b = 0, c = 0;
};
// The piece's box grown by 10 logical units (1 mm) on every side.
struct SHitBox
{
    int left = 0, bottom = 0, right = 0, top = 0;
    bool Contains(double x, double y) const { return x >= left && x < right && y >= bottom && y < top; }
};
// One drawn piece: its equation and box. Empty for a piece of no length, which nothing can hit.
struct SHitPiece
{
    SLineEq eq;
    SHitBox box;
    bool empty = true;
};
SHitPiece MakeHitPiece(double x1, double y1, double x2, double y2);
// Within 10 logical units of the piece's line and inside its box.
bool IsOnPiece(const SHitPiece& piece, double x, double y);
bool IsOnAnyPiece(const std::vector<SHitPiece>& pieces, double x, double y);

// Kinds of picked entity, as the click carries them to the chart.
enum EPickKind
{
    kPickLine = 1,
    kPickDisplacementPolyline = 2,
    kPickSpecificBuilding = 3,
    kPickGenericBuilding = 4,
    kPickSpecificUtility = 5,
    kPickGenericUtility = 6,
    kPickRailTrack = 7
};

// "A", "A or B", "A, B or C".
std::string JoinNames(const std::vector<std::string>& names);
// The hover prompt of one kind with its joined names.
std::string HoverPrompt(int kind, const std::string& joined);
inline constexpr const char* kMultiplePrompt = "Multiple entities are present at this position";
inline constexpr const char* kAmbiguousMessage =
    "The selection is ambiguous.  There is more than one entity at the position selected. Select the entity for which "
    "you wish to view results.";
std::string AnnotatePrompt(const std::string& resultName);

// The chart choice of buildings, utilities and rail tracks: false on Cancel, else the 0-based
// radio positions.
class IChartChooser
{
public:
    virtual ~IChartChooser() = default;
    virtual bool ChooseBuildingResultsChart(bool generic, int& result, int& arrangement) = 0;
    virtual bool ChooseUtilityResultsChart(bool generic, int utility, int& result, int& arrangement) = 0;
    virtual bool ChooseRailTrackResultsChart(int stage, int track, int& result) = 0;
};

// The output code of a chart choice; -1 for a position that names no chart.
int ChartCode(int kind, int result, int arrangement);

// Asks the chooser where the kind needs it and opens the chart with (code, stage, record - 1).
// False when the user cancels or the choice names no chart.
bool OpenPickedChart(int kind, int record, int stage, IChartChooser& chooser,
                     const std::function<void(int code, int stage, int entity)>& openChart);

// The value at (px, py) inside a grid cell from its corners (bottom-left, top-left,
// bottom-right, top-right) and the cell's box.
double InterpolateCell(double px, double py, double left, double bottom, double width, double height, double bl,
                       double tl, double br, double tr);

// The cell (k, i) of a grid of nx by ny cells over [xmin, xmax] x [ymin, ymax] that holds the
// point; none outside every cell or for a grid of no extent.
struct SCellIndex
{
    int k = 0, i = 0;
};
std::optional<SCellIndex> CellAt(double px, double py, double xmin, double xmax, double ymin, double ymax, int nx,
                                 int ny);

} // namespace Groundel::Plan
