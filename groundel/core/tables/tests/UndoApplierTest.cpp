// Undo and Redo through the model's own collections: each step goes back whole, and its
// inverse comes forward again.
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/tables/Undoable.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using namespace Groundel::Tables;

namespace
{

// Log and model joined by the applier: Undo or Redo hands an entry to ApplyUndoRecord, which
// changes data and is given the log as well, for the inverse. The module number it returns is kept
// in modules, in order of application.
struct UndoApplier : ::testing::Test
{
    UndoApplier()
    {
        log.SetApplier([this](const CUndoRedoManager::SEntry& e) { modules.push_back(ApplyUndoRecord(data, log, e)); });
    }
    std::vector<std::string> Names(const auto& records)
    {
        std::vector<std::string> names;
        for (const auto& r : records)
        {
            names.push_back(r.GetName());
        }
        return names;
    }
    GroundelData data;
    CUndoRedoManager log;
    std::vector<int> modules;
};

TEST_F(UndoApplier, DeletedDimensionsComeBackWithTheirValuesAndGoAgainOnRedo)
{
    auto& dimensions = data.GetUtilityDimensions();
    for (const char* name : {"A", "B", "C", "D"})
    {
        CUtilityDimension d(true, name);
        dimensions.push_back(d);
    }
    // The numbers are the first and last record, counted from 1 and both included, so B and C go.
    UndoableDeleteUtilityDimensions(log, dimensions, 2, 3);
    EXPECT_EQ(Names(dimensions), (std::vector<std::string>{"A", "D"}));
    log.Undo();
    EXPECT_EQ(Names(dimensions), (std::vector<std::string>{"A", "B", "C", "D"}));
    // all_of is true for an empty range, so the check below needs at least one module.
    EXPECT_FALSE(modules.empty());
    EXPECT_TRUE(std::all_of(modules.begin(), modules.end(), [](int m) { return m == 24; }));
    log.Redo();
    EXPECT_EQ(Names(dimensions), (std::vector<std::string>{"A", "D"}));
}

TEST_F(UndoApplier, AnAppendIsRemovedAndComesBackAndInsertedTunnelsGo)
{
    GeoTunnel t1;
    t1.SetName("T1");
    UndoableSetTunnel(log, data.GetTunnels(), 1, t1);
    GeoTunnel t2;
    t2.SetName("T2");
    UndoableSetTunnel(log, data.GetTunnels(), 5, t2); // past the end: appended as 2
    // Takes off only the appended T2; T1 has its own step.
    log.Undo();
    EXPECT_EQ(Names(data.GetTunnels()), std::vector<std::string>{"T1"});
    log.Redo();
    EXPECT_EQ(Names(data.GetTunnels()), (std::vector<std::string>{"T1", "T2"}));

    // Three new records go in before T2, giving 2 + 3 = 5, and a single Undo removes all three.
    UndoableInsertTunnels(log, data.GetTunnels(), 2, 3);
    EXPECT_EQ(data.NumTunnels(), 5);
    log.Undo();
    EXPECT_EQ(Names(data.GetTunnels()), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(modules.back(), GroundelData::MOD_TUNNELS);
}

TEST_F(UndoApplier, StagesGoThroughTheModelsOwnStageEditsAndOtherKeysChangeNothing)
{
    CStage a;
    a.SetName("Dig");
    data.SetStageItem(log, 1, a);
    CStage b;
    b.SetName("Prop");
    // Stage 1 exists by now, so this replaces Dig. The first Undo therefore restores a value, and
    // the second removes the stage that the first call added.
    data.SetStageItem(log, 1, b);
    log.Undo();
    EXPECT_EQ(data.GetStages().at(0).GetName(), "Dig");
    log.Undo();
    EXPECT_TRUE(data.GetStages().empty());
    EXPECT_EQ(modules.back(), GroundelData::MOD_STAGES);

    // Passed straight to ApplyUndoRecord, not through the log; 0 is its answer for a key it does
    // not handle.
    const CUndoRedoManager::SEntry other{12345, 1, 0, nullptr};
    EXPECT_EQ(ApplyUndoRecord(data, log, other), 0);
}

} // namespace
