// The undo log's steps: what Undo and Redo hand to the applier, in which order, and what the
// applier logs going to the other side as one step.
#include "tvdata/model/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarvex::CUndoRedoManager;

namespace
{

// A record holding one number, as the log keeps copies of records.
struct CNumber : Tarvex::BaseEntity
{
    explicit CNumber(int v) : value(v) {}
    [[nodiscard]] CNumber* Clone() const override { return new CNumber(*this); }
    int value;
};

// A model of one list of numbers, edited through logging helpers as the tables do.
struct CModel
{
    std::vector<int> values;
    CUndoRedoManager log;
    static constexpr int kKey = 7;

    CModel()
    {
        log.SetApplier(
            [this](const CUndoRedoManager::SEntry& e)
            {
                if (e.entity)
                {
                    Set(e.number, static_cast<const CNumber&>(*e.entity).value);
                }
                else if (e.count > 0)
                {
                    Insert(e.number, e.count);
                }
                else if (e.count < 0)
                {
                    Delete(e.number, e.number - e.count - 1);
                }
            });
    }
    static CNumber Boxed(int v) { return CNumber(v); }
    void Set(int n, int v)
    {
        const auto old = Boxed(values[static_cast<std::size_t>(n - 1)]);
        log.Log(kKey, n, 0, &old);
        values[static_cast<std::size_t>(n - 1)] = v;
    }
    void Insert(int at, int count)
    {
        log.Log(kKey, at, -count, nullptr);
        values.insert(values.begin() + (at - 1), static_cast<std::size_t>(count), 0);
    }
    void Delete(int first, int last)
    {
        log.Log(CUndoRedoManager::StartBatchID(), 0, 0, nullptr);
        for (int i = first; i <= last; ++i)
        {
            const auto old = Boxed(values[static_cast<std::size_t>(i - 1)]);
            log.Log(kKey, i, 0, &old);
        }
        log.Log(kKey, first, last - first + 1, nullptr);
        values.erase(values.begin() + (first - 1), values.begin() + last);
        log.Log(CUndoRedoManager::EndBatchID(), 0, 0, nullptr);
    }
};

TEST(UndoRedo, StepsGoBackAndForthWhole)
{
    CModel m;
    m.values = {1, 2, 3, 4};
    m.Delete(2, 3);
    m.Set(1, 9);
    m.Insert(2, 2);
    EXPECT_EQ(m.values, (std::vector<int>{9, 0, 0, 4}));

    m.log.Undo();
    EXPECT_EQ(m.values, (std::vector<int>{9, 4}));
    m.log.Undo();
    EXPECT_EQ(m.values, (std::vector<int>{1, 4}));
    m.log.Undo(); // the deleted values come back into the rows the batch re-inserts
    EXPECT_EQ(m.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(m.log.CanUndo());

    m.log.Redo();
    EXPECT_EQ(m.values, (std::vector<int>{1, 4}));
    m.log.Redo();
    EXPECT_EQ(m.values, (std::vector<int>{9, 4}));
    ASSERT_TRUE(m.log.CanRedo());

    // A new edit forgets what could be redone.
    m.Set(2, 5);
    EXPECT_FALSE(m.log.CanRedo());
    m.log.Undo();
    m.log.Undo();
    EXPECT_EQ(m.values, (std::vector<int>{1, 4}));
}

TEST(UndoRedo, TheLimitDropsTheOldestWholeStepsAndOffKeepsNothing)
{
    CModel m;
    m.values = {1, 2, 3, 4, 5};
    m.log.SetStepLimit(2);
    m.Delete(1, 2); // dropped by the limit
    m.Set(1, 7);
    m.Set(2, 8);
    EXPECT_EQ(m.log.Entries().front().id, CModel::kKey) << "the first batch went whole";
    m.log.Undo();
    m.log.Undo();
    EXPECT_FALSE(m.log.CanUndo());
    EXPECT_EQ(m.values, (std::vector<int>{3, 4, 5}));

    m.log.Enable(false);
    m.Set(1, 9);
    EXPECT_FALSE(m.log.CanUndo());
    EXPECT_FALSE(m.log.CanRedo());
    EXPECT_EQ(m.log.NumEntries(), 0);
}

} // namespace
