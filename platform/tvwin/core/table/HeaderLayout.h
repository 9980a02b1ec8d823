#pragma once

// How a table's header fits its captions: captions wrap at blanks only, so every column (or run
// of columns under one caption) is at least as wide as the caption's longest word, and the
// header rows are tall enough for the lines each caption wraps into. Measuring is the window's;
// the arithmetic is here, where it is tested without a display.

#include "tvwin/core/table/TableView.h"

#include <functional>
#include <string>
#include <vector>

namespace Tarvex
{

// The width of a text as the window draws it.
using TextMeasure = std::function<int(const std::string&)>;

// The text broken into lines at blanks, each line as many words as fit the width; a word wider
// than the width stands alone on its line, never split.
std::vector<std::string> WrapAtWords(const std::string& text, int width, const TextMeasure& measure);

struct SHeaderFit
{
    std::vector<int> columnWidths; // grid column 0 ("Ref.") and the fields; 0 stays hidden
    std::vector<int> rowHeights;   // the header rows, top first
};

// Widens columns and sizes header rows so that every caption fits. `columnWidths` are the
// widths the columns would have anyway (0 for a hidden column, which is never widened); a
// caption over several columns widens the last shown one. `padding` is added to a caption's
// width and to its lines' height.
SHeaderFit FitHeader(const std::vector<SHeaderCell>& cells, int headerRows, std::vector<int> columnWidths,
                     const TextMeasure& measure, int lineHeight, int minRowHeight, int padding);

} // namespace Tarvex
