#include "tvutil/format/TvtExport.h"

#include "tvutil/util/AtomicFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Tarvex
{
namespace
{
std::string Repeat(char c, int n)
{
    return std::string(n > 0 ? static_cast<std::size_t>(n) : 0u, c);
}

// Each column's width in characters: the declared one, raised to fit every cell.
} // namespace

std::vector<int> TvtColumnWidths(const STvtBlock& table)
{
    std::vector<int> widths = table.widths;
    for (const STvtRow& row : table.rows)
    {
        if (row.Columns() > static_cast<int>(widths.size()))
        {
            widths.resize(row.Columns(), 0);
        }
        int column = 0;
        for (const STvtCell& cell : row.cells)
        {
            if (cell.span == 1)
            {
                widths[column] = std::max(widths[column], TvtTextLength(cell.Text()));
            }
            column += cell.span;
        }
    }
    for (const STvtRow& row : table.rows)
    {
        int column = 0;
        for (const STvtCell& cell : row.cells)
        {
            if (cell.span > 1)
            {
                int available = 2 * (cell.span - 1);
                for (int c = column; c < column + cell.span; ++c)
                {
                    available += widths[c];
                }
                const int needed = TvtTextLength(cell.Text());
                if (needed > available)
                {
                    widths[column + cell.span - 1] += needed - available;
                }
            }
            column += cell.span;
        }
    }
    return widths;
}

namespace
{
int SpanWidth(const std::vector<int>& widths, int column, int span, int gap)
{
    int width = gap * (span - 1);
    for (int c = column; c < column + span; ++c)
    {
        width += widths[c];
    }
    return width;
}

std::string RightTrim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
    {
        text.pop_back();
    }
    return text;
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
    {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text)
    {
        quoted += c;
        if (c == '"')
        {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    for (const char c : CTvtFormat::Escape(text))
    {
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return out;
}

std::string HtmlRuns(const std::vector<STvtRun>& runs)
{
    std::string out;
    for (const STvtRun& run : runs)
    {
        std::string text = HtmlEscape(run.text);
        unsigned rgb = 0;
        if (!run.colour.empty() && CTvtFormat::ColourOf(run.colour, rgb))
        {
            text = fmt::format("<span style=\"color:#{:06X}\">{}</span>", rgb, text);
        }
        if (run.sup)
        {
            text = "<sup>" + text + "</sup>";
        }
        if (run.bold)
        {
            text = "<b>" + text + "</b>";
        }
        out += text;
    }
    return out;
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
        {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = good && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        points.push_back(good ? cp : 0xFFFD);
        i += good ? 1 + extra : 1;
    }
    return points;
}

std::string RtfText(std::string_view text)
{
    std::string out;
    for (const char32_t cp : CodePoints(text))
    {
        if (cp == '\\' || cp == '{' || cp == '}')
        {
            out += '\\';
            out += static_cast<char>(cp);
        }
        else if (cp < 0x80)
        {
            out += static_cast<char>(cp);
        }
        else if (cp < 0x10000)
        {
            out += fmt::format("\\u{}?", static_cast<int>(static_cast<std::int16_t>(cp)));
        }
        else
        {
            const char32_t v = cp - 0x10000;
            out += fmt::format("\\u{}?\\u{}?", static_cast<int>(static_cast<std::int16_t>(0xD800 + (v >> 10))),
                               static_cast<int>(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))));
        }
    }
    return out;
}

constexpr const char* kRtfColourNames[] = {"black", "red",    "green",  "blue",   "silver",
                                           "grey",  "gray",   "orange", "purple", "maroon"};

std::string RtfRuns(const std::vector<STvtRun>& runs)
{
    std::string out;
    for (const STvtRun& run : runs)
    {
        std::string controls;
        if (run.bold)
        {
            controls += "\\b";
        }
        if (run.sup)
        {
            controls += "\\super";
        }
        for (std::size_t i = 0; i < std::size(kRtfColourNames); ++i)
        {
            if (run.colour == kRtfColourNames[i])
            {
                controls += fmt::format("\\cf{}", i + 3);
            }
        }
        out += controls.empty() ? RtfText(run.text) : "{" + controls + " " + RtfText(run.text) + "}";
    }
    return out;
}
} // namespace

std::string TvtRowText(const STvtRow& row, const std::vector<int>& widths)
{
    std::string line;
    int column = 0;
    for (const STvtCell& cell : row.cells)
    {
        const int width = column + cell.span <= static_cast<int>(widths.size()) ? SpanWidth(widths, column, cell.span, 2) : 0;
        const std::string text = cell.Text();
        const int pad = std::max(0, width - TvtTextLength(text));
        const STvtCellStyle style = cell.Style();
        const int left = style.align == STvtCellStyle::Right ? pad : style.align == STvtCellStyle::Centre ? pad / 2 : 0;
        if (column > 0)
        {
            line += "  ";
        }
        line += Repeat(' ', left) + text + Repeat(' ', pad - left);
        column += cell.span;
    }
    return RightTrim(line);
}

std::string ExportTvtText(const STvtDocument& doc)
{
    std::string out;
    for (const STvtBlock& block : doc.blocks)
    {
        switch (block.kind)
        {
        case STvtBlock::Heading:
        {
            const std::string text = block.Text();
            out += text + "\n";
            if (block.level <= 2)
            {
                out += Repeat(block.level == 1 ? '=' : '-', TvtTextLength(text)) + "\n";
            }
            break;
        }
        case STvtBlock::ListItem:
            out += "  " + block.Text() + "\n";
            break;
        case STvtBlock::Blank:
            out += "\n";
            break;
        case STvtBlock::Table:
        {
            const std::vector<int> widths = TvtColumnWidths(block);
            for (const STvtRow& row : block.rows)
            {
                out += TvtRowText(row, widths) + "\n";
            }
            break;
        }
        default:
            out += block.Text() + "\n";
            break;
        }
    }
    return out;
}

std::string ExportTvtCsv(const STvtDocument& doc)
{
    std::string out;
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::Table)
        {
            for (const STvtRow& row : block.rows)
            {
                std::string line;
                bool first = true;
                for (const STvtCell& cell : row.cells)
                {
                    line += (first ? "" : ",") + CsvField(cell.Text());
                    line += Repeat(',', cell.span - 1);
                    first = false;
                }
                out += line + "\r\n";
            }
        }
        else if (block.kind == STvtBlock::Blank)
        {
            out += "\r\n";
        }
        else
        {
            out += CsvField(block.Text()) + "\r\n";
        }
    }
    return out;
}

