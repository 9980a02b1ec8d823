/*
 * Moves a model's display settings, titles and session history to and from a CDataFile, and keeps
 * the log behind undo and redo. Each Write and its Read walk the same fields in the same order,
 * because the binary form has only that order to tell them apart; the static lists of ids and the
 * titles' field table hold the order. The undo manager keeps two stacks of entries. Log fills the
 * undo stack during ordinary edits, while Replay moves the last step off one stack and points Log
 * at the other, so the applier's own edits become the inverse step.
 */
#include "tvdata/model/Settings.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/model/ModelNames.h"
#include "tvutil/units/Unit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

namespace Tarvex::Data
{

namespace
{

constexpr JsonNameID kSettingsObject = 9170;
constexpr StorageName kSmoothed{0, 9171};
constexpr StorageName kBackground{0, 9172};
constexpr StorageName kResultType{0, 9173};
constexpr StorageName kUtilityResultType{0, 9174};
constexpr JsonNameID kSessionObject = 9175;
// Version 21, in this order in the binary form.
constexpr StorageName kV21Ints[] = {{0, 9180}, {0, 9181}, {0, 9182}, {0, 9183}, {0, 9184}, {0, 9185},
                                    {0, 9186}, {0, 9187}, {0, 9188}, {0, 9189}, {0, 9190}, {0, 9191},
                                    {0, 9192}, {0, 9193}, {0, 9194}, {0, 9195}, {0, 9196}, {0, 9197},
                                    {0, 9198}, {0, 9199}, {0, 9214}};
// These come after the whole int list in a record. The last int has id 9214, above the ids here,
// so the position in a list and not the number sets the binary order.
constexpr StorageName kV21Doubles[] = {{0, 9200}, {0, 9201}, {0, 9202}, {0, 9203}, {0, 9204}, {0, 9205},
                                       {0, 9206}, {0, 9207}, {0, 9208}, {0, 9209}, {0, 9210}, {0, 9211},
                                       {0, 9212}, {0, 9213}};
constexpr StorageName kUser{0, 9176};
constexpr StorageName kOpened{0, 9177};
constexpr StorageName kSaved{0, 9178};
constexpr StorageName kSettingsProgramVersion{0, 9179};

// UTC time, as the closing Z says, so sessions saved in different time zones compare directly.
// tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01.
std::string Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

std::string UserName()
{
    // getenv gives null when the variable is unset, and a std::string must not be built from null;
    // the session then has an empty user.
    const char* u = std::getenv("USER");
    return u != nullptr ? u : "";
}

// Reads the four texts in the order WriteHistory writes them; the two must change together.
CHistory::SSession ReadSession(const FileIO::CDataFile& file)
{
    CHistory::SSession s;
    s.user = file.ReadString(kUser);
    s.opened = file.ReadString(kOpened);
    s.saved = file.ReadString(kSaved);
    s.programVersion = file.ReadString(kSettingsProgramVersion);
    return s;
}

} // namespace

int CGraphicSettings::GetDimension(int resultType)
{
    switch (resultType)
    {
    case 1:
    case 2:
    case 3:
    case 4: return 6;  // displacement
    case 5:
    case 12: return 13; // strain
    case 10:
    case 11: return 7; // stress
    default: return 0;
    }
}

bool CGraphicSettings::IsResultTypeDisplacement(int resultType)
{
    return resultType >= 1 && resultType <= 4;
}

// Type 5 is stored in per cent, so it is divided by 100 before the unit applies: with a conversion
// of 100, a stored 0.2 gives 0.2 * 100 * 0.01 = 0.2, and with a conversion of 1 it gives 0.002.
// Type 12 has the same dimension but gets the plain conversion.
double CGraphicSettings::ResultFactor(const CUnit& units, int resultType)
{
    constexpr int kPrincipalStrains = 5;
    constexpr double kRatioPerPercent = 0.01;
    const double factor = units.Conversion(GetDimension(resultType));
    return resultType == kPrincipalStrains ? factor * kRatioPerPercent : factor;
}

std::string CGraphicSettings::GetResultTypeTitle(int resultType)
{
    switch (resultType)
    {
    case 0: return "None";
    case 1: return "X Displacement";
    case 2: return "Y Displacement";
    case 3: return "Z Displacement";
    case 4: return "Horizontal Displacement";
    case 5: return "Principal Strains";
    case 10: return "Vertical Stress";
    case 11: return "Sum of Principal Stresses";
    case 12: return "Vertical Strain";
    // An unlisted type still gets a distinct title, for example "Result 7".
    default: return fmt::format("Result {}", resultType);
    }
}

const std::vector<std::string>& CGraphicSettings::UTILITY_DAMAGE_CRITERIA_STRINGS()
{
    static const std::vector<std::string> texts = {"None", "Rotation", "Pullout", "Strain: tension",
                                                   "Strain: compression", "Radius of curvature"};
    return texts;
}

const std::vector<std::string>& CGraphicSettings::RAIL_DAMAGE_CRITERIA_STRINGS()
{
    static const std::vector<std::string> texts = {"None", "Cant", "Twist (short base)", "Twist (long base)"};
    return texts;
}

// The version is ignored: the full set of version 21 fields is written whatever the caller asks
// for.
void CGraphicSettings::Write(FileIO::CDataFile& file, int /*version*/) const
{
    file.WriteObjectStart(kSettingsObject);
    file.WriteBool(kSmoothed, m_bSmoothed);
    file.WriteInt(kBackground, m_backgroundData);
    file.WriteInt(kResultType, m_resultType);
    file.WriteInt(kUtilityResultType, m_utilityDamageResultType);
    const int ints[] = {m_backgroundDataLabels, m_railDamageResultType, m_undeflected,      m_deflected,
                        m_displayNodes,         m_displayValues,        m_filledPolygons,   m_editContouringValues,
                        m_contourStyle,         m_rotationCentre,       m_transparent,      m_lighting,
                        m_perspective,          m_legendBackground,     m_ghostStatus,      m_labelBackground,
                        m_labelStyle,           m_wireFrame,            m_buildingDamageFill, m_buildingDamageBauble};
    // The one name left over is the last, used for the combined segments below. The assertion
    // compares only the counts; two swapped members would still compile and be stored under each
    // other's ids.
    static_assert(std::size(ints) == std::size(kV21Ints) - 1);
    for (std::size_t i = 0; i < std::size(ints); ++i)
    {
        file.WriteInt(kV21Ints[i], ints[i]);
    }
    file.WriteInt(kV21Ints[std::size(ints)], m_combinedSegments);
    const double doubles[] = {m_contourInterval, m_minValueToContour, m_maxValueToContour, m_xCentre,
                              m_yCentre,         m_baubleDiameter,    m_rotation[0],       m_rotation[1],
                              m_rotation[2],     m_pan[0],            m_pan[1],            m_pan[2],
                              m_zoomFactor,      m_deflectionScaleFactor};
    static_assert(std::size(doubles) == std::size(kV21Doubles));
    for (std::size_t i = 0; i < std::size(doubles); ++i)
    {
        file.WriteDouble(kV21Doubles[i], doubles[i]);
    }
    file.WriteObjectEnd();
}

CGraphicSettings& CGraphicSettings::Read(const FileIO::CDataFile& file, int version)
{
    // Read into a fresh record so that a failing read leaves no half-read settings behind,
    // and fields an older record lacks keep their defaults.
    CGraphicSettings g;
    g.m_bSmoothed = file.ReadBool(kSmoothed, false);
    g.m_backgroundData = file.ReadInt(kBackground);
    g.m_resultType = file.ReadInt(kResultType);
    g.m_utilityDamageResultType = file.ReadInt(kUtilityResultType);
    // A negative version, the default argument, means the current layout. A binary record older
    // than 21 does not hold these fields, so reading them would consume data that belongs to
    // whatever follows.
    if (file.IsJson() || version < 0 || version >= 21)
    {
        // The order must match the array in Write, with the combined segments in the last place.
        int* ints[] = {&g.m_backgroundDataLabels, &g.m_railDamageResultType, &g.m_undeflected,
                       &g.m_deflected,            &g.m_displayNodes,         &g.m_displayValues,
                       &g.m_filledPolygons,       &g.m_editContouringValues, &g.m_contourStyle,
                       &g.m_rotationCentre,       &g.m_transparent,          &g.m_lighting,
                       &g.m_perspective,          &g.m_legendBackground,     &g.m_ghostStatus,
                       &g.m_labelBackground,      &g.m_labelStyle,           &g.m_wireFrame,
                       &g.m_buildingDamageFill,   &g.m_buildingDamageBauble, &g.m_combinedSegments};
        static_assert(std::size(ints) == std::size(kV21Ints));
        for (std::size_t i = 0; i < std::size(ints); ++i)
        {
            // The storage starts with the member's default, which is what stays when a JSON record
            // lacks the field.
            Storage<int> value(kV21Ints[i], *ints[i]);
            file.ReadInt(value);
            *ints[i] = value.Get();
        }
        double* doubles[] = {&g.m_contourInterval, &g.m_minValueToContour, &g.m_maxValueToContour, &g.m_xCentre,
                             &g.m_yCentre,         &g.m_baubleDiameter,    &g.m_rotation[0],       &g.m_rotation[1],
                             &g.m_rotation[2],     &g.m_pan[0],            &g.m_pan[1],            &g.m_pan[2],
                             &g.m_zoomFactor,      &g.m_deflectionScaleFactor};
        static_assert(std::size(doubles) == std::size(kV21Doubles));
        for (std::size_t i = 0; i < std::size(doubles); ++i)
        {
            Storage<double> value(kV21Doubles[i], *doubles[i]);
            file.ReadDouble(value);
            *doubles[i] = value.Get();
        }
    }
    // This preference is not stored, so it is carried over from the current object; otherwise the
    // assignment below would reset it to 5.
    g.m_preferencesDecSigFigs = m_preferencesDecSigFigs;
    *this = g;
    return *this;
}

// The saved time stays empty until UpdateSession stamps it.
void CHistory::OpenSession(const std::string& programVersion)
{
    m_sessions.push_back({UserName(), Now(), std::string(), programVersion});
}

// Stamps whichever session is last, including one that came from ReadHistory if none was opened
// since. An empty history first gets a session, with no program version.
void CHistory::UpdateSession()
{
    if (m_sessions.empty())
    {
        OpenSession();
    }
    m_sessions.back().saved = Now();
}

namespace
{

// The texts of the titles with their stored names, in the stored order.
template <class Titles> auto TitleFields(Titles& t)
{
    namespace N = Names::Titles;
    // Being a template, this gives pointers to const texts for Write and to writable ones for
    // Read. The pointers refer into `t`, which must outlive the array. Reordering the pairs
    // changes the binary form.
    return std::array{std::pair{&N::kJobNumber, &t.m_jobNumber},     std::pair{&N::kInitials, &t.m_initials},
                      std::pair{&N::kJobTitle, &t.m_jobTitle},       std::pair{&N::kSubtitle, &t.m_subtitle},
                      std::pair{&N::kCalcHeading, &t.m_calcHeading}, std::pair{&N::kNotes, &t.m_notes},
                      std::pair{&N::kDateSaved, &t.m_dateSaved},     std::pair{&N::kChecker, &t.m_checker},
                      std::pair{&N::kDateChecked, &t.m_dateChecked}};
}

} // namespace

void CTitles::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Titles::kObject);
    for (const auto& [name, text] : TitleFields(*this))
    {
        file.WriteString(*name, *text);
    }
    file.WriteObjectEnd();
}

