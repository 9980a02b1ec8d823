// What the document does to its model beyond the files: the question before records that
// stages name are deleted, and the construction grid's drawable geometry.
#include "groundel/core/document/DocumentFiles.h"

#include "groundel/core/document/ViewHints.h"
#include "groundel/core/document/Conversions.h"

#include "tvdata/geometry/Axis.h"
#include "tvutil/strings/ServeString.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel
{

namespace
{

// The id is cast without a check, so callers must pass a value that is a module id of
// GroundelData.
std::string Title(int moduleId)
{
    return ServeString(GroundelData::TitleID(static_cast<GroundelData::EModuleID>(moduleId)));
}

// Three texts fill each of these formats in a fixed order: what refers, what is being deleted, and
// the numbers of the referring records. A changed wording must keep that order.
constexpr const char* kReferDirectly =
    "The following %s refer directly (i.e. not using 'all') to the %s selected for deletion:\n\n%s\n\n";
constexpr const char* kReferAbove = "The following %s refer directly (i.e. not using 'all') to %s whose indices are "
                                    "higher than those selected for deletion:\n\n%s\n\n";
} // namespace

// Gathers up to four paragraphs, one for each kind of reference found, and puts them in a single
// question. When nothing refers to the records it returns true without touching the results, so
// only the path through the question ends in ConfirmResultsInvalidation.
bool CDocumentFiles::ConfirmStageReferences(int moduleId, int mode, int first, int last)
{
    if (mode != 0 && mode != 1)
    {
        return true;
    }
    const std::string kind = Title(moduleId);
    const std::string stages = Title(GroundelData::MOD_STAGES);
    const std::string properties = Title(GroundelData::MOD_STAGE_PROPERTIES);
    std::string a, b, c, d;
    std::vector<int> found;
    if (mode == 0)
    {
        if (m_data->StagesRefer(moduleId, first, last, found) && !found.empty())
        {
            a = fmt::sprintf(kReferDirectly, stages, kind, SpacedNumbers(found));
        }
        // One list serves all four queries, so it is emptied between them; numbers found for
        // stages must not show up under stage properties.
        found.clear();
        if (m_data->StagePropertiesRefer(moduleId, first, last, found) && !found.empty())
        {
            c = fmt::sprintf(kReferDirectly, properties, kind, SpacedNumbers(found));
        }
        found.clear();
    }
    // Runs in both modes and looks only past the end of the range: deleting records 3 to 5 passes
    // 5 here, so references to 3, 4 or 5 are left to the direct check above.
    if (m_data->StagesReferAbove(moduleId, last, found) && !found.empty())
    {
        b = fmt::sprintf(kReferAbove, stages, kind, SpacedNumbers(found));
    }
    found.clear();
    if (m_data->StagePropertiesReferAbove(moduleId, last, found) && !found.empty())
    {
        d = fmt::sprintf(kReferAbove, properties, kind, SpacedNumbers(found));
    }
    if (a.empty() && b.empty() && c.empty() && d.empty())
    {
        return true;
    }
    using namespace Tarvex::TvWin;
    // The paragraphs are joined stages first, then stage properties, which is not the order they
    // were collected in. Those that found nothing are empty and add nothing.
    const std::string question = a + b + c + d +
                                 "These Stages and/or Stage Properties will require manual adjustment to reflect "
                                 "the deletion of these " +
                                 kind + ".\n\nDo you wish to continue?";
    if (MessageBox(question, kYesNo | kIconWarning) != kAnswerYes)
    {
        return false;
    }
    // A refusal here also stops the deletion, although the user has already accepted the stage
    // references.
    return ConfirmResultsInvalidation(true);
}

void CDocumentFiles::OnAnalysisState(long state)
{
    // Items whose editing follows the running flag: units and the two excavation kinds.
    const auto refreshLockedItems = [this]
    {
        for (int item : {GroundelData::MOD_UNITS, GroundelData::MOD_POLYGONAL_EXCAVATIONS,
                         GroundelData::MOD_CIRCULAR_EXCAVATIONS})
        {
            m_host.RefreshInputExplorer(item);
        }
    };
    switch (state)
    {
    case RunStarted:
        // The flag changes before the items are refreshed, here and at the end of a run, because
        // their editing state is read from it.
        m_bAnalysisRunning = true;
        refreshLockedItems();
        DeleteResultsAndCloseViews();
        // Written after the results are dropped and before the display settings are replaced, so
        // the backup holds the user's own settings and not those used during the run.
        SaveAutoBackup();
        // A copy, taken before the next line changes the settings in place.
        m_savedGraphicSettings = m_data->GetGraphicSettings();
        m_data->GetGraphicSettings().SetDefaultResults();
        m_host.UpdateAllViews(kHintGraphicSettingsApplied);
        break;
    case RunFinished:
    case RunFailed:
        m_bAnalysisRunning = false;
        if (state == RunFinished)
        {
            SetModified(true);
        }
        refreshLockedItems();
        if (state == RunFinished)
        {
            m_host.RefreshInputExplorer(0);
            m_host.RefreshOutputExplorer(34);
        }
        else
        {
            DeleteResultsAndCloseViews();
        }
        // Also after a failed run: the user's result display is theirs, and is saved with the file.
        if (m_savedGraphicSettings)
        {
            m_data->SetGraphicSettings(*m_savedGraphicSettings);
            // Emptied so that a second end state, arriving without a new start, cannot put old
            // settings over what the user has chosen since.
            m_savedGraphicSettings.reset();
        }
        m_host.UpdateAllViews(kHintGraphicSettingsApplied);
        break;
    case RunWindowClosed:
        if (m_host.IsViewOpen(ServeString(1609), false) && m_bGraphicalInput)
        {
            m_host.UpdateAllViews(kHintResultsDeleted);
        }
        if (m_host.IsViewOpen(ServeString(326), true))
        {
            m_host.UpdateAllViews(kHintAll);
        }
        break;
    default:
        break;
    }
    // The state itself is the hint here, and it goes out after the updates above, also for states
    // the switch does not handle.
    m_host.UpdateAllViews(state);
}

void CDocumentFiles::PrepareAnalysisRun()
{
    m_data->DeleteResults();
    m_data->ResizeResultsAndSetupTransects();
    OnAnalysisState(RunStarted);
}

// Rebuilds the cached lines from the grid, its axis and the document's units, so it has to run
// again after any of them changes. The old lines are cleared first, which leaves none when an
// early return is taken.
void CDocumentFiles::UpdateConstructionGrid()
{
    m_gridLines = {};
    const Tarvex::CGrids& grids = m_data->GetGrids();
    const Tarvex::Data::CAxis axis = grids.ConsGridAxis();
    const Tarvex::Data::CAxisTrans transform(axis);
    const Vec2<float> spacing = grids.ConsGridLayout(m_units).Spacing();
    const Vec2<float> low = grids.ConsGridMinExtent(m_units);
    const Vec2<float> high = grids.ConsGridMaxExtent(m_units);
    // Unset (NaN or the largest float) or absurd extents would size the lists from garbage.
    const auto indexable = [](float extent, float step)
    {
        // The largest float is finite, so it is the ratio that rejects it. An extent of 50 with a
        // step of 0.5 gives 100 and passes. Dividing as double keeps the quotient from
        // overflowing, and the limit keeps indices well within an int.
        return std::isfinite(extent) && std::isfinite(step) && step > 0.0f &&
               std::fabs(static_cast<double>(extent) / step) < 1e7;
    };
    if (!indexable(low.x, spacing.x) || !indexable(high.x, spacing.x) || !indexable(low.y, spacing.y) ||
        !indexable(high.y, spacing.y))
    {
        return;
    }
    const int xLo = grids.ConsGridPtXLo(m_units);
    const int xHi = grids.ConsGridPtXHi(m_units);
    const int yLo = grids.ConsGridPtYLo(m_units);
    const int yHi = grids.ConsGridPtYHi(m_units);
    // Both ends count: indices -10 to 10 make 21 columns. The 64-bit type matters for the product
    // below, which can pass the range of an int before it is compared with the limit. Reversed
    // extents give zero or less and are turned away there.
    const long long columns = static_cast<long long>(xHi) - xLo + 1;
    const long long rows = static_cast<long long>(yHi) - yLo + 1;
    if (columns <= 0 || rows <= 0 || columns * rows > kMaxGridNodes)
    {
        return;
    }

    const auto G = [&](const Vec3<double>& p) { return transform.User2Global(p); };
    const bool cartesian = axis.GetType() == Tarvex::Data::CAxis::Cartesian;
    Vec3<double> a, b;
    if (cartesian)
    {
        // Subtracting the transformed origin removes the axis's shift and leaves pure directions,
        // which hold for every node and are computed once. With spacings 1 and 2, d is 0.1.
        const double d = 0.1 * std::min(spacing.x, spacing.y);
        a = G({d, 0, 0}) - G({0, 0, 0});
        b = G({0, d, 0}) - G({0, 0, 0});
    }
    else
    {
        // These offsets stay in the axis's own coordinates, since their global direction changes
        // from node to node; each tick end is transformed separately below.
        a = {0.05 * spacing.x, 0, 0};
        b = {0, 0.025 * spacing.y, 0};
    }
    m_gridLines.nodes.resize(static_cast<std::size_t>(rows));
    m_gridLines.ticks.resize(static_cast<std::size_t>(rows));
    for (int i = yLo; i <= yHi; ++i)
    {
        auto& nodeRow = m_gridLines.nodes[static_cast<std::size_t>(i - yLo)];
        auto& tickRow = m_gridLines.ticks[static_cast<std::size_t>(i - yLo)];
        nodeRow.reserve(static_cast<std::size_t>(columns));
        tickRow.reserve(static_cast<std::size_t>(columns));
        for (int l = xLo; l <= xHi; ++l)
        {
            const Vec3<float> c = grids.ConsGridCoor(l, i, m_units);
            const Vec3<double> p(c.x, c.y, c.z);
            const Vec3<double> node = G(p);
            nodeRow.push_back(node);
            if (cartesian)
            {
                // Counted from index 0, not from the first line drawn, so long ticks stay put when
                // the extents change. Five times 0.1 makes each long arm half the smaller spacing.
                const double u = (l % 5 == 0 && i % 5 == 0) ? 5.0 : 1.0;
                // The node comes first, then the two ends along a, then the two along b.
                tickRow.push_back({node, node - a * u, node + a * u, node + b * u, node - b * u});
            }
            else
            {
                // Long ticks on every fifth ring at every 15 degrees.
                const long long degrees = std::llround(p.y);
                // The angle was rounded first, so a float such as 44.99999 still counts as 45.
                const double u = (l % 5 == 0 && degrees % 15 == 0) ? 5.0 : 1.0;
                tickRow.push_back({node, G(p - a * u), G(p + a * u), G(p - b * u), G(p + b * u)});
            }
        }
    }
}

void CDocumentFiles::ResetConstructionGridExtents()
{
    Tarvex::CGrids& grids = m_data->GetGrids();
    const Tarvex::CGridLayoutData standard;
    const Vec2<float> margin(5.0f, 5.0f);
    if (grids.ConsGridAxis().GetType() == Tarvex::Data::CAxis::Cartesian)
    {
        grids.SetConsGridMinExt(standard.MinExtent() - margin);
        grids.SetConsGridMaxExt(standard.MaxExtent() + margin);
    }
    else
    {
        // Radius from the centre out, and the full circle.
        grids.SetConsGridMinExt({0.0f, 0.0f});
        // The larger of the two standard extents becomes the radius: 50 and 30 would give 55.
        grids.SetConsGridMaxExt({std::max(standard.MaxExtent().x, standard.MaxExtent().y) + 5.0f, 360.0f});
    }
    // Only the grid's data changes here; the drawn lines stay as they were until
    // UpdateConstructionGrid runs.
    SetDefaultConstructionGridSpacing();
}

void CDocumentFiles::SetDefaultConstructionGridSpacing()
{
    Tarvex::CGrids& grids = m_data->GetGrids();
    const int length = m_units.GetCurSel(2);
    if (length == 3 || length == 4)
    {
        // One foot in metres. Only the layout that matches the current length unit is reset; the
        // other keeps its spacing.
        grids.Get_default_layout_imperial().SetSpacing({0.3048f, 0.3048f});
    }
    else
    {
        grids.Get_default_layout().SetSpacing(Tarvex::CGridLayoutData().Spacing());
    }
}

} // namespace Groundel
