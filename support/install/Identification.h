#pragma once

#include "support/version/VersionBlock.h"

#include <memory>
#include <string>

namespace Helmid::Installation
{

enum EReleaseState
{
    RELEASE_STATE_UNKNOWN = 0,
    RELEASE_STATE_DEVELOPMENT = 1,
    RELEASE_STATE_ALPHA = 2,
    RELEASE_STATE_BETA = 3,
    RELEASE_STATE_RELEASE_CANDIDATE = 4,
    RELEASE_STATE_RELEASE = 5,
};

// Which product and version an installation holds, read from the version information of the
// "application.avf" file beside the module, or one folder above it.
class CIdentification
{
public:
    // An empty module path identifies the running program.
    explicit CIdentification(const std::string& module);
    virtual ~CIdentification();

    bool isValid() const { return m_bValid; }
    bool isPostwick() const { return m_bPostwick; }
    std::string getProductName() const;
    const std::string& getAVF() const { return m_sAVF; }
    const std::string& getProductVersion() const { return m_sProductVersion; }
    const std::string& getVersionLabel() const { return m_sVersionLabel; }
    const std::string& getSpecialBuild() const { return m_sSpecialBuild; }
    const std::string& getPrivateBuild() const { return m_sPrivateBuild; }
    EReleaseState getReleaseState() const { return m_eReleaseState; }
    const VersionNumbers& getFileVersion() const { return m_vFileVersion; }
    const VersionNumbers& getProductVersionNumbers() const { return m_vProductVersion; }

    static EReleaseState releaseStateFrom(const std::string& specialBuild);

private:
    bool m_bValid = false;
    bool m_bPostwick = false;
    std::string m_sModule;
    std::string m_sAVF;
    std::string m_sProductName;
    std::string m_sProductVersion;
    std::string m_sVersionLabel;
    std::string m_sSpecialBuild;
    std::string m_sPrivateBuild;
    EReleaseState m_eReleaseState = RELEASE_STATE_UNKNOWN;
    VersionNumbers m_vFileVersion;
    VersionNumbers m_vProductVersion;
};

// The running program's identification, created on first use (any thread) and released by
// Helmid::CVersionBlock::uninitialise.
std::shared_ptr<CIdentification> getIdentification();
std::string getIdentifiedProductName();

} // namespace Helmid::Installation

namespace Helmid::Util
{
// The identified product name, else the name given to initialise.
std::string getApplicationName();
} // namespace Helmid::Util
