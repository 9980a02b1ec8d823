// Files of older releases: the old-tunnel pass, loose imported displacements, unnamed mines
// and the version switches of the curve, graphic-settings and utility-table modules. Each old
// layout is written by hand through the data-file layer.

#include "groundelcal/fileio/modules/BaseModelModules.h"
#include "groundelcal/fileio/modules/SourceModules.h"
#include "module_file_support.h"

using namespace module_test;
using Tarvex::Data::CImportedDisplacement;

namespace
{

// Index of the surface slot in a tunnel's k accessors (SetkDerivation, GetkDerivation, Getk,
// Setk); kSubSurface is the other one. They are zero-based, unlike the tunnel numbers, which start
// at 1 both in GetTunnel and in the messages.
constexpr int kSurface = 0;
constexpr int kSubSurface = 1;

// Expected once per pass and ahead of the messages about single tunnels, when the tunnels module
// is older than version 6. The tests get it with tunnel versions 4 and 5, and not with 8 or 10.
const std::string kOneMethod =
    "This data file is of a version that allows one k derivation method only to be applied to tunnels.  This "
    "version of Groundel allows different methods to be specified for surface and sub-surface "
    "displacements.\n\n"
    "The 'surface' k derivation methods for tunnels will be set to the method that is specified in this file "
    "(if "
    "the method is still appropriate to surface displacements).  The 'sub-surface' method will be set to the "
    "default.\n\nPlease review the methods for all tunnels.";
// Expected first when the problem-wide method is outside the table and the parameters are of a
// version that hands it on to the tunnels (2 and 4 in these tests). Parameters of version 3 do not
// bring it.
const std::string kUnknownMethod =
    "The method to derive k is unrecognisable. This has been reset to 'O'Reilly and New' for all tunnels.";
// Expected once for the whole pass, however many tunnels take over the O'Reilly and New method.
const std::string kAttewell =
    "This data file contains data that specifies the Attewell method to derive k.  This "
    "method is now referred to as O'Reilly and New.";

// Builds the message for one tunnel on a dual-layer profile with an unsuitable method. The tests
// compare the whole text, so its wording and spelling must stay identical to what the module
// emits. The tunnel number is 1-based.
std::string DualLayer(int tunnel, const std::string& method)
{
    return "Tunnel " + std::to_string(tunnel) + "'s data specifies a dual layer soil together with the " +
           method +
           " method to derive k.  It is not appropriate to model a dual layer soil with this method.  This "
           "will "
           "now be modelled as a single layer soil.  The results may thefore be affected.";
}

// Expected for user-specified k on two layers with a dual-layer profile. The same k on a flat
// profile keeps its method and brings no message.
std::string UserKDualLayer(int tunnel)
{
    return "Tunnel " + std::to_string(tunnel) +
           " refers to User-specified k and dual layered soil.  This combination is inappropriate.  The k "
           "derivation method of this tunnel has been reset to Selby.";
}

// Expected when a tunnel with a single layer uses Selby. The message goes with a real change: the
// tunnel leaves the pass with two layers and new interface levels.
std::string SelbySingleLayer(int tunnel)
{
    return "Tunnel " + std::to_string(tunnel) +
           " refers to single layer soil and the Selby method to derive k.  The Selby method to derive k is "
           "suitable for dual layered soils only.  'Layers' will be reset to 'Dual'.  Please check the soil "
           "interface levels.";
}

// Expected together with the resultsToDelete flag, because the k that the old results were based
// on is replaced.
std::string NewAndBowers(int tunnel)
{
    return "Tunnel " + std::to_string(tunnel) +
           " specifies use of the New and Bowers sub-surface analysis method with either the O'Reilly and "
           "New or "
           "the Boscardin k derivation method.  The New and Bowers sub-surface analysis method can only be "
           "used "
           "with user specified k values. This tunnel's sub-surface k derivation method will be reset to "
           "user-specified k and any results deleted.";
}

// Makes a flat profile by putting the soil interface at ground level at both ends. The Mair et al.
// sub-surface method keeps the tunnel out of the New and Bowers repair, so a test that wants that
// repair sets the other method itself.
GeoTunnel SingleLayerTunnel(GeoTunnel::EkDerivation surface)
{
    GeoTunnel t;
    t.SetSoilInterfaceLevel1(t.GetGroundLevel1());
    t.SetSoilInterfaceLevel2(t.GetGroundLevel2());
    t.SetkDerivation(kSurface, surface);
    t.SetSubSurfaceMethod(GeoTunnel::SSM_MAIR_ET_AL);
    return t;
}

// Moves the interface at the second end only, which is enough for the pass to take the profile as
// dual layer. The number of layers is not touched and stays 1, so profile and layer count can
// disagree; several tests rely on that.
GeoTunnel DualLayerTunnel(GeoTunnel::EkDerivation surface)
{
    GeoTunnel t = SingleLayerTunnel(surface);
    t.SetSoilInterfaceLevel2(60.0);
    return t;
}

// What one pass leaves behind: the model after the repairs, the messages in the order they were
// raised, and whether stored results have to go.
struct PassResult
{
    GroundelData data;
    std::vector<std::string> messages;
    bool resultsToDelete = false;
};

// Runs the old-tunnel pass alone on tunnels already in memory. T is the version of the tunnels
// module and P that of the parameters module, so a test can switch on the steps of one without
// those of the other: T = 10 with P = 4 runs parameter steps only, T = 5 with P = 6 tunnel steps
// only.
PassResult RunPass(const std::vector<GeoTunnel>& tunnels, int T, int P, GeoTunnel::EkDerivation general,
                   int form = kBinary)
{
    PassResult r;
    // Tunnels and problem-wide method are in place before the pass starts, as it works on the
    // model and not on records.
    r.data.SetTunnels(tunnels);
    r.data.GetGeneral().SetkDerivation(general);
    // No memory stands behind this file; it only tells the pass which form, binary or JSON, the
    // tunnels came from.
    CDataFile file(nullptr, form);
    GroundelDataTunnels module(r.data);
    // The last argument is an output: the pass sets it when a repair makes the stored results
    // invalid.
    module.ReadLegacyTunnels(file, T, P, r.resultsToDelete);
    r.messages = module.TakeMessages();
    return r;
}

// The tunnels are chosen to be repaired if any step ran: Mair et al. on a dual-layer profile,
// Selby on a single layer, and a different problem-wide method. Binary versions 9 and 6 are the
// oldest that need nothing, while JSON passes even with T = 4 and P = -1, so the form alone rules
// the pass out.
TEST(LegacyTunnels, CurrentFilesAndJsonFilesPassUnchanged)
{
    const std::vector<GeoTunnel> tunnels = {DualLayerTunnel(GeoTunnel::K_MAIR_ET_AL),
                                            SingleLayerTunnel(GeoTunnel::K_SELBY)};
    for (const auto& [T, P, form] :
         {std::tuple{10, 6, kBinary}, std::tuple{9, 6, kBinary}, std::tuple{4, -1, kJson}})
    {
        const PassResult r = RunPass(tunnels, T, P, GeoTunnel::K_BOSCARDIN, form);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.data.GetTunnels(), tunnels);
        EXPECT_FALSE(r.resultsToDelete);
    }
}

