/*
 * A drop-down of font percentages that keeps a list of numbers parallel to its texts; Populate has
 * to run before a selection means anything.
 */
#include "pellar/gui/plot/FontComboBoxButton.h"

#include <cmath>

namespace Tarvex
{

CFontComboBoxButton::CFontComboBoxButton(wxWindow* parent, unsigned id, int /*image*/, long style, int width)
    : wxChoice(parent, static_cast<int>(id), wxDefaultPosition, wxSize(width > 0 ? width : -1, -1), 0, nullptr, style)
{
}

const std::vector<std::pair<std::string, int>>& CFontComboBoxButton::Items()
{
    static const std::vector<std::pair<std::string, int>> items{{"50%", 50},   {"60%", 60},   {"70%", 70},
                                                                {"80%", 80},   {"100%", 100}, {"120%", 120},
                                                                {"150%", 150}, {"175%", 175}, {"200%", 200},
                                                                {"Custom", 0}};
    return items;
}

// The position in m_data must equal the position in the control, so both are filled in one pass
// and a sorting style would break the match. Clearing first allows repeated calls.
void CFontComboBoxButton::Populate()
{
    Clear();
    m_data.clear();
    for (const auto& [text, data] : Items())
    {
        Append(wxString::FromUTF8(text));
        m_data.push_back(data);
    }
}

int CFontComboBoxButton::GetFontSize() const
{
    const int i = GetSelection();
    return i >= 0 && i < static_cast<int>(m_data.size()) ? m_data[i] : 0;
}

// 120 selects index 5; 90 is not listed and selects the last entry, "Custom".
void CFontComboBoxButton::SelectPercent(int percent)
{
    if (m_data.empty())
        return;
    int chosen = static_cast<int>(m_data.size()) - 1;
    for (std::size_t i = 0; i < m_data.size(); ++i)
        if (std::abs(m_data[i] - percent) < 1e-5)
        {
            chosen = static_cast<int>(i);
            break;
        }
    SetSelection(chosen);
}

} // namespace Tarvex
