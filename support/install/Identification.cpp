/*
 * Works out which product and version an installation holds by finding application.avf near a
 * module and copying the fields of its version block. The constructor does all the reading once,
 * and the getters only return what it stored. One shared instance for the running program sits in
 * the library state behind identificationLock, and the product name functions at the end go
 * through it.
 */
#include "support/install/Identification.h"

#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/file/FileUtil.h"
#include "support/locate/Locator.h"
#include "support/version/LibraryState.h"

#include <cstdio>

namespace Helmid::Installation
{
namespace
{
// The numbers as the traces show them; a list that is not four numbers is reported here too.
std::string versionText(const VersionNumbers& vVersion)
{
    HELMID_ASSERT(vVersion.size() == 4);
    return CVersionBase::formatVersion(vVersion);
}
} // namespace

CIdentification::CIdentification(const std::string& module) : m_sModule(module)
{
    Prerelease::trace("Helmid::Installation::CIdentification::CIdentification(%s)\n",
                      ("Module=\"" + module + "\"").c_str());
    // This location needs only the module path, not an identification, so building the shared
    // instance does not call back into getIdentification.
    if (m_sModule.empty())
        m_sModule = Locator::getLocation(Locator::LOCATION_FILE_MODULE);

    // The names are joined without a slash, so both folders must come back ending in one. The
    // first hit wins: a file beside the module hides one a folder higher.
    const std::string folder = HelmidFile::getDirectory(m_sModule);
    for (const std::string& candidate :
         {folder + "application.avf", HelmidFile::getParentDirectory(folder) + "application.avf"})
    {
        if (HelmidFile::fileExists(candidate))
        {
            m_sAVF = candidate;
            break;
        }
    }
    Prerelease::trace("** sAVF = \"%s\"\n", m_sAVF.c_str());

    CVersionBlockDynamic block(m_sAVF);
    m_bValid = block.isValid();
    // An invalid block leaves the texts and number lists empty and the release state at
    // RELEASE_STATE_UNKNOWN.
    if (!m_bValid)
        return;

    m_sProductName = block.getStringValue("ProductName");
    HELMID_ASSERT_TEXT(!m_sProductName.empty(), "!m_sProductName.IsEmpty()");
    Prerelease::trace("** ProductName = \"%s\"\n", m_sProductName.c_str());

    m_sProductVersion = block.getStringValue("ProductVersion");
    HELMID_ASSERT_TEXT(!m_sProductVersion.empty(), "!m_sProductVersion.IsEmpty()");
    Prerelease::trace("** ProductVersion (String) = \"%s\"\n", m_sProductVersion.c_str());

    m_vProductVersion = block.getProductVersion();
    HELMID_ASSERT(m_vProductVersion.size() == 4);
    Prerelease::trace("** ProductVersion (Number) = %s\n", versionText(m_vProductVersion).c_str());

    m_vFileVersion = block.getFileVersion();
    HELMID_ASSERT(m_vFileVersion.size() == 4);
    Prerelease::trace("** FileVersion (Number) = %s\n", versionText(m_vFileVersion).c_str());

    // Numbers 5, 2, 1, 0 give the label "5.2". The size is tested here as well, because the
    // indexing below needs two entries.
    if (m_vProductVersion.size() >= 2)
        m_sVersionLabel = std::to_string(m_vProductVersion[0]) + "." + std::to_string(m_vProductVersion[1]);
    Prerelease::trace("** VersionLabel (String) = \"%s\"\n", m_sVersionLabel.c_str());

    m_sPrivateBuild = block.getStringValue("PrivateBuild");
    Prerelease::trace("** PrivateBuild (String) = \"%s\"\n", m_sPrivateBuild.c_str());
    m_sSpecialBuild = block.getStringValue("SpecialBuild");
    Prerelease::trace("** SpecialBuild (String) = \"%s\"\n", m_sSpecialBuild.c_str());

    // Both comparisons are exact and case-sensitive.
    m_eReleaseState = releaseStateFrom(m_sSpecialBuild);
    m_bPostwick = m_sProductName == "Postwick";
}

CIdentification::~CIdentification() = default;

std::string CIdentification::getProductName() const
{
    // Callers must check isValid first, as getIdentifiedProductName does.
    HELMID_ASSERT(isValid());
    return m_sProductName;
}

EReleaseState CIdentification::releaseStateFrom(const std::string& specialBuild)
{
    if (specialBuild == "Development")
        return RELEASE_STATE_DEVELOPMENT;
    if (specialBuild == "Alpha")
        return RELEASE_STATE_ALPHA;
    if (specialBuild == "Beta")
        return RELEASE_STATE_BETA;
    if (specialBuild == "Release Candidate")
        return RELEASE_STATE_RELEASE_CANDIDATE;
    if (specialBuild == "Release")
        return RELEASE_STATE_RELEASE;
    // Any other text ends here, an empty one or "beta" in small letters included.
    return RELEASE_STATE_UNKNOWN;
}

std::shared_ptr<CIdentification> getIdentification()
{
    auto& s = detail::state();
    // Held while the object is built, so two threads cannot create two. The constructor takes
    // cacheLock inside it through the module location; code that holds cacheLock must therefore
    // not ask for the identification.
    std::lock_guard lock(s.identificationLock);
    if (!s.identification)
        s.identification = std::make_shared<CIdentification>(std::string());
    // The caller gets its own reference, so the object outlives a release of the shared one.
    return s.identification;
}

std::string getIdentifiedProductName()
{
    const auto identification = getIdentification();
    return identification->isValid() ? identification->getProductName() : std::string();
}

} // namespace Helmid::Installation

namespace Helmid::Util
{
std::string getApplicationName()
{
    const std::string identified = Installation::getIdentifiedProductName();
    // An empty name covers both an invalid identification and a valid one without a product name.
    return identified.empty() ? CVersionBlock::getApplicationName() : identified;
}
} // namespace Helmid::Util
