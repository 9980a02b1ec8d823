/*
 * Checks what the Undoable functions write to the log and what they leave in the records, without
 * undoing anything. The polyline tests start from three named records, run an edit, and compare
 * the log in the flattened form that Entries gives. What is logged is the inverse of the edit: an
 * old record to put back, or a count of records to insert or remove. A last test pins the keys and
 * default names of other kinds.
 */
#include "groundel/core/tables/Undoable.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Tables;
using Tarvex::CUndoRedoManager;
using Tarvex::Data::CPolylinePlus;

constexpr int kKey = 202220;
const int kStart = CUndoRedoManager::StartBatchID();
const int kEnd = CUndoRedoManager::EndBatchID();

std::vector<CPolylinePlus> Three()
{
    return {CPolylinePlus("A"), CPolylinePlus("B"), CPolylinePlus("C")};
}

// The entity becomes a flag for present or absent, so entries compare by value; tests that care
// which record was logged cast the entity itself.
std::vector<std::tuple<int, int, int, bool>> Entries(const CUndoRedoManager& log)
{
    std::vector<std::tuple<int, int, int, bool>> out;
    for (const auto& e : log.Entries())
    {
        out.emplace_back(e.id, e.number, e.count, e.entity != nullptr);
    }
    return out;
}

TEST(Undoable, DeletePastTheEndIsClampedAndBatched)
{
    CUndoRedoManager log;
    auto records = Three();
    UndoableDeletePolylines(log, records, 2, 4);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetName(), "A");
    using E = std::tuple<int, int, int, bool>;
    // Undo reads this from the end: insert two records at 2, then set 3 to C and 2 to B. The last
    // number, 4, was cut to 3, so no entry is numbered 4.
    EXPECT_EQ(Entries(log), (std::vector<E>{E{kStart, 0, 0, false}, E{kKey, 2, 0, true}, E{kKey, 3, 0, true},
                                            E{kKey, 2, 2, false}, E{kEnd, 0, 0, false}}));
    const auto* logged = dynamic_cast<const CPolylinePlus*>(log.Entries()[2].entity.get());
    ASSERT_NE(logged, nullptr);
    EXPECT_EQ(logged->GetName(), "C");

    CUndoRedoManager none;
    // One record is left, so a range from 2 holds nothing, and not even the batch markers are
    // logged.
    UndoableDeletePolylines(none, records, 2, 3);
    EXPECT_EQ(none.NumEntries(), 0);
    EXPECT_EQ(records.size(), 1u);
}

TEST(Undoable, InsertAndSetLogTheirInverse)
{
    CUndoRedoManager log;
    auto records = Three();
    UndoableInsertPolylines(log, records, 2, 3);
    // The order is now A, three new ones, B, C, which puts B at index 4.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].GetName(), "Polyline #");
    EXPECT_EQ(records[4].GetName(), "B");
    UndoableInsertPolylines(log, records, 99, 1); // appends
    EXPECT_EQ(records.back().GetName(), "Polyline #");

    UndoableSetPolyline(log, records, 1, CPolylinePlus("Z"));
    UndoableSetPolyline(log, records, 42, CPolylinePlus("New"));
    EXPECT_EQ(records[0].GetName(), "Z");
    EXPECT_EQ(records.back().GetName(), "New");
    using E = std::tuple<int, int, int, bool>;
    // A negative count means records to remove. An insert logs the number it was given, 99, while
    // a set past the end logs the place taken: 3 + 3 + 1 = 7 records, so 42 became 8. Without an
    // entity that entry stands for an append.
    EXPECT_EQ(Entries(log), (std::vector<E>{E{kKey, 2, -3, false}, E{kKey, 99, -1, false}, E{kKey, 1, 0, true},
                                            E{kKey, 8, 0, false}}));
    EXPECT_EQ(dynamic_cast<const CPolylinePlus*>(log.Entries()[2].entity.get())->GetName(), "A");
}

TEST(Undoable, KindsCarryTheirKeysAndNewRecords)
{
    EXPECT_EQ(SUndoKind<CGenericBuilding>::kKey, 202200);
    EXPECT_EQ(SUndoKind<CGenericBuilding>::New().GetName(), "Generic Building #");
    EXPECT_EQ(SUndoKind<CUtilityDimension>::New().GetName(), "Utility Dimension #");
    EXPECT_EQ(SUndoKind<CAcceptanceCriteria>::New().GetName(), "Acceptance Criteria #");
    EXPECT_EQ(SUndoKind<CSpecificUtility>::New().GetName(), "Specific Utility #");
    EXPECT_EQ(SUndoKind<CGenericUtility>::New().GetName(), "Generic Utility #");
    EXPECT_EQ(SUndoKind<CStageProperty>::kKey, 202250);
    EXPECT_EQ(SUndoKind<Tarvex::Data::CDisplacementGrid>::kKey, 200014);
}

} // namespace
