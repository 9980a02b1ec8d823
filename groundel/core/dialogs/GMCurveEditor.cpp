/*
 * Edits working copies of the model's horizontal and vertical curves, held in one keyed list per
 * tab, and writes both lists back only on Apply. Reload gives each curve its position in the model
 * as its key; until the next Apply, deletions may leave gaps and additions take higher keys. The
 * selection is held twice, as an index into the names shown and as a key, and most commands work
 * the key out from the index again before they act. An edit changes the working curve, marks the
 * form modified and refreshes the equation and, where it matters, an open chart.
 */
#include "groundel/core/dialogs/GMCurveEditor.h"
#include "groundel/core/document/UndoInputParts.h"

#include "groundel/core/dialogs/GMCurveChecks.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "tvwin/core/PromptService.h"
#include "groundel/core/document/ViewHints.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Dialogs
{

namespace TvWin = Tarvex::TvWin;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Cuts the markup at its superscript tags into plain and raised runs, in order and without the
// tags. An x, a raised 2 and then "+ 1" give three runs, of which only the second is flagged true.
// Empty markup gives no runs.
std::vector<SEquationRun> EquationRuns(const std::string& markup)
{
    static const std::string open = "<sup>";
    static const std::string close = "</sup>";
    std::vector<SEquationRun> runs;
    std::size_t at = 0;
    while (at < markup.size())
    {
        const std::size_t start = markup.find(open, at);
        const std::size_t end = start == std::string::npos ? std::string::npos : markup.find(close, start);
        if (end == std::string::npos)
        {
            // An opening tag that is never closed is not treated as one: the rest of the text, tag
            // included, becomes a single plain run.
            runs.emplace_back(markup.substr(at), false);
            break;
        }
        if (start > at)
        {
            runs.emplace_back(markup.substr(at, start - at), false);
        }
        runs.emplace_back(markup.substr(start + open.size(), end - start - open.size()), true);
        at = end + close.size();
    }
    return runs;
}

namespace
{

// "%s" of the in-use messages: a line break, then a line per referring excavation.
std::string UserLines(const std::vector<std::string>& users)
{
    std::string text = "\n";
    for (const std::string& user : users)
    {
        text += "\n" + user;
    }
    return text;
}

} // namespace

CGMCurveEditorForm::CGMCurveEditorForm(Tables::ITableDocument& doc, IGMCurveChartHost& host)
    : m_doc(doc), m_host(host), m_grid(this, nullptr, 0, kCurveGridTitle, {"x", "y", "z"})
{
}

Tarvex::GeoGlobal::EDirection CGMCurveEditorForm::Direction() const
{
    return m_tab == 0 ? HORIZONTAL : VERTICAL;
}

// Must come before the form is used: until then Enabling returns its defaults and the chart is
// left alone. Any direction other than 0 means the second tab. The flag is set ahead of Reload so
// that the chart is synchronised during that first load too.
void CGMCurveEditorForm::Initialise(int direction)
{
    m_tab = direction != 0 ? 1 : 0;
    m_initialised = true;
    Reload();
}

// Starts both lists again from the model, which drops every edit not yet applied, and selects the
// first curve of the tab shown.
void CGMCurveEditorForm::Reload()
{
    const GroundelData& model = m_doc.Model();
    for (int d = 0; d < 2; ++d)
    {
        auto& list = m_mapCurves[static_cast<std::size_t>(d)];
        list.clear();
        const auto& curves = model.GetGMCurves(d == 0 ? HORIZONTAL : VERTICAL);
        for (std::size_t i = 0; i < curves.size(); ++i)
        {
            list.emplace(static_cast<int>(i), curves[i]);
        }
    }
    m_iNameIndex = 0;
    m_iCurveKey = SmallestKey();
    // The offered ranges only ever widen, so an order once offered stays on the list.
    for (const auto& [key, curve] : Shown())
    {
        // One range serves both orders. If 1 to 4 were offered, a curve with x order 0 and y order
        // 5 would widen it to 0 to 5.
        const int x = curve.GetXOrder();
        const int y = curve.GetYOrder();
        if (x < m_iMinOrder || y < m_iMinOrder)
        {
            m_iMinOrder = std::min(x, y);
        }
        if (x > m_iMaxOrder || y > m_iMaxOrder)
        {
            m_iMaxOrder = std::max(x, y);
        }
        m_iMinSigFigs = std::min(m_iMinSigFigs, curve.GetSigFigs());
        m_iMaxSigFigs = std::max(m_iMaxSigFigs, curve.GetSigFigs());
    }
    // With both keys equal, SyncCurveChart compares the selected curve with itself, so an open
    // chart is refreshed for a surface curve and closed for a sub-surface one.
    m_iPrevCurveKey = m_iCurveKey;
    ShowCurve();
    m_bModified = false;
}

// The names come in ascending key order, the same order in which KeyOfIndex counts, so an index
// into this result can be passed to it.
std::vector<std::string> CGMCurveEditorForm::Names() const
{
    std::vector<std::string> names;
    for (const auto& [key, curve] : Shown())
    {
        names.push_back(curve.GetName());
    }
    return names;
}

// Index and key differ once a curve has been deleted: with keys 0, 2 and 3 left, index 1 gives key
// 2. An index outside the list gives -1, which no curve has.
int CGMCurveEditorForm::KeyOfIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(Shown().size()))
    {
        return -1;
    }
    return std::next(Shown().begin(), index)->first;
}

