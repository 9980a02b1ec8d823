#pragma once

// OK on a table's record dialog left as it opened is no edit: no results question, no undo
// step, nothing modified; after `edit` (which scripts one changed value) the same OK is one.

#include "groundel/core/tables/TableViewBase.h"
#include "groundel/testsupport/FakeTableDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace Groundel::Tables::Testing
{

inline void ExpectOnlyAnEditedWizardDialogEdits(CFakeTableDocument& doc, CGroundelTableView& table, int record,
                                                const std::function<void()>& edit)
{
    doc.modified = false;
    doc.confirmCalls = 0;
    table.RegenerateTableView();
    const int entries = doc.log.NumEntries();
    ASSERT_TRUE(table.GotoRecord(record));
    table.OnWizard();
    EXPECT_EQ(doc.confirmCalls, 0) << "no results question";
    EXPECT_EQ(doc.log.NumEntries(), entries) << "no undo step";
    EXPECT_FALSE(doc.modified);

    edit();
    table.OnWizard();
    EXPECT_EQ(doc.confirmCalls, 1);
    EXPECT_GT(doc.log.NumEntries(), entries);
    EXPECT_TRUE(doc.modified);
}

} // namespace Groundel::Tables::Testing
