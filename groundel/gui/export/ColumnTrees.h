#pragma once

// The check trees in which the user picks the columns of the generic-building and
// generic-utility CSV files, and the two Export Columns commands that show them.

#include "pellar/gui/controls/GeoTrCtrl.h"

namespace Groundel::Export
{
struct SExportColumnChoices;
}

class CGenericBDACSVTrCtrl : public CGeoTrCtrl
{
public:
    CGenericBDACSVTrCtrl() = default;
    CGenericBDACSVTrCtrl(wxWindow* parent, wxWindowID id);

    void PopulateTree() override;
    void InsertItems() override;
    void ApplySettings() override;
};

class CGenericUDACSVTrCtrl : public CGeoTrCtrl
{
public:
    CGenericUDACSVTrCtrl() = default;
    CGenericUDACSVTrCtrl(wxWindow* parent, wxWindowID id);

    void PopulateTree() override;
    void InsertItems() override;
    void ApplySettings() override;

private:
    void LoadDisplacementChecks(const wxTreeItemId& group);
    void LoadPulloutRotationChecks(const wxTreeItemId& group);
    void LoadStrainChecks(const wxTreeItemId& group);
    void StoreDisplacementChecks(const wxTreeItemId& group);
    void StorePulloutRotationChecks(const wxTreeItemId& group);
    void StoreStrainChecks(const wxTreeItemId& group);
};

namespace Groundel::Export
{
// The Export Columns commands of the CSV results export: the choice in a page-setup dialog;
// OK stores the marks and saves the choice to the user's settings, Cancel changes nothing.
// Without installed choices (ColumnChoices) they do nothing.
void ChooseBuildingExportColumns();
void ChooseUtilityExportColumns();
} // namespace Groundel::Export