// Every tunnel starts with Selby, so a method other than Selby afterwards can only have come from
// the problem-wide setting.
TEST(LegacyTunnels, OneProblemWideMethodIsCopiedAndReported)
{
    // Boscardin for the whole problem; both tunnels on a dual-layer profile: one message each.
    PassResult two = RunPass({DualLayerTunnel(GeoTunnel::K_SELBY), DualLayerTunnel(GeoTunnel::K_SELBY)}, 10,
                             4, GeoTunnel::K_BOSCARDIN);
    // One message for each tunnel, in tunnel order.
    EXPECT_EQ(two.messages, (std::vector<std::string>{DualLayer(1, "Boscardin"), DualLayer(2, "Boscardin")}));
    EXPECT_EQ(two.data.GetTunnel(2).GetkDerivation(kSurface), GeoTunnel::K_BOSCARDIN);
    EXPECT_EQ(two.data.GetTunnel(2).GetNumLayers(), 1) << "reported, not changed";

    PassResult one = RunPass({DualLayerTunnel(GeoTunnel::K_SELBY), SingleLayerTunnel(GeoTunnel::K_SELBY)}, 10,
                             4, GeoTunnel::K_BOSCARDIN);
    // The second tunnel has a flat profile, for which Boscardin is suitable, so only tunnel 1 is
    // reported.
    EXPECT_EQ(one.messages, std::vector<std::string>{DualLayer(1, "Boscardin")});

    // O'Reilly and New for three single-layer tunnels: the old name is mentioned once.
    PassResult attewell =
        RunPass({SingleLayerTunnel(GeoTunnel::K_SELBY), SingleLayerTunnel(GeoTunnel::K_SELBY),
                 SingleLayerTunnel(GeoTunnel::K_SELBY)},
                10, 4, GeoTunnel::K_OREILLY_AND_NEW);
    // Three tunnels take over the method but the list holds a single entry, so the notice belongs
    // to the pass and not to each tunnel.
    EXPECT_EQ(attewell.messages, std::vector<std::string>{kAttewell});

    // Parameters of version 3 kept the tunnels' own methods.
    PassResult kept = RunPass({SingleLayerTunnel(GeoTunnel::K_SELBY)}, 10, 3, GeoTunnel::K_BOSCARDIN);
    // Boscardin would show here had it been copied.
    EXPECT_EQ(kept.data.GetTunnel(1).GetkDerivation(kSurface), GeoTunnel::K_SELBY);

    // A problem-wide user-specified k gives every tunnel two layers.
    PassResult userK = RunPass({SingleLayerTunnel(GeoTunnel::K_SELBY)}, 10, 4, GeoTunnel::K_USER_SPECIFIED);
    // The fixture comes in with one layer, so the 2 is the work of the pass.
    EXPECT_EQ(userK.data.GetTunnel(1).GetNumLayers(), 2);
}

