#pragma once

// The imported displacement sets, one page (tab) per set and one read-only row per point.
// Sets are managed as whole pages: deleted, renamed, cleared of duplicate points or, for the
// last one, deleted through the context menu.

#include "groundel/core/tables/TableViewBase.h"

#include <string>
#include <vector>

namespace Groundel::Tables
{

inline constexpr const char* kDeleteLastSet =
    "To delete the last set of Imported Displacements right-click in the window and select 'Delete All'.";

class CTableImportedDisplacements : public CGroundelTableView
{
public:
    // Page operations the tab bar asks for.
    static constexpr int kPageDelete = 1;
    static constexpr int kPageRename = 12;
    // Context-menu commands.
    static constexpr int kDeleteAll = 33155;
    static constexpr int kDeleteDuplicates = 33356;

    explicit CTableImportedDisplacements(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int) override {}
    bool ValidateField(int, int) override { return true; }
    bool ValidateRec(int) override { return true; }
    void MoveRec(int type, int first, int last, int count) override;
    // The grid's own row menu does not apply: the window shows the sets' menu instead.
    bool OnRButtonClickedRowCol(int, int) override { return false; }

    // ---- pages: page p (0-based) shows set p + 1
    int NumPages() const;
    std::vector<std::string> PageNames() const;
    int CurrentPage() const { return m_page; }
    // Shows another page (clamped to the pages there are).
    void SetCurrentPage(int page);
    // The user deleted (kPageDelete) or renamed (kPageRename, to `name`) a page's tab:
    // 1 when done, 0 when refused (the tab stays as it was).
    using CGroundelTableView::MovePage;
    int MovePage(int type, int page, const std::string& name);

    // ---- context menu
    bool IsDeleteAllEnabled() const;
    bool IsDeleteDuplicatesEnabled() const;
    // True when the last set went (the caller closes the table's window).
    virtual bool DeleteAll();
    void DeleteDuplicates();

    // Points this close (metres) count as one; the preferences' tolerance.
    void SetDuplicateTolerance(double tolerance) { m_tolerance = tolerance; }
    double DuplicateTolerance() const { return m_tolerance; }

private:
    int CurrentSet() const { return m_page + 1; }
    // After a set is changed, deleted or renamed.
    void SetsChanged(bool includeSelf);

    int m_page = 0;
    double m_tolerance = 0.002;
};

} // namespace Groundel::Tables
