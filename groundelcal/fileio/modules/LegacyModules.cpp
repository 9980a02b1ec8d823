// The readers that bring records of older files up to date while they are read: tunnels of
// the days of one problem-wide k derivation, loose imported displacements, unnamed mines.

#include "groundelcal/fileio/modules/BaseModelModules.h"
#include "groundelcal/fileio/modules/SourceModules.h"

#include "tvutil/strings/ServeString.h"

#include <fmt/printf.h>
#include <nlohmann/json.hpp>

using Tarvex::FileIO::CDataFile;

namespace
{


// These constants are text numbers for ServeString. This text is filled with a word and then a
// number, as in "Tunnel" and 3, so it must keep a string place followed by an integer place.
constexpr unsigned kNameFormat = 101;
// This text takes the tunnel number as its only argument.
constexpr unsigned kUserKDualLayer = 102;
constexpr unsigned kAttewellRenamed = 103;
constexpr unsigned kSelbyNeedsDualLayer = 104;
// This text takes the tunnel number first and then the name of the derivation method. The order
// must stay in step with the call.
constexpr unsigned kDualLayerMethod = 105;
constexpr unsigned kUnknownKDerivation = 106;
constexpr unsigned kNewAndBowersNeedsUserK = 107;
constexpr unsigned kOneKDerivation = 108;

constexpr Tarvex::JsonNameID kIdImportedDisplacements = 974;

// The soil differs from the ground at either end (a NaN level counts as different).
bool IsDualLayerProfile(const GeoTunnel& tunnel)
{
    // The levels are compared exactly, without a tolerance, and a difference at one end is enough:
    // ground at 10.0 and soil interface at 9.999 already counts as two layers.
    return !(tunnel.GetSoilInterfaceLevel1() == tunnel.GetGroundLevel1()) ||
           !(tunnel.GetSoilInterfaceLevel2() == tunnel.GetGroundLevel2());
}

bool IsKDerivation(int method)
{
    // The test needs the enumeration to keep these two methods as its lowest and highest values. A
    // method added outside them would be taken for an unknown one and replaced.
    return method >= GeoTunnel::K_OREILLY_AND_NEW && method <= GeoTunnel::K_SELBY;
}

// Whether a text is the next value of a binary file, without moving on.
bool NextIsText(const CDataFile& file)
{
    Tarvex::FileIO::CFile& raw = file.File();
    const std::uint64_t start = raw.GetPosition();
    std::string text;
    const bool isText = Tarvex::FileIO::ReadStringFromFile(raw, text);
    // The position is put back whether or not the read succeeded, since a failed attempt may also
    // have moved it.
    raw.Seek(start);
    return isText;
}

} // namespace