// Null unless the index is in range and the key is in the list. The pointer leads into the working
// list, so it must not be used after that curve is erased.
const CGMCurve* CGMCurveEditorForm::Selected() const
{
    if (m_iNameIndex < 0 || m_iNameIndex >= static_cast<int>(Shown().size()))
    {
        return nullptr;
    }
    const auto found = Shown().find(m_iCurveKey);
    return found == Shown().end() ? nullptr : &found->second;
}

CGMCurve* CGMCurveEditorForm::SelectedCurve()
{
    // The const comes only from going through the const overload of the lookup; this method is not
    // const, so the curve may be changed.
    return const_cast<CGMCurve*>(Selected());
}

int CGMCurveEditorForm::SmallestKey() const
{
    return Shown().empty() ? 0 : Shown().begin()->first;
}

// One past the largest key, not the number of curves: with keys 0 and 2 left the count would give
// 2, which is taken. A deleted highest key can be given out again.
int CGMCurveEditorForm::NextKey() const
{
    return Shown().empty() ? 0 : Shown().rbegin()->first + 1;
}

// Sets key and index together. A key that is not in the list leaves the index at -1, so Selected
// then returns null.
void CGMCurveEditorForm::SelectKey(int key)
{
    m_iCurveKey = key;
    const auto found = Shown().find(key);
    m_iNameIndex = found == Shown().end() ? -1 : static_cast<int>(std::distance(Shown().begin(), found));
}

SGMCurveEnabling CGMCurveEditorForm::Enabling() const
{
    SGMCurveEnabling e;
    if (!m_initialised)
    {
        return e;
    }
    const CGMCurve* curve = Selected();
    const bool n = !Shown().empty();
    const bool editable = curve && curve->GetEditable();
    const bool surface = curve && curve->GetSurfaceOnly();
    const bool running = m_doc.AnalysisRunning();
    e.applyUndo = m_bModified && !running;
    // A curve that is not editable keeps only the choice of its own kind enabled, so its setting
    // can be seen but not switched.
    e.subSurface = n && !running && (editable || !surface);
    e.surfaceOnly = n && !running && (editable || surface);
    e.deleteRename = n && editable && !running;
    e.copy = n && !running;
    e.fitMethod = n && editable && !running;
    e.yOrder = e.fitMethod && !surface;
    e.sigFigs = editable && !running;
    // The chart reads keys as positions in the model, which pending additions and deletions upset,
    // so it has to wait until the edits are applied.
    e.viewGraph = !m_bModified && n && !running;
    e.newAndNames = !running;
    e.polynomialShown = m_iFitMethod == 1;
    return e;
}

