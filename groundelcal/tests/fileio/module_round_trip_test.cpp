// A whole model saved and opened again, in both forms, module by module.

#include "module_file_support.h"

using namespace module_test;

namespace
{

class ModuleRoundTrip : public ::testing::TestWithParam<int>
{
};

TEST_P(ModuleRoundTrip, EveryModuleReadsBackAsWritten)
{
    Document doc;
    FillFullModel(doc);
    const Opened opened = Open(Save(doc, GetParam()), GetParam());
    ASSERT_TRUE(opened.complete);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();

    Document read = opened.doc;
    ExpectSameModules(doc, read);
    // Where records compare themselves, the comparison covers what the module texts may share
    // with the writer's blind spots.
    EXPECT_EQ(read.data.GetTunnels(), doc.data.GetTunnels());
    EXPECT_EQ(read.data.GetMines(), doc.data.GetMines());
    EXPECT_EQ(read.data.GetStages(), doc.data.GetStages());
    EXPECT_EQ(read.data.GetStageProperties(), doc.data.GetStageProperties());
    EXPECT_EQ(read.data.GetGMCurves(VERTICAL), doc.data.GetGMCurves(VERTICAL));
    EXPECT_EQ(read.data.GetGMCurves(HORIZONTAL), doc.data.GetGMCurves(HORIZONTAL));
    EXPECT_EQ(read.data.GetDamageCategoryStrains(), doc.data.GetDamageCategoryStrains());
    EXPECT_EQ(read.data.GetSpecificBuildings(), doc.data.GetSpecificBuildings());
    EXPECT_EQ(read.data.GetGenericBuildings(), doc.data.GetGenericBuildings());
    EXPECT_EQ(read.data.GetPolylines(), doc.data.GetPolylines());
    EXPECT_EQ(read.data.GetGeneral(), doc.data.GetGeneral());
    EXPECT_EQ(read.data.GetReEntrantCornerOptions(), doc.data.GetReEntrantCornerOptions());
    EXPECT_EQ(read.data.GetGraphicSettings(), doc.data.GetGraphicSettings());
    EXPECT_EQ(read.data.GetTitles(), doc.data.GetTitles());
    EXPECT_EQ(read.units, doc.units);
    EXPECT_FALSE(read.data.GetDisplacementLine(1).GetInterpolate_Imported_Displacement());
    EXPECT_FALSE(read.data.GetDisplacementPolyline(1).GetInterpolate_Imported_Displacement());
    // The stored sessions, then the one this opening started.
    ASSERT_EQ(read.history.NumRecords(), 2);
    EXPECT_EQ(read.history.Sessions().front(), doc.history.Sessions().front());
}

INSTANTIATE_TEST_SUITE_P(Forms, ModuleRoundTrip, ::testing::Values(kBinary, kJson), FormName);

} // namespace
