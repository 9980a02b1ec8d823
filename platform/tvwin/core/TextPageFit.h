#pragma once

// How a text whose columns are set out with spaces goes onto paper without its lines wrapping:
// a wrapped row leaves its values under the wrong headings. The widest line decides: the text
// keeps its size where that line fits across the page, is made smaller where a readable size
// fits, and otherwise turns the page to landscape and is made as small as the line needs.

namespace Tarvex::TvWin
{

struct STextPageFit
{
    double pointSize = 0.0;
    bool landscape = false;
};

// `lineWidthPerPoint`: the widest line's width in inches for each point of the font size;
// `pointSize`: the size the text is shown at; the paper's width and height and the margin on
// each side in inches; below `smallestReadable` points a portrait page is turned instead.
STextPageFit FitTextToPage(double lineWidthPerPoint, double pointSize, double paperWidth, double paperHeight,
                           double margin, double smallestReadable = 6.5);

// The size one table of the text is set at once the page is chosen: its own widest line fits
// `width` inches (the page less its margins), and it is never made larger than `pointSize`. A
// narrow table is then not made as small as the widest table of the text needs.
double FitLineToWidth(double lineWidthPerPoint, double pointSize, double width);

} // namespace Tarvex::TvWin