// ---- showing the selected curve

void CGMCurveEditorForm::ShowCurve()
{
    if (const CGMCurve* curve = Selected())
    {
        m_iSurfaceOnly = curve->GetSurfaceOnly() ? 1 : 0;
        m_iFitMethod = curve->GetInterpolationMethod() == CGMCurve::POLYNOMIAL ? 1 : 0;
    }
    // The order matters at the end: ShowEquation stores the fitted curve back into the list before
    // the chart is told to show it.
    LoadOrderSelections();
    LoadGrid();
    ShowEquation();
    SyncCurveChart();
}

// The selections are offsets from the lowest value offered: with a minimum order of 1, order 3 is
// index 2. The change handlers add the same minimum back, so the two must stay in step.
void CGMCurveEditorForm::LoadOrderSelections()
{
    if (const CGMCurve* curve = Selected())
    {
        m_iXOrderIndex = curve->GetXOrder() - m_iMinOrder;
        m_iYOrderIndex = curve->GetYOrder() - m_iMinOrder;
        m_iSigFigsIndex = curve->GetSigFigs() - m_iMinSigFigs;
    }
}

// The y column is locked for a surface curve, and a curve that is not editable makes the whole
// grid read-only. The table view is regenerated last, after rows, locks and captions are in place.
void CGMCurveEditorForm::LoadGrid()
{
    const CGMCurve* curve = Selected();
    if (!curve)
    {
        return;
    }
    m_grid.Rows() = curve->GetDataCoords();
    m_grid.SetYLocked(curve->GetSurfaceOnly());
    m_grid.SetEditable(curve->GetEditable());
    m_grid.SetCaptions({curve->GetXTitle(), curve->GetYTitle(), curve->GetZTitle()});
    m_grid.RegenerateTableView();
}

void CGMCurveEditorForm::ShowEquation()
{
    CGMCurve* curve = SelectedCurve();
    if (!curve)
    {
        m_strEquation = "-";
        m_strRSquared = "-";
        return;
    }
    // The fit is made on a copy that replaces the working curve at the end, whether it succeeded
    // or not. The interpolation method is not looked at, so a curve set to linear gets its
    // equation text too.
    CGMCurve fitted = *curve;
    switch (fitted.CalculateCoeffs())
    {
    case CGMCurve::RANK_DEFICIENT:
        m_strEquation = kCurveFailedInvert;
        m_strRSquared = "-";
        break;
    case CGMCurve::TOO_FEW_POINTS:
        m_strEquation = kCurveInsufficient;
        m_strRSquared = "-";
        break;
    case CGMCurve::SUCCESS:
        fitted.StringifyEquation(true, m_strEquation);
        fitted.StringifyRSquared(m_strRSquared);
        break;
    }
    // Rows not yet filled in leave no fit worth the name: they are named, not the matrix.
    if (const auto incomplete = IncompleteRows(fitted))
    {
        // Replaces whatever text the fit above produced, so this test has to stay after the
        // switch.
        m_strEquation = *incomplete;
        m_strRSquared = "-";
    }
    *curve = fitted;
}

// Compares the curve under m_iPrevCurveKey with the selected one. Callers that move the selection
// therefore leave the old key there until this has run and make the two equal afterwards. After an
// edit to the selected curve both are the same, which simply refreshes a line chart.
void CGMCurveEditorForm::SyncCurveChart()
{
    if (!m_initialised || !m_host.CurveChartOpen())
    {
        return;
    }
    const auto previous = Shown().find(m_iPrevCurveKey);
    const CGMCurve* curve = Selected();
    // Only a line chart follows the selection, and only to a curve of the same kind.
    if (previous != Shown().end() && curve && previous->second.GetSurfaceOnly() &&
        curve->GetSurfaceOnly() == previous->second.GetSurfaceOnly())
    {
        // The host is given the curve before the views are told to update.
        m_host.SetCurrentCurve(m_tab, m_iCurveKey);
        m_doc.UpdateAllViews(nullptr, kHintCurveChart);
        return;
    }
    // Reached when either curve is missing, the previous one is sub-surface or the kinds differ.
    // An edit to a sub-surface curve thus closes its chart instead of redrawing it.
    m_host.CloseCurveChart();
}