void CTitles::Read(const FileIO::CDataFile& file)
{
    for (const auto& [name, text] : TitleFields(*this))
    {
        // Seeded with the present text, so that a text missing from a JSON record is left
        // unchanged.
        Storage<std::string> stored(*name, *text);
        file.ReadString(stored);
        *text = stored.Get();
    }
}

void WriteHistory(FileIO::CDataFile& file, const CHistory& history)
{
    if (history.NumRecords() == 0)
    {
        return;
    }
    CKeyParam header = KeyInfo(Key::History);
    // The binary reader depends on this count to know how many sessions to read.
    header.SetCount(history.NumRecords());
    header.SetVersion(CVersion(CHistory::GetVersion(), CVersion().Minor()));
    file.WriteHeader(header, false);
    for (const CHistory::SSession& s : history.Sessions())
    {
        file.WriteObjectStart(kSessionObject);
        file.WriteString(kUser, s.user);
        file.WriteString(kOpened, s.opened);
        file.WriteString(kSaved, s.saved);
        file.WriteString(kSettingsProgramVersion, s.programVersion);
        file.WriteObjectEnd();
        file.WriteEnd(false);
    }
    file.WriteArrayEnd(0);
    file.WriteEnd(false);
}

// In JSON the number of elements decides and `count` is ignored; in binary a count of 0 or less
// reads nothing.
void ReadHistory(const FileIO::CDataFile& file, CHistory& history, int count)
{
    if (file.IsJson())
    {
        for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
        {
            // ReadSession looks in the file's current object, so each element must be made current
            // before it is read.
            file.SetCurrentRJObject(element);
            history.AddSession(ReadSession(file));
            file.FinishCurrentObject(true);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        history.AddSession(ReadSession(file));
        // Takes up the end that WriteHistory puts after each session, so the next read starts at
        // the next record.
        file.ReadEnd(false, false);
    }
}

} // namespace Tarvex::Data

