/*
 * Keeps the record numbers that specific and generic utilities hold in step when rows of the table
 * they refer to are inserted or deleted. ValidateMove is the entry: it asks the results question,
 * then renumbers for an insertion or hands a deletion to ValidateDelete. Both paths open the
 * table's move batch, copy the reference numbers, let the model adjust them and log the utilities
 * whose number changed, in that order. The member pointers in m_kind let the same steps serve
 * different record kinds.
 */
#include "groundel/core/tables/UtilityReferences.h"

#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;

namespace
{

template <class R>
std::vector<int> ReferencesOf(const std::vector<R>& utilities, int (CUtility::*get)() const)
{
    std::vector<int> numbers;
    numbers.reserve(utilities.size());
    for (const R& u : utilities)
    {
        numbers.push_back((u.*get)());
    }
    return numbers;
}

// The model has already renumbered in place, so the record as it was is rebuilt by setting the old
// number back just long enough for UndoableSet to log it; the adjusted copy then replaces it. For
// a reference that went from 5 to 4, the log gets the record with 5 and the list ends with 4.
template <class R>
void LogChangedOf(CUndoRedoManager& log, std::vector<R>& utilities, const std::vector<int>& before,
                  int (CUtility::*get)() const, void (CUtility::*set)(int))
{
    for (std::size_t i = 0; i < utilities.size() && i < before.size(); ++i)
    {
        if ((utilities[i].*get)() != before[i])
        {
            R adjusted = utilities[i];
            (utilities[i].*set)(before[i]);
            UndoableSet(log, utilities, static_cast<int>(i + 1), adjusted);
        }
    }
}

// A number listed twice would delete two utilities, the second being the successor of the first.
// {4, 2, 4} becomes {2, 4}, which ValidateDelete walks backwards.
std::vector<int> SortedUnique(std::vector<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

void CUtilityReferenceUpkeep::LogChanged(const std::vector<int>& specificBefore, const std::vector<int>& genericBefore)
{
    GroundelData& m = m_table.Model();
    CUndoRedoManager& log = m_table.Doc().UndoLog();
    LogChangedOf(log, m.GetSpecificUtilities(), specificBefore, m_kind.get, m_kind.set);
    LogChangedOf(log, m.GetGenericUtilities(), genericBefore, m_kind.get, m_kind.set);
}

bool CUtilityReferenceUpkeep::ValidateMove(int type, int first, int last)
{
    if (type == 2)
    {
        return false;
    }
    // The results question comes first, whatever the move.
    if (!m_table.InlineResultsQuestion())
    {
        return false;
    }
    if (type == 1)
    {
        return ValidateDelete(first, last);
    }
    if (type == 4)
    {
        GroundelData& m = m_table.Model();
        m_table.OpenMoveBatch();
        // Copied before the model shifts the numbers, or LogChanged would find no difference to
        // log.
        const std::vector<int> specific = ReferencesOf(m.GetSpecificUtilities(), m_kind.get);
        const std::vector<int> generic = ReferencesOf(m.GetGenericUtilities(), m_kind.get);
        (m.*m_kind.adjustForInsertion)(first, last - first + 1);
        LogChanged(specific, generic);
    }
    return true;
}

bool CUtilityReferenceUpkeep::ValidateDelete(int first, int last)
{
    GroundelData& m = m_table.Model();
    // A reversed range means the single row first, and one past the end stops at the last record:
    // with 5 records, 3..1 becomes 3..3 and 4..9 becomes 4..5.
    last = std::min(last < first ? first : last, (m.*m_kind.count)());
    int specific = 0;
    int specificRecord = 0;
    int generic = 0;
    int genericRecord = 0;
    // Both searches run before either flag is tested, because the combined question needs names
    // from both. The numbers they fill in are read only where the matching flag is true.
    const bool specificRefers = (m.*m_kind.anySpecific)(specific, specificRecord, first, last);
    const bool genericRefers = (m.*m_kind.anyGeneric)(generic, genericRecord, first, last);
    if (specificRefers || genericRefers)
    {
        std::string question;
        if (specificRefers && genericRefers)
        {
            question = fmt::sprintf(m_kind.bothQuestion, m.GetSpecificUtility(specific).GetName(),
                                    m_kind.name(m, specificRecord), m.GetGenericUtility(generic).GetName(),
                                    m_kind.name(m, genericRecord));
        }
        else if (specificRefers)
        {
            question = fmt::sprintf(m_kind.specificQuestion, m.GetSpecificUtility(specific).GetName(),
                                    m_kind.name(m, specificRecord));
        }
        else
        {
            question = fmt::sprintf(m_kind.genericQuestion, m.GetGenericUtility(generic).GetName(),
                                    m_kind.name(m, genericRecord));
        }
        // An answer other than yes leaves before the batch is opened or a reference changed.
        if (Tv::MessageBox(question, Tv::kYesNo) != Tv::kAnswerYes)
        {
            return false;
        }
    }
    m_table.OpenMoveBatch();
    const std::vector<int> specificBefore = ReferencesOf(m.GetSpecificUtilities(), m_kind.get);
    const std::vector<int> genericBefore = ReferencesOf(m.GetGenericUtilities(), m_kind.get);
    std::vector<int> specificListed;
    std::vector<int> genericListed;
    (m.*m_kind.adjustForDeletion)(specificListed, genericListed, first, last);
    // Logged while the lists still match the copies position by position; the deletions below end
    // that.
    LogChanged(specificBefore, genericBefore);
    CUndoRedoManager& log = m_table.Doc().UndoLog();
    // From the highest number down, so that the numbers still to delete stay where they were.
    const std::vector<int> specificSorted = SortedUnique(specificListed);
    for (auto it = specificSorted.rbegin(); it != specificSorted.rend(); ++it)
    {
        LogAndDelete(log, m.GetSpecificUtilities(), *it, *it);
    }
    const std::vector<int> genericSorted = SortedUnique(genericListed);
    for (auto it = genericSorted.rbegin(); it != genericSorted.rend(); ++it)
    {
        LogAndDelete(log, m.GetGenericUtilities(), *it, *it);
    }
    return true;
}

} // namespace Groundel::Tables