// Runs the update steps in a fixed order, each under its own test of T or P, and later steps build
// on what earlier ones left in the tunnels. With T = 4 and P = 2 all of them run; with T = 9 and P
// = 6 none does. A missing parameters module gives P = -1 and so counts as older than any version
// tested. The tunnels and the general options must already be in the model.
void GroundelDataTunnels::ReadLegacyTunnels(const CDataFile& file, int tunnelsVersion, int parametersVersion,
                                            bool& resultsToDelete)
{
    if (file.IsJson())
    {
        return;
    }
    // These two index the pairs of k values and k derivations that a tunnel holds.
    constexpr int kSurface = 0;
    constexpr int kSubSurface = 1;
    const int T = tunnelsVersion;
    const int P = parametersVersion;
    // The number can be taken once, because the steps replace tunnels at their places and never
    // add or remove one.
    const int n = m_data.NumTunnels();
    GeoGroundelGeneral& general = m_data.GetGeneral();
    const auto say = [this](const std::string& text) { DisplayMessageBox(text, kOkBox, 0); };
    // Every change goes through a copy that is stored back at its place.
    const auto change = [this](int i, const auto& edit)
    {
        GeoTunnel tunnel = m_data.GetTunnel(i);
        edit(tunnel);
        m_data.SetTunnel(i, tunnel);
    };

    if (T < 7)
    {
        say(ServeString(kOneKDerivation));
    }
    // The problem-wide method is copied into every tunnel below (not for parameters of
    // version 3, which kept the tunnels' own); one that names no method would leave the tunnels
    // without a valid one, so it is checked in files of version 4 too.
    if ((P < 3 || P == 4) && !IsKDerivation(general.GetkDerivation()))
    {
        say(ServeString(kUnknownKDerivation));
        // The correction goes into the general record itself, so the copy into the tunnels further
        // down picks up a valid method.
        general.SetkDerivation(GeoTunnel::K_OREILLY_AND_NEW);
    }
    if (P < 3)
    {
        for (int i = 1; i <= n; ++i)
        {
            change(i,
                   [](GeoTunnel& t)
                   {
                       // Values beyond either end are moved to the nearest end, and values between
                       // the two are kept.
                       if (t.GetSoilType() < GeoTunnel::COHESIVE)
                           t.SetSoilType(GeoTunnel::COHESIVE);
                       else if (t.GetSoilType() > GeoTunnel::GRANULAR)
                           t.SetSoilType(GeoTunnel::GRANULAR);
                   });
        }
    }
    if (P < 5)
    {
        // Setting two layers here decides what happens in the step for P below 6. With P = 4 and a
        // user-specified method, each tunnel gets two layers and the user's method at the surface;
        // that later step then turns it into Selby if the profile has two layers, or else copies
        // the subsurface k to the surface.
        if (general.GetkDerivation() == GeoTunnel::K_USER_SPECIFIED)
        {
            for (int i = 1; i <= n; ++i)
            {
                change(i, [](GeoTunnel& t) { t.SetNumLayers(2); });
            }
        }
        // This is the same set of versions that had its method checked above: below 3, or exactly
        // 4.
        if (P != 3)
        {
            const GeoTunnel::ESubSurfaceMethod method =
                general.GetNewAndBowers() != 0 ? GeoTunnel::SSM_NEW_AND_BOWERS : GeoTunnel::SSM_MAIR_ET_AL;
            for (int i = 1; i <= n; ++i)
            {
                change(i,
                       [&](GeoTunnel& t)
                       {
                           t.SetkDerivation(kSurface, general.GetkDerivation());
                           t.SetSubSurfaceMethod(method);
                       });
            }
        }
        // The tunnels are searched first so that the message appears once, however many of them
        // use the method. The search has to follow the copy above to see the final methods.
        bool attewell = false;
        for (int i = 1; i <= n; ++i)
        {
            attewell =
                attewell || m_data.GetTunnel(i).GetkDerivation(kSurface) == GeoTunnel::K_OREILLY_AND_NEW;
        }
        if (attewell)
        {
            say(ServeString(kAttewellRenamed));
        }
        for (int i = 1; i <= n; ++i)
        {
            const GeoTunnel& t = m_data.GetTunnel(i);
            const GeoTunnel::EkDerivation method = t.GetkDerivation(kSurface);
            // Only a message is given here; the tunnel stays as it is. It must come before the
            // step for P below 6, which replaces Mair, so that the text names the method the file
            // had. The lower bound also keeps the index into the name table from falling below the
            // first method.
            if (method >= GeoTunnel::K_OREILLY_AND_NEW && method <= GeoTunnel::K_MAIR_ET_AL &&
                IsDualLayerProfile(t))
            {
                say(fmt::sprintf(ServeString(kDualLayerMethod), i, GeoTunnel::K_DERIVATION_STRINGS[method]));
            }
        }
    }
    if (T < 5)
    {
        for (int i = 1; i <= n; ++i)
        {
            // Any name the tunnel has at this point is overwritten, so this must stay limited to
            // the old versions.
            change(i, [i](GeoTunnel& t) { t.SetName(fmt::sprintf(ServeString(kNameFormat), "Tunnel", i)); });
        }
    }
    if (P < 6)
    {
        for (int i = 1; i <= n; ++i)
        {
            change(i,
                   [&](GeoTunnel& t)
                   {
                       if (t.GetkDerivation(kSurface) == GeoTunnel::K_MAIR_ET_AL)
                       {
                           t.SetkDerivation(kSurface, GeoTunnel::K_OREILLY_AND_NEW);
                       }
                       else if (t.GetkDerivation(kSurface) == GeoTunnel::K_USER_SPECIFIED &&
                                t.GetNumLayers() > 1)
                       {
                           if (IsDualLayerProfile(t))
                           {
                               say(fmt::sprintf(ServeString(kUserKDualLayer), i));
                               t.SetkDerivation(kSurface, GeoTunnel::K_SELBY);
                           }
                           else
                           {
                               // The soil interface lies at ground level at both ends, so there is
                               // no upper layer to treat apart and one k is used for both places.
                               t.Setk(kSurface, t.Getk(kSubSurface));
                           }
                       }
                   });
        }
    }
    if (T < 6)
    {
        for (int i = 1; i <= n; ++i)
        {
            change(
                i,
                [&](GeoTunnel& t)
                {
                    // Selby needs two layers. The step above sets Selby only on tunnels that
                    // already have more than one, so this catches those that got the method from
                    // the file or from the general options.
                    if (t.GetkDerivation(kSurface) == GeoTunnel::K_SELBY && t.GetNumLayers() < 2)
                    {
                        say(fmt::sprintf(
                                "Tunnel %i refers to single layer soil and the Selby method to derive k.  ",
                                i) +
                            ServeString(kSelbyNeedsDualLayer));
                        t.SetNumLayers(2);
                        // A single-layer tunnel has no interface level of its own to rely on, so
                        // the interface is placed at the tunnel's centre line at each end.
                        t.SetSoilInterfaceLevel1(t.GetZCentreLine1());
                        t.SetSoilInterfaceLevel2(t.GetZCentreLine2());
                    }
                });
        }
    }
    if (T < 9)
    {
        // The value comes from a newly made tunnel, so updated tunnels start from the same k as
        // new ones.
        const double newTunnelK = GeoTunnel().Getk(kSubSurface);
        for (int i = 1; i <= n; ++i)
        {
            change(i,
                   [&](GeoTunnel& t)
                   {
                       // This has to follow the step that copies the general method, because that
                       // step may just have switched the tunnel to New and Bowers.
                       if (t.GetSubSurfaceMethod() == GeoTunnel::SSM_NEW_AND_BOWERS &&
                           t.GetkDerivation(kSubSurface) != GeoTunnel::K_USER_SPECIFIED)
                       {
                           say(fmt::sprintf(ServeString(kNewAndBowersNeedsUserK), i));
                           t.SetkDerivation(kSubSurface, GeoTunnel::K_USER_SPECIFIED);
                           t.Setk(kSubSurface, newTunnelK);
                           // The flag is only ever set here and never cleared, so the caller must
                           // give it a starting value.
                           resultsToDelete = true;
                       }
                   });
        }
    }
}