// Covers values that are missing or outside their enumeration. The problem-wide method is repaired
// first and only then copied, so the tunnels receive the repaired method and not the stored one.
TEST(LegacyTunnels, UnknownProblemWideMethodAndSoilTypesAreRepaired)
{
    GeoTunnel noSoil = SingleLayerTunnel(GeoTunnel::K_SELBY);
    noSoil.SetSoilType(GeoTunnel::SOIL_NOT_USED);
    PassResult r = RunPass({noSoil}, 10, 2, GeoTunnel::K_NOT_USED);
    // Only the first message is pinned; the reset to O'Reilly and New may bring further ones after
    // it.
    EXPECT_EQ(r.messages.front(), kUnknownMethod);
    EXPECT_EQ(r.data.GetGeneral().GetkDerivation(), GeoTunnel::K_OREILLY_AND_NEW);
    // A soil type that was never set becomes cohesive in the same pass.
    EXPECT_EQ(r.data.GetTunnel(1).GetSoilType(), GeoTunnel::COHESIVE);
    EXPECT_EQ(r.data.GetTunnel(1).GetkDerivation(kSurface), GeoTunnel::K_OREILLY_AND_NEW);

    // A stored method outside the table is never handed on to the tunnels, whatever the version.
    PassResult garbage = RunPass({noSoil}, 10, 4, static_cast<GeoTunnel::EkDerivation>(99));
    EXPECT_EQ(garbage.messages.front(), kUnknownMethod);
    // 99 is no named method. Copying it unchecked would leave the tunnel with a method that no
    // later step recognises.
    EXPECT_EQ(garbage.data.GetTunnel(1).GetkDerivation(kSurface), GeoTunnel::K_OREILLY_AND_NEW);

    // Parameters of version 3 hand no method on: an unknown one is left as it is, unreported.
    PassResult own = RunPass({SingleLayerTunnel(GeoTunnel::K_SELBY)}, 10, 3,
                             static_cast<GeoTunnel::EkDerivation>(99));
    // The check belongs to the handing on of the method, so where nothing is handed on the stored
    // 99 survives in the general data and the tunnel keeps Selby.
    EXPECT_TRUE(own.messages.empty());
    EXPECT_EQ(own.data.GetGeneral().GetkDerivation(), 99);
    EXPECT_EQ(own.data.GetTunnel(1).GetkDerivation(kSurface), GeoTunnel::K_SELBY);
}

// Each of the three runs sets T and P so that one group of repairs applies: P = 5 for the
// parameter step, T = 5 for the layers, T = 8 for New and Bowers.
TEST(LegacyTunnels, MethodsOfOlderTunnelsAreRepairedOnePerTunnel)
{
    // Parameters before version 6: Mair et al. becomes O'Reilly and New silently; user k on two
    // layers keeps its method at ground level and becomes Selby on a dual-layer profile.
    GeoTunnel mair = SingleLayerTunnel(GeoTunnel::K_MAIR_ET_AL);
    // Two layers on a flat profile, with different k values in the two slots so that the check
    // below can tell which one was kept.
    GeoTunnel userFlat = SingleLayerTunnel(GeoTunnel::K_USER_SPECIFIED);
    userFlat.SetNumLayers(2);
    userFlat.Setk(kSurface, 0.3);
    userFlat.Setk(kSubSurface, 0.55);
    // Also two layers, but on a dual-layer profile; this is the combination that is turned into
    // Selby.
    GeoTunnel userDual = DualLayerTunnel(GeoTunnel::K_USER_SPECIFIED);
    userDual.SetNumLayers(2);
    PassResult r = RunPass({mair, userFlat, userDual}, 10, 5, GeoTunnel::K_OREILLY_AND_NEW);
    // Only the third tunnel is reported. The change to the first is silent, and the second keeps
    // its method.
    EXPECT_EQ(r.messages, std::vector<std::string>{UserKDualLayer(3)});
    EXPECT_EQ(r.data.GetTunnel(1).GetkDerivation(kSurface), GeoTunnel::K_OREILLY_AND_NEW);
    EXPECT_EQ(r.data.GetTunnel(2).GetkDerivation(kSurface), GeoTunnel::K_USER_SPECIFIED);
    // The value from below the surface, 0.55, has replaced the surface value of 0.3.
    EXPECT_EQ(r.data.GetTunnel(2).Getk(kSurface), 0.55);
    EXPECT_EQ(r.data.GetTunnel(3).GetkDerivation(kSurface), GeoTunnel::K_SELBY);

    // Tunnels before version 6: Selby on one layer gets two, the interface at the axis.
    GeoTunnel selby = SingleLayerTunnel(GeoTunnel::K_SELBY);
    // The axis levels differ between the ends, so the checks below prove that each end's interface
    // takes the level of its own end.
    selby.SetZCentreLine1(71.0);
    selby.SetZCentreLine2(69.5);
    PassResult s = RunPass({selby}, 5, 6, GeoTunnel::K_OREILLY_AND_NEW);
    // The notice for the whole file comes before the message for the tunnel.
    EXPECT_EQ(s.messages, (std::vector<std::string>{kOneMethod, SelbySingleLayer(1)}));
    EXPECT_EQ(s.data.GetTunnel(1).GetNumLayers(), 2);
    EXPECT_EQ(s.data.GetTunnel(1).GetSoilInterfaceLevel1(), 71.0);
    EXPECT_EQ(s.data.GetTunnel(1).GetSoilInterfaceLevel2(), 69.5);

    // Tunnels before version 9: New and Bowers needs a user-specified k below the surface.
    GeoTunnel bowers = SingleLayerTunnel(GeoTunnel::K_OREILLY_AND_NEW);
    bowers.SetSubSurfaceMethod(GeoTunnel::SSM_NEW_AND_BOWERS);
    bowers.SetkDerivation(kSubSurface, GeoTunnel::K_BOSCARDIN);
    bowers.Setk(kSubSurface, 0.9);
    PassResult b = RunPass({SingleLayerTunnel(GeoTunnel::K_OREILLY_AND_NEW), bowers}, 8, 6,
                           GeoTunnel::K_OREILLY_AND_NEW);
    EXPECT_EQ(b.messages, std::vector<std::string>{NewAndBowers(2)});
    EXPECT_EQ(b.data.GetTunnel(2).GetkDerivation(kSubSurface), GeoTunnel::K_USER_SPECIFIED);
    // The 0.9 is dropped with the method it belonged to, and k returns to the value of a newly
    // made tunnel.
    EXPECT_EQ(b.data.GetTunnel(2).Getk(kSubSurface), GeoTunnel().Getk(kSubSurface));
    EXPECT_TRUE(b.resultsToDelete);
}

