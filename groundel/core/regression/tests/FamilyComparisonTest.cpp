// The comparison of building and utility results: a solved sample model matches a copy of
// itself, and a change to one stored result of a family fails that family's section.

#include "groundel/core/regression/TestProcedure.h"
#include "LogText.h"
#include "examples/ExampleModels.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
using Groundel::UtilityResults::CResultStores;
using RegressionTests::Section;

// The bare word, without the font tags around it, so an unchanged model's log must not contain it
// anywhere.
constexpr const char* kFail = "FAIL";

// The sample is solved once and shared by the tests of the suite, because solving is the costly
// part. Tests must treat it as read-only: a test that needs a change works on a copy, or the next
// test would start from altered results.
class FamilyComparison : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_model = new GroundelData(Groundel::Examples::StationBox().data);
        // The sample's gas main is continuous (strains only): a jointed copy brings pull-outs.
        CGenericUtility jointed = s_model->GetGenericUtility(1);
        jointed.SetUtilityType(CUtility::JOINTED);
        // Setting the item one past the current count appends it, so the continuous main stays in
        // the model beside its jointed copy.
        s_model->SetGenericUtility(s_model->NumGenericUtilities() + 1, jointed);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        // The solver gets a pointer to the model and leaves the results in it, so s_model is the
        // solved reference from here on.
        Tarvex::GroundelSolver solver(s_model, &preferences, nullptr, {});
        // The outcome is dropped on purpose: missing results show up in the tests, as an empty
        // section or as a change function returning -1.
        static_cast<void>(solver.Solve());
    }
    static void TearDownTestSuite()
    {
        delete s_model;
        s_model = nullptr;
    }
    static GroundelData* s_model;
};
GroundelData* FamilyComparison::s_model = nullptr;

// Finds the first stage and store holding a result of the kind and changes it; the stage, or
// -1 when the model has none.
int ChangeFirstJoint(std::vector<CResultStores*> stores, int stages)
{
    // Stages count from 0, while utilities, transects and the results within a stage count from 1.
    for (int s = 0; s < stages; ++s)
    {
        for (CResultStores* store : stores)
        {
            if (store->NumPulloutAndRotations(s, 1) > 0)
            {
                CPulloutAndRotation joint = store->GetPulloutAndRotation(s, 1, 1);
                // The factor takes the value well beyond a small tolerance and the added amount
                // moves a zero too: 0 becomes 0.01 and 0.1 becomes 0.16.
                joint.SetRotation(joint.GetRotation() * 1.5 + 0.01);
                // The joint above is a copy, so the change only counts once it is stored back.
                store->SetPulloutAndRotation(s, 1, 1, joint);
                return s;
            }
        }
    }
    return -1;
}

int ChangeFirstStrain(std::vector<CResultStores*> stores, int stages)
{
    for (int s = 0; s < stages; ++s)
    {
        for (CResultStores* store : stores)
        {
            const auto& strains = store->GetUtilityStrains();
            // The strains may hold fewer stages than the model, so the bound is tested before the
            // stage is looked at.
            if (s < static_cast<int>(strains.size()) && !strains[static_cast<std::size_t>(s)].empty())
            {
                CUtilityStrain strain = store->GetUtilityStrain(s, 1);
                strain.SetAxialStrain(strain.GetAxialStrain() * 1.5 + 1e-5);
                store->SetUtilityStrain(s, 1, strain);
                return s;
            }
        }
    }
    return -1;
}

// The pointers lead into the model passed in, so they are good only while it lives and its
// utilities stay where they are.
std::vector<CResultStores*> SpecificUtilities(GroundelData& model)
{
    std::vector<CResultStores*> out;
    for (int n = 1; n <= model.NumSpecificUtilities(); ++n)
        out.push_back(&model.GetSpecificUtility(n));
    return out;
}

// A generic utility keeps its results per transect, so each transect becomes a store of its own,
// in the order of utility and then transect. The change functions can then treat both kinds of
// utility alike.
std::vector<CResultStores*> GenericTransects(GroundelData& model)
{
    std::vector<CResultStores*> out;
    for (int n = 1; n <= model.NumGenericUtilities(); ++n)
        for (int t = 1; t <= model.GetGenericUtility(n).NumTransects(); ++t)
            out.push_back(&model.GetGenericUtility(n).GetTransect(t));
    return out;
}

// Takes its argument by value, so the caller's result stays as it was until the returned one is
// stored. The small amount added moves a ratio of zero as well.
CBuildingDamageResult Moved(CBuildingDamageResult result)
{
    result.SetDeflectionRatio(result.GetDeflectionRatio() * 1.5 + 1e-4);
    return result;
}

