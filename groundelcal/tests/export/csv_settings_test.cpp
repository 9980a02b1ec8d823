// The column choices of the generic CSV sections: defaults, None, and how they are kept in
// the user's settings file.

#include "csv_fixture.h"
#include "groundelcal/export/ExportItemsCSV.h"
#include "groundelcal/export/UDAExportItems.h"
#include "support/registry/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using namespace CsvFixture;

namespace
{

// Every test writes its settings below a folder of its own.
class CsvColumnSettings : public ::testing::Test
{
protected:
    // The settings folder is chosen through XDG_CONFIG_HOME, so the old value is saved before the
    // variable is pointed at a new temporary folder. This keeps the user's own settings out of the
    // tests.
    void SetUp() override
    {
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
            m_saved = value;
        std::string pattern = (std::filesystem::temp_directory_path() / "csv_settings_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        ::setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    }
    // A variable that was unset before is removed again rather than left empty, which is why
    // m_saved is optional.
    void TearDown() override
    {
        if (m_saved)
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(m_root);
    }

    std::string SettingsText() const
    {
        // The raw text is read, not the parsed values, so a test can see how an entry name is
        // spelled in the file.
        std::ifstream in(Helmid::Settings::getProfileFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_root;
    std::optional<std::string> m_saved;
};

} // namespace

TEST_F(CsvColumnSettings, FreshProfileGivesEveryColumn)
{
    CBDAExportItems building;
    CUDAExportCSVDisps disps;
    CUDAExportCSVPR pullouts;
    CUDAExportCSVStrains strains;
    building.RestoreFromRegistry();
    disps.RestoreFromRegistry();
    pullouts.RestoreFromRegistry();
    strains.RestoreFromRegistry();
    // The element type is written out because the four addresses have different types and would
    // not deduce to a common one.
    for (const CExportItemsCSV* choice :
         std::initializer_list<const CExportItemsCSV*>{&building, &disps, &pullouts, &strains})
    {
        EXPECT_FALSE(choice->None());
        const std::vector<bool> flags = choice->GetColumnFlags();
        EXPECT_EQ(std::count(flags.begin(), flags.end(), true), static_cast<long>(flags.size()));
    }
    // The building count is made up of Name, Polyline, seven transect columns and 13 others: 2 + 7
    // + 13 = 22. A new column changes these totals and has to be reflected here.
    EXPECT_EQ(building.GetColumnFlags().size(), 22u);
    EXPECT_EQ(disps.GetColumnFlags().size(), 29u);
    EXPECT_EQ(pullouts.GetColumnFlags().size(), 35u);
    EXPECT_EQ(strains.GetColumnFlags().size(), 29u);
    EXPECT_FALSE(std::filesystem::exists(Helmid::Settings::getProfileFile())) << "restoring wrote something";
}

TEST_F(CsvColumnSettings, NoneOnlyWhenTheTransectColumnsAreOffToo)
{
    CUDAExportCSVPR pullouts = NoPulloutColumns();
    EXPECT_TRUE(pullouts.None());
    // A default transect choice has its columns on, and that alone is enough to make None false.
    pullouts.SetTransectInfo(CExportTransectInfo());
    EXPECT_FALSE(pullouts.None()) << "the transect columns alone still make a section";

    CBDAExportItems building;
    building.SetTransectInfo(NoTransectColumns());
    EXPECT_FALSE(building.None());
    EXPECT_TRUE(NoTransectColumns().None());
    // Just the last of the seven flags is on, so None has to look at all of them.
    CExportTransectInfo oneEnd = NoTransectColumns();
    oneEnd.SetEndZ(true);
    EXPECT_FALSE(oneEnd.None());
}

TEST_F(CsvColumnSettings, SavedChoicesComeBackAndKeepTheirEntryNames)
{
    CBDAExportItems building;
    // Each choice gets at least one column switched off, since a choice left at its defaults would
    // compare equal even if nothing had been saved.
    building.SetLH(false);
    building.SetDeflnRatio(false);
    CExportTransectInfo transect;
    transect.SetStartY(false);
    building.SetTransectInfo(transect);
    CUDAExportCSVPR pullouts;
    pullouts.SetPOThreshCheck(false);
    CUDAExportCSVStrains strains;
    strains.SetCompressionUnFact(false);
    CUDAExportCSVDisps disps;
    disps.SetDispPerpNplus(false);
    ASSERT_TRUE(building.SaveToRegistry());
    ASSERT_TRUE(pullouts.SaveToRegistry());
    ASSERT_TRUE(strains.SaveToRegistry());
    ASSERT_TRUE(disps.SaveToRegistry());

    // Fresh objects start with every column on, so any column found off after restoring must have
    // come from the profile.
    CBDAExportItems building2;
    CUDAExportCSVPR pullouts2;
    CUDAExportCSVStrains strains2;
    CUDAExportCSVDisps disps2;
    building2.RestoreFromRegistry();
    pullouts2.RestoreFromRegistry();
    strains2.RestoreFromRegistry();
    disps2.RestoreFromRegistry();
    EXPECT_TRUE(building2 == building);
    EXPECT_FALSE(building2.GetLH());
    EXPECT_FALSE(building2.GetTransectInfo().GetStartY());
    EXPECT_TRUE(pullouts2 == pullouts);
    EXPECT_TRUE(strains2 == strains);
    EXPECT_TRUE(disps2 == disps);

    using Helmid::Settings::getProfileInt;
    // The fallback of -1 tells an entry that is absent from one stored as 0. Columns that are on
    // are stored too, as 1. The entry names are fixed here because existing settings files depend
    // on them.
    EXPECT_EQ(getProfileInt("BDAExportColumns", "L/H", -1), 0);
    EXPECT_EQ(getProfileInt("BDAExportColumns", "Deflection Ratio", -1), 0);
    EXPECT_EQ(getProfileInt("BDAExportColumns", "TransectStartY", -1), 0);
    EXPECT_EQ(getProfileInt("BDAExportColumns", "Damage Cat", -1), 1);
    EXPECT_EQ(getProfileInt("GenericUDAPRExportSettings", "POThresholdCheck", -1), 0);
    EXPECT_EQ(getProfileInt("GenericUDAStrainsExportSettings", "CompressionUnfact", -1), 0);
    EXPECT_EQ(getProfileInt("GenericUDADispsExportSettings", "DispPerpNplus", -1), 0);
    EXPECT_EQ(getProfileInt("GenericUDADispsExportSettings", "Transect", -1), 1);

    // "/" would open a group in the settings file; the name is kept whole.
    const std::string text = SettingsText();
    // The slash is stored as %2F, and the second check makes sure that no group was opened for it.
    EXPECT_NE(text.find("L%2FH="), std::string::npos) << text;
    EXPECT_EQ(text.find("[BDAExportColumns/L"), std::string::npos) << text;
}

TEST_F(CsvColumnSettings, AnyNonZeroValueIsOnAndMissingValuesKeepTheFlag)
{
    using Helmid::Settings::writeProfileInt;
    ASSERT_TRUE(writeProfileInt("GenericUDAPRExportSettings", "RotationLimit", 2));
    ASSERT_TRUE(writeProfileInt("GenericUDAPRExportSettings", "VerticalSagHog", 0));
    ASSERT_TRUE(writeProfileInt("GenericUDAPRExportSettings", "TransectEndZ", -1));

    CUDAExportCSVPR pullouts;
    // The flag is switched off first, so finding it on afterwards proves that the stored 2 was
    // read as on.
    pullouts.SetRotationLimit(false);
    pullouts.SetAxialFact(false); // not in the profile: stays off
    pullouts.RestoreFromRegistry();
    EXPECT_TRUE(pullouts.GetRotationLimit());
    EXPECT_FALSE(pullouts.GetVerticalSagHog());
    EXPECT_TRUE(pullouts.GetTransectInfo().GetEndZ());
    EXPECT_FALSE(pullouts.GetAxialFact());
    // This one is neither stored nor changed, so it keeps its default of on.
    EXPECT_TRUE(pullouts.GetTotalFact());
}

TEST_F(CsvColumnSettings, ColumnFlagsFollowTheFileOrder)
{
    CBDAExportItems building;
    building.SetLH(false);
    building.SetVertOffset(false);
    CExportTransectInfo transect;
    transect.SetNo(false);
    building.SetTransectInfo(transect);
    // L/H is flag 2, the transect number flag 3 and Vertical Offset flag 10, so these three are
    // expected to be false. A vector in another order would put the headings of the file over the
    // wrong choices.
    const std::vector<bool> flags = building.GetColumnFlags();
    // Name, Polyline, L/H, Transect, six coordinates, Vertical Offset, ...
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, true, true, true, true, true, true, false,
                                        true, true, true,  true,  true, true, true, true, true, true, true}));

    CUDAExportCSVStrains strains;
    strains.SetPolyline(false);
    strains.SetLocation(false);
    // Name is flag 0 and Polyline flag 1. The transect columns take 2 to 8, which leaves 9 for
    // Location.
    const std::vector<bool> s = strains.GetColumnFlags();
    EXPECT_FALSE(s[1]);
    EXPECT_TRUE(s[2]) << "transect number follows Polyline";
    EXPECT_FALSE(s[9]) << "Location follows the seven transect columns";
}