// A tunnel record as files of version 4 held it: single-precision reals and one k method.
void WriteTunnelVersion4(CDataFile& f, int soilType, float interface2)
{
    // The two values of 80 are the axis levels, to which the interface is later moved, interface2
    // sets the second interface level, and 6 is the diameter.
    for (float v : {0.f, 100.f, 0.f, 0.f, 80.f, 80.f, 100.f, interface2, 100.f, 100.f, 6.f, 1.5f})
    {
        f.WriteFloat(v);
    }
    f.WriteInt(soilType);
    // The sub-surface value is written before the surface one, the reverse of the slot indices
    // kSurface = 0 and kSubSurface = 1.
    f.WriteFloat(0.5f); // k below the surface
    f.WriteFloat(0.4f); // k at the surface
    // Differs on purpose from the Selby of the old parameters module, so the test can tell which
    // of the two methods the tunnel ends with.
    f.WriteInt(GeoTunnel::K_BOSCARDIN);
    f.WriteEnd();
}

// Takes the same steps as the direct runs above, but from bytes: versions and the problem-wide
// method now come out of the module headers and records. With parameters of version 2 and tunnels
// of version 4, the method is copied first, and the repair for Selby on a single layer then acts
// on the copied method.
TEST(LegacyTunnels, AnOldFileGoesThroughEveryStepWhenItIsOpened)
{
    const Bytes bytes = BuildFile(kBinary,
                                  [](CDataFile& file)
                                  {
                                      // Parameters of version 2: problem type, k method, New and Bowers.
                                      WriteModule(file, Key::Parameters, 2, 1,
                                                  [](CDataFile& f)
                                                  {
                                                      f.WriteInt(GeoGroundelGeneral::TUNNEL);
                                                      f.WriteInt(GeoTunnel::K_SELBY);
                                                      // A problem-wide switch in this version; it ends up
                                                      // as the sub-surface method of the tunnels.
                                                      f.WriteBool(true);
                                                  });
                                      WriteModule(file, Key::Tunnels, 4, 2,
                                                  [](CDataFile& f)
                                                  {
                                                      WriteTunnelVersion4(f, 0, 100.f);
                                                      // Other soil type and an interface at 90 at the
                                                      // second end. The tunnel is still expected to be
                                                      // reported as single layer, like the first.
                                                      WriteTunnelVersion4(f, 2, 90.f);
                                                  });
                                  });
    const Opened opened = Open(bytes, kBinary);
    // Repairs and their messages do not make the opening incomplete.
    EXPECT_TRUE(opened.complete);
    EXPECT_EQ(opened.messages,
              (std::vector<std::string>{kOneMethod, SelbySingleLayer(1), SelbySingleLayer(2)}));
    ASSERT_EQ(opened.doc.data.NumTunnels(), 2);
    const GeoTunnel& first = opened.doc.data.GetTunnel(1);
    // The old record has no name, so one is made from the tunnel's number; the quotation marks are
    // part of the name.
    EXPECT_EQ(first.GetName(), "\"Tunnel 1\"");
    EXPECT_EQ(opened.doc.data.GetTunnel(2).GetName(), "\"Tunnel 2\"");
    EXPECT_EQ(first.GetSoilType(), GeoTunnel::COHESIVE);
    // Selby from the parameters has won over the Boscardin stored in the record.
    EXPECT_EQ(first.GetkDerivation(kSurface), GeoTunnel::K_SELBY);
    EXPECT_EQ(first.GetSubSurfaceMethod(), GeoTunnel::SSM_NEW_AND_BOWERS);
    EXPECT_EQ(first.GetNumLayers(), 2);
    // The stored 100 has been replaced by the axis level of 80.
    EXPECT_EQ(first.GetSoilInterfaceLevel2(), 80.0);
    EXPECT_EQ(first.GetDiameter(), 6.0);
}

