#pragma once

// The rules of the key combo box, kept apart from the control: items carrying an integer
// key, typed numbers within optional bounds, and prefix matching as the user types.

#include <string>
#include <vector>

namespace Tarvex
{

class CKeyComboLogic
{
public:
    struct SItem
    {
        std::string text;
        int key = 0;
    };

    void SetNumeric(bool numeric);
    void SetLo(int lo);
    void SetHi(int hi);
    void SetRange(int lo, int hi);
    void ResetRange();
    bool IsNumeric() const { return m_bNumeric; }

    void Clear();
    int AddItem(const std::string& text, int key);
    const std::vector<SItem>& Items() const { return m_items; }
    int GetCurSel() const { return m_selection; }
    void SetCurSel(int index);
    // Selects the first item of that key; otherwise writes the key into the edit field and
    // returns -1.
    int SetCurData(int key);
    // 0 with the key of the selection or of an acceptable typed number; -1 otherwise.
    int GetCurData(int& key) const;

    const std::string& EditText() const { return m_editText; }
    // The user typed: true when the parent hears of it (a deletion, a prefix of an item, or a
    // number in a numeric box).
    bool OnEditChange(const std::string& text);
    // Focus leaves: an item's text selects it; an acceptable number stays. False keeps the
    // focus in the box.
    bool OnKillFocus();
    void OnSelChange(int index);

    // A whole base-10 integer with optional sign; the empty text reads as 0.
    static bool IsNumber(const std::string& text, long& value);

private:
    bool InBounds(long value) const;

    std::vector<SItem> m_items;
    std::string m_editText;
    int m_selection = -1;
    int m_matchedLength = 0;
    int m_lo = 0;
    int m_hi = 0;
    bool m_bNumeric = false;
    bool m_bHi = false;
    bool m_bLo = false;
};

} // namespace Tarvex
