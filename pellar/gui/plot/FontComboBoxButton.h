#pragma once

// The font-scale list the main frame places on a tool bar for the quick-font command: texts
// with the percent as their data, "Custom" (data 0) last.

#include <wx/choice.h>

#include <string>
#include <utility>
#include <vector>

namespace Tarvex
{

class CFontComboBoxButton : public wxChoice
{
public:
    CFontComboBoxButton(wxWindow* parent, unsigned id, int image, long style, int width);

    static const std::vector<std::pair<std::string, int>>& Items();
    void Populate();
    // The data of the selected item; 0 (the custom entry) when nothing is selected.
    int GetFontSize() const;
    // The last item, or the first whose data is the percent.
    void SelectPercent(int percent);

private:
    std::vector<int> m_data;
};

} // namespace Tarvex