void GroundelDataMines::AssignNamesToLegacyFiles(int version)
{
    if (version >= 2)
    {
        return;
    }
    // The loop covers every mine in the model, not just those read last, so mines that were there
    // before are renamed as well.
    for (int i = 1; i <= m_data.NumMines(); ++i)
    {
        GeoMine mine = m_data.GetMine(i);
        mine.SetName(fmt::sprintf(ServeString(kNameFormat), "Mine", i));
        m_data.SetMine(i, mine);
    }
}

// Reads the displacements through the common array reader, then the trailing file name if there is
// one, and returns the result of the array reader alone. If the generation check fails, it returns
// 0 before anything is read.
int GroundelDataLegacyImportedDisplacement::ReadDataElement(const CDataFile& file, int count, int version)
{
    if (!CheckLaterGeneration(version))
    {
        return 0;
    }
    const int result = ReadDataElementArray(file, count, version);
    // Old files follow the displacements with the name of the file they came from. When the
    // module ends right after them there is no name to read, and the last record's end step
    // may already have left the module: the name is read only when a text comes next.
    if (file.PeekModuleEnd())
    {
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
    }
    else if (NextIsText(file))
    {
        // The name must be read even when there is no set to receive it, so that the file moves
        // past it. In that case it goes into this local set and is dropped.
        Tarvex::Data::CImportedDisplacementsSet scratch;
        Tarvex::Data::CImportedDisplacementsSet& set =
            m_data.NumImportedDisplacementsSets() > 0 ? m_data.GetImportedDisplacementsSet(1) : scratch;
        set.ReadFileName(file);
        // The end is tested again because reading the name has moved the position.
        if (file.PeekModuleEnd())
        {
            Tarvex::FileIO::_ReadToEnd(file.File(), 2);
        }
    }
    file.SetModHeadZero();
    return result;
}

// In a binary file one call reads one displacement, while in a JSON file one call reads the whole
// array. A missing array is not an error: nothing is added and 1 is returned.
int GroundelDataLegacyImportedDisplacement::ReadDataElementRecord(const CDataFile& file, int /*version*/)
{
    if (file.IsBinary())
    {
        ReadImportedData(file);
        return 1;
    }
    if (!file.SelectCurrentArray(kIdImportedDisplacements))
    {
        return 1;
    }
    for (const Tarvex::FileIO::JsonValue& element : file.GetCurrentRJObject())
    {
        // Each element is made the current object before reading and finished after it; the array
        // itself is finished only after the loop.
        file.SetCurrentRJObject(element);
        ReadImportedData(file);
        file.FinishCurrentObject(true);
    }
    file.FinishCurrentArray(true);
    return 1;
}

void GroundelDataLegacyImportedDisplacement::ReadImportedData(const CDataFile& file)
{
    Tarvex::Data::CImportedDisplacement displacement;
    displacement.Read(file);
    Tarvex::FileIO::ReadToElementEnd(file);
    if (m_data.NumImportedDisplacementsSets() == 0)
    {
        // All loose displacements are gathered in set 1, which is made when the first one arrives.
        // Later ones find it and are added to it.
        m_data.SetImportedDisplacementsSet(1, Tarvex::Data::CImportedDisplacementsSet());
    }
    m_data.GetImportedDisplacementsSet(1).AddDisplacement(displacement);
}