// Imported displacements of old files, loose in their own module.
void WriteLooseDisplacements(CDataFile& file, int version, int count, const std::string& fileName)
{
    WriteModule(file, Key::ImportedDisplacements, version, count,
                [&](CDataFile& f)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        CImportedDisplacement({1.0 * i, 2.0, 100.0}, {0, 0, 0.001 * i}).Write(f);
                        f.WriteEnd();
                    }
                    // The name follows the last record and is left out altogether when empty, so a
                    // reader cannot count on it being there.
                    if (!fileName.empty())
                    {
                        f.WriteString(fileName);
                    }
                });
}

// The model has no set beforehand, so the reader has to make one and put all 100 displacements
// into it. The tunnel written after the module shows that reading goes on at the right place, with
// or without the trailing name.
TEST(LegacyImportedDisplacements, LooseDisplacementsGatherInTheFirstSet)
{
    for (const std::string fileName : {"levels.csv", ""})
    {
        const Bytes bytes = BuildFile(kBinary,
                                      [&](CDataFile& file)
                                      {
                                          WriteCurrentParameters(file);
                                          WriteLooseDisplacements(file, 1, 100, fileName);
                                          WriteOneTunnel(file);
                                      });
        const Opened opened = Open(bytes, kBinary);
        EXPECT_TRUE(opened.messages.empty());
        ASSERT_EQ(opened.doc.data.NumImportedDisplacementsSets(), 1);
        const auto& set = opened.doc.data.GetImportedDisplacementsSet(1);
        EXPECT_EQ(set.NumDisplacements(), 100);
        EXPECT_EQ(set.GetDisplacements().at(99).GetZdisplacement(), 0.099);
        EXPECT_EQ(set.GetFileName(), fileName);
        EXPECT_EQ(opened.doc.data.NumTunnels(), 1) << "the next module is read";
    }
}

// The first half drives the module by hand, because Open returns a document of its own and leaves
// no way to put a set into the model beforehand.
TEST(LegacyImportedDisplacements, ExistingSetTakesThemAndLaterGenerationsAreSkipped)
{
    GroundelData data;
    data.SetImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet("Survey"));
    const Bytes bytes =
        BuildFile(kBinary, [](CDataFile& file) { WriteLooseDisplacements(file, 1, 2, "a.csv"); });
    {
        // The data file keeps a pointer to this memory, so it has to be declared first and outlive
        // it.
        CFile memory(bytes);
        CDataFile file(&memory, kBinary);
        Tarvex::CProgTitles titles;
        // The file header has to be consumed before the first module header can be read; the count
        // and version that ReadData needs come from the latter.
        ASSERT_TRUE(Tarvex::ReadTarvexHeader(file, titles));
        CKeyParam header;
        ASSERT_TRUE(file.ReadHeader(header));
        GroundelDataLegacyImportedDisplacement module(data);
        // The result is 1 although the header counts two displacements, so it must not be taken
        // for the number read.
        EXPECT_EQ(module.ReadData(file, header.Count(), header.Version().Major()), 1);
        // The set that was there keeps its name and gains the displacements; no second one is
        // made.
        EXPECT_EQ(data.GetImportedDisplacementsSet(1).GetName(), "Survey");
        EXPECT_EQ(data.GetImportedDisplacementsSet(1).NumDisplacements(), 2);
    }

    // Version 2 is beyond what this module reads. It is passed over with a message, and not even
    // an empty set is left behind.
    const Opened later = Open(BuildFile(kBinary,
                                        [](CDataFile& file)
                                        {
                                            WriteCurrentParameters(file);
                                            WriteLooseDisplacements(file, 2, 2, "a.csv");
                                        }),
                              kBinary);
    EXPECT_EQ(later.messages, std::vector<std::string>{
                                  "The Imported Displacements format in this file is a later generation than "
                                  "that with which this version of Groundel is familiar. Imported "
                                  "Displacements will be skipped."});
    EXPECT_EQ(later.doc.data.NumImportedDisplacementsSets(), 0);
}

