/*
 * Declares four grid views that each give CTableGridView two things: a fixed slot number and the
 * table to show. The slots 5 to 8 are written again in MakeDisplacementTableTemplates, so a slot
 * changed in one place must be changed in the other.
 */
#pragma once

// The displacement point, line, polyline and grid tables in tabs of the main frame.

#include "groundel/gui/tables/TableGridView.h"

#include <utility>

#include <vector>

namespace Groundel::Tables
{

class CTableDisplacementPointsView : public CTableGridView
{
public:
    int TemplateSlot() const override { return 5; }

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;
    // The wx macro switches to public access, so a protected member added after it would become
    // public. The same holds in the three classes below.
    wxDECLARE_DYNAMIC_CLASS(CTableDisplacementPointsView);
};

class CTableDisplacementLinesView : public CTableGridView
{
public:
    int TemplateSlot() const override { return 6; }

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;
    wxDECLARE_DYNAMIC_CLASS(CTableDisplacementLinesView);
};

class CTableDisplacementPolylinesView : public CTableGridView
{
public:
    int TemplateSlot() const override { return 7; }

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;
    wxDECLARE_DYNAMIC_CLASS(CTableDisplacementPolylinesView);
};

class CTableDisplacementGridsView : public CTableGridView
{
public:
    int TemplateSlot() const override { return 8; }

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;
    wxDECLARE_DYNAMIC_CLASS(CTableDisplacementGridsView);
};

// The four tables' templates with their slots.
std::vector<std::pair<int, wxDocTemplate*>> MakeDisplacementTableTemplates(wxDocManager& manager);

} // namespace Groundel::Tables
