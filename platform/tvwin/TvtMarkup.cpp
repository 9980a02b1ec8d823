/*
 * Flattens the parsed document model into lines of cells: a table row or any other block becomes
 * one line.
 */
#include "tvwin/TvtMarkup.h"

#include "tvutil/format/TvtFormat.h"

namespace Tarvex::TvWin
{
namespace
{
// Joins the text of the runs into one cell that takes its look from the first run, so a red run
// followed by a plain one gives a red cell. No runs give an empty cell in the default look.
SMarkupCell CellOf(const std::vector<STvtRun>& runs)
{
    SMarkupCell cell;
    for (const STvtRun& run : runs)
    {
        cell.text += run.text;
    }
    if (!runs.empty())
    {
        cell.colour = runs.front().colour;
        cell.bold = runs.front().bold;
    }
    return cell;
}
} // namespace

unsigned MarkupColour(const std::string& name)
{
    unsigned rgb = 0;
    return CTvtFormat::ColourOf(name, rgb) ? rgb : 0;
}

std::vector<SMarkupLine> ParseMarkup(const std::string& markup)
{
    // The lines are a flat view of the one document model that every view and export reads.
    std::vector<SMarkupLine> lines;
    for (const STvtBlock& block : CTvtFormat::Parse(markup).blocks)
    {
        if (block.kind == STvtBlock::Table)
        {
            for (const STvtRow& row : block.rows)
            {
                SMarkupLine& line = lines.emplace_back();
                for (const STvtCell& cell : row.cells)
                {
                    line.cells.push_back(CellOf(cell.runs));
                    // Bold may come from the first run or from the cell's own style.
                    line.cells.back().bold = line.cells.back().bold || cell.Style().bold;
                }
            }
            continue;
        }
        SMarkupLine& line = lines.emplace_back();
        line.heading = block.kind == STvtBlock::Heading ? block.level : 0;
        // A blank block still has its line, with no cells in it.
        if (block.kind != STvtBlock::Blank)
        {
            line.cells.push_back(CellOf(block.runs));
        }
    }
    return lines;
}

} // namespace Tarvex::TvWin