// In JSON the module's count of 2 is a count of elements, each holding an array of displacements,
// whereas the binary form counts the displacements themselves. The second element has no array; it
// is accepted silently and adds nothing, so the total of 2 comes from the first alone.
TEST(LegacyImportedDisplacements, JsonElementsHoldTheirDisplacements)
{
    const Bytes bytes = BuildFile(kJson,
                                  [](CDataFile& file)
                                  {
                                      WriteModule(file, Key::ImportedDisplacements, 1, 2,
                                                  [](CDataFile& f)
                                                  {
                                                      f.WriteObjectStart();
                                                      f.WriteArrayStart(974);
                                                      CImportedDisplacement({1, 1, 1}, {0, 0, 0.01}).Write(f);
                                                      CImportedDisplacement({2, 2, 2}, {0, 0, 0.02}).Write(f);
                                                      f.WriteArrayEnd();
                                                      f.WriteObjectEnd();
                                                      f.WriteObjectStart(); // an element without any
                                                      f.WriteObjectEnd();
                                                  });
                                  });
    const Opened opened = Open(bytes, kJson);
    EXPECT_TRUE(opened.messages.empty());
    ASSERT_EQ(opened.doc.data.NumImportedDisplacementsSets(), 1);
    EXPECT_EQ(opened.doc.data.GetImportedDisplacementsSet(1).NumDisplacements(), 2);
}

// Version 1 records hold ten numbers and no name, so names are made from the 1-based position,
// quotation marks included.
TEST(LegacyMines, MinesOfVersionOneAreNamed)
{
    const Bytes bytes = BuildFile(kBinary,
                                  [](CDataFile& file)
                                  {
                                      WriteCurrentParameters(file);
                                      WriteModule(file, Key::Mines, 1, 2,
                                                  [](CDataFile& f)
                                                  {
                                                      for (int mine = 0; mine < 2; ++mine)
                                                      {
                                                          for (int i = 0; i < 10; ++i)
                                                          {
                                                              // The values run from 1 to 10 without repeats, so a
                                                              // field taken from the wrong place gives a different
                                                              // number.
                                                              f.WriteFloat(1.0f + i);
                                                          }
                                                          f.WriteEnd();
                                                      }
                                                  });
                                  });
    const Opened opened = Open(bytes, kBinary);
    EXPECT_TRUE(opened.messages.empty());
    ASSERT_EQ(opened.doc.data.NumMines(), 2);
    EXPECT_EQ(opened.doc.data.GetMine(1).GetName(), "\"Mine 1\"");
    EXPECT_EQ(opened.doc.data.GetMine(2).GetName(), "\"Mine 2\"");
    EXPECT_EQ(opened.doc.data.GetMine(2).GetClosure(), 1.0);
}

// A curve record as module versions 4 and 5 held it, after what the module reads itself.
void WriteOldCurveBody(CDataFile& f, const std::string& name)
{
    f.WriteString(name);
    // The number of points, which must match the loop below.
    f.WriteInt(3);
    for (const Vec3<double>& p : {Vec3<double>{0, 0, 0.1}, Vec3<double>{1, 0, 0.05}, Vec3<double>{2, 0, 0.0}})
    {
        f.WriteDouble(p.x);
        f.WriteDouble(p.y);
        f.WriteDouble(p.z);
    }
    f.WriteInt(2);  // x order
    f.WriteInt(0);  // y order
    f.WriteInt(3);  // significant figures
    f.WriteChar(1); // editable
    f.WriteInt(0);  // direction as stored
    f.WriteChar(0); // surface only
    f.WriteInt(1);  // interpolation method
    f.WriteEnd();
}

// The header that some records of version 5 carry before their polynomial.
void WritePolynomialHeader(CDataFile& f)
{
    f.WriteInt(111112);
    f.WriteString("Surface polynomial");
    f.WriteInt(1);
    f.WriteInt(0);
}

TEST(LegacyCurves, OldCurveRecordsAreRead)
{
    // A new document already has standard curves. Their number is taken from a fresh model, so the
    // test does not depend on how many there are.
    const GroundelData fresh;
    const int standard = fresh.NumGMCurves(VERTICAL);
    const Bytes bytes = BuildFile(kBinary,
                                  [](CDataFile& file)
                                  {
                                      WriteCurrentParameters(file);
                                      WriteModule(file, Key::VerticalGMCurves, 4, 1,
                                                  [](CDataFile& f)
                                                  {
                                                      f.WriteInt(7); // dropped by the module
                                                      WriteOldCurveBody(f, "Four");
                                                  });
                                      // Version 5: the third record lacks the header the module
                                      // looks for, so the module stops there without a message.
                                      WriteModule(file, Key::HorizontalGMCurves, 5, 3,
                                                  [](CDataFile& f)
                                                  {
                                                      WritePolynomialHeader(f);
                                                      WriteOldCurveBody(f, "Five");
                                                      WritePolynomialHeader(f);
                                                      WriteOldCurveBody(f, "Five again");
                                                      // Starts with a string where the header's first
                                                      // integer is expected. The module declares three
                                                      // records but yields two.
                                                      WriteOldCurveBody(f, "Not read");
                                                  });
                                      WriteOneTunnel(file);
                                  });
    const Opened opened = Open(bytes, kBinary);
    EXPECT_TRUE(opened.complete);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    const GroundelData& m = opened.doc.data;
    ASSERT_EQ(m.NumGMCurves(VERTICAL), standard + 1);
    EXPECT_EQ(m.GetGMCurves(VERTICAL).back().GetName(), "Four");
    // The direction follows from the module the curve was read from; the body writes the same 0 in
    // both modules.
    EXPECT_EQ(m.GetGMCurves(VERTICAL).back().GetDirection(), VERTICAL);
    // Counting editable curves leaves out the standard ones, so 2 is exactly the curves from the
    // file.
    ASSERT_EQ(m.NumEditableGMCurves(HORIZONTAL), 2);
    EXPECT_EQ(m.GetGMCurves(HORIZONTAL).back().GetName(), "Five again");
    EXPECT_EQ(m.NumTunnels(), 1);
}

