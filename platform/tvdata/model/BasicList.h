#pragma once

#include <string>
#include <vector>

namespace Tarvex::Data
{

// A list of object numbers (from 1) with a text form: numbers and ranges separated by commas
// ("1, 3, 5-8"), or "all" (any case) for every object. Entries() holds the numbers in text
// order with two markers of its own: AllMarker for "all", RangeMarker between the two ends of
// a range.
class CBasicList
{
public:
    static constexpr int AllMarker = -2;
    static constexpr int RangeMarker = -3;

    CBasicList() = default;
    explicit CBasicList(const std::string& text) { SetText(text); }

    // Parses the text. Pieces that are neither a positive number, a range of two positive
    // numbers nor "all" are dropped; the text kept is the normalised form of what was taken.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }

    bool IsEmpty() const { return m_entries.empty(); }
    bool IsAll() const;
    const std::vector<int>& Entries() const { return m_entries; }

    // Whether object n is in the list. "all" includes every n from 1, up to `max` when max > 0.
    bool IsIncluded(int n, int max = 0) const;
    // The numbers of the list in ascending order, each once; "all" stands for 1 .. max.
    std::vector<int> Numbers(int max) const;

    void Add(int n);

    bool operator==(const CBasicList& o) const { return m_entries == o.m_entries; }

private:
    void RebuildText();

    std::vector<int> m_entries;
    std::string m_text;
};

} // namespace Tarvex::Data
