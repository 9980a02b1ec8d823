// The main frame's command rules: problem type, results and a running analysis decide.
#include "groundel/core/commands/CommandRules.h"

#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using namespace Groundel;

namespace
{

TEST(CommandRules, ProblemTypeResultsAndARunningAnalysisDecide)
{
    SFrameFacts tunnels;
    tunnels.document = true;
    tunnels.problemType = 1;
    tunnels.tunnels = true;
    SFrameFacts mining = tunnels;
    mining.problemType = 2;
    SFrameFacts analysed = tunnels;
    analysed.results = true;
    analysed.charts = true;
    analysed.validSpecificBuildings = true;
    SFrameFacts running = analysed;
    running.running = true;
    const SFrameFacts none;

    struct SCase
    {
        int id;
        const SFrameFacts* facts;
        std::optional<SCommandState> state;
    } cases[] = {
        {31655, &tunnels, SCommandState{true, true}},     // tunnels table, checked: tunnels exist
        {31655, &mining, SCommandState{false, true}},
        {31659, &tunnels, SCommandState{false, false}},   // mines only for mining
        {31659, &mining, SCommandState{true, false}},
        {31761, &mining, SCommandState{false, true}},     // ground movement curves
        {31656, &tunnels, SCommandState{true, false}},
        {31656, &running, SCommandState{false, false}},
        {31792, &tunnels, SCommandState{false, false}},   // delete results: none yet
        {31792, &analysed, SCommandState{true, false}},
        {31792, &running, SCommandState{false, false}},
        {31705, &running, SCommandState{false, false}},
        {33109, &analysed, SCommandState{true, false}},
        {33109, &tunnels, SCommandState{false, false}},
        {32886, &analysed, SCommandState{true, false}},
        {31823, &tunnels, SCommandState{false, false}},   // CSV results export: results only
        {31823, &analysed, SCommandState{true, false}},
        {31823, &none, SCommandState{false, false}},
        {3890, &tunnels, SCommandState{false, false}},    // displacement polylines need polylines
        {31842, &analysed, SCommandState{false, false}},  // never from the frame
        {3887, &none, SCommandState{false, false}},       // no document: listed commands are off
        {31690, &none, std::nullopt},                     // others keep the default
        {3887, &tunnels, SCommandState{true, false}},     // ... and, with a model, are on again
        {57602, &none, SCommandState{false, false}},      // Close, Save As, Import: off, then on
        {57602, &tunnels, SCommandState{true, false}},
        {57604, &tunnels, SCommandState{true, false}},
        {31815, &tunnels, SCommandState{true, false}},
        {57634, &none, SCommandState{false, false}},      // Copy: a view's, so off without one
        {57634, &tunnels, SCommandState{false, false}},   // the frame copies nothing: only a view that
                                                          // can copy, asked first, shows it on
        {57607, &tunnels, SCommandState{true, false}},    // Print: on with a model, the view prints
        {57665, &none, std::nullopt},                     // Exit: the application's, as it stands
        {32960, &tunnels, SCommandState{true, false}},    // looks: the radio mark on the current one
        {32959, &tunnels, SCommandState{true, true}},
        {12345, &tunnels, std::nullopt},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(CommandRule(c.id, *c.facts), c.state) << c.id;
    }
}

TEST(CommandRules, FactsComeFromTheModel)
{
    GroundelData data;
    data.InsertTunnel(1, GeoTunnel());
    const SFrameFacts facts = FrameFactsOf(data, true, false);
    EXPECT_TRUE(facts.document);
    EXPECT_TRUE(facts.running);
    EXPECT_TRUE(facts.tunnels);
    EXPECT_FALSE(facts.mines);
    EXPECT_FALSE(facts.results);
    EXPECT_EQ(facts.problemType, 1);
}

} // namespace