namespace Tarvex
{

void CUndoRedoManager::Log(int id, int number, int count, const BaseEntity* entity)
{
    if (!m_enabled)
    {
        return;
    }
    std::shared_ptr<const BaseEntity> copy;
    if (entity != nullptr)
    {
        // The copy is taken at once, so later edits of the record cannot alter what was logged.
        copy.reset(entity->Clone());
    }
    // During a replay the entry goes to the opposite stack, and the redo stack is neither cleared
    // nor the undo stack trimmed: clearing would destroy the steps still waiting to be redone.
    if (m_target)
    {
        m_target->push_back({id, number, count, std::move(copy)});
        return;
    }
    m_undo.push_back({id, number, count, std::move(copy)});
    m_redo.clear();
    // A step is trimmed only once it is closed, so an open batch is never cut in two.
    if (id != kStartBatchID)
    {
        TrimToLimit();
    }
}

void CUndoRedoManager::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

void CUndoRedoManager::Enable(bool on)
{
    m_enabled = on;
    // Edits made while logging is off leave no entries, so older copies would no longer fit the
    // model when it is switched on again.
    if (!on)
    {
        Clear();
    }
}

void CUndoRedoManager::SetStepLimit(unsigned steps)
{
    m_stepLimit = steps;
    TrimToLimit();
}

// Walks back from a closing batch id until the depth returns to 0. For A, Start, B, Start, C, End,
// End the depth runs 1, 2, 2, 1, 1, 0 and the result is index 1. A last entry other than an end id
// is its own step.
std::size_t CUndoRedoManager::LastStepStart(const std::vector<SEntry>& side)
{
    if (side.empty())
    {
        return 0;
    }
    std::size_t i = side.size() - 1;
    if (side[i].id != kEndBatchID)
    {
        return i;
    }
    int depth = 0;
    for (;; --i)
    {
        depth += side[i].id == kEndBatchID ? 1 : (side[i].id == kStartBatchID ? -1 : 0);
        // Stopping at 0 also keeps the unsigned index from wrapping when an end has no matching
        // start.
        if (depth == 0 || i == 0)
        {
            return i;
        }
    }
}

// Counts a batch at its outermost start, so an open batch already counts as one. A, Start, B,
// Start, C, End, End makes 2 steps. The depth never drops below 0, so a stray end does not disturb
// the steps after it.
int CUndoRedoManager::CountSteps(const std::vector<SEntry>& side)
{
    int steps = 0;
    int depth = 0;
    for (const SEntry& e : side)
    {
        if (e.id == kStartBatchID)
        {
            steps += depth == 0 ? 1 : 0;
            ++depth;
        }
        else if (e.id == kEndBatchID)
        {
            depth = depth > 0 ? depth - 1 : 0;
        }
        else if (depth == 0)
        {
            ++steps;
        }
    }
    return steps;
}

// Removes whole steps from the old end of the undo stack; the redo stack is not limited. With a
// limit of 1 and the 2 steps A and Start, B, End, the excess is 1 and only A goes.
void CUndoRedoManager::TrimToLimit()
{
    int excess = CountSteps(m_undo) - static_cast<int>(m_stepLimit);
    while (excess-- > 0 && !m_undo.empty())
    {
        // The first step: one entry, or a batch to its matching end.
        std::size_t end = 1;
        if (m_undo.front().id == kStartBatchID)
        {
            int depth = 0;
            for (end = 0; end < m_undo.size(); ++end)
            {
                depth += m_undo[end].id == kStartBatchID ? 1 : (m_undo[end].id == kEndBatchID ? -1 : 0);
                if (depth == 0)
                {
                    break;
                }
            }
            // The loop stops on the matching end, and one more makes the range include it. Without
            // a match `end` is already the size, and the minimum keeps the range inside the
            // vector.
            end = std::min(end + 1, m_undo.size());
        }
        m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

void CUndoRedoManager::Replay(std::vector<SEntry>& from, std::vector<SEntry>* into)
{
    // A set target means a replay is running, so an applier that calls Undo or Redo has no effect.
    if (!m_enabled || from.empty() || m_target)
    {
        return;
    }
    const std::size_t start = LastStepStart(from);
    std::vector<SEntry> step(from.begin() + static_cast<std::ptrdiff_t>(start), from.end());
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(start), from.end());
    // The inverse step goes to the other side as one step, whatever the applier logs.
    m_target = into;
    into->push_back({kStartBatchID, 0, 0, nullptr});
    try
    {
        // Newest first, because each copy holds the record as it was before its own edit. Undoing
        // A then B applies B then A; the applier logs their inverses in that order, so a redo,
        // reversed again, applies A then B.
        for (auto it = step.rbegin(); it != step.rend(); ++it)
        {
            if (m_applier && it->id != kStartBatchID && it->id != kEndBatchID)
            {
                m_applier(*it);
            }
        }
    }
    catch (...)
    {
        // Closes the batch so that the edits already applied form a complete step, and resets the
        // target, without which later edits would be logged to the wrong stack. The step taken
        // from `from` is not put back.
        into->push_back({kEndBatchID, 0, 0, nullptr});
        m_target = nullptr;
        throw;
    }
    into->push_back({kEndBatchID, 0, 0, nullptr});
    m_target = nullptr;
}

void CUndoRedoManager::Undo()
{
    Replay(m_undo, &m_redo);
}

void CUndoRedoManager::Redo()
{
    Replay(m_redo, &m_undo);
    // Log does not trim during a replay, so the limit is applied here: if three steps are undone,
    // the limit is lowered to 2 and all three are redone, the oldest is dropped.
    TrimToLimit();
}

} // namespace Tarvex
