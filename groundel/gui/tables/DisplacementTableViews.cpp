/*
 * Supplies the four displacement tabs, whose views differ here only in the table each MakeTable
 * builds. MakeDisplacementTableTemplates ties each view class to its slot, and wx creates the
 * views from those templates through their class info.
 */
#include "groundel/gui/tables/DisplacementTableViews.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/tables/TableDispGrids.h"
#include "groundel/core/tables/TableDispLines.h"
#include "groundel/core/tables/TableDispPoints.h"
#include "groundel/core/tables/TableDispPolylines.h"

#include <wx/menu.h>

// The class info defined here lets a template create the view by its default constructor, so each
// view must keep one.
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableDisplacementPointsView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableDisplacementLinesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableDisplacementPolylinesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableDisplacementGridsView, wxView);

namespace Groundel::Tables
{

std::unique_ptr<CGroundelTableView> CTableDisplacementPointsView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTableDisplacementPoints>(doc);
}

std::unique_ptr<CGroundelTableView> CTableDisplacementLinesView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTableDisplacementLines>(doc);
}

std::unique_ptr<CGroundelTableView> CTableDisplacementPolylinesView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTableDisplacementPolylines>(doc);
}

std::unique_ptr<CGroundelTableView> CTableDisplacementGridsView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTableDisplacementGrids>(doc);
}

std::vector<std::pair<int, wxDocTemplate*>> MakeDisplacementTableTemplates(wxDocManager& manager)
{
    const auto make = [&manager](const char* title, wxClassInfo* view) {
        // The template registers itself with the manager, which deletes it, so the returned
        // pointers must not be deleted by the caller. The invisible flag keeps it out of the
        // choices wx offers the user for files.
        return new wxDocTemplate(&manager, title, "", "", "", "Groundel.Table", title, CLASSINFO(CGroundelDoc), view,
                                 wxTEMPLATE_INVISIBLE);
    };
    // Each number must equal the TemplateSlot of the view beside it, for example 5 for the points
    // view.
    return {{5, make("Displacement Points", CLASSINFO(CTableDisplacementPointsView))},
            {6, make("Displacement Lines", CLASSINFO(CTableDisplacementLinesView))},
            {7, make("Displacement Polylines", CLASSINFO(CTableDisplacementPolylinesView))},
            {8, make("Displacement Grids", CLASSINFO(CTableDisplacementGridsView))}};
}

} // namespace Groundel::Tables