// Shows the message itself, so callers only need to stop. No selection counts as valid, which lets
// New work on an empty list and Apply store one.
bool CGMCurveEditorForm::ValidateSelectedCurve() const
{
    const CGMCurve* curve = Selected();
    if (!curve)
    {
        return true;
    }
    if (const auto message = ValidateCurve(*curve))
    {
        TvWin::MessageBox(*message, TvWin::kIconError);
        return false;
    }
    return true;
}

// ---- curves of the list

bool CGMCurveEditorForm::AddCurve(bool copy)
{
    // The key is worked out from the index again, so that both mean the same curve before the
    // check and the copy.
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    if (!ValidateSelectedCurve())
    {
        return false;
    }
    const CGMCurve* source = Selected();
    if (copy && !source)
    {
        return false;
    }
    // A name in use is reported and asked for again; only a free name or a cancelled box ends the
    // loop.
    for (;;)
    {
        const std::string proposal = copy ? CGMCurve::CopyName(source->GetName(), Shown()) : kCurveNewTitle;
        const auto name = Tables::DialogFactory().EditString(kCurveNewTitle, kCurveNamePrompt, proposal);
        if (!name)
        {
            return false;
        }
        m_bModified = true;
        if (CGMCurve::NameExists(*name, Shown()))
        {
            TvWin::MessageBox(fmt::sprintf(kCurveNameExists, *name), TvWin::kIconError);
            continue;
        }
        CGMCurve curve = copy ? *source : CGMCurve(true, Direction(), CGMCurve::POLYNOMIAL, *name);
        curve.SetName(*name);
        // A copy is editable even when its source is not, which is how a fixed curve can serve as
        // the start of one's own.
        curve.SetEditable(true);
        if (!copy)
        {
            // A new curve starts as sub-surface, whereas a copy keeps the kind of its source.
            curve.SetSurfaceOnly(false);
        }
        const int key = NextKey();
        ShownList().emplace(key, curve);
        // The previous key stays on the curve being left while ShowCurve runs, so an open line
        // chart can move on to the new curve if the kinds match.
        m_iPrevCurveKey = m_iCurveKey;
        SelectKey(key);
        ShowCurve();
        m_iPrevCurveKey = m_iCurveKey;
        return true;
    }
}

void CGMCurveEditorForm::OnNew()
{
    AddCurve(false);
}

void CGMCurveEditorForm::OnCopy()
{
    AddCurve(true);
}

void CGMCurveEditorForm::OnDelete()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    const CGMCurve* curve = Selected();
    if (!curve || !curve->GetEditable())
    {
        return;
    }
    std::vector<std::string> users;
    // The in-use test counts curves from 1 and keys count from 0, so key 0 is asked for as curve
    // 1. A curve that excavations refer to is not deleted, and the message lists them.
    if (m_doc.Model().IsGMCurveInUse(Direction(), m_iCurveKey + 1, users))
    {
        TvWin::MessageBox(fmt::sprintf(kCurveInUseDelete, UserLines(users)), TvWin::kIconError);
        return;
    }
    ShownList().erase(m_iCurveKey);
    m_iNameIndex = 0;
    m_iCurveKey = SmallestKey();
    m_bModified = true;
    // m_iPrevCurveKey still names the deleted curve, so SyncCurveChart does not find it and closes
    // an open chart.
    ShowCurve();
}

