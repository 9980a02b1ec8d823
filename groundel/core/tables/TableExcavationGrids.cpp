/*
 * Shows a polygonal excavation as two grids, one row per corner and one row per side, and turns
 * edits back into a changed excavation. In both, SetExcavation replaces m_excavation and rebuilds
 * the grid, LoadRec fills a row from it, ValidateField checks an entry and SaveRec stores the row
 * and passes the whole excavation to the owner, if there is one. A curve choice can affect several
 * sides, so it takes a further path from ValidateField through ApplyCurveChange, which gets a
 * plan, may ask the user, stores the planned sides and rebuilds the grid.
 */
#include "groundel/core/tables/TableExcavationGrids.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <sstream>

namespace Groundel::Tables
{

namespace
{

using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
namespace TvWin = Tarvex::TvWin;

constexpr int kEnter = 13;
constexpr int kInsert = 322; // the toolkit's code of the Insert key
constexpr int kNumpadInsert = 384;

// Gives column defaults as text with three decimals. A tiny negative such as -0.0004 would format
// as "-0.000", hence the extra pass over the result.
std::string Fixed3(double v)
{
    return Tarvex::WithoutNegativeZeros(fmt::format("{:.3f}", v));
}

} // namespace

bool ExcavationGridKeys(Tarvex::CTableCore& grid, int key, bool down)
{
    if (key == kInsert || key == kNumpadInsert)
    {
        // The press is dealt with here and so adds no row; the release is passed on.
        return !down;
    }
    // While a cell is being edited Enter is left to the grid, which gets true back.
    if (key == kEnter && !grid.IsEditingCell())
    {
        const int n = grid.GetCurrentRec();
        const int field = grid.GetCurrentField();
        // Unlike a plain check against the last row, the comparison below lets Enter step from the
        // last field of the last row to the row after it.
        if (field < grid.GetTotalFields())
        {
            grid.GotoCell(n, field + 1);
        }
        else if (n <= grid.GetTotalRecs())
        {
            grid.GotoCell(n + 1, 1);
        }
        return false;
    }
    return true;
}

// ---- corners

CTableDlgExcavationCoords::CTableDlgExcavationCoords(IExcavationGridOwner* owner, std::vector<std::string> yesNo)
    : m_owner(owner), m_yesNo(std::move(yesNo))
{
}

void CTableDlgExcavationCoords::SetExcavation(CPolygonalExcavation excavation, bool selected)
{
    m_excavation = std::move(excavation);
    m_selected = selected;
    // The rebuild comes last because CreateTableView takes its row count from m_excavation and its
    // selected state from m_selected.
    RegenerateTableView();
}

Dialogs::SCornerFactors CTableDlgExcavationCoords::Factors() const
{
    // The units are optional: without them the factors keep their default values and the unit
    // captions stay empty.
    if (m_units == nullptr)
    {
        return {};
    }
    return {m_units->Conversion(Tarvex::dimLength), m_units->Conversion(Tarvex::dimFactor)};
}

std::vector<int> CTableDlgExcavationCoords::SideFields() const
{
    std::vector<int> fields;
    for (const int field : {m_fields.prevD, m_fields.prevP1, m_fields.prevP2, m_fields.prevFraction, m_fields.nextD,
                            m_fields.nextP1, m_fields.nextP2, m_fields.nextFraction})
    {
        // Field number 0 marks a column that the present layout does not have, so it must not
        // reach the cell calls.
        if (field != 0)
        {
            fields.push_back(field);
        }
    }
    return fields;
}

void CTableDlgExcavationCoords::CreateTableView()
{
    // The layout is worked out again on each rebuild, because the smoothing setting it depends on
    // may have changed. The other methods address cells through m_fields, so it has to match the
    // columns added below.
    m_fields = Dialogs::CornerFields(Smoothing());
    const Dialogs::SCornerFactors f = Factors();
    auto unit = [this](int d) { return m_units != nullptr ? m_units->Label(d, true, false) : std::string(); };

    Header(1, 3, 0, 0, "Corner");
    const char* captions[] = {"x", "y", "Base\nLevel", "Arc\nEnabled", "Stiffened", "Linear Stiffening"};
    for (int c = 1; c <= 6; ++c)
    {
        Header(1, 2, c, c, captions[c - 1]);
    }
    for (int c = 1; c <= 3; ++c)
    {
        Header(3, 3, c, c, unit(Tarvex::dimLength));
    }
    // The caption over a side spans from d to its last column, which is the fraction where there
    // is one and p2* otherwise.
    const int prevLast = m_fields.prevFraction != 0 ? m_fields.prevFraction : m_fields.prevP2;
    const int nextLast = m_fields.nextFraction != 0 ? m_fields.nextFraction : m_fields.nextP2;
    Header(1, 1, m_fields.prevD, prevLast, "Previous Side");
    Header(1, 1, m_fields.nextD, nextLast, "Next Side");
    // Relies on p1* and p2* following d directly: the captions go to side + 1 and side + 2, while
    // the defaults below use the field numbers from m_fields.
    for (int side : {m_fields.prevD, m_fields.nextD})
    {
        Header(2, 2, side, side, "d");
        Header(3, 3, side, side, unit(Tarvex::dimLength));
        Header(2, 2, side + 1, side + 1, "p1*");
        Header(3, 3, side + 1, side + 1, unit(Tarvex::dimFactor));
        Header(2, 2, side + 2, side + 2, "p2*");
        Header(3, 3, side + 2, side + 2, unit(Tarvex::dimFactor));
    }
    for (int fraction : {m_fields.prevFraction, m_fields.nextFraction})
    {
        if (fraction != 0)
        {
            Header(2, 2, fraction, fraction, "Transition Zone Fraction");
            Header(3, 3, fraction, fraction, unit(Tarvex::dimFactor));
        }
    }

    // A freshly constructed corner supplies the defaults for the side columns, so they follow the
    // corner class instead of being repeated here.
    const CExcavationCorner corner;
    // Fields get their numbers from the order in which they are added, so this loop must run
    // through the layout's numbers from 1 without a gap.
    for (int field = 1; field <= m_fields.count; ++field)
    {
        if (field == m_fields.arc || field == m_fields.stiffened || field == m_fields.linear)
        {
            AddBOOLField(5, Tarvex::kFlagEditable, m_yesNo);
        }
        else
        {
            const bool fraction = field == m_fields.prevFraction || field == m_fields.nextFraction;
            AddDoubleField(fraction ? 12 : 6, 3, Tarvex::kFlagEditable, "f");
        }
    }
    // The list holds the word for no at position 0 and for yes at 1, so new rows start with the
    // arc on, stiffening off and linear stiffening on. A list of fewer than two words makes at()
    // throw.
    SetFieldDefault(m_fields.arc, m_yesNo.at(1));
    SetFieldDefault(m_fields.stiffened, m_yesNo.at(0));
    SetFieldDefault(m_fields.linear, m_yesNo.at(1));
    SetFieldDefault(m_fields.prevD, Fixed3(corner.GetPreviousEdge_d() * f.length));
    SetFieldDefault(m_fields.prevP1, Fixed3(corner.GetPreviousEdge_p1Star() * f.fraction));
    SetFieldDefault(m_fields.prevP2, Fixed3(corner.GetPreviousEdge_p2Star() * f.fraction));
    SetFieldDefault(m_fields.nextD, Fixed3(corner.GetNextEdge_d() * f.length));
    SetFieldDefault(m_fields.nextP1, Fixed3(corner.GetNextEdge_p1Star() * f.fraction));
    SetFieldDefault(m_fields.nextP2, Fixed3(corner.GetNextEdge_p2Star() * f.fraction));
    // One test serves both fractions: the layout is taken to have either both columns or neither.
    if (m_fields.prevFraction != 0)
    {
        SetFieldDefault(m_fields.prevFraction, Fixed3(corner.GetPreviousEdge_TransitionZoneFraction() * f.fraction));
        SetFieldDefault(m_fields.nextFraction, Fixed3(corner.GetNextEdge_TransitionZoneFraction() * f.fraction));
    }
    SetUp(Tarvex::CTableViewSetUp(std::string(), m_excavation.NumCoords(), m_selected));
}

void CTableDlgExcavationCoords::LoadRec(int n)
{
    // A row past the stored corners has nothing to load and is left with what it shows.
    if (n < 1 || n > m_excavation.NumCoords())
    {
        return;
    }
    const Dialogs::SCornerRow row = Dialogs::LoadCornerRow(m_excavation, n, Factors());
    SetFieldValue(n, m_fields.x, row.x);
    SetFieldValue(n, m_fields.y, row.y);
    SetFieldValue(n, m_fields.baseLevel, row.baseLevel);
    // Yes/no cells are set by 1-based position in the word list: 2 is yes and 1 is no.
    SetFieldValue(n, m_fields.arc, row.arc ? 2 : 1);
    SetFieldValue(n, m_fields.stiffened, row.stiffened ? 2 : 1);
    SetFieldValue(n, m_fields.linear, row.linear ? 2 : 1);
    ShowSideValues(n, row);
    // Has to follow the stiffened cell being set, since the visibility is read from that cell.
    UpdateStiffeningCells(n);
}

void CTableDlgExcavationCoords::ShowSideValues(int n, const Dialogs::SCornerRow& row)
{
    SetFieldValue(n, m_fields.prevD, row.prevD);
    SetFieldValue(n, m_fields.prevP1, row.prevP1);
    SetFieldValue(n, m_fields.prevP2, row.prevP2);
    SetFieldValue(n, m_fields.nextD, row.nextD);
    SetFieldValue(n, m_fields.nextP1, row.nextP1);
    SetFieldValue(n, m_fields.nextP2, row.nextP2);
    if (m_fields.prevFraction != 0)
    {
        SetFieldValue(n, m_fields.prevFraction, row.prevFraction);
        SetFieldValue(n, m_fields.nextFraction, row.nextFraction);
    }
}

void CTableDlgExcavationCoords::UpdateStiffeningCells(int n)
{
    // Goes by the cell and not by the stored corner, so the side cells follow a change that has
    // not been saved yet.
    const int flag = GetBOOLFieldValue(n, m_fields.stiffened) ? Tarvex::kFlagEditable : Tarvex::kFlagHidden;
    for (int field : SideFields())
    {
        SetDisplayFlag(n, field, flag);
    }
    SetDisplayFlag(n, m_fields.linear, flag);
}

void CTableDlgExcavationCoords::SaveRec(int n)
{
    // There is no upper limit here, unlike in LoadRec: a row just past the stored corners is
    // passed on to be saved too.
    if (n < 1)
    {
        return;
    }
    // A cell left blank, or still showing the value as written, keeps what the row showed
    // exactly (an inserted corner's 0 included): a blank never becomes 0 and an untouched cell
    // never stores its rounding.
    Dialogs::SCornerRow row = Dialogs::LoadCornerRow(m_excavation, n, Factors());
    const auto number = [this, n](int field, double& value) {
        // A column missing from the layout leaves the loaded value in the row. A value that is not
        // finite counts as 0 for the comparison. The last argument is 1 because LoadCornerRow has
        // already applied the unit factors, and SaveCornerRow is given the same factors for the
        // way back.
        if (field != 0)
        {
            value = CellOrStored(*this, n, field, std::isfinite(value) ? value : 0.0, 1.0);
        }
    };
    number(m_fields.x, row.x);
    number(m_fields.y, row.y);
    number(m_fields.baseLevel, row.baseLevel);
    row.arc = GetBOOLFieldValue(n, m_fields.arc);
    row.stiffened = GetBOOLFieldValue(n, m_fields.stiffened);
    row.linear = GetBOOLFieldValue(n, m_fields.linear);
    number(m_fields.prevD, row.prevD);
    number(m_fields.prevP1, row.prevP1);
    number(m_fields.prevP2, row.prevP2);
    number(m_fields.nextD, row.nextD);
    number(m_fields.nextP1, row.nextP1);
    number(m_fields.nextP2, row.nextP2);
    number(m_fields.prevFraction, row.prevFraction);
    number(m_fields.nextFraction, row.nextFraction);
    Dialogs::SaveCornerRow(m_excavation, n, row, Smoothing(), Factors());
    WriteBack();
}

void CTableDlgExcavationCoords::MoveRec(int type, int first, int last, int count)
{
    // Type 1 deletes the rows first to last, type 4 inserts count rows at first. Other types
    // change nothing here, so they return before the owner is told of a change.
    if (type == 1)
    {
        Dialogs::DeleteCornerRows(m_excavation, first, last);
    }
    else if (type == 4)
    {
        Dialogs::InsertCornerRows(m_excavation, first, count);
    }
    else
    {
        return;
    }
    WriteBack();
}

// Returning false refuses the entry. During a paste the checks are skipped, so no message boxes
// appear for each pasted cell.
bool CTableDlgExcavationCoords::ValidateField(int n, int field)
{
    if (IsPasting() != 0)
    {
        return true;
    }
    if (field == m_fields.stiffened)
    {
        // Switching stiffening either way shows or hides the side cells and fills them with reset
        // values. Only the cells change at this point; m_excavation follows when SaveRec runs.
        UpdateStiffeningCells(n);
        Dialogs::SCornerRow row;
        Dialogs::ResetSideValues(row, m_excavation, n, Factors());
        ShowSideValues(n, row);
        return true;
    }
    // The matching columns of the previous and the next side share one kind of check. Columns
    // without a kind, such as x, y and the base level, are accepted as they are.
    Dialogs::ECornerValue kind;
    if (field == m_fields.prevD || field == m_fields.nextD)
    {
        kind = Dialogs::ECornerValue::kD;
    }
    else if (field == m_fields.prevP1 || field == m_fields.nextP1)
    {
        kind = Dialogs::ECornerValue::kP1Star;
    }
    else if (field == m_fields.prevP2 || field == m_fields.nextP2)
    {
        kind = Dialogs::ECornerValue::kP2Star;
    }
    else if (field != 0 && (field == m_fields.prevFraction || field == m_fields.nextFraction))
    {
        // Without the test for 0, a field number of 0 would match the fraction columns of a layout
        // that has none.
        kind = Dialogs::ECornerValue::kTransitionFraction;
    }
    else
    {
        return true;
    }
    // The order matters: text that is no number and blanks are sorted out first, so the range
    // check below gets a real value.
    if (RefuseNotANumber(*this, n, field))
    {
        return false;
    }
    if (IsFieldBlank(n, field))
    {
        // Retry keeps the user in the cell; Cancel accepts the blank.
        if (TvWin::MessageBox(kBlankEntry, TvWin::kRetryCancel | TvWin::kIconWarning) != TvWin::kAnswerCancel)
        {
            return false;
        }
        return true; // kept blank: the stored value stays as it was
    }
    if (const auto error = Dialogs::CornerValueError(kind, GetDoubleFieldValue(n, field)))
    {
        TvWin::MessageBox(*error, TvWin::kOk);
        return false;
    }
    return true;
}

void CTableDlgExcavationCoords::WriteBack()
{
    // Without an owner the change simply stays in this grid's copy.
    if (m_owner != nullptr)
    {
        m_owner->OnGridExcavationChanged(m_excavation);
    }
}

// ---- curves

CTableDlgExcavationGMCurves::CTableDlgExcavationGMCurves(IExcavationGridOwner* owner,
                                                         std::vector<std::string> verticalNames,
                                                         std::vector<std::string> horizontalNames)
    : m_owner(owner), m_vertical(std::move(verticalNames)), m_horizontal(std::move(horizontalNames))
{
}

void CTableDlgExcavationGMCurves::SetExcavation(CPolygonalExcavation excavation, bool selected)
{
    m_excavation = std::move(excavation);
    m_selected = selected;
    RegenerateTableView();
}

void CTableDlgExcavationGMCurves::CreateTableView()
{
    const std::string unit = m_units != nullptr ? m_units->Label(Tarvex::dimLength, true, false) : std::string();
    Header(1, 3, 0, 0, "Side");
    Header(1, 1, 1, 2, "Corner 1");
    Header(1, 1, 3, 4, "Corner 2");
    Header(1, 1, 5, 6, "Ground Movement Curve");
    const char* captions[] = {"x", "y", "x", "y", "Vertical", "Horizontal"};
    for (int c = 1; c <= 6; ++c)
    {
        Header(2, 2, c, c, captions[c - 1]);
    }
    for (int c = 1; c <= 4; ++c)
    {
        // Only the four coordinate columns are numeric; the two combos added afterwards become
        // fields 5 and 6, the numbers the rest of the class tests for.
        Header(3, 3, c, c, unit);
        AddDoubleField(7, 3, Tarvex::kFlagEditable, "f");
    }
    AddComboField(18, Tarvex::kFlagEditable, m_vertical);
    AddComboField(18, Tarvex::kFlagEditable, m_horizontal);
    // Combo positions count from 1, so the default is the first curve of each list.
    SetFieldDefault(5, 1);
    SetFieldDefault(6, 1);
    SetUp(Tarvex::CTableViewSetUp(std::string(), Sides(), m_selected));
}

// Stored curves count from 0 and combo positions from 1, hence the + 1 and - 1 around this class's
// cell calls. A side with no stored corner counts as using curve 0, which shows as the first name.
int CTableDlgExcavationGMCurves::StoredCurve(int n, EDirection d) const
{
    return m_excavation.ExcavationCornerExists(n) ? m_excavation.GetExcavationCorner(n).GetGMCurve(d) : 0;
}

void CTableDlgExcavationGMCurves::LoadRec(int n)
{
    if (n < 1 || n > Sides())
    {
        return;
    }
    const double f = m_units != nullptr ? m_units->Conversion(Tarvex::dimLength) : 1.0;
    const Vec2<double> a = m_excavation.GetCoord(n);
    // The polygon is closed: with four corners, side 4 runs from corner 4 back to corner 1.
    const Vec2<double> b = m_excavation.GetCoord(n == Sides() ? 1 : n + 1);
    SetFieldValue(n, 1, a.x * f);
    SetFieldValue(n, 2, a.y * f);
    SetFieldValue(n, 3, b.x * f);
    SetFieldValue(n, 4, b.y * f);
    // A position past the model's lists (an old file) shows a blank choice.
    SetFieldValue(n, 5, StoredCurve(n, VERTICAL) + 1);
    SetFieldValue(n, 6, StoredCurve(n, HORIZONTAL) + 1);
    // The coordinates are shown for orientation only and SaveRec does not store them, so their
    // cells are locked once the row is loaded.
    for (int field = 1; field <= 4; ++field)
    {
        SetDisplayFlag(n, field, Tarvex::kFlagReadOnly);
    }
}

void CTableDlgExcavationGMCurves::SaveRec(int n)
{
    if (n < 1 || n > Sides())
    {
        return;
    }
    // A cell that matches no name gives position 0 and so -1 here, and the stored curve is kept.
    // Position 3 stores curve 2.
    const int vertical = GetComboFieldValue(n, 5) - 1;
    const int horizontal = GetComboFieldValue(n, 6) - 1;
    SetSideCurves(n, vertical >= 0 ? vertical : StoredCurve(n, VERTICAL),
                  horizontal >= 0 ? horizontal : StoredCurve(n, HORIZONTAL));
}

void CTableDlgExcavationGMCurves::SetSideCurves(int n, int vertical, int horizontal)
{
    // Starts from the stored corner so that its arc and stiffening settings survive; a side
    // without one gets a default corner first.
    CExcavationCorner corner =
        m_excavation.ExcavationCornerExists(n) ? m_excavation.GetExcavationCorner(n) : CExcavationCorner();
    corner.SetGMCurve(VERTICAL, vertical);
    corner.SetGMCurve(HORIZONTAL, horizontal);
    m_excavation.SetExcavationCorner(n, corner);
    if (m_owner != nullptr)
    {
        // The owner also enables its surface-curve controls from the curves now in use.
        m_owner->OnGridExcavationChanged(m_excavation);
    }
}

bool CTableDlgExcavationGMCurves::OnStartEditing(int row, int col)
{
    // Rows beyond the last side cannot be opened for editing, as there is no side to store them
    // in.
    return row <= Sides() && CTableDlg::OnStartEditing(row, col);
}

bool CTableDlgExcavationGMCurves::ValidateField(int n, int field)
{
    if (IsPasting() != 0 || field < 5)
    {
        return true;
    }
    // Position 0 means the text is not in the list.
    if (GetComboFieldValue(n, field) < 1)
    {
        // A name that is not on the list: refused, and the cell holds the side's curve again.
        const EDirection d = field == 5 ? VERTICAL : HORIZONTAL;
        const std::vector<std::string>& names = field == 5 ? m_vertical : m_horizontal;
        const int stored = StoredCurve(n, d);
        // The stored position may lie past the end of the list, in which case the message gets an
        // empty name instead of reading out of range.
        const std::string kept =
            stored >= 0 && stored < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(stored)] : "";
        TvWin::MessageBox(fmt::sprintf(Dialogs::kUnknownSideCurve, n, field == 5 ? "Vertical" : "Horizontal",
                                       field == 5 ? Dialogs::kWordVertical : Dialogs::kWordHorizontal, kept),
                          TvWin::kOk | TvWin::kIconWarning);
        SetFieldValue(n, field, stored + 1);
        return false;
    }
    // Works on the grid's current row, not on n, and may change or rebuild other rows as well.
    ApplyCurveChange(field, false);
    return true;
}

