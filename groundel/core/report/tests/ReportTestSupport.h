#pragma once

// What the report's tests share: a build of one item code, its plain text, the tables and
// rows of the parsed markup, and the rule that every row fits the table its markup declares.

#include "groundel/core/report/ResultsReport.h"
#include "tvutil/format/TvtExport.h"
#include "tvutil/format/TvtFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Groundel::Report::Testing
{
using Tarvex::CTvtFormat;
using Tarvex::STvtBlock;
using Tarvex::STvtDocument;

inline std::string Section(const SReportSource& source, int code, bool stripes = false, bool full = false)
{
    CResultsReport report(source);
    report.InitialiseSelection(false, false, 0, 0);
    report.m_iItemCode = code;
    report.m_bUseAltBackColour = stripes;
    report.m_bFullyPopulate = full;
    report.BuildOutput();
    return report.Output();
}

inline std::string PlainText(const std::string& markup)
{
    return Tarvex::ExportTvtText(CTvtFormat::Parse(markup));
}

inline std::vector<std::vector<std::string>> Rows(const STvtBlock& table)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows)
    {
        auto& cells = rows.emplace_back();
        for (const auto& cell : row.cells)
        {
            cells.push_back(cell.Text());
        }
    }
    return rows;
}

inline std::vector<const STvtBlock*> Tables(const STvtDocument& doc)
{
    std::vector<const STvtBlock*> tables;
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::Table)
        {
            tables.push_back(&block);
        }
    }
    return tables;
}

// The data rows of the table under a heading: rows past the header rows and the blank row.
inline std::vector<std::vector<std::string>> DataRows(const STvtDocument& doc, std::size_t table)
{
    const auto rows = Rows(*Tables(doc).at(table));
    std::vector<std::vector<std::string>> data;
    bool past = false;
    for (const auto& row : rows)
    {
        if (past)
        {
            data.push_back(row);
        }
        past = past || row.empty();
    }
    return data;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each table as its markup declares it, checked before the parser may widen anything.
inline void ExpectRowsFitTheirTables(const std::string& markup, const std::string& what)
{
    std::size_t at = 0;
    int tables = 0;
    while ((at = markup.find("<table widths=\"", at)) != std::string::npos)
    {
        const std::size_t open = at + 15;
        const std::size_t close = markup.find('"', open);
        const std::size_t end = markup.find("</table>", close);
        ASSERT_NE(end, std::string::npos) << what;
        const std::string widths = markup.substr(open, close - open);
        const int declared = widths.empty() ? 0 : 1 + static_cast<int>(std::count(widths.begin(), widths.end(), ','));
        const STvtDocument doc = CTvtFormat::Parse(markup.substr(at, end + 8 - at));
        ASSERT_EQ(Tables(doc).size(), 1u) << what << ": a table split in two at " << at;
        for (const auto& row : Tables(doc)[0]->rows)
        {
            EXPECT_LE(row.Columns(), declared) << what << ": table " << tables << " row "
                                               << (row.cells.empty() ? "" : row.cells[0].Text());
        }
        ++tables;
        at = end;
    }
}

} // namespace Groundel::Report::Testing
