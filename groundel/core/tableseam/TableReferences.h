#pragma once

// What the rail and stage tables share: the entries of a column or drop list that names
// records of another kind, and the reading back of a number cell that may still show its
// stored value rounded.

#include "tvwin/core/table/TableView.h"

#include <functional>
#include <string>
#include <vector>

namespace Groundel::Tables
{

// A reference list runs from 1 to the larger of the record count and the highest number a
// referring record holds, but never further than this above the count: a number read from a
// file may be huge. Numbers beyond that are listed after the run, each by itself.
inline constexpr int kReferenceListCap = 1000;

class CReferenceList
{
public:
    // `referenced`: the numbers the referring records hold; `name`: the name of record i
    // (1 <= i <= count), empty when it has none.
    CReferenceList(int count, const std::vector<int>& referenced, const std::function<std::string(int)>& name);

    const std::vector<std::string>& Texts() const { return m_texts; }
    int Size() const { return static_cast<int>(m_texts.size()); }
    // The 1-based position of a record number; 0 when it is not listed (below 1).
    int PositionOf(int number) const;
    // The record number of a 1-based position; 0 when there is none.
    int NumberAt(int position) const;

private:
    std::vector<std::string> m_texts;
    std::vector<int> m_numbers;
};

// The value of a number cell in stored units: the stored value when the cell still shows it
// as the table wrote it (so an untouched cell never stores its rounding), the cell's value /
// factor otherwise, and the stored value for a blank cell.
double CellOrStored(const Tarvex::CTableCore& table, int n, int field, double stored, double factor);

// The record number a combo cell over `list` names: the listed number, or `stored` while the
// cell shows nothing the list holds.
int CellReference(const Tarvex::CTableCore& table, int n, int field, const CReferenceList& list, int stored);

// A name as stored: without leading and trailing blanks.
std::string TrimmedName(const std::string& text);

} // namespace Groundel::Tables