void CTableDlgExcavationGMCurves::ApplyCurveChange(int field, bool allRows)
{
    const int b = GetCurrentRec();
    if (b < 1 || b > Sides())
    {
        return;
    }
    const EDirection changed = field == 5 ? VERTICAL : HORIZONTAL;
    const int position = GetComboFieldValue(b, field) - 1;
    // The plan holds the sides to change with both of their curves, and a question if the user has
    // to agree first. For the whole grid or a single row the steps from here on are the same.
    const auto plan = Dialogs::PlanCurveGridChange(m_excavation, changed, position, b, allRows);
    // The question is put only for a change that was considered, and an empty question counts as
    // consent.
    const bool goOn =
        plan.considered &&
        (plan.question.empty() ||
         TvWin::MessageBox(plan.question, TvWin::kOkCancel | TvWin::kIconInformation) == TvWin::kAnswerOk);
    if (!goOn)
    {
        // The cell shows the stored curve again and the row has nothing left to save.
        RegenerateTableView();
        return;
    }
    // Each side is stored and reported to the owner in turn. The rebuild comes after the loop
    // because it reloads the cells from m_excavation.
    for (const auto& [row, curves] : plan.sides)
    {
        SetSideCurves(row, curves.first, curves.second);
    }
    RegenerateTableView();
}

