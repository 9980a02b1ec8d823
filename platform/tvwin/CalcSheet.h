#pragma once

// The calculation sheet every printed page sits on: a frame inside the page margins with a
// title block along its foot, and the drawing rectangle left inside it.

#include <string>
#include <vector>

class wxDC;

namespace Tarvex
{

// Logical units of 0.1 mm from the page's top left corner, y upwards (the sides below the top
// are negative).
struct SCalcSheetRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The drawing rectangle of a page of the given size in millimetres.
SCalcSheetRect GetCalcSheetRect(double pageWidthMM, double pageHeightMM, int page);

struct SCompanyInfo;

// What a printed page shows of the user's company, by the header kind of the print
// parameters: the calculation sheet with the company's name (two lines at most) in its title
// block; the same with the company's logo in place of the name (the name when there is no
// logo to show); or no header at all, not even the sheet's frame.
struct SSheetHeader
{
    bool sheet = true;
    std::vector<std::string> company;
    std::string logo; // path of the logo bitmap, empty for none
};
SSheetHeader SheetHeader(const SCompanyInfo& info);

// The logo's box in the title block, in millimetres.
inline constexpr double kLogoWidthMM = 40.0;
inline constexpr double kLogoHeightMM = 10.0;
// The largest size of a w x h picture inside a box, its aspect ratio kept; 0 x 0 for a
// picture without area.
struct SFitted
{
    double width = 0.0;
    double height = 0.0;
};
SFitted FitInBox(double width, double height, double boxWidth, double boxHeight);

// Draws the sheet's frame and title block on a DC whose device units are pixels at
// `pixelsPerMM`, the page's top left corner at the device origin, with the company's header
// as the user's print parameters ask (SheetHeader of the stored company details).
void PrintCalcSheet(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM,
                    const std::vector<std::string>& titles, const std::vector<std::string>& programmeTitles);

} // namespace Tarvex
