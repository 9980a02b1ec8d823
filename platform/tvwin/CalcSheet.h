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

// Draws the sheet's frame and title block on a DC whose device units are pixels at
// `pixelsPerMM`, the page's top left corner at the device origin.
void PrintCalcSheet(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM,
                    const std::vector<std::string>& titles, const std::vector<std::string>& programmeTitles);

} // namespace Tarvex