void CGMCurveEditorForm::OnRename()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    const CGMCurve* selected = Selected();
    if (!selected || !selected->GetEditable())
    {
        return;
    }
    // The curve leaves the list during the comparison, which ends the life of the object behind
    // selected. From then on this copy is used, and every way out of the loop after the erase must
    // put it back under the same key.
    CGMCurve kept = *selected;
    const int key = m_iCurveKey;
    for (;;)
    {
        const auto name = Tables::DialogFactory().EditString(kCurveRenameTitle, kCurveNamePrompt, kept.GetName());
        if (!name)
        {
            return;
        }
        // Out of the list while the name is compared, so that its own name does not count.
        ShownList().erase(key);
        m_bModified = true;
        if (CGMCurve::NameExists(*name, Shown()))
        {
            TvWin::MessageBox(fmt::sprintf(kCurveNameExists, *name), TvWin::kIconError);
            ShownList().emplace(key, kept);
            continue;
        }
        std::vector<std::string> users;
        // Asked only once the name is free. Any answer but Yes gives up the rename and returns the
        // curve under its old name.
        if (m_doc.Model().IsGMCurveInUse(Direction(), key + 1, users) &&
            TvWin::MessageBox(fmt::sprintf(kCurveInUseRename, UserLines(users)), TvWin::kYesNo | TvWin::kIconInformation) !=
                TvWin::kAnswerYes)
        {
            ShownList().emplace(key, kept);
            return;
        }
        kept.SetName(*name);
        ShownList().emplace(key, kept);
        // The list is ordered by key and not by name, so the renamed curve keeps its place.
        SelectKey(key);
        return;
    }
}

// Returns false, with the old selection restored, when the curve being left is invalid or the
// index has no curve.
bool CGMCurveEditorForm::OnSelChangeName(int index)
{
    m_iPrevCurveKey = m_iCurveKey;
    const int key = KeyOfIndex(index);
    // Index and key still point at the curve being left, so that is the one checked, not the one
    // chosen.
    if (!ValidateSelectedCurve())
    {
        SelectKey(m_iPrevCurveKey);
        return false;
    }
    if (key < 0)
    {
        SelectKey(m_iPrevCurveKey);
        return false;
    }
    m_iNameIndex = index;
    m_iCurveKey = key;
    if (m_iCurveKey != m_iPrevCurveKey)
    {
        ShowCurve();
    }
    m_iPrevCurveKey = m_iCurveKey;
    return true;
}

void CGMCurveEditorForm::OnSelChangeXOrder()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    if (CGMCurve* curve = SelectedCurve())
    {
        m_bModified = true;
        // The selection is an offset: with a minimum of 1, index 2 sets order 3.
        curve->SetXOrder(m_iMinOrder + m_iXOrderIndex);
        ShowEquation();
        SyncCurveChart();
    }
}

void CGMCurveEditorForm::OnSelChangeYOrder()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    if (CGMCurve* curve = SelectedCurve())
    {
        m_bModified = true;
        curve->SetYOrder(m_iMinOrder + m_iYOrderIndex);
        ShowEquation();
        SyncCurveChart();
    }
}

// Changes only how the equation is written, so unlike the order handlers it leaves the chart
// alone. ApplyChangesMovements does not count it as a change either.
void CGMCurveEditorForm::OnSelChangeSigFigs()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    if (CGMCurve* curve = SelectedCurve())
    {
        m_bModified = true;
        curve->SetSigFigs(m_iMinSigFigs + m_iSigFigsIndex);
        ShowEquation();
    }
}

void CGMCurveEditorForm::OnSurfaceSetting(int value)
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    CGMCurve* curve = SelectedCurve();
    // Choosing the setting already shown is no edit and must not mark the form modified.
    if (!curve || value == m_iSurfaceOnly)
    {
        return;
    }
    m_iSurfaceOnly = value;
    m_bModified = true;
    curve->SetSurfaceOnly(value == 1);
    if (value == 1)
    {
        // A surface curve has its y column locked and takes no y order. Switching back to
        // sub-surface does not bring the earlier order back.
        curve->SetYOrder(0);
    }
    ShowCurve();
    // SyncCurveChart cannot notice a change of kind within one curve, because previous and current
    // are then the same object. The chart is therefore closed here explicitly.
    if (m_host.CurveChartOpen())
    {
        m_host.CloseCurveChart();
    }
}

