/*
 * Holds the state behind a combo box whose items carry integer keys: either an item is selected,
 * or the edit text stands alone and may be read as a number. Typing drops the selection at once;
 * when focus leaves, the text is compared with the items again and may restore it. Reading the key
 * takes the selection first and falls back on the typed number. Bounds are tested when focus
 * leaves.
 */
#include "vistane/core/dialogs/KeyComboLogic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace Tarvex
{

namespace
{
// Compares the first `length` characters only; a string shorter than that never matches.
bool EqualNoCase(const std::string& a, const std::string& b, std::size_t length)
{
    if (a.size() < length || b.size() < length)
    {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        // tolower is undefined for negative values, so characters beyond ASCII must pass through
        // unsigned char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}
} // namespace

void CKeyComboLogic::SetNumeric(bool numeric)
{
    // Drops both bounds whichever way the mode is set, so call this before SetLo or SetHi.
    m_bNumeric = numeric;
    m_bLo = m_bHi = false;
}

void CKeyComboLogic::SetLo(int lo)
{
    m_bNumeric = m_bLo = true;
    m_lo = lo;
}

void CKeyComboLogic::SetHi(int hi)
{
    m_bNumeric = m_bHi = true;
    m_hi = hi;
}

void CKeyComboLogic::SetRange(int lo, int hi)
{
    SetLo(lo);
    SetHi(hi);
}

void CKeyComboLogic::ResetRange()
{
    m_bNumeric = true;
    m_bLo = m_bHi = false;
}

void CKeyComboLogic::Clear()
{
    m_items.clear();
    m_selection = -1;
    m_editText.clear();
    m_matchedLength = 0;
}

int CKeyComboLogic::AddItem(const std::string& text, int key)
{
    m_items.push_back({text, key});
    return static_cast<int>(m_items.size()) - 1;
}

void CKeyComboLogic::SetCurSel(int index)
{
    // A bad index only deselects: the edit text and the matched length stay.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
    {
        m_selection = -1;
        return;
    }
    m_selection = index;
    m_editText = m_items[static_cast<std::size_t>(index)].text;
    // Makes the next backspace count as a deletion: after "Default" (7) is selected, "Defaul" (6)
    // is reported without a search.
    m_matchedLength = static_cast<int>(m_editText.size());
}

int CKeyComboLogic::SetCurData(int key)
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].key == key)
        {
            SetCurSel(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    m_selection = -1;
    m_editText = std::to_string(key);
    return -1;
}

int CKeyComboLogic::GetCurData(int& key) const
{
    if (m_selection >= 0)
    {
        key = m_items[static_cast<std::size_t>(m_selection)].key;
        return 0;
    }
    long value = 0;
    if (m_bNumeric && IsNumber(m_editText, value))
    {
        key = static_cast<int>(value);
        return 0;
    }
    return -1;
}

bool CKeyComboLogic::OnEditChange(const std::string& text)
{
    m_editText = text;
    m_selection = -1;
    // While the text is shorter than the last match the user is deleting: no search, and the
    // match keeps its length until the text grows past it again.
    if (static_cast<int>(text.size()) < m_matchedLength)
    {
        return true;
    }
    m_matchedLength = static_cast<int>(text.size());
    const bool prefix = std::any_of(m_items.begin(), m_items.end(),
                                    [&](const SItem& item) { return EqualNoCase(item.text, text, text.size()); });
    long value = 0;
    return prefix || (m_bNumeric && IsNumber(text, value));
}

bool CKeyComboLogic::OnKillFocus()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        // Sizes must agree too, so "Def" does not select "Default".
        if (m_items[i].text.size() == m_editText.size() && EqualNoCase(m_items[i].text, m_editText, m_editText.size()))
        {
            SetCurSel(static_cast<int>(i));
            return true;
        }
    }
    // Empty text counts as 0 here: with the range 1 to 5 an emptied box keeps the focus.
    long value = 0;
    return m_bNumeric && IsNumber(m_editText, value) && InBounds(value);
}

void CKeyComboLogic::OnSelChange(int index)
{
    SetCurSel(index);
}

bool CKeyComboLogic::InBounds(long value) const
{
    return (!m_bLo || value >= m_lo) && (!m_bHi || value <= m_hi);
}

bool CKeyComboLogic::IsNumber(const std::string& text, long& value)
{
    if (text.empty())
    {
        value = 0;
        return true;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
    if (*first == '+')
    {
        ++first;
    }
    long v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    // The end check refuses trailing characters, as in "12a"; the int limits protect the later
    // cast to a key where long is wider.
    if (error != std::errc() || end != last || first == last || v > INT_MAX || v < INT_MIN)
    {
        return false;
    }
    value = v;
    return true;
}

} // namespace Tarvex
