#pragma once

#include <string>
#include <vector>

namespace Tarvex::Data
{

// A list of object numbers (from 1) with a text form: numbers and ranges separated by commas
// ("1, 3, 5-8"), or "all" (any case) for every object. Entries() holds the numbers in text
// order with two markers of its own: AllMarker for "all", RangeMarker between the two ends of
// a range.
//
// The user types lists in a second form, the one the tables and dialogs show: numbers separated
// by blanks, "a to b" for a range, "all" and "none" ("1 11 12 to 72"). SetString reads that form
// (and the comma form) strictly; String writes it.
class CBasicList
{
public:
    static constexpr int AllMarker = -2;
    static constexpr int RangeMarker = -3;

    CBasicList() = default;
    explicit CBasicList(const std::string& text) { SetText(text); }
    // From a typed text (SetString); a text that cannot be read gives the empty list.
    CBasicList(const std::string& text, int options) { SetString(text, options); }

    // Parses the text. Pieces that are neither a positive number, a range of two positive
    // numbers nor "all" are dropped; the text kept is the normalised form of what was taken.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }

    // Reads a typed list: numbers from 1 separated by blanks or commas, ranges "a to b" or
    // "a-b", "all", or "none" alone; a blank text is the empty list. Returns false, leaving the
    // list empty, when any part of the text cannot be read. `options` is reserved (0).
    bool SetString(const std::string& text, int options = 0);
    // The list as the user types it: "1 11 12 to 72", "all", or "none" when it is empty.
    std::string String() const;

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