int ChangeSpecificBuilding(GroundelData& model, int stages)
{
    for (int s = 0; s < stages; ++s)
        for (int n = 1; n <= model.NumSpecificBuildings(); ++n)
        {
            CSpecificBuilding& b = model.GetSpecificBuilding(n);
            // False asks for the uncombined segments and 0 is the first offset, which the log
            // writes as "Offset 1"; the row label in the test below relies on both.
            if (b.NumBuildingDamageResults(s, false, 0) > 0)
            {
                b.SetBuildingDamageResult(s, false, 0, 1, Moved(b.GetBuildingDamageResult(s, false, 0, 1)));
                return s;
            }
        }
    return -1;
}

int ChangeGenericBuilding(GroundelData& model, int stages)
{
    for (int s = 0; s < stages; ++s)
        for (int n = 1; n <= model.NumGenericBuildings(); ++n)
            for (int t = 1; t <= model.GetGenericBuilding(n).NumTransects(); ++t)
            {
                CBuildingTransect& transect = model.GetGenericBuilding(n).GetTransect(t);
                if (transect.NumBuildingDamageResults(s, false, 0, 0) > 0)
                {
                    // A reference into the transect, so assigning to it changes the model
                    // directly, unlike the specific building above, which needs a set call. The
                    // second 0 is the first L/H level.
                    CBuildingDamageResult& result = transect.GetBuildingDamageResult(s, false, 0, 0, 1);
                    result = Moved(result);
                    return s;
                }
            }
    return -1;
}
} // namespace

TEST_F(FamilyComparison, AnUnchangedModelPassesEverySection)
{
    std::ostringstream log;
    // The same object serves as old and new model, so any difference reported would come from the
    // comparison itself.
    EXPECT_EQ(Groundel::CTestProcedure::CompareModels(log, *s_model, *s_model, "1.0"), 0) << log.str();
    const std::string text = log.str();
    for (const char* title : {"Specific Buildings - Uncombined Segments", "Generic Buildings - Combined Segments",
                              "Specific Utilities - Pullouts and Rotations", "Generic Utilities - Strains"})
    {
        // Without this check a model with no results could pass simply because nothing was
        // compared.
        EXPECT_FALSE(Section(text, "Stage 1 - " + std::string(title)).empty()) << title;
    }
    EXPECT_EQ(text.find(kFail), std::string::npos);
}

TEST_F(FamilyComparison, AChangedResultFailsItsFamily)
{
    struct SCase
    {
        const char* title;
        const char* rowLabel;
        std::function<int(GroundelData&, int)> change;
    };
    // Each row pairs a section heading with the start of the row label that must appear there, and
    // with the function that alters one result of that family. Labels stop short where the utility
    // or transect number depends on which one first holds results.
    const SCase cases[] = {
        {"Specific Buildings - Uncombined Segments", ", Specific Building 1, Offset 1, Uncombined Segments, Result 1",
         ChangeSpecificBuilding},
        {"Generic Buildings - Uncombined Segments", ", Generic Building 1, Transect ", ChangeGenericBuilding},
        {"Specific Utilities - Pullouts and Rotations", ", Specific Utility ",
         [](GroundelData& m, int stages) { return ChangeFirstJoint(SpecificUtilities(m), stages); }},
        {"Specific Utilities - Strains", ", Specific Utility ",
         [](GroundelData& m, int stages) { return ChangeFirstStrain(SpecificUtilities(m), stages); }},
        {"Generic Utilities - Pullouts and Rotations", ", Generic Utility ",
         [](GroundelData& m, int stages) { return ChangeFirstJoint(GenericTransects(m), stages); }},
        {"Generic Utilities - Strains", ", Generic Utility ",
         [](GroundelData& m, int stages) { return ChangeFirstStrain(GenericTransects(m), stages); }},
    };
    for (const SCase& c : cases)
    {
        // A fresh copy for each case keeps the changes from adding up and leaves the shared
        // reference untouched.
        GroundelData working(*s_model);
        const int stage = c.change(working, working.NumStages(true, false));
        // A stage of -1 means that nothing was changed; the comparison would then pass and the
        // failure below would be misleading.
        ASSERT_GE(stage, 0) << "the sample model has no results of " << c.title;
        std::ostringstream log;
        EXPECT_EQ(Groundel::CTestProcedure::CompareModels(log, *s_model, working, "1.0"), -1) << c.title;
        // The heading uses the stage the change function returned, because the first stage with
        // results differs between families.
        const std::string section = Section(log.str(), "Stage " + std::to_string(stage) + " - " + c.title);
        EXPECT_NE(section.find(c.rowLabel), std::string::npos) << c.title;
        EXPECT_NE(section.find(kFail), std::string::npos) << c.title;
        // Only that family fails.
        EXPECT_EQ(log.str().find(kFail), log.str().find(section) + section.find(kFail)) << c.title;
    }
}
