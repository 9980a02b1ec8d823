/*
 * Lays out and draws the printed calculation sheet. PrintCalcSheet reads the stored company
 * details, lets SheetHeader decide between name, logo and no sheet, then draws the frame, the
 * titles on the left and the company's block on the right, with FitInBox sizing the logo.
 * GetCalcSheetRect works out the room left for the drawing from the same margin constants, so a
 * change to them moves frame and rectangle together.
 */
#include "tvwin/CalcSheet.h"

#include "tvwin/CompanyDialogs.h"

#include <wx/dc.h>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>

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
    // An A4 page of 210 x 297 gives left 130, top -130, right 1970 and bottom -2660: 297 less 10,
    // 18 and 3 is 266 mm.
    return {lu(kMarginMM + kGapMM), -lu(kMarginMM + kGapMM), lu(w - kMarginMM - kGapMM),
            -lu(h - kMarginMM - kTitleBlockMM - kGapMM)};
}

SSheetHeader SheetHeader(const SCompanyInfo& info)
{
    SSheetHeader header;
    header.sheet = info.header != 2;
    if (!header.sheet)
    {
        return header;
    }
    if (info.header == 1 && !info.bitmap.empty())
    {
        header.logo = info.bitmap;
        return header;
    }
    std::string name = info.name;
    name.erase(std::remove(name.begin(), name.end(), '\r'), name.end());
    std::size_t start = 0;
    while (start < name.size() && header.company.size() < 2)
    {
        // Without a further newline find gives npos, capped here to the size, so start passes the
        // end and the loop stops. Of three lines A, B and C, A and B are kept.
        const std::size_t end = std::min(name.find('\n', start), name.size());
        header.company.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    while (!header.company.empty() && header.company.back().empty())
    {
        header.company.pop_back();
    }
    return header;
}

SFitted FitInBox(double width, double height, double boxWidth, double boxHeight)
{
    // Written as negated comparisons so that a NaN side is refused too.
    if (!(width > 0.0) || !(height > 0.0) || !(boxWidth > 0.0) || !(boxHeight > 0.0))
    {
        return {};
    }
    // The tighter side decides: 200 x 100 in a 40 x 10 box scales by 0.1 to 20 x 10. Smaller
    // pictures are enlarged.
    const double scale = std::min(boxWidth / width, boxHeight / height);
    return {width * scale, height * scale};
}

void PrintCalcSheet(wxDC& dc, double k, double w, double h, const std::vector<std::string>& titles,
                    const std::vector<std::string>& programmeTitles)
{
    SSheetHeader header = SheetHeader(ReadCompanyInfo());
    if (!header.sheet)
    {
        return;
    }
    wxImage logo;
    if (!header.logo.empty())
    {
        // A logo that cannot be read leaves its place empty rather than stopping the print.
        wxLogNull quiet;
        if (!logo.LoadFile(wxString::FromUTF8(header.logo)) || !logo.IsOk())
        {
            logo = wxImage();
        }
    }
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
    const auto column = [&](const std::vector<std::string>& lines, int x, int from) {
        int y = from + px(1.5);
        for (const std::string& line : lines)
        {
            // Lines that would cross the frame's foot are dropped. Below the block's top, lines
            // start at 1.5, 5.5, 9.5 and 13.5 mm; a fifth at 17.5 would pass the 18 mm block.
            if (y + px(3.5) > bottom)
                break;
            dc.DrawText(wxString::FromUTF8(line), x, y);
            y += px(4.0);
        }
    };
    column(titles, left + px(2), block);
    std::vector<std::string> rightLines = header.company;
    rightLines.insert(rightLines.end(), programmeTitles.begin(), programmeTitles.end());
    int rightTop = block;
    if (logo.IsOk())
    {
        const SFitted size = FitInBox(logo.GetWidth(), logo.GetHeight(), kLogoWidthMM, kLogoHeightMM);
        // A very thin logo could round to 0 pixels, which is no size to scale to.
        const int lw = std::max(1, px(size.width)), lh = std::max(1, px(size.height));
        dc.DrawBitmap(wxBitmap(logo.Scale(lw, lh, wxIMAGE_QUALITY_HIGH)), split + px(2), block + px(1.5));
        rightTop = block + px(1.5) + lh;
    }
    column(rightLines, split + px(2), rightTop);
}

} // namespace Tarvex