// Checks pasted rows as a whole, since ValidateField lets pasted cells through. Typed rows were
// already checked cell by cell. A refused row is wiped by the rebuild, which brings back the
// stored curves.
bool CTableDlgExcavationGMCurves::ValidateRec(int n)
{
    if (IsPasting() == 0)
    {
        return true;
    }
    if (n <= Sides())
    {
        for (const int field : {5, 6})
        {
            if (GetComboFieldValue(n, field) < 1)
            {
                TvWin::MessageBox(fmt::sprintf(Dialogs::kPastedRowUnknownCurve, n,
                                               field == 5 ? Dialogs::kWordVertical : Dialogs::kWordHorizontal),
                                  TvWin::kOk | TvWin::kIconError);
                RegenerateTableView();
                return false;
            }
        }
    }
    // Both positions are known to be at least 1 by now, so the pair check gets valid curve
    // numbers. A row past the last side is refused without a message, and the order of the two
    // conditions keeps its cells from being read.
    if (n > Sides() || Dialogs::BreaksCiriaPair(GetComboFieldValue(n, 5) - 1, GetComboFieldValue(n, 6) - 1))
    {
        if (n <= Sides())
        {
            TvWin::MessageBox(fmt::sprintf(Dialogs::kPastedRowBreaksPair, n), TvWin::kOk | TvWin::kIconError);
        }
        RegenerateTableView();
        return false;
    }
    return true;
}

