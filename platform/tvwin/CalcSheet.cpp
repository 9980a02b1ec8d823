#include "tvwin/CalcSheet.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>

namespace Tarvex
{
namespace
{
constexpr double kMarginMM = 10.0;
constexpr double kTitleBlockMM = 18.0;
constexpr double kGapMM = 3.0;
} // namespace

SCalcSheetRect GetCalcSheetRect(double w, double h, int)
{
    const auto lu = [](double mm) { return static_cast<int>(std::lround(mm * 10)); };
    return {lu(kMarginMM + kGapMM), -lu(kMarginMM + kGapMM), lu(w - kMarginMM - kGapMM),
            -lu(h - kMarginMM - kTitleBlockMM - kGapMM)};
}

void PrintCalcSheet(wxDC& dc, double k, double w, double h, const std::vector<std::string>& titles,
                    const std::vector<std::string>& programmeTitles)
{
    const auto px = [k](double mm) { return static_cast<int>(std::lround(mm * k)); };
    dc.SetPen(wxPen(*wxBLACK, std::max(1, px(0.3))));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int left = px(kMarginMM), top = px(kMarginMM), right = px(w - kMarginMM), bottom = px(h - kMarginMM);
    dc.DrawRectangle(left, top, right - left, bottom - top);
    const int block = px(h - kMarginMM - kTitleBlockMM);
    dc.DrawLine(left, block, right, block);
    const int split = left + (right - left) * 2 / 3;
    dc.DrawLine(split, block, split, bottom);

    wxFont font(wxFontInfo().FaceName("DejaVu Sans"));
    font.SetPixelSize(wxSize(0, std::max(6, px(3.2))));
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    const auto column = [&](const std::vector<std::string>& lines, int x) {
        int y = block + px(1.5);
        for (const std::string& line : lines)
        {
            if (y + px(3.5) > bottom)
                break;
            dc.DrawText(wxString::FromUTF8(line), x, y);
            y += px(4.0);
        }
    };
    column(titles, left + px(2));
    column(programmeTitles, split + px(2));
}

} // namespace Tarvex
