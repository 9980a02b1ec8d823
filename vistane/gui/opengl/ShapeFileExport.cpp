/*
 * Turns the contours shown in the 3D view into shapefiles, for one grid or for a folder of grids.
 * Both ExportGrids overloads fill a request with stage, result type and contour values, then hand
 * it to ExportSHP, which settles path and units, calls the writer and reports the outcome. The
 * contour values pass through the graphic settings shared with the document, so ContourValues has
 * to run for a grid before its ExportSHP call. Grid numbers are 1-based when asking the data and
 * 0-based inside the request.
 */
#include "vistane/gui/opengl/ShapeFileExport.h"

#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/UnitsFileDialog.h"
#include "vistane/core/exchange/ContourShapefile.h"
#include "vistane/core/view/DisplacementRules.h"

#include <fmt/printf.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace Tarvex::shape_file_util
{

namespace fs = std::filesystem;

namespace
{
// The selections copied from the caller in ExportSHP. A dimension the export reads has to be
// listed here, or exportUnits keeps its default-constructed selection for it.
constexpr int kDimensions[] = {6, 2, 12};

// Puts the caller's unit choices of the length and displacement back however the export ends.
class CUnitRestore
{
public:
    explicit CUnitRestore(Data::CUnit& units)
        : m_units(units), m_displacement(units.GetCurSel(6)), m_length(units.GetCurSel(2))
    {
    }
    ~CUnitRestore()
    {
        m_units.SetCurSel(6, m_displacement);
        m_units.SetCurSel(2, m_length);
    }
    CUnitRestore(const CUnitRestore&) = delete;
    CUnitRestore& operator=(const CUnitRestore&) = delete;

private:
    // Held by reference, so the caller's units must outlive this object.
    Data::CUnit& m_units;
    int m_displacement;
    int m_length;
};

// Takes the 1-based grid number. Only the all-grids export asks this; a grid chosen singly is
// exported even when hidden or not calculated.
bool Eligible(const Data::SinkelGroundelData& data, int grid)
{
    const auto& g = data.GetDisplacementGrid(grid);
    return g.GetShow() && g.GetCalculate();
}

// The request's contour values for one grid, defaults when the user has not set them.
void ContourValues(Data::SinkelGroundelData& data, Data::SinkelGroundelData::SCSVExportData& request, int grid)
{
    // The settings belong to the document, not to one grid: values the user edited apply to every
    // grid, while defaults are worked out anew for each and stay in the settings after the export.
    Data::CGraphicSettings& settings = data.GetGraphicSettings();
    if (!settings.GetEditContouringValues())
    {
        double minimum = 0, maximum = 0, interval = 0;
        // The export counts result types as the views do, which the data layer's own default
        // contouring does not.
        DefaultContourValues(data, grid, request.m_iContourResultType, minimum, maximum, interval);
        settings.SetContourInterval(interval);
        settings.SetMinValueToContour(minimum);
        settings.SetMaxValueToContour(maximum);
    }
    request.m_dContourInterval = settings.GetContourInterval();
    request.m_dContourMinimum = settings.GetMinValueToContour();
    request.m_dContourMaximum = settings.GetMaxValueToContour();
}
} // namespace

int ExportSHP(Data::SinkelGroundelData& data, Data::SinkelGroundelData::SCSVExportData request,
              const Data::CPrefData*, Data::CUnit& units, const std::string& givenPath, bool pathGiven, bool quiet)
{
    // The dialog works on this copy, so cancelling it leaves the caller's units untouched.
    Data::CUnit exportUnits;
    for (int d : kDimensions)
        exportUnits.SetCurSel(d, units.GetCurSel(d));
    std::string path = givenPath;
    if (!pathGiven)
    {
        // Here the given path is only a suggestion: "dir/model.v2.abc" is offered as
        // "dir/model.v2", as just the last extension is dropped.
        const std::string name = std::filesystem::path(givenPath).replace_extension().string();
        CUnitsFileDialog dialog(false, exportUnits, {6, 2, 12}, "shp", name,
                                CUnitsFileDialog::kOverwritePrompt | CUnitsFileDialog::kPathMustExist, kShapeFilter,
                                kShapeTitle);
        if (!dialog.DoModal())
            return -1;
        path = dialog.GetPathName();
    }
    // Must be built before the two selections below change, since it records the values to put
    // back. It then covers every return that follows.
    const CUnitRestore restore(units);
    units.SetCurSel(6, exportUnits.GetCurSel(6));
    units.SetCurSel(2, exportUnits.GetCurSel(2));
    SShapeTarget target;
    target.path = path;
    target.lengthFactor = exportUnits.Conversion(2);
    target.valueFactor = exportUnits.Conversion(6);
    // The text is the index of the chosen unit, not its name: selection 3 gives "3".
    target.unitsText =
        std::to_string(exportUnits.GetCurSel(Vistane::ResultDimension(request.m_iContourResultType)));
    int shapes = 0;
    switch (WriteContourShapefile(data, request, target, &shapes))
    {
    case EWriteResult::CannotCreate:
    case EWriteResult::WriteFailed:
        // A specific reason for the path wins over the general write error. Either one is shown
        // even in a quiet export.
        if (const std::string refusal = ShapefileTargetRefusal(path); !refusal.empty())
            TvWin::MessageBox(refusal, TvWin::kOk | TvWin::kIconWarning);
        else
            TvWin::MessageBox(fmt::sprintf(kWriteError, path), TvWin::kOk | TvWin::kIconWarning);
        return -1;
    case EWriteResult::NoContours:
        if (!quiet)
            TvWin::MessageBox(kNoContours);
        // Already explained (or to be, by the caller of a quiet export): not a file of no shapes.
        return quiet ? 0 : -1;
    case EWriteResult::Ok:
        if (shapes == 0 && !quiet)
            TvWin::MessageBox(fmt::sprintf(kNoShapes, ResultTypeName(request.m_iContourResultType), path),
                              TvWin::kOk | TvWin::kIconInformation);
        break;
    }
    return shapes;
}

void ExportGrids(Data::SinkelGroundelData& data, Data::CUnit& units, const Data::CPrefData* prefs,
                 const std::string& documentPath, int stage, const std::function<std::optional<int>()>& chooseGrid)
{
    if (data.GetGraphicSettings().GetResultType() <= 0)
    {
        TvWin::MessageBox(kNothingShown, TvWin::kOk | TvWin::kIconInformation);
        return;
    }
    // An empty optional ends the export silently. Grid 0 is a valid answer, so the test is on the
    // optional and not on the number.
    if (const std::optional<int> grid = chooseGrid())
        ExportGrids(data, units, prefs, documentPath, stage, *grid);
}

void ExportGrids(Data::SinkelGroundelData& data, Data::CUnit& units, const Data::CPrefData* prefs,
                 const std::string& documentPath, int stage, int grid)
{
    Data::SinkelGroundelData::SCSVExportData request;
    request.m_iStage = stage;
    request.m_iContourResultType = data.GetGraphicSettings().GetResultType();
    request.m_iContouringOption = 0;
    // Without a contoured result every file would hold no shapes: say so before asking where.
    if (request.m_iContourResultType <= 0)
    {
        TvWin::MessageBox(kNothingShown, TvWin::kOk | TvWin::kIconInformation);
        return;
    }
    // Any negative grid, not just -1, falls through to the export of all grids.
    if (grid >= 0)
    {
        if (grid >= data.NumDisplacementGrids())
            return;
        request.m_grids = {grid};
        // The request holds the 0-based grid and this call wants the 1-based one: grid 0 is looked
        // up as 1.
        ContourValues(data, request, grid + 1);
        ExportSHP(data, request, prefs, units, documentPath, false, false);
        return;
    }
    const auto folder = TvWin::Prompts().FolderDialog("", "");
    if (!folder)
        return;
    std::string empty;
    for (int i = 1; i <= data.NumDisplacementGrids(); ++i)
    {
        if (!Eligible(data, i))
            continue;
        request.m_grids = {i - 1};
        ContourValues(data, request, i);
        // Built from the grid's number only: nothing the user typed reaches the folder name.
        const std::filesystem::path dir = std::filesystem::path(*folder) / fmt::format("Grid{}", i);
        std::error_code error;
        // A folder left by an earlier export is reused, but a plain file of the same name counts
        // as a failure. The error_code overload keeps is_directory from throwing.
        if (::mkdir(dir.c_str(), 0777) != 0 && !(errno == EEXIST && fs::is_directory(dir, error)))
        {
            const unsigned long code = static_cast<unsigned long>(errno);
            TvWin::MessageBox(fmt::sprintf("Failed to create directory:\n%s\nError code: %lu", dir.string(), code),
                              TvWin::kOk | TvWin::kIconError);
            // One failed folder skips its grid only; the remaining grids are still written.
            continue;
        }
        // Only 0 is collected, because -1 means ExportSHP has already shown a message. If grids 1
        // to 3 are exported and the second has no shapes, the list becomes "\nGrid2".
        if (ExportSHP(data, request, prefs, units, (dir / fmt::format("Grid{}.shp", i)).string(), true, true) == 0)
            empty += fmt::format("\nGrid{}", i);
    }
    // The files are written quietly, one per grid: the ones left without shapes are named once.
    if (!empty.empty())
        TvWin::MessageBox(fmt::sprintf(kNoShapesAll, ResultTypeName(request.m_iContourResultType)) + empty,
                          TvWin::kOk | TvWin::kIconInformation);
}

} // namespace Tarvex::shape_file_util
