/*
 * Builds the entry list through which a table cell refers to a record by number, and turns cell
 * contents back into stored values. CReferenceList keeps texts and numbers in step, so a combo
 * position read from the table goes through NumberAt to become the record number that
 * CellReference returns.
 */
#include "groundel/core/tableseam/TableReferences.h"

#include "tvutil/format/NumFormat.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Groundel::Tables
{

// With count 3 and references {5, 2000} the cap is 1003, so the run is 1 to 5 and 2000 follows at
// position 6. References below 1 get no entry.
CReferenceList::CReferenceList(int count, const std::vector<int>& referenced,
                               const std::function<std::string(int)>& name)
{
    count = std::max(0, count);
    const int cap = count + kReferenceListCap;
    int run = count;
    // A set, so that repeated far references give one entry, in ascending order.
    std::set<int> beyond;
    for (int r : referenced)
    {
        if (r > cap)
        {
            beyond.insert(r);
        }
        else
        {
            run = std::max(run, r);
        }
    }
    for (int i = 1; i <= run; ++i)
    {
        const std::string text = i <= count ? name(i) : std::string();
        m_texts.push_back(text.empty() ? fmt::sprintf("%i", i) : text);
        m_numbers.push_back(i);
    }
    for (int r : beyond)
    {
        m_texts.push_back(fmt::sprintf("%i", r));
        m_numbers.push_back(r);
    }
    // The list is never left empty; without records it offers the number 1.
    if (m_texts.empty())
    {
        m_texts.emplace_back("1");
        m_numbers.push_back(1);
    }
}

int CReferenceList::PositionOf(int number) const
{
    const auto it = std::find(m_numbers.begin(), m_numbers.end(), number);
    return number < 1 || it == m_numbers.end() ? 0 : static_cast<int>(it - m_numbers.begin()) + 1;
}

int CReferenceList::NumberAt(int position) const
{
    return position >= 1 && position <= Size() ? m_numbers[static_cast<std::size_t>(position - 1)] : 0;
}

double CellOrStored(const Tarvex::CTableCore& table, int n, int field, double stored, double factor)
{
    const double shown = table.GetDoubleFieldValue(n, field);
    if (!std::isfinite(shown) || factor == 0)
    {
        return stored;
    }
    // Written as the table writes a number, so that a large value compares alike too.
    const std::string asWritten = Tarvex::FixedText(stored * factor, std::max(0, table.Field(field).decimals));
    // With factor 1 and two decimals, a stored 1.236 shows as 1.24; equal text returns 1.236.
    return table.GetFieldText(n, field) == asWritten ? stored : shown / factor;
}

int CellReference(const Tarvex::CTableCore& table, int n, int field, const CReferenceList& list, int stored)
{
    const int number = list.NumberAt(table.GetComboFieldValue(n, field));
    return number != 0 ? number : stored;
}

std::string TrimmedName(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace Groundel::Tables