// Three independent cases share one file. The tunnel at the end proves that neither the unused
// graphic settings nor the old utility records throw off the modules behind them.
TEST(LegacyModules, OldGraphicSettingsAreLeftOldUtilityTablesClosedAndUnitsDefaulted)
{
    const Bytes bytes =
        BuildFile(kBinary,
                  [](CDataFile& file)
                  {
                      WriteCurrentParameters(file);
                      // The content is arbitrary, since settings of this version are not taken
                      // over and the model keeps its defaults.
                      WriteModule(file, Key::GraphicSettings, 19, 1, [](CDataFile& f) { f.WriteInt(12345); });
                      // Dimensions before version 2 start with their own version.
                      WriteModule(file, Key::UtilityDimensions, 1, 2,
                                  [](CDataFile& f)
                                  {
                                      for (const char* name : {"DN100", "DN150"})
                                      {
                                          f.WriteInt(1);
                                          // After the leading version the record matches what the
                                          // class writes today, so its own writer can be used.
                                          CUtilityDimension(true, name).Write(f);
                                          f.WriteEnd();
                                      }
                                  });
                      WriteOneTunnel(file);
                  });
    const Opened opened = Open(bytes, kBinary);
    EXPECT_TRUE(opened.complete);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    const GroundelData& m = opened.doc.data;
    EXPECT_EQ(m.GetGraphicSettings(), Tarvex::Data::CGraphicSettings());
    // The expected units come from the same defaults routine and not from a list here, so a change
    // of defaults does not break the test.
    CUnit defaults;
    Tarvex::GeoGlobal::SetGeoUnitDefaults(defaults);
    EXPECT_EQ(opened.doc.units, defaults) << "a file without units gets the default ones";
    ASSERT_EQ(m.NumEditableUtilityDimensions(), 2);
    EXPECT_EQ(m.GetUtilityDimensions().back().GetName(), "DN150");
    EXPECT_EQ(m.NumTunnels(), 1);
}

} // namespace

namespace
{

// A displacement line or polyline record as version 1 wrote it: no interpolate flag.
void WriteVersionOneItem(CDataFile& f, bool line)
{
    f.WriteObjectStart();
    f.WriteString(std::string_view(line ? "Old line" : "Old polyline"));
    f.WriteInt(1);      // surface type
    f.WriteBool(false); // calculate
    f.WriteBool(true);  // show
    f.WriteBool(false); // label
    if (line)
    {
        f.WriteVdouble3(Vec3<double>{0, 0, 0});
        f.WriteVdouble3(Vec3<double>{5, 0, 0});
    }
    else
    {
        f.WriteInt(2); // polyline
    }
    f.WriteInt(7);      // intervals
    f.WriteBool(false); // no results
    f.WriteObjectEnd();
}

} // namespace

// The absent flag has to read as true. Calculate is written as false and show as true, so a reader
// that expected the flag and slipped by one value would also upset the intervals or the next
// module.
TEST(LegacyDisplacementItems, VersionOneLinesAndPolylinesInterpolate)
{
    const Bytes bytes = BuildFile(kBinary,
                                  [](CDataFile& file)
                                  {
                                      WriteCurrentParameters(file);
                                      WriteModule(file, Key::DisplacementLines, 1, 1,
                                                  [](CDataFile& f) { WriteVersionOneItem(f, true); });
                                      WriteModule(file, Key::DisplacementPolylines, 1, 1,
                                                  [](CDataFile& f) { WriteVersionOneItem(f, false); });
                                      WriteOneTunnel(file);
                                  });
    const Opened opened = Open(bytes, kBinary);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    ASSERT_EQ(opened.doc.data.NumDisplacementLines(false), 1);
    ASSERT_EQ(opened.doc.data.NumDisplacementPolylines(false), 1);
    const auto& line = opened.doc.data.GetDisplacementLine(1);
    EXPECT_EQ(line.GetName(), "Old line");
    EXPECT_EQ(line.GetIntervalsAlongLine(), 7);
    EXPECT_FALSE(line.GetCalculate());
    EXPECT_TRUE(line.GetInterpolate_Imported_Displacement());
    const auto& polyline = opened.doc.data.GetDisplacementPolyline(1);
    EXPECT_EQ(polyline.GetPolyline(), 2);
    EXPECT_EQ(polyline.GetIntervalsAlongLine(), 7);
    EXPECT_TRUE(polyline.GetInterpolate_Imported_Displacement());
    EXPECT_EQ(opened.doc.data.NumTunnels(), 1) << "the next module is read";
}