void CTableDlgExcavationGMCurves::OnEditPaste()
{
    // Lines past the last side are dropped: the grid has a row per side and no more.
    const int room = Sides() - GetCurrentRec() + 1;
    if (room < 1)
    {
        return;
    }
    std::istringstream lines(Clipboard());
    std::string line;
    std::string kept;
    for (int i = 0; i < room && std::getline(lines, line); ++i)
    {
        kept += line + "\n";
    }
    // BasePaste reads the clipboard, so the shortened text is put there for the call and the full
    // text is restored afterwards. The copy must be taken before SetClipboard replaces it.
    const std::string all = Clipboard();
    SetClipboard(kept);
    BasePaste();
    SetClipboard(all);
}

std::optional<bool> CTableDlgExcavationGMCurves::SetAllToThisItem() const
{
    const int r = GetCurrentRec();
    const int field = GetCurrentField();
    // The limit is the number of stored corners, which may differ from Sides(), the number of
    // coordinates.
    if (r < 1 || r > m_excavation.NumExcavationCorners() || (field != 5 && field != 6))
    {
        return std::nullopt;
    }
    const EDirection d = field == 5 ? VERTICAL : HORIZONTAL;
    return !Dialogs::AllSidesHaveCurve(m_excavation, d, GetComboFieldValue(r, field) - 1);
}

void CTableDlgExcavationGMCurves::OnSetAllToThis()
{
    const int r = GetCurrentRec();
    const int field = GetCurrentField();
    // Tests the same cells as SetAllToThisItem, so the command does nothing where the menu would
    // not offer the item.
    if (r >= 1 && r <= m_excavation.NumExcavationCorners() && (field == 5 || field == 6))
    {
        ApplyCurveChange(field, true);
    }
}

std::optional<std::pair<int, int>> CTableDlgExcavationGMCurves::CurveColumnWidths(int headerRow, int field)
{
    if (field != 5 && field != 6)
    {
        return std::nullopt;
    }
    // Both cases share out 390 pixels: the top header row splits them evenly into 195 and 195,
    // while a lower one gives the clicked column 370 and leaves 20 for the other.
    if (headerRow == 1)
    {
        return std::pair{195, 195};
    }
    return field == 5 ? std::pair{370, 20} : std::pair{20, 370};
}

} // namespace Groundel::Tables