void CGMCurveEditorForm::OnFitMethod(int value)
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    CGMCurve* curve = SelectedCurve();
    if (!curve || value == m_iFitMethod)
    {
        return;
    }
    m_iFitMethod = value;
    m_bModified = true;
    curve->SetInterpolationMethod(value == 1 ? CGMCurve::POLYNOMIAL : CGMCurve::LINEAR);
    SyncCurveChart();
}

void CGMCurveEditorForm::OnDataCoordsChanged(const std::vector<Vec3<double>>& rows)
{
    CGMCurve* curve = SelectedCurve();
    if (!curve)
    {
        return;
    }
    m_bModified = true;
    curve->SetDataCoords(rows);
    // The fit runs before the order selections are loaded, so they show the curve as the fit left
    // it.
    curve->CalculateCoeffs();
    LoadOrderSelections();
    ShowEquation();
    SyncCurveChart();
    if (afterCoordsChanged)
    {
        afterCoordsChanged();
    }
}

// False when the tab is already shown or the curve being left is invalid; nothing has changed in
// either case. Otherwise the first curve of the other list is selected.
bool CGMCurveEditorForm::OnSelChangeTab(int tab)
{
    tab = tab != 0 ? 1 : 0;
    if (tab == m_tab || !ValidateSelectedCurve())
    {
        return false;
    }
    m_iPrevCurveKey = m_iCurveKey;
    m_tab = tab;
    m_iNameIndex = 0;
    m_iCurveKey = SmallestKey();
    ShowCurve();
    m_iPrevCurveKey = m_iCurveKey;
    return true;
}

void CGMCurveEditorForm::OnViewGraph()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    const CGMCurve* curve = Selected();
    if (!curve)
    {
        return;
    }
    if (!ValidateSelectedCurve())
    {
        TvWin::MessageBox(kCurveNotFittable, TvWin::kIconError);
        return;
    }
    if (!curve->GetSurfaceOnly() && curve->GetInterpolationMethod() == CGMCurve::LINEAR)
    {
        // The chart triangulates its own copy; the wait window covers that work.
        const bool wait = curve->NumDataCoords() > kWaitPoints;
        // Evaluated once, so the wait window is hidden exactly when it was shown. A curve with
        // exactly kWaitPoints points does not bring it up.
        if (wait)
        {
            m_host.ShowTriangulationWait(true);
        }
        CGMCurve copy = *curve;
        copy.Triangulate();
        if (wait)
        {
            m_host.ShowTriangulationWait(false);
        }
    }
    // The curve is set before the chart opens, so that the chart has it from the start.
    m_host.SetCurrentCurve(m_tab, m_iCurveKey);
    m_host.OpenCurveChart(curve->GetSurfaceOnly());
}