// Makes the old file out of a current one by removing the flag's member, so everything else in it
// is what the present writer produces.
TEST(LegacyDisplacementItems, JsonItemsWithoutTheFlagInterpolate)
{
    Document doc;
    FillFullModel(doc);
    const Bytes saved = Save(doc, kJson);
    // The same file as written before the flag existed.
    nlohmann::json json = nlohmann::json::parse(saved.begin(), saved.end());
    int removed = 0;
    // The lambda calls itself through this variable, which is why it has a named std::function
    // type and captures by reference.
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node)
    {
        if (node.is_object())
        {
            // Erasing by key returns 0 or 1, which adds up to the number of flags found. It is
            // done before the children are visited, so no iterator is live when the object
            // changes.
            removed += static_cast<int>(node.erase("id9138"));
        }
        if (node.is_structured())
        {
            for (auto& child : node)
            {
                strip(child);
            }
        }
    };
    strip(json);
    // One for the line and one for the polyline. Without this check a renamed member would leave
    // the file unchanged, and the test would pass without testing anything.
    ASSERT_EQ(removed, 2);
    const std::string text = json.dump();
    const Opened opened = Open(Bytes(text.begin(), text.end()), kJson);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    ASSERT_EQ(opened.doc.data.NumDisplacementLines(false), 1);
    EXPECT_TRUE(opened.doc.data.GetDisplacementLine(1).GetInterpolate_Imported_Displacement());
    EXPECT_TRUE(opened.doc.data.GetDisplacementPolyline(1).GetInterpolate_Imported_Displacement());
    // The rest of the record is read as saved; only the missing flag is filled in.
    EXPECT_EQ(opened.doc.data.GetDisplacementLine(1).GetIntervalsAlongLine(), 40);
}

// Displacement modules from before results were stored by rows (points 1, lines 2): a record
// that carries results carries them one record per result, in both forms; they are kept.
TEST(LegacyDisplacementItems, ResultsStoredOneByOneAreKept)
{
    using Tarvex::Data::CDisplacementData;
    using Tarvex::Data::CDisplacementLine;
    using Tarvex::Data::CDisplacementPoint;
    // The result carries the point's own position and name, and the comparison at the end covers
    // the whole result and not only the displacement.
    Tarvex::Data::GeoDispResult result(5, 6, 100);
    result.SetDisplacement({0.001, 0.002, -0.0125});
    result.SetName("Old point");
    result.SetPointType(Tarvex::Data::GeoDispResult::DisplacementPointType);
    CDisplacementPoint point("Old point");
    point.SetPoint({5, 6, 100});
    // Stored under first index 1, with nothing under 0, while the line's result below is under 0.
    // The two checks on the point therefore show that the index survives the file.
    point.SetResult(1, 0, 0, result);
    CDisplacementLine line("Old line");
    line.SetIntervalsAlongLine(4);
    // A position along the line other than the first, so a reader that restarts the numbering at 0
    // would be caught.
    line.SetResult(0, 3, 0, result);
    for (int form : {kBinary, kJson})
    {
        SCOPED_TRACE(form == kBinary ? "binary" : "json");
        const Bytes bytes =
            BuildFile(form,
                      [&](CDataFile& file)
                      {
                          WriteCurrentParameters(file);
                          // ResultRecords makes the present writer use the old layout, one record
                          // per result. The module version has to agree with it, as it is what
                          // tells the reader which layout to expect.
                          WriteModule(file, Key::DisplacementPoints, 1, 1,
                                      [&](CDataFile& f)
                                      { point.Write(f, true, true, CDisplacementData::ResultRecords); });
                          WriteModule(file, Key::DisplacementLines, 2, 1,
                                      [&](CDataFile& f)
                                      { line.Write(f, true, true, CDisplacementData::ResultRecords); });
                          WriteOneTunnel(file);
                      });
        const Opened opened = Open(bytes, form);
        EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
        ASSERT_EQ(opened.doc.data.NumDisplacementPoints(false), 1);
        ASSERT_EQ(opened.doc.data.NumDisplacementLines(false), 1);
        EXPECT_EQ(opened.doc.data.GetDisplacementPoint(1).GetResultFromPosition(1, 0, 0), result);
        // The result must not turn up under index 0 as well.
        EXPECT_FALSE(opened.doc.data.GetDisplacementPoint(1).ResultsExist(0));
        EXPECT_EQ(opened.doc.data.GetDisplacementLine(1).GetResultFromPosition(0, 3, 0), result);
        EXPECT_TRUE(opened.doc.data.ResultsExist(-1));
        EXPECT_EQ(opened.doc.data.NumTunnels(), 1) << "the next module is read";
    }
}
