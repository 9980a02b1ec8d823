#pragma once

// The output markup that the rich-text and grid output views lay out: one line per text line,
// cells split by tabs, <h1>-<h3> headings, <b> bold and colour tags (<red>, <silver>...) that
// end with </colors>. Unknown tags are dropped, so a view never shows markup as text.

#include <string>
#include <vector>

namespace Tarvex::TvWin
{

struct SMarkupCell
{
    std::string text;
    std::string colour; // a colour tag's name, empty for the default colour
    bool bold = false;
};

struct SMarkupLine
{
    int heading = 0; // 1-3 for <h1>-<h3>, 0 for body text
    std::vector<SMarkupCell> cells;
};

std::vector<SMarkupLine> ParseMarkup(const std::string& markup);

// The RGB of a colour tag's name (0xRRGGBB); black for a name it does not know.
unsigned MarkupColour(const std::string& name);

} // namespace Tarvex::TvWin
