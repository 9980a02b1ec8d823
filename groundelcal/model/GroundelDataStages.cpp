// Stage logic of the model: counts, index mappings, names, membership, stage-dependent
// values, undo-logged stage edits and the references that stages hold.
#include "groundelcal/model/GroundelData.h"

#include "tvutil/strings/ServeString.h"

#include <fmt/printf.h>

#include <algorithm>

using Tarvex::Data::CBasicList;
using Tarvex::Data::Key;
using Tarvex::Data::KeyValue;

namespace
{

// Key handed to ServeString for the name that GetStageName gives both base stages, index 0 and
// index n + 1.
constexpr unsigned kBaseModelText = 3886;

// Length in characters of a UTF-8 text.
int CharacterCount(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a character begun earlier, so only the others are
    // counted. An "é" stored as C3 A9 counts once.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// ---- counts and mappings

int GroundelData::NumActualStages(bool withBase, bool enabledOnly) const
{
    // The base stage has no record and so no enabled flag; it is counted on request whatever
    // enabledOnly says. With 5 stages, 3 of them enabled, the count with the base is 4 for enabled
    // only and 6 otherwise.
    int count = withBase ? 1 : 0;
    if (enabledOnly)
    {
        const auto& stages = m_Stages.GetAll();
        count += static_cast<int>(
            std::count_if(stages.begin(), stages.end(), [](const CStage& s) { return s.GetEnabled(); }));
    }
    else
    {
        count += NumStageRecords();
    }
    return count;
}

int GroundelData::NumStages(bool withBase, bool enabledOnly) const
{
    const int count = NumActualStages(withBase, enabledOnly);
    // Smoothing repeats the whole set, base included. With 3 stages and the base that makes 8,
    // matching the indices 0 to 7.
    return Smoothing() ? 2 * count : count;
}

bool GroundelData::StageExists(int k) const
{
    const int n = NumStageRecords();
    return k >= 1 && (k <= n || (Smoothing() && k <= 2 * n));
}

// Shows how indices are laid out. With n = 3, index 0 is the base, 1 to 3 are the stages, 4 is the
// smoothed base and 5 to 7 are the smoothed stages. Code that turns a smoothed index into a record
// therefore subtracts n + 1.
bool GroundelData::IsBaseStage(int k) const
{
    return k == 0 || k == NumStageRecords() + 1;
}

int GroundelData::GetBaseStageIndex() const
{
    return GetUISmoothed() ? NumStageRecords() + 1 : 0;
}

// The alternate numbering has no place for a smoothed base, so smoothed stages follow the plain
// ones directly. With n = 3, index 5 means record 2 in the alternate numbering and record 1 in the
// usual one.
const CStage& GroundelData::GetStage(int k, bool alternate) const
{
    const int n = NumStageRecords();
    return m_Stages.Get(k <= n ? k : (alternate ? k - n : k - n - 1));
}

// Has to map indices exactly as the const overload does, or an edit would land on a different
// record from the one read.
CStage& GroundelData::GetStage(int k, bool alternate)
{
    const int n = NumStageRecords();
    return m_Stages.Get(k <= n ? k : (alternate ? k - n : k - n - 1));
}

// Turns a position among the enabled stages into a record number. If stage 2 of 4 is disabled,
// position 2 gives record 3. The result is 0 for either base index and also when fewer than e
// stages are enabled.
int GroundelData::GetStageIndexFromEnabledStageIndex(int e) const
{
    const int n = NumStageRecords();
    if (e <= 0 || e == n + 1)
    {
        return 0;
    }
    int enabled = 0;
    for (int i = 1; i <= n; ++i)
    {
        // The counter is advanced only after the enabled test succeeds, so disabled stages take up
        // no position.
        if (m_Stages.Get(i).GetEnabled() && ++enabled == e)
        {
            return i;
        }
    }
    return 0;
}

int GroundelData::MaxStageNameLength() const
{
    int longest = 0;
    for (const CStage& s : m_Stages.GetAll())
    {
        longest = std::max(longest, CharacterCount(s.GetName()));
    }
    // The 10 equals the length of "(Smoothed)", the suffix that GetStageName can add to a name.
    return longest + 10;
}

// With n = 3 and smoothing on, indices 5 to 7 give records 1 to 3. A result of 0 means that there
// is no record: a base stage, an index out of range, or a smoothed index while smoothing is off.
int GroundelData::StageRecordOfIndex(int k) const
{
    const int n = NumStageRecords();
    if (k >= 1 && k <= n)
    {
        return k;
    }
    if (Smoothing() && k >= n + 2 && k <= 2 * n + 1)
    {
        return k - n - 1;
    }
    return 0;
}

// ---- names and descriptions

std::string GroundelData::GetStageName(int k) const
{
    const int n = NumStageRecords();
    std::string name;
    if (IsBaseStage(k))
    {
        name = ServeString(kBaseModelText);
    }
    else if (const int record = StageRecordOfIndex(k); record > 0)
    {
        name = m_Stages.Get(record).GetName();
    }
    // Applies to the smoothed base as well, since n + 1 is above n.
    if (k > n)
    {
        name += "(Smoothed)";
    }
    return name;
}

void GroundelData::GetStageDescription(std::string& text, int k, bool withWord, bool withNumber) const
{
    const int n = NumStageRecords();
    const std::string name = GetStageName(k);
    if (IsBaseStage(k))
    {
        // A base stage has no record number, so withNumber is ignored for it.
        text = withWord ? "Stage: " + name : name;
        return;
    }
    // A smoothed stage shows the number of the stage it belongs to: with n = 3, index 6 is shown
    // as 2.
    const int m = k <= n ? k : k - n - 1;
    if (withWord && withNumber)
    {
        text = fmt::sprintf("Stage %i: %s", m, name);
    }
    else if (withWord)
    {
        text = fmt::sprintf("Stage: %s", name);
    }
    else if (withNumber)
    {
        text = fmt::sprintf("%i: %s", m, name);
    }
    else
    {
        text = name;
    }
}

void GroundelData::GetStagesDescriptions(bool all, std::vector<std::string>& list, bool withWord,
                                         bool withNumber, bool addAll) const
{
    const int n = NumStageRecords();
    int first = 0;
    int last = n;
    // With n = 3 and smoothing on, all gives indices 0 to 7. Without all, the list follows the
    // smoothed setting of the interface: 4 to 7 when it is on, 0 to 3 when it is off.
    if (all)
    {
        last = Smoothing() ? 2 * n + 1 : n;
    }
    else if (GetUISmoothed())
    {
        first = n + 1;
        last = 2 * n + 1;
    }
    list.clear();
    for (int k = first; k <= last; ++k)
    {
        std::string text;
        GetStageDescription(text, k, withWord, withNumber);
        list.push_back(std::move(text));
    }
    if (addAll)
    {
        list.emplace_back("All");
    }
}

// ---- membership and stage-dependent values

bool GroundelData::IsInStage(const CBasicList& (CStage::*list)() const, int number, int k) const
{
    // The base stage counts as containing each element and has no record to consult, so it must be
    // answered before the index is turned into a record number.
    if (IsBaseStage(k))
    {
        return true;
    }
    const int n = NumStageRecords();
    const int record = k <= n ? k : k - n - 1;
    if (!m_Stages.Exists(record))
    {
        return false;
    }
    return (m_Stages.Get(record).*list)().IsIncluded(number);
}

bool GroundelData::IsTunnelInStage(int tunnel, int k) const
{
    return IsInStage(&CStage::GetTunnels, tunnel, k);
}

bool GroundelData::IsPolygonalExcavationInStage(int excavation, int k) const
{
    return IsInStage(&CStage::GetPolygonalExcavations, excavation, k);
}

bool GroundelData::IsCircularExcavationInStage(int excavation, int k) const
{
    return IsInStage(&CStage::GetCircularExcavations, excavation, k);
}

double GroundelData::StageDependentOwnValue(int elementType, int element, int side) const
{
    switch (elementType)
    {
    case CStageProperty::TUNNEL:
        return GetTunnel(element).GetDiameter();
    // ==== excavations and ground-movement curves ====
    case CStageProperty::POLYGONAL_EXCAVATION:
    {
        // The level of the side's start vertex, or the last level for a side beyond them.
        const CPolygonalExcavation& e = GetPolygonalExcavation(element);
        // The test for no levels must come first, because std::clamp needs an upper bound no lower
        // than its lower one. With 4 levels, side 6 takes level 4 and side 0 takes level 1.
        return e.NumBaseLevels() == 0 ? 0.0 : e.GetBaseLevel(std::clamp(side, 1, e.NumBaseLevels()));
    }
    case CStageProperty::CIRCULAR_EXCAVATION:
        return GetCircularExcavation(element).GetBaseLevel();
    // ==== end of excavations and ground-movement curves ====
    default:
        return 0.0;
    }
}

double GroundelData::GetStageDependentProperty(int k, int elementType, int element, int property,
                                               int side) const
{
    bool takesPart = false;
    switch (elementType)
    {
    case CStageProperty::TUNNEL:
        takesPart = IsTunnelInStage(element, k);
        break;
    case CStageProperty::POLYGONAL_EXCAVATION:
        takesPart = IsPolygonalExcavationInStage(element, k);
        break;
    case CStageProperty::CIRCULAR_EXCAVATION:
        takesPart = IsCircularExcavationInStage(element, k);
        break;
    default:
        return 0.0;
    }
    // An element that is not in the stage starts from 0, but a stage property that applies to it
    // can still replace that value below.
    double value = takesPart ? StageDependentOwnValue(elementType, element, side) : 0.0;
    if (property != 0)
    {
        return value;
    }
    // The loop does not stop at a match, so when several properties apply, the last in the list
    // decides the value.
    for (const CStageProperty& p : m_StageProperties.GetAll())
    {
        // A property without values overrides nothing.
        if (p.NumValues() == 0 ||
            !p.AppliesTo(k, static_cast<CStageProperty::EElementType>(elementType), element))
        {
            continue;
        }
        const auto& values = p.GetValues();
        if (elementType == CStageProperty::POLYGONAL_EXCAVATION)
        {
            // Sides are numbered from 1 and values from 0. With 3 values, side 5 is held to 3 and
            // reads values[2]. The check for no values above keeps both this and front() from
            // reading an empty list.
            value = values[static_cast<std::size_t>(std::clamp(side, 1, p.NumValues()) - 1)];
        }
        else
        {
            value = values.front();
        }
    }
    return value;
}

// ---- undo-logged edits

void GroundelData::SetStageItem(Tarvex::CUndoRedoManager& undo, int k, const CStage& stage)
{
    const int n = NumStageRecords();
    if (k > n)
    {
        // A k past the end is stored at n + 1, and that position is logged rather than k, so that
        // undo finds the stage. With n = 3, a k of 9 logs and fills 4. The null record says that
        // there was nothing there before.
        undo.Log(KeyValue(Key::Stages), n + 1, 0, nullptr);
        m_Stages.Insert(n + 1, stage);
        return;
    }
    if (k < 1)
    {
        return;
    }
    // Logged before the change, while the record still holds the old stage.
    undo.Log(KeyValue(Key::Stages), k, 0, &m_Stages.Get(k));
    m_Stages.Set(k, stage);
}

void GroundelData::InsertStageItem(Tarvex::CUndoRedoManager& undo, int k, int count)
{
    // Nothing to insert logs nothing: a count of 0 would read as "remove stage k" on undo.
    if (count <= 0)
    {
        return;
    }
    // Past the end the stages are appended: the log names where they went, so that undoing
    // the step removes them.
    const int at = std::clamp(k, 1, NumStageRecords() + 1);
    // The negative count marks an insertion, in contrast to the positive count that closes a
    // deletion in DeleteStageRange.
    undo.Log(KeyValue(Key::Stages), at, -count, nullptr);
    m_Stages.Insert(at, count);
}

void GroundelData::DeleteStageItem(Tarvex::CUndoRedoManager& undo, int first, int last)
{
    DeleteStageRange(undo, first, last);
}

void GroundelData::DeleteStageRange(Tarvex::CUndoRedoManager& undo, int first, int last)
{
    const int n = NumStageRecords();
    if (first > n || first < 1 || last < first)
    {
        // Nothing is deleted, so nothing is logged: an empty batch would undo as a deletion.
        return;
    }
    // The whole range forms one batch: a copy request for each record while it is still in place,
    // then an entry with the first number and how many were logged. With n = 5, a range of 4 to 9
    // logs stages 4 and 5, closes with first 4 and count 2, and deletes 4 to 5.
    undo.Log(undo.StartBatchID(), 0, 0, nullptr);
    int logged = 0;
    for (int s = first; s <= last; ++s)
    {
        if (m_Stages.Exists(s))
        {
            undo.Log(KeyValue(Key::Stages), s, 0, &m_Stages.Get(s));
            ++logged;
        }
    }
    undo.Log(KeyValue(Key::Stages), first, logged, nullptr);
    undo.Log(undo.EndBatchID(), 0, 0, nullptr);
    m_Stages.Delete(first, std::min(last, n));
}

void GroundelData::ClearStageItem(Tarvex::CUndoRedoManager& undo, int k, int count)
{
    if (!m_Stages.Exists(k))
    {
        return;
    }
    if (count > 0)
    {
        // Several stages go: log every one of them so that the step can be undone whole.
        DeleteStageRange(undo, k, k + count);
        return;
    }
    undo.Log(undo.StartBatchID(), 0, 0, nullptr);
    undo.Log(KeyValue(Key::Stages), k, 0, &m_Stages.Get(k));
    m_Stages.Delete(k);
    undo.Log(undo.EndBatchID(), 0, 0, nullptr);
}

// ---- references

const CBasicList* GroundelData::StageList(const CStage& stage, int moduleId)
{
    switch (moduleId)
    {
    case MOD_TUNNELS:
        return &stage.GetTunnels();
    case MOD_POLYGONAL_EXCAVATIONS:
        return &stage.GetPolygonalExcavations();
    case MOD_CIRCULAR_EXCAVATIONS:
        return &stage.GetCircularExcavations();
    case MOD_IMPORTED_DISPLACEMENTS:
        return &stage.GetImportedDisplacementSets();
    default:
        // Stages keep no list for other modules; StagesRefer tests for this null and skips them.
        return nullptr;
    }
}

namespace
{

// Whether a list that is not just "all" includes any object from first to last.
bool NamesAnyOf(const CBasicList& list, int first, int last)
{
    // A list of "all" names no particular object, so it does not count as a reference. An empty
    // range, as when nothing lies above the last number, is answered here too.
    if (list.GetText() == "all" || last < first)
    {
        return false;
    }
    const std::vector<int> numbers = list.Numbers(last);
    return std::any_of(numbers.begin(), numbers.end(),
                       [first, last](int v) { return v >= first && v <= last; });
}

} // namespace

// Stage numbers are added to whatever the vector already holds, and the result only tells whether
// it is non-empty. Pass an empty vector, or earlier entries will make the answer true.
bool GroundelData::StagesRefer(int moduleId, int first, int last, std::vector<int>& stages) const
{
    for (int s = 1; s <= NumStageRecords(); ++s)
    {
        const CBasicList* list = StageList(m_Stages.Get(s), moduleId);
        if (list && NamesAnyOf(*list, first, last))
        {
            stages.push_back(s);
        }
    }
    return !stages.empty();
}

bool GroundelData::StagesReferAbove(int moduleId, int last, std::vector<int>& stages) const
{
    // Covers the objects after last up to the current record count. With last = 4 and 6 records it
    // looks for 5 and 6; with 4 records the range is 5 to 4 and nothing is found.
    return StagesRefer(moduleId, last + 1, NumRecord(moduleId), stages);
}

// Follows the same rule as StagesRefer: the vector is not cleared, and entries already in it make
// the result true.
bool GroundelData::StagePropertiesRefer(int moduleId, int first, int last, std::vector<int>& properties) const
{
    if (moduleId == MOD_TUNNELS)
    {
        for (int p = 1; p <= NumStageProperties(); ++p)
        {
            const CStageProperty& prop = m_StageProperties.Get(p);
            if (prop.GetElementType() == CStageProperty::TUNNEL && NamesAnyOf(prop.GetRefs(), first, last))
            {
                properties.push_back(p);
            }
        }
    }
    return !properties.empty();
}

bool GroundelData::StagePropertiesReferAbove(int moduleId, int last, std::vector<int>& properties) const
{
    return StagePropertiesRefer(moduleId, last + 1, NumRecord(moduleId), properties);
}