// Yes closes only if the apply goes through: an invalid curve, or a refusal to give up the
// results, keeps the window open. No closes without storing, and any other answer stays.
bool CGMCurveEditorForm::CanClose()
{
    using namespace Tarvex::TvWin;
    if (!m_bModified)
    {
        return true;
    }
    switch (MessageBox(kCurveApplyOnClose, kYesNoCancel | kIconQuestion))
    {
    case kAnswerYes:
        return OnApply();
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

bool CGMCurveEditorForm::OnApply()
{
    m_iCurveKey = KeyOfIndex(m_iNameIndex);
    // Only the selected curve is checked here. Changing the name or the tab, New and Copy have
    // each checked the curve they left.
    if (!ValidateSelectedCurve())
    {
        return false;
    }
    // The user is asked only when a curve in use changes in a way that matters to the results. A
    // refusal reloads the lists, so all pending edits are lost, not just that one.
    if (ApplyChangesMovements() && !m_doc.ConfirmResultsInvalidation(true))
    {
        Reload();
        return false;
    }
    GroundelData& model = m_doc.Model();
    // The excavations' curve numbers follow the curves: the step holds both.
    Tables::CInputPartsBefore(model, GroundelData::PART_GM_CURVES | GroundelData::PART_RECORDS).Log(m_doc.UndoLog());
    for (int d = 0; d < 2; ++d)
    {
        const auto direction = d == 0 ? HORIZONTAL : VERTICAL;
        const auto& list = m_mapCurves[static_cast<std::size_t>(d)];
        // Has to come while the list still has its old keys. If key 1 was deleted, keys 0, 2 and 3
        // are about to become positions 0, 1 and 2, and references must move with them.
        model.AdjustGMCurveIndicesOfExcavations(list, direction);
        std::vector<CGMCurve> curves;
        curves.reserve(list.size());
        for (const auto& [key, curve] : list)
        {
            curves.push_back(curve);
        }
        model.SetGMCurves(direction, curves);
    }
    // Keys are read as positions in the model (references, the in-use test, the charts):
    // after curves went they no longer are, so the lists start again from the model, on the
    // curve that was selected.
    const int position = m_iNameIndex;
    Reload();
    // Storing closes the gaps without reordering, so the old index still finds the same curve:
    // index 1 was key 2 in a list of 0, 2 and 3 and is key 1 now.
    if (position >= 0 && position < static_cast<int>(Shown().size()))
    {
        m_iPrevCurveKey = m_iCurveKey;
        SelectKey(KeyOfIndex(position));
        ShowCurve();
        m_iPrevCurveKey = m_iCurveKey;
    }
    m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews(this, kHintGMCurvesReplaced);
    m_doc.RefreshInputExplorer(17);
    m_doc.RefreshInputExplorer(18);
    return true;
}

// Tells whether applying would affect curves that excavations use. A used curve that is gone
// counts, as does a difference in coordinates, orders, method or kind. Names, significant figures,
// added curves and unused ones do not.
bool CGMCurveEditorForm::ApplyChangesMovements() const
{
    const auto sameMovements = [](const CGMCurve& a, const CGMCurve& b) {
        return a.GetDataCoords() == b.GetDataCoords() && a.GetXOrder() == b.GetXOrder() &&
               a.GetYOrder() == b.GetYOrder() && a.GetInterpolationMethod() == b.GetInterpolationMethod() &&
               a.GetSurfaceOnly() == b.GetSurfaceOnly();
    };
    const GroundelData& model = m_doc.Model();
    for (int d = 0; d < 2; ++d)
    {
        const auto direction = d == 0 ? HORIZONTAL : VERTICAL;
        const auto& list = m_mapCurves[static_cast<std::size_t>(d)];
        const auto& stored = model.GetGMCurves(direction);
        // The keys of the curves the model holds are their positions in it.
        for (std::size_t i = 0; i < stored.size(); ++i)
        {
            if (!model.IsGMCurveInUse(direction, static_cast<int>(i) + 1))
            {
                continue;
            }
            const auto kept = list.find(static_cast<int>(i));
            if (kept == list.end() || !sameMovements(kept->second, stored[i]))
            {
                return true;
            }
        }
    }
    return false;
}

CGMCurveEditorForm::EUpdate CGMCurveEditorForm::OnHint(long hint)
{
    switch (hint)
    {
    // Another change has replaced the model's curves, so the working lists are read again and
    // pending edits go with them.
    case kHintGMCurvesReplaced: Reload(); return kRefill;
    case kHintHorizontalGMCurves:
    case kHintVerticalGMCurves:
    {
        const int tab = hint == kHintHorizontalGMCurves ? 0 : 1;
        // ValidateCurve is called directly because a hint must not raise a message box; an empty
        // result means valid. With an invalid curve, or none selected, the form stays on its tab.
        // Otherwise Reload drops pending edits in both lists.
        if (m_tab != tab && Selected() && !ValidateCurve(*Selected()))
        {
            m_tab = tab;
            Reload();
            return kRefill;
        }
        return kIgnore;
    }
    case kHintAnalysisStarted:
    case kHintAnalysisFinished:
    // The curves are untouched by an analysis, but Enabling depends on whether one is running.
    case kHintAnalysisFailed: return kEnabling;
    default: return kIgnore;
    }
}

void CGMCurveEditorForm::OnDestroy()
{
    if (m_host.CurveChartOpen())
    {
        m_host.CloseCurveChart();
    }
}

} // namespace Groundel::Dialogs