std::string ExportTvtHtml(const STvtDocument& doc, const std::string& title)
{
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + HtmlEscape(title) +
                      "</title>\n<style>table{border-collapse:collapse;margin:4px 0}"
                      "td,th{border:1px solid #C0C0C0;padding:1px 6px;font-weight:normal;text-align:left}"
                      "tr.alt{background-color:#E8E8F0}</style>\n</head>\n<body>\n";
    bool inList = false;
    for (const STvtBlock& block : doc.blocks)
    {
        if (inList && block.kind != STvtBlock::ListItem)
        {
            out += "</ul>\n";
            inList = false;
        }
        switch (block.kind)
        {
        case STvtBlock::Heading:
            out += fmt::format("<h{0}>{1}</h{0}>\n", block.level, HtmlRuns(block.runs));
            break;
        case STvtBlock::ListItem:
            if (!inList)
            {
                out += "<ul>\n";
                inList = true;
            }
            out += "<li>" + HtmlRuns(block.runs) + "</li>\n";
            break;
        case STvtBlock::Blank:
            out += "<br/>\n";
            break;
        case STvtBlock::Table:
            out += "<table>\n";
            for (const STvtRow& row : block.rows)
            {
                out += row.shaded ? "<tr class=\"alt\">" : "<tr>";
                for (const STvtCell& cell : row.cells)
                {
                    const STvtCellStyle style = cell.Style();
                    std::string css;
                    if (style.align != STvtCellStyle::Left)
                    {
                        css += style.align == STvtCellStyle::Right ? "text-align:right;" : "text-align:center;";
                    }
                    if (style.bold)
                    {
                        css += "font-weight:bold;";
                    }
                    if (style.italic)
                    {
                        css += "font-style:italic;";
                    }
                    const char* tag = cell.header ? "th" : "td";
                    out += fmt::format("<{}{}{}>{}</{}>", tag, cell.span > 1 ? fmt::format(" colspan=\"{}\"", cell.span) : "",
                                       css.empty() ? "" : " style=\"" + css + "\"", HtmlRuns(cell.runs), tag);
                }
                out += "</tr>\n";
            }
            out += "</table>\n";
            break;
        default:
            out += "<p>" + HtmlRuns(block.runs) + "</p>\n";
            break;
        }
    }
    if (inList)
    {
        out += "</ul>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

std::string ExportTvtRtf(const STvtDocument& doc)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 DejaVu Sans Mono;}"
                      "{\\f1\\fswiss\\fcharset0 DejaVu Sans;}}\n{\\colortbl;\\red0\\green0\\blue0;\\red232\\green232\\blue240;";
    for (const char* name : kRtfColourNames)
    {
        unsigned rgb = 0;
        CTvtFormat::ColourOf(name, rgb);
        out += fmt::format("\\red{}\\green{}\\blue{};", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    out += "}\n\\f0\\fs18\n";
    for (const STvtBlock& block : doc.blocks)
    {
        switch (block.kind)
        {
        case STvtBlock::Heading:
            out += fmt::format("\\pard{{\\f1\\b\\fs{} {}}}\\par\n", 32 - 4 * block.level, RtfRuns(block.runs));
            break;
        case STvtBlock::ListItem:
            out += "\\pard\\li360 " + RtfRuns(block.runs) + "\\par\n";
            break;
        case STvtBlock::Blank:
            out += "\\pard\\par\n";
            break;
        case STvtBlock::Table:
        {
            const std::vector<int> widths = TvtColumnWidths(block);
            for (const STvtRow& row : block.rows)
            {
                if (row.cells.empty())
                {
                    out += "\\pard\\par\n"; // a blank line inside the table: RTF has no row without cells
                    continue;
                }
                out += "\\trowd\\trgaph60";
                int column = 0;
                int right = 0;
                for (const STvtCell& cell : row.cells)
                {
                    right += 120 * SpanWidth(widths, column, cell.span, 1) + 120;
                    out += fmt::format("{}\\cellx{}", row.shaded ? "\\clcbpat2" : "", right);
                    column += cell.span;
                }
                out += "\n";
                for (const STvtCell& cell : row.cells)
                {
                    const STvtCellStyle style = cell.Style();
                    const char* align = style.align == STvtCellStyle::Right    ? "\\qr"
                                        : style.align == STvtCellStyle::Centre ? "\\qc"
                                                                               : "\\ql";
                    out += fmt::format("\\pard\\intbl{}{}{} {}{}\\cell\n", align, style.bold ? "\\b" : "",
                                       style.italic ? "\\i" : "", RtfRuns(cell.runs),
                                       style.bold || style.italic ? "\\b0\\i0" : "");
                }
                out += "\\row\n";
            }
            out += "\\pard\n";
            break;
        }
        default:
            out += "\\pard " + RtfRuns(block.runs) + "\\par\n";
            break;
        }
    }
    out += "}\n";
    return out;
}

ETvtExportFormat TvtExportFormatOf(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".txt")
    {
        return ETvtExportFormat::Text;
    }
    if (ext == ".csv")
    {
        return ETvtExportFormat::Csv;
    }
    if (ext == ".html" || ext == ".htm")
    {
        return ETvtExportFormat::Html;
    }
    if (ext == ".rtf")
    {
        return ETvtExportFormat::Rtf;
    }
    return ETvtExportFormat::None;
}

std::string ExportTvt(const STvtDocument& doc, ETvtExportFormat format, const std::string& title)
{
    switch (format)
    {
    case ETvtExportFormat::Text:
        return ExportTvtText(doc);
    case ETvtExportFormat::Csv:
        return ExportTvtCsv(doc);
    case ETvtExportFormat::Html:
        return ExportTvtHtml(doc, title);
    case ETvtExportFormat::Rtf:
        return ExportTvtRtf(doc);
    case ETvtExportFormat::None:
        break;
    }
    return std::string();
}

STvtExportResult ExportTvtFile(const std::string& markup, const std::filesystem::path& path, const std::string& title)
{
    if (path.empty() || !path.is_absolute())
    {
        return {false, "The export file \"" + path.string() + "\" is not a full path."};
    }
    const ETvtExportFormat format = TvtExportFormatOf(path);
    if (format == ETvtExportFormat::None)
    {
        return {false, "The export file \"" + path.string() +
                           "\" has an extension of unknown type: use .rtf, .html, .txt or .csv."};
    }
    const std::string bytes = ExportTvt(CTvtFormat::Parse(markup), format, title);
    Util::SAtomicWriteFailure failure;
    if (!Util::ReplaceFileAtomically(path, bytes, &failure))
    {
        return {false, fmt::format("Could not write \"{}\" ({} failed: {}).", path.string(), failure.step,
                                   std::strerror(failure.error))};
    }
    return {true, std::string()};
}

} // namespace Tarvex
