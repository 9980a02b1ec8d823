#pragma once

// What the utility dimensions and acceptance criteria tables share: specific and generic
// utilities name their records by number, so deleting rows deletes the utilities that name
// them (after a question) and renumbers the others, and inserting rows renumbers them. The
// utilities' changes are logged with the rows' own, so that one undo puts all back.

#include "groundel/core/tables/TableViewBase.h"
#include "groundel/core/tables/Undoable.h"

#include <string>
#include <vector>

namespace Groundel::Tables
{

// The kind of record the utilities refer to: the questions (both kinds, specific only,
// generic only) and the model's operations on the references.
struct SUtilityReferenceKind
{
    const char* bothQuestion;
    const char* specificQuestion;
    const char* genericQuestion;
    int (GroundelData::*count)() const;
    std::string (*name)(const GroundelData&, int);
    bool (GroundelData::*anySpecific)(int&, int&, int, int) const;
    bool (GroundelData::*anyGeneric)(int&, int&, int, int) const;
    void (GroundelData::*adjustForDeletion)(std::vector<int>&, std::vector<int>&, int, int);
    void (GroundelData::*adjustForInsertion)(int, int);
    int (CUtility::*get)() const;
    void (CUtility::*set)(int);
};

class CUtilityReferenceUpkeep
{
public:
    CUtilityReferenceUpkeep(CGroundelTableView& table, const SUtilityReferenceKind& kind) : m_table(table), m_kind(kind)
    {
    }

    // The table's ValidateMove: the results question, then on deletion the question about
    // referring utilities.
    bool ValidateMove(int type, int first, int last);

private:
    bool ValidateDelete(int first, int last);
    // Utilities whose reference differs from `before` are logged as replaced.
    void LogChanged(const std::vector<int>& specificBefore, const std::vector<int>& genericBefore);

    CGroundelTableView& m_table;
    const SUtilityReferenceKind& m_kind;
};

} // namespace Groundel::Tables
