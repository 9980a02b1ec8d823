/*
 * Fits a header in two passes over its captions. Column widths settle first, because the number of
 * lines a caption wraps into depends on the final width of its span; row heights then follow from
 * those lines. Both passes sort one list of pointers into the caller's cells, smallest span first,
 * and share one word splitter, so widening and wrapping agree on what a word is.
 */
#include "tvwin/core/table/HeaderLayout.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace Tarvex
{

namespace
{

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
    {
        words.push_back(word);
    }
    return words;
}

// The columns of a caption, clamped to the grid.
std::pair<int, int> Span(const SHeaderCell& cell, int columns)
{
    // The upper bound needs at least one column, since clamp requires low <= high; FitHeader
    // returns early when there is none.
    return {std::clamp(cell.firstCol, 0, columns - 1), std::clamp(cell.lastCol, 0, columns - 1)};
}

} // namespace

std::vector<std::string> WrapAtWords(const std::string& text, int width, const TextMeasure& measure)
{
    std::vector<std::string> lines;
    for (const std::string& word : Words(text))
    {
        // The joined line is measured whole, so the blank between the words counts towards the
        // width.
        if (!lines.empty() && measure(lines.back() + " " + word) <= width)
        {
            lines.back() += " " + word;
        }
        else
        {
            lines.push_back(word);
        }
    }
    return lines;
}

SHeaderFit FitHeader(const std::vector<SHeaderCell>& cells, int headerRows, std::vector<int> columnWidths,
                     const TextMeasure& measure, int lineHeight, int minRowHeight, int padding)
{
    SHeaderFit fit;
    const int columns = static_cast<int>(columnWidths.size());
    if (columns == 0)
    {
        fit.rowHeights.assign(static_cast<std::size_t>(std::max(0, headerRows)), minRowHeight);
        return fit;
    }
    // Widths first: a caption's longest word fits its span (captions over one column first, so
    // that a wide group caption widens only what its own columns still lack).
    std::vector<const SHeaderCell*> order;
    for (const SHeaderCell& cell : cells)
    {
        order.push_back(&cell);
    }
    std::stable_sort(order.begin(), order.end(), [](const SHeaderCell* a, const SHeaderCell* b) {
        return a->lastCol - a->firstCol < b->lastCol - b->firstCol;
    });
    // The widths are captured by reference, so each call sees the columns already widened by
    // earlier captions.
    const auto spanWidth = [&columnWidths](int first, int last) {
        return std::accumulate(columnWidths.begin() + first, columnWidths.begin() + last + 1, 0);
    };
    for (const SHeaderCell* cell : order)
    {
        const auto [first, last] = Span(*cell, columns);
        int lastShown = -1;
        for (int c = first; c <= last; ++c)
        {
            lastShown = columnWidths[static_cast<std::size_t>(c)] > 0 ? c : lastShown;
        }
        if (lastShown < 0)
        {
            continue; // every column under it is hidden
        }
        int widest = 0;
        for (const std::string& word : Words(cell->text))
        {
            widest = std::max(widest, measure(word) + padding);
        }
        // With widths 40, 0 and 30 and a longest word of 85 plus padding 10, the lack is 95 - 70 =
        // 25: the third column grows to 55 and the hidden one stays 0.
        const int lack = widest - spanWidth(first, last);
        if (lack > 0)
        {
            columnWidths[static_cast<std::size_t>(lastShown)] += lack;
        }
    }
    // Then heights: the lines of each caption over the rows it covers; a caption over several
    // rows adds what they lack to its last row.
    fit.rowHeights.assign(static_cast<std::size_t>(std::max(0, headerRows)), minRowHeight);
    std::stable_sort(order.begin(), order.end(), [](const SHeaderCell* a, const SHeaderCell* b) {
        return a->lastRow - a->firstRow < b->lastRow - b->firstRow;
    });
    for (const SHeaderCell* cell : order)
    {
        // Caption rows count from 1, the heights from 0. The inner max keeps the clamp bounds
        // valid without header rows; the test below then skips the caption before a height is
        // touched.
        const int top = std::clamp(cell->firstRow, 1, std::max(1, headerRows)) - 1;
        const int bottom = std::clamp(cell->lastRow, 1, std::max(1, headerRows)) - 1;
        const auto [first, last] = Span(*cell, columns);
        const int width = spanWidth(first, last);
        if (width <= 0 || headerRows < 1)
        {
            continue;
        }
        const int lines = static_cast<int>(WrapAtWords(cell->text, width - padding, measure).size());
        const int needed = lines * lineHeight + padding;
        const int have = std::accumulate(fit.rowHeights.begin() + top, fit.rowHeights.begin() + bottom + 1, 0);
        // Two rows of 20 under a caption needing 49 leave the lower row at 29.
        if (needed > have)
        {
            fit.rowHeights[static_cast<std::size_t>(bottom)] += needed - have;
        }
    }
    fit.columnWidths = std::move(columnWidths);
    return fit;
}

} // namespace Tarvex
