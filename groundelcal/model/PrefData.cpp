/*
 * Holds the user's preferences in memory and moves them to and from the application profile. Reset
 * sets the defaults, saving writes each value under a text key, and restoring reads the same keys
 * with a fallback for a missing one, mostly the value held at that moment, so the state before a
 * restore matters. Flags travel as 0 or 1 and real numbers as text. The derived class runs the
 * base step first in each operation and then handles its own extra value, the displacement
 * tolerance, in the same section.
 */
#include "groundelcal/model/PrefData.h"

#include "support/registry/Settings.h"

#include <fmt/format.h>

#include <charconv>
#include <string>
#include <system_error>

namespace Tarvex::Data
{

namespace
{

namespace Settings = Helmid::Settings;

const char* const kTip = "Tip";

bool ReadFlag(const std::string& section, const char* name, bool current)
{
    // A stored number other than 0 counts as true; the current flag goes in as 1 or 0 to serve as
    // the default.
    return Settings::getProfileInt(section, name, current ? 1 : 0) != 0;
}

void WriteFlag(const std::string& section, const char* name, bool value)
{
    Settings::writeProfileInt(section, name, value ? 1 : 0);
}

// Real values are kept as C-locale text, the shortest that reads back to the same value of
// their own precision (so a float keeps exactly its single-precision value).
template <class T> T ReadReal(const std::string& section, const char* name, T current)
{
    // The empty default makes a missing key look like an empty value, and both end in the fallback
    // below.
    const std::string text = Settings::getProfileString(section, name, std::string());
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "0.002" is taken, while "0.002 m" stops at the space,
    // leaves ptr short of end and gives the current value. A number out of range for T sets ec and
    // is refused in the same way.
    return (ec == std::errc() && ptr == end && !text.empty()) ? value : current;
}

template <class T> void WriteReal(const std::string& section, const char* name, T value)
{
    Settings::writeProfileString(section, name, fmt::format("{}", value));
}

} // namespace

CPrefData::CPrefData()
{
    // Inside a constructor this call reaches CPrefData::Reset even while a derived object is being
    // built, so the derived tolerance gets its first value from its member initialiser.
    Reset();
}

CPrefData::CPrefData(const CPrefData& other) : IJSONPrefData(other), m_NumFormat(other.m_NumFormat) {}

CPrefData& CPrefData::operator=(const CPrefData& other)
{
    m_NumFormat = other.m_NumFormat;
    return *this;
}

void CPrefData::Reset()
{
    m_NumFormat.SetFormat(Util::Decimal);
    m_NumFormat.SetDecDecPla(5, false);
    m_NumFormat.SetEngSigFig(5);
    m_NumFormat.SetSciSigFig(5);
    m_bWelcome = true;
    m_bSave = true;
    m_iSaveValue = 10;
    m_bSaveFileAfterAnalysis = false;
    m_bWizard = true;
    m_bUndo = true;
    m_uUndoSteps = 1000;
    m_bOpenFileNewInstance = true;
    m_bJSONLossless = false;
    m_bJSONDimensions = false;
    m_bSendApplicationLogs = true;
    m_bAutoplay = true;
    m_bParallelThreading = true;
}

void CPrefData::SaveToRegistry()
{
    const std::string& s = m_sSectionName;
    WriteFlag(kTip, "StartUp", m_bWelcome);
    WriteFlag(s, "Save", m_bSave);
    // With saving off the stored interval is 0, whatever m_iSaveValue holds at the time.
    Settings::writeProfileInt(s, "Timed Backup Interval", m_bSave ? m_iSaveValue : 0);
    WriteFlag(s, "Save File After Analysis", m_bSaveFileAfterAnalysis);
    WriteFlag(s, "New Model Wizard", m_bWizard);
    // A constant whatever the current kind is, in step with the restore, which sets decimal
    // without reading this key.
    Settings::writeProfileString(s, "Numeric Format", "DECIMAL");
    Settings::writeProfileInt(s, "Engineering Figures", EngSigFig());
    Settings::writeProfileInt(s, "Decimal Places", DecDecPla());
    Settings::writeProfileInt(s, "Scientific Figures", SciSigFig());
    // Written as a float, so a threshold of 0.1f is stored as "0.1" and not with the longer digits
    // of its double value.
    WriteReal<float>(s, "Zero Value", Zero());
    WriteFlag(s, "Undo", m_bUndo);
    Settings::writeProfileInt(s, "Undo Steps", static_cast<int>(m_uUndoSteps));
    WriteFlag(s, "Open File In New Instance", m_bOpenFileNewInstance);
    WriteFlag(s, "Save JSON data in lossless form", GetJSONLossless());
    WriteFlag(s, "Parameter dimensions in JSON files", GetJSONDimensions());
    WriteFlag(s, "Send application performance logs", m_bSendApplicationLogs);
    WriteFlag(s, "Autoplay", m_bAutoplay);
    WriteFlag(s, "Perform consolidation analyses using parallel solver", m_bParallelThreading);
}

void CPrefData::RestoreFromRegistry()
{
    const std::string& s = m_sSectionName;
    m_bWelcome = ReadFlag(kTip, "StartUp", m_bWelcome);
    m_bSave = ReadFlag(s, "Save", m_bSave);
    // The interval depends on the flag just read. When it is on, a missing key gives 10 rather
    // than the current value; when it is off, the interval becomes 0 without a read, matching what
    // saving stores.
    if (m_bSave)
        m_iSaveValue = Settings::getProfileInt(s, "Timed Backup Interval", 10);
    else
        m_iSaveValue = 0;
    m_bSaveFileAfterAnalysis = ReadFlag(s, "Save File After Analysis", m_bSaveFileAfterAnalysis);
    m_bWizard = ReadFlag(s, "New Model Wizard", m_bWizard);
    // The stored kind is not read back: the preferences always show decimal numbers.
    m_NumFormat.SetFormat(Util::Decimal);
    SetEngSigFig(Settings::getProfileInt(s, "Engineering Figures", EngSigFig()));
    SetDecDecPla(Settings::getProfileInt(s, "Decimal Places", DecDecPla()));
    SetSciSigFig(Settings::getProfileInt(s, "Scientific Figures", SciSigFig()));
    SetZero(ReadReal<float>(s, "Zero Value", Zero()));
    m_bUndo = ReadFlag(s, "Undo", m_bUndo);
    m_uUndoSteps =
        static_cast<unsigned>(Settings::getProfileInt(s, "Undo Steps", static_cast<int>(m_uUndoSteps)));
    m_bOpenFileNewInstance = ReadFlag(s, "Open File In New Instance", m_bOpenFileNewInstance);
    m_bJSONLossless = ReadFlag(s, "Save JSON data in lossless form", GetJSONLossless());
    m_bJSONDimensions = ReadFlag(s, "Parameter dimensions in JSON files", GetJSONDimensions());
    m_bSendApplicationLogs = ReadFlag(s, "Send application performance logs", m_bSendApplicationLogs);
    m_bAutoplay = ReadFlag(s, "Autoplay", m_bAutoplay);
    m_bParallelThreading =
        ReadFlag(s, "Perform consolidation analyses using parallel solver", m_bParallelThreading);
}

Util::CNumFormat CPrefData::NumFormat(int kind) const
{
    // A kind outside the three cases keeps 0 digits and still yields a format.
    int digits = 0;
    switch (kind)
    {
    case Util::Engineering:
        digits = EngSigFig();
        break;
    case Util::Decimal:
        digits = DecDecPla();
        break;
    case Util::Scientific:
        digits = SciSigFig();
        break;
    default:
        break;
    }
    // Passing through float gives the same threshold as Zero(): a double 0.1 becomes about
    // 0.1000000015.
    const double zero = static_cast<double>(static_cast<float>(m_NumFormat.Zero()));
    Util::CNumFormat format(kind, digits, zero, false);
    if (kind == Util::Decimal)
        format.SetForceDec(true);
    return format;
}

CSinkelGroundelPrefData::CSinkelGroundelPrefData() = default;

CSinkelGroundelPrefData::CSinkelGroundelPrefData(const CSinkelGroundelPrefData& other)
    : CPrefData(other), m_dImportedDispTolerance(other.m_dImportedDispTolerance)
{
}

CSinkelGroundelPrefData& CSinkelGroundelPrefData::operator=(const CSinkelGroundelPrefData& other)
{
    CPrefData::operator=(other);
    m_dImportedDispTolerance = other.m_dImportedDispTolerance;
    return *this;
}

void CSinkelGroundelPrefData::Reset()
{
    CPrefData::Reset();
    m_dImportedDispTolerance = c_DefaultImportedDispTolerance;
}

void CSinkelGroundelPrefData::SaveToRegistry()
{
    CPrefData::SaveToRegistry();
    WriteReal<double>(GetSectionName(), "Imported Disp Tolerance", m_dImportedDispTolerance);
}

void CSinkelGroundelPrefData::RestoreFromRegistry()
{
    CPrefData::RestoreFromRegistry();
    // A missing or unreadable text keeps the tolerance held so far. A negative number is accepted,
    // since it asks for a relative tolerance.
    m_dImportedDispTolerance =
        ReadReal<double>(GetSectionName(), "Imported Disp Tolerance", m_dImportedDispTolerance);
}

} // namespace Tarvex::Data
