/*
 * Turns a Tvt document or its markup into plain text, CSV, HTML or RTF, as a string or in a file.
 * Column widths depend on a whole table, so markup is parsed twice: one parse measures each table,
 * the other hands blocks and rows with those widths to the writer of the chosen format. When
 * markup comes in pieces, a piece waits until every table that starts in or before it has been
 * measured. File exports pass the writer's output on about a mebibyte at a time, and the streamed
 * export runs building, measuring and layout on three threads joined by queues.
 */
#include "tvutil/format/TvtExport.h"

#include "tvutil/util/AtomicFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace Tarvex
{
namespace
{
// A count of zero or less gives an empty string; without the test a negative count would turn into
// a huge unsigned length.
std::string Repeat(char c, int n)
{
    return std::string(n > 0 ? static_cast<std::size_t>(n) : 0u, c);
}

// Each column's width in characters: the declared one, raised to fit every cell.
} // namespace

// Must run before the first Add of each table: Finish moves the widths out, so an object used
// again has none to build on until they are set here.
void CTvtColumnWidths::Start(const std::vector<int>& declared)
{
    m_widths = declared;
    m_spanning.clear();
}

void CTvtColumnWidths::Add(const STvtRow& row)
{
    // A row may have more columns than the table declared; the extra ones start at width 0. The
    // indexing below makes no check of its own and relies on this resize.
    if (row.Columns() > static_cast<int>(m_widths.size()))
    {
        m_widths.resize(static_cast<std::size_t>(row.Columns()), 0);
    }
    int column = 0;
    for (const STvtCell& cell : row.cells)
    {
        // The length of the runs' text, run by run: a character never spans two runs.
        int length = 0;
        for (const STvtRun& run : cell.runs)
        {
            length += TvtTextLength(run.text);
        }
        // A cell in one column raises that column at once. A spanning cell cannot be judged yet,
        // since later rows may still widen the columns under it, so its first column, span and
        // length are kept for Finish.
        if (cell.span == 1)
        {
            m_widths[static_cast<std::size_t>(column)] = std::max(m_widths[static_cast<std::size_t>(column)], length);
        }
        else
        {
            m_spanning.push_back({column, cell.span, length});
        }
        column += cell.span;
    }
}

std::vector<int> CTvtColumnWidths::Finish()
{
    // Spanning cells only once every single cell is in, in the order of the rows.
    for (const SSpanning& cell : m_spanning)
    {
        // The text layout puts two spaces between columns, and a spanning cell may fill those too.
        // Over columns of 5 and 4, a cell of span 2 has 2 + 5 + 4 = 11 characters; a text of 15
        // lacks 4, so the last column becomes 8.
        int available = 2 * (cell.span - 1);
        for (int c = cell.column; c < cell.column + cell.span; ++c)
        {
            available += m_widths[static_cast<std::size_t>(c)];
        }
        if (cell.length > available)
        {
            // Only the last column of the span grows. A later spanning cell counts this growth in
            // its own sum, so the order of m_spanning affects the result.
            m_widths[static_cast<std::size_t>(cell.column + cell.span - 1)] += cell.length - available;
        }
    }
    m_spanning.clear();
    // The move is spelled out because returning a member would otherwise copy it.
    return std::move(m_widths);
}

std::vector<int> TvtColumnWidths(const STvtBlock& table)
{
    CTvtColumnWidths widths;
    widths.Start(table.widths);
    for (const STvtRow& row : table.rows)
    {
        widths.Add(row);
    }
    return widths.Finish();
}

namespace
{
// The first reading of the markup: every table's widths, in order, and the piece of the markup
// (when it comes in pieces) each table starts in, until it ends.
class CWidthsReader : public ITvtReader
{
public:
    explicit CWidthsReader(std::deque<std::vector<int>>& tables) : m_tables(tables) {}
    void Block(STvtBlock&&) override {}
    void StartTable(const std::vector<int>& widths) override
    {
        m_current.Start(widths);
        // Pieces are laid out only as a whole, so from this number on they are held back,
        // including any text that stands before the table in the same piece.
        m_openSince = m_piece;
        m_open = true;
    }
    void Row(STvtRow&& row) override { m_current.Add(row); }
    void EndTable() override
    {
        // One entry is added for every table, even one without rows, because the second reading
        // removes one entry for every table it ends.
        m_tables.push_back(m_current.Finish());
        m_open = false;
    }

    // The owner sets this before feeding each piece. A reading of the whole markup in one go
    // leaves it at 0 and makes no use of it.
    std::size_t m_piece = 0;     // the piece being read
    std::size_t m_openSince = 0; // the piece the open table started in
    bool m_open = false;

private:
    std::deque<std::vector<int>>& m_tables;
    CTvtColumnWidths m_current;
};

// The second reading: each row with its table's widths, the table's widths let go at its end.
class CLaidOutReader : public ITvtReader
{
public:
    CLaidOutReader(std::deque<std::vector<int>>& widths, ITvtLaidOutReader& target) : m_widths(widths), m_target(target)
    {
    }
    void Block(STvtBlock&& block) override { m_target.Block(block); }
    void StartTable(const std::vector<int>&) override { m_target.StartTable(); }
    // The front entry belongs to the table being read, as both readings meet the tables in the
    // same order. It must be in the queue before the first row arrives, since front() of an empty
    // deque is undefined.
    void Row(STvtRow&& row) override { m_target.Row(row, m_widths.front()); }
    void EndTable() override
    {
        m_target.EndTable();
        m_widths.pop_front();
    }

private:
    std::deque<std::vector<int>>& m_widths;
    ITvtLaidOutReader& m_target;
};
} // namespace

void ReadTvtLaidOut(std::string_view markup, ITvtLaidOutReader& reader)
{
    // The first reading has to run to its end before the second begins, so that the queue holds
    // the widths of each table the second will meet.
    std::deque<std::vector<int>> tables;
    CWidthsReader widths(tables);
    CTvtFormat::Read(markup, widths);
    CLaidOutReader laidOut(tables, reader);
    CTvtFormat::Read(markup, laidOut);
}

void ReadTvtLaidOut(const STvtDocument& doc, ITvtLaidOutReader& reader)
{
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind != STvtBlock::Table)
        {
            reader.Block(block);
            continue;
        }
        // A table in memory is complete, so it is measured just before its rows are handed on and
        // no queue of widths is needed.
        const std::vector<int> widths = TvtColumnWidths(block);
        reader.StartTable();
        for (const STvtRow& row : block.rows)
        {
            reader.Row(row, widths);
        }
        reader.EndTable();
    }
}

// Both readings run as the pieces come: the first at once, the second up to the first table
// whose widths are not yet known (its piece and those after it wait).
struct CTvtLaidOutStream::SState
{
    // The readers keep a reference to the widths queue and the parsers are built on the readers,
    // so the declaration order of the members matters: they are constructed in that order,
    // whatever the order of this list.
    explicit SState(ITvtLaidOutReader& reader)
        : widthsReader(widths), laidOut(widths, reader), widthsParse(widthsReader), layoutParse(laidOut)
    {
    }

    // Lays out the waiting pieces before `limit` (a piece's number).
    void LayOut(std::size_t limit)
    {
        // The count of pieces laid out is also the number of the piece at the front of the queue,
        // as both advance together here and the direct path in Take runs only with an empty queue.
        while (!waiting.empty() && laid < limit)
        {
            layoutParse.Feed(waiting.front());
            waiting.pop_front();
            ++laid;
        }
    }
    // Say a table opens in piece 0 and ends in piece 1, where a second one opens. After piece 0
    // the limit is 0 and nothing is laid out; after piece 1 it is 1, so piece 0 goes out while
    // piece 1 waits for the second table. With no table open, the limit is the count of all pieces
    // taken.
    std::size_t Limit() const { return widthsReader.m_open ? widthsReader.m_openSince : taken; }

    std::deque<std::vector<int>> widths;
    CWidthsReader widthsReader;
    CLaidOutReader laidOut;
    CTvtMarkupStream widthsParse;
    CTvtMarkupStream layoutParse;
    std::deque<std::string> waiting;
    std::size_t taken = 0; // pieces taken
    std::size_t laid = 0;  // pieces laid out
};

CTvtLaidOutStream::CTvtLaidOutStream(ITvtLaidOutReader& reader) : m_state(std::make_unique<SState>(reader)) {}

CTvtLaidOutStream::~CTvtLaidOutStream() = default;

void CTvtLaidOutStream::Take(std::string_view piece)
{
    SState& s = *m_state;
    // The number is set before Feed because StartTable records it while the piece is being parsed.
    s.widthsReader.m_piece = s.taken;
    s.widthsParse.Feed(piece);
    ++s.taken;
    // The direct path needs this piece to be the only one not laid out and no table to be open
    // after it. If an earlier piece still waited, feeding this one now would put the markup out of
    // order.
    if (s.waiting.empty() && s.laid + 1 == s.taken && s.Limit() == s.taken)
    {
        s.layoutParse.Feed(piece); // nothing waits and every table in it has ended: no copy
        ++s.laid;
        return;
    }
    // The view is copied, as the piece has to outlast this call.
    s.waiting.emplace_back(piece);
    s.LayOut(s.Limit());
}

void CTvtLaidOutStream::Finish()
{
    SState& s = *m_state;
    // The first parse must finish before the rest is laid out: only then is no further width to
    // come, so the limit can be every piece taken, whatever Limit() says.
    s.widthsParse.Finish();
    s.LayOut(s.taken);
    s.layoutParse.Finish();
}

namespace
{
// Width of a span with `gap` characters between neighbouring columns. The caller makes sure that
// column + span stays within the list, as nothing is checked here.
int SpanWidth(const std::vector<int>& widths, int column, int span, int gap)
{
    int width = gap * (span - 1);
    for (int c = column; c < column + span; ++c)
    {
        width += widths[c];
    }
    return width;
}


// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside it: the four characters a,"b become "a,""b".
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
    // The quote is replaced in the result of Escape, so the entity written for it is not escaped a
    // second time. This makes the text fit for attribute values as well.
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
        // A colour that ColourOf does not know leaves the text without a colour instead of
        // failing. The six-digit format keeps leading zeros, so 0x0000FF is written as 0000FF.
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
        // The lead byte tells how many bytes follow: 0 to 3, or -1 for a byte that cannot start a
        // character.
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
        {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. For E2 82 AC, E2 gives 2, then 2 * 64 + 2 = 0x82, then 0x82 * 64 + 0x2C
        // = 0x20AC.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = good && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        points.push_back(good ? cp : 0xFFFD);
        // After a broken sequence only its first byte is skipped, so a whole character that starts
        // right behind it is still read.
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
            // Beyond 16 bits the character goes out as a UTF-16 surrogate pair, each half with its
            // own question mark. For U+1F600, v is 0xF600, the halves are 0xD83D and 0xDE00, and
            // the numbers written are -10179 and -8704.
            const char32_t v = cp - 0x10000;
            out += fmt::format("\\u{}?\\u{}?", static_cast<int>(static_cast<std::int16_t>(0xD800 + (v >> 10))),
                               static_cast<int>(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))));
        }
    }
    return out;
}

// The order counts: CRtfWriter writes the colour table from this list and RtfRuns refers to the
// entries by position.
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
                // Entry 0 of the colour table is the empty default, 1 is black and 2 the shading
                // of rows, so the names begin at 3: "red", at index 1, becomes colour 4. A colour
                // outside the list adds no control.
                controls += fmt::format("\\cf{}", i + 3);
            }
        }
        // The braces confine the controls to this run, and the space ends the last control word
        // without being printed.
        out += controls.empty() ? RtfText(run.text) : "{" + controls + " " + RtfText(run.text) + "}";
    }
    return out;
}
} // namespace

namespace
{
// A cell's text without a copy where it is one run, as nearly every cell is; `joined` holds
// the text of one of several runs.
std::string_view CellText(const STvtCell& cell, std::string& joined)
{
    // The view points into the cell or into `joined`, so it holds only until either changes; the
    // next call with a cell of several runs overwrites `joined`.
    if (cell.runs.size() == 1)
    {
        return cell.runs.front().text;
    }
    joined.clear();
    for (const STvtRun& run : cell.runs)
    {
        joined += run.text;
    }
    return joined;
}

// TvtRowText, appended to `out`: a report of a million rows makes no string per row or cell.
void AppendRowText(std::string& out, const STvtRow& row, const std::vector<int>& widths)
{
    // The output already holds earlier rows, so the trimming at the end must not go back beyond
    // this point.
    const std::size_t start = out.size();
    std::string joined;
    int column = 0;
    for (const STvtCell& cell : row.cells)
    {
        // A row that reaches beyond the known widths gets width 0 for the cells outside, and so no
        // padding, instead of reading past the end of the list.
        const int width = column + cell.span <= static_cast<int>(widths.size()) ? SpanWidth(widths, column, cell.span, 2) : 0;
        const std::string_view text = CellText(cell, joined);
        const int pad = std::max(0, width - TvtTextLength(text));
        const STvtCellStyle style = cell.Style();
        // Centring gives the odd space to the right: a text of 5 in a width of 10 has 5 to spare,
        // 2 on the left and 3 on the right.
        const int left = style.align == STvtCellStyle::Right ? pad : style.align == STvtCellStyle::Centre ? pad / 2 : 0;
        if (column > 0)
        {
            out += "  ";
        }
        out.append(static_cast<std::size_t>(left), ' ');
        out += text;
        out.append(static_cast<std::size_t>(pad - left), ' ');
        column += cell.span;
    }
    // Padding after the last text is cut, as are spaces that end the text itself, so a row of
    // empty cells becomes an empty line.
    std::size_t end = out.size();
    while (end > start && out[end - 1] == ' ')
    {
        --end;
    }
    out.resize(end);
}
} // namespace

std::string TvtRowText(const STvtRow& row, const std::vector<int>& widths)
{
    std::string line;
    AppendRowText(line, row, widths);
    return line;
}

namespace
{
// Each format as a writer of the laid-out reading, so that a document in memory and markup
// read piece by piece give the same bytes.
class CTextWriter : public ITvtLaidOutReader
{
public:
    explicit CTextWriter(std::string& out) : m_out(out) {}
    void Block(const STvtBlock& block) override
    {
        switch (block.kind)
        {
        case STvtBlock::Heading:
        {
            const std::string text = block.Text();
            m_out += text;
            m_out += '\n';
            // Only the first two levels are underlined, with a line as long as the heading counted
            // by TvtTextLength, the measure used for columns too.
            if (block.level <= 2)
            {
                m_out += Repeat(block.level == 1 ? '=' : '-', TvtTextLength(text));
                m_out += '\n';
            }
            break;
        }
        case STvtBlock::ListItem:
            m_out += "  ";
            m_out += block.Text();
            m_out += '\n';
            break;
        case STvtBlock::Blank:
            m_out += '\n';
            break;
        default:
            m_out += block.Text();
            m_out += '\n';
            break;
        }
    }
    void Row(const STvtRow& row, const std::vector<int>& widths) override
    {
        AppendRowText(m_out, row, widths);
        m_out += '\n';
    }

private:
    std::string& m_out;
};

class CCsvWriter : public ITvtLaidOutReader
{
public:
    explicit CCsvWriter(std::string& out) : m_out(out) {}
    void Block(const STvtBlock& block) override
    {
        if (block.kind != STvtBlock::Blank)
        {
            m_out += CsvField(block.Text());
        }
        m_out += "\r\n";
    }
    void Row(const STvtRow& row, const std::vector<int>&) override
    {
        bool first = true;
        for (const STvtCell& cell : row.cells)
        {
            if (!first)
            {
                m_out += ',';
            }
            m_out += CsvField(cell.Text());
            // Empty fields stand in for the other columns of a span, so that the cells after it
            // keep their column: "Total" over three columns and then 5 gives Total,,,5.
            m_out += Repeat(',', cell.span - 1);
            first = false;
        }
        m_out += "\r\n";
    }

private:
    std::string& m_out;
};

class CHtmlWriter : public ITvtLaidOutReader
{
public:
    // The head of the page is written on construction, so the writer must be made before any block
    // is handed over and Finish called after the last one.
    CHtmlWriter(std::string& out, const std::string& title) : m_out(out)
    {
        m_out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + HtmlEscape(title) +
                 "</title>\n<style>table{border-collapse:collapse;margin:4px 0}"
                 "td,th{border:1px solid #C0C0C0;padding:1px 6px;font-weight:normal;text-align:left}"
                 "tr.alt{background-color:#E8E8F0}</style>\n</head>\n<body>\n";
    }
    void Block(const STvtBlock& block) override
    {
        // List items come one at a time with no sign of the last, so the list is closed by
        // whatever follows it: another kind of block, a table or the end of the document.
        if (block.kind != STvtBlock::ListItem)
        {
            EndList();
        }
        switch (block.kind)
        {
        case STvtBlock::Heading:
            m_out += fmt::format("<h{0}>{1}</h{0}>\n", block.level, HtmlRuns(block.runs));
            break;
        case STvtBlock::ListItem:
            if (!m_inList)
            {
                m_out += "<ul>\n";
                m_inList = true;
            }
            m_out += "<li>" + HtmlRuns(block.runs) + "</li>\n";
            break;
        case STvtBlock::Blank:
            m_out += "<br/>\n";
            break;
        default:
            m_out += "<p>" + HtmlRuns(block.runs) + "</p>\n";
            break;
        }
    }
    void StartTable() override
    {
        EndList();
        m_out += "<table>\n";
    }
    void Row(const STvtRow& row, const std::vector<int>&) override
    {
        m_out += row.shaded ? "<tr class=\"alt\">" : "<tr>";
        for (const STvtCell& cell : row.cells)
        {
            const STvtCellStyle style = cell.Style();
            // Only what differs from the style sheet in the head is written. That sheet sets
            // header cells to normal weight and left alignment, so a header is bold only when its
            // style says so.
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
            m_out += fmt::format("<{}{}{}>{}</{}>", tag, cell.span > 1 ? fmt::format(" colspan=\"{}\"", cell.span) : "",
                                 css.empty() ? "" : " style=\"" + css + "\"", HtmlRuns(cell.runs), tag);
        }
        m_out += "</tr>\n";
    }
    void EndTable() override { m_out += "</table>\n"; }
    void Finish()
    {
        // A document that ends with a list item still has its list open here.
        EndList();
        m_out += "</body>\n</html>\n";
    }

private:
    void EndList()
    {
        if (m_inList)
        {
            m_out += "</ul>\n";
            m_inList = false;
        }
    }

    std::string& m_out;
    bool m_inList = false;
};

class CRtfWriter : public ITvtLaidOutReader
{
public:
    explicit CRtfWriter(std::string& out) : m_out(out)
    {
        // The opening brace is closed only by Finish. The table's first three entries are the
        // default, black and the row shading, the named colours follow, and text starts at 18
        // half-points, which is 9 points.
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 DejaVu Sans Mono;}"
                 "{\\f1\\fswiss\\fcharset0 DejaVu Sans;}}\n{\\colortbl;\\red0\\green0\\blue0;\\red232\\green232\\blue240;";
        for (const char* name : kRtfColourNames)
        {
            unsigned rgb = 0;
            CTvtFormat::ColourOf(name, rgb);
            m_out += fmt::format("\\red{}\\green{}\\blue{};", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        m_out += "}\n\\f0\\fs18\n";
    }
    void Block(const STvtBlock& block) override
    {
        switch (block.kind)
        {
        case STvtBlock::Heading:
            // Sizes are in half-points: level 1 gives 28, or 14 points, and level 2 gives 24, or
            // 12 points. The doubled braces are literal ones for fmt.
            m_out += fmt::format("\\pard{{\\f1\\b\\fs{} {}}}\\par\n", 32 - 4 * block.level, RtfRuns(block.runs));
            break;
        case STvtBlock::ListItem:
            m_out += "\\pard\\li360 " + RtfRuns(block.runs) + "\\par\n";
            break;
        case STvtBlock::Blank:
            m_out += "\\pard\\par\n";
            break;
        default:
            m_out += "\\pard " + RtfRuns(block.runs) + "\\par\n";
            break;
        }
    }
    void Row(const STvtRow& row, const std::vector<int>& widths) override
    {
        if (row.cells.empty())
        {
            m_out += "\\pard\\par\n"; // a blank line inside the table: RTF has no row without cells
            return;
        }
        m_out += "\\trowd\\trgaph60";
        int column = 0;
        int right = 0;
        for (const STvtCell& cell : row.cells)
        {
            // Each \cellx is the cell's right edge in twips from the left of the row, at 120 a
            // character plus 120 of margin. Widths 5 and 8 end at 720 and 1800; one cell across
            // both gives 120 * 14 + 120 = 1800 as well, because the gap of 1 makes up for the
            // margin between them.
            right += 120 * SpanWidth(widths, column, cell.span, 1) + 120;
            m_out += fmt::format("{}\\cellx{}", row.shaded ? "\\clcbpat2" : "", right);
            column += cell.span;
        }
        m_out += "\n";
        // RTF wants the edges of all cells before the first cell's content, hence a second pass
        // over the row.
        for (const STvtCell& cell : row.cells)
        {
            const STvtCellStyle style = cell.Style();
            const char* align = style.align == STvtCellStyle::Right    ? "\\qr"
                                : style.align == STvtCellStyle::Centre ? "\\qc"
                                                                       : "\\ql";
            // \pard resets the paragraph but not the character style, so bold and italic are
            // switched off explicitly or they would run on into the next cell.
            m_out += fmt::format("\\pard\\intbl{}{}{} {}{}\\cell\n", align, style.bold ? "\\b" : "",
                                 style.italic ? "\\i" : "", RtfRuns(cell.runs), style.bold || style.italic ? "\\b0\\i0" : "");
        }
        m_out += "\\row\n";
    }
    // Ends the in-table state of the last cell's paragraph, so that what follows stands outside
    // the table.
    void EndTable() override { m_out += "\\pard\n"; }
    void Finish() { m_out += "}\n"; }

private:
    std::string& m_out;
};

// Hands every block and row on to a format's writer, then lets `flush` take what it wrote.
template <class Flush>
class CFlushingReader : public ITvtLaidOutReader
{
public:
    // Both are held by reference: the writer keeps its state between calls, and the caller sees
    // what `flush` changes. Bytes from a writer's constructor or Finish cause no flush of their
    // own.
    CFlushingReader(ITvtLaidOutReader& writer, Flush& flush) : m_writer(writer), m_flush(flush) {}
    void Block(const STvtBlock& block) override
    {
        m_writer.Block(block);
        m_flush();
    }
    void StartTable() override
    {
        m_writer.StartTable();
        m_flush();
    }
    void Row(const STvtRow& row, const std::vector<int>& widths) override
    {
        m_writer.Row(row, widths);
        m_flush();
    }
    void EndTable() override
    {
        m_writer.EndTable();
        m_flush();
    }

private:
    ITvtLaidOutReader& m_writer;
    Flush& m_flush;
};

// The bytes of a format from one laid-out reading (`read` hands every block and row of it to
// the reader it is given), appended to `out`; `flush` is called after each block and row and
// may take the bytes out.
template <class Read, class Flush>
void WriteFormat(Read&& readLaidOut, ETvtExportFormat format, const std::string& title, std::string& out,
                 Flush&& flush)
{
    auto read = [&](ITvtLaidOutReader& writer)
    {
        // Flush is deduced as a reference when the caller passes a named callable, and the class
        // needs the plain type for its own reference member.
        CFlushingReader<std::remove_reference_t<Flush>> flushing(writer, flush);
        readLaidOut(flushing);
    };
    switch (format)
    {
    case ETvtExportFormat::Text:
    {
        CTextWriter writer(out);
        read(writer);
        break;
    }
    case ETvtExportFormat::Csv:
    {
        CCsvWriter writer(out);
        read(writer);
        break;
    }
    case ETvtExportFormat::Html:
    {
        CHtmlWriter writer(out, title);
        read(writer);
        // The closing text comes after the reading and is not flushed, so a caller that takes
        // bytes out has to collect the rest once WriteFormat returns.
        writer.Finish();
        break;
    }
    case ETvtExportFormat::Rtf:
    {
        CRtfWriter writer(out);
        read(writer);
        writer.Finish();
        break;
    }
    // The source is not read at all here, and `out` stays as it was.
    case ETvtExportFormat::None:
        break;
    }
}

template <class Source>
std::string Export(const Source& source, ETvtExportFormat format, const std::string& title)
{
    std::string out;
    // The type of the source picks the overload of ReadTvtLaidOut. The empty flush leaves all the
    // bytes in `out`.
    WriteFormat([&](ITvtLaidOutReader& reader) { ReadTvtLaidOut(source, reader); }, format, title, out, [] {});
    return out;
}

// What an export to a file holds before it writes: a report's text can run to hundreds of
// megabytes, which go to the file piece by piece.
constexpr std::size_t kFilePiece = 1 << 20;
} // namespace

std::string ExportTvtText(const STvtDocument& doc)
{
    return Export(doc, ETvtExportFormat::Text, std::string());
}

std::string ExportTvtCsv(const STvtDocument& doc)
{
    return Export(doc, ETvtExportFormat::Csv, std::string());
}

std::string ExportTvtHtml(const STvtDocument& doc, const std::string& title)
{
    return Export(doc, ETvtExportFormat::Html, title);
}

std::string ExportTvtRtf(const STvtDocument& doc)
{
    return Export(doc, ETvtExportFormat::Rtf, std::string());
}

ETvtExportFormat TvtExportFormatOf(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // "Report.HTM" thus counts as HTML. The parameter is unsigned because tolower is undefined for
    // negative values other than EOF, which a plain char beyond ASCII can be.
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
    return Export(doc, format, title);
}

std::string ExportTvtMarkup(std::string_view markup, ETvtExportFormat format, const std::string& title)
{
    return Export(markup, format, title);
}

STvtExportResult CheckTvtExportPath(const std::filesystem::path& path)
{
    if (path.empty() || !path.is_absolute())
    {
        return {false, "The export file \"" + path.string() + "\" is not a full path."};
    }
    if (TvtExportFormatOf(path) == ETvtExportFormat::None)
    {
        return {false, "The export file \"" + path.string() +
                           "\" has an extension of unknown type: use .rtf, .html, .txt or .csv."};
    }
    return {true, std::string()};
}

namespace
{
// Writes the format of what `readLaidOut` hands its reader to `path`, a piece at a time, telling
// `written` the bytes so far; when `readLaidOut` returns false (its source stopped) or `written`
// does, the old file stays.
template <class Read>
STvtExportResult WriteExportFile(const std::filesystem::path& path, const std::string& title,
                                 const TvtExportWritten& written, Read&& readLaidOut)
{
    // A bad path is refused before the source is read or a file touched; it also rules out the
    // format None further down.
    if (STvtExportResult usable = CheckTvtExportPath(path); !usable.ok)
    {
        return usable;
    }
    const ETvtExportFormat format = TvtExportFormatOf(path);
    Util::SAtomicWriteFailure failure;
    bool cancelled = false;
    bool stopped = false;
    const auto produce = [&](auto& write)
    {
        std::string piece;
        // A piece is looked at only after a whole block or row, so it passes the limit by up to
        // the size of one; the extra quarter spares most reallocations.
        piece.reserve(kFilePiece + kFilePiece / 4);
        bool ok = true;
        std::size_t bytes = 0;
        const auto take = [&]
        {
            // Once a write has failed or the caller has cancelled, `ok` stays false and nothing
            // more is written.
            ok = ok && write(piece);
            bytes += piece.size();
            piece.clear();
            // The caller is asked only after a successful write, with the total so far, and an
            // empty `written` is not called. As `take` runs only while `ok` holds, a cancel once
            // noted is not overwritten.
            cancelled = ok && written && !written(bytes);
            ok = ok && !cancelled;
        };
        WriteFormat([&](ITvtLaidOutReader& reader) { stopped = !readLaidOut(reader); }, format, title, piece,
                    [&]()
                    {
                        if (ok && piece.size() >= kFilePiece)
                        {
                            take();
                        }
                    });
        // Sends the remainder: the last rows, the closing text and, for a small document, the
        // whole output. A stopped source has given only part of a document, so its rest is not
        // written.
        if (ok && !stopped)
        {
            take();
        }
        // A failed write is told by the writer itself, as the step that failed.
        return !cancelled && !stopped;
    };
    if (!Util::ReplaceFileAtomicallyInPieces(path, produce, &failure))
    {
        // A cancel is told by the third field alone, without a message, and comes first because it
        // is the caller's own wish and not an error.
        if (cancelled)
        {
            return {false, std::string(), true};
        }
        if (stopped)
        {
            return {false, "The export of \"" + path.string() + "\" was stopped: the file was not changed."};
        }
        if (!failure.text.empty())
        {
            return {false, failure.text};
        }
        return {false, fmt::format("Could not write \"{}\" ({} failed: {}).", path.string(), failure.step,
                                   std::strerror(failure.error))};
    }
    return {true, std::string()};
}
} // namespace

STvtExportResult ExportTvtFile(const std::string& markup, const std::filesystem::path& path, const std::string& title,
                               const TvtExportWritten& written)
{
    return WriteExportFile(path, title, written,
                           [&](ITvtLaidOutReader& reader)
                           {
                               ReadTvtLaidOut(std::string_view(markup), reader);
                               // Markup in memory has no build that could stop halfway, so the
                               // reading always counts as complete.
                               return true;
                           });
}

namespace
{
// Pieces handed from the build's thread to the export's: a few at most wait, so that the memory
// stays a few pieces whichever side is the faster.
class CPieceQueue : public ITvtMarkupSink
{
public:
    void Take(std::string_view piece) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Holds the build back while four pieces wait. Abandon has to end this wait too, or the
        // build would hang once the export no longer takes pieces.
        m_changed.wait(lock, [this] { return m_pieces.size() < kWaiting || m_abandoned; });
        if (m_abandoned)
        {
            return; // the export has failed: what is built goes nowhere
        }
        m_pieces.emplace_back(piece);
        // Both sides wait on the same condition variable, so all waiters are woken and each tests
        // its own condition again.
        m_changed.notify_all();
    }
    // The export's side: false once the build has ended and every piece is taken.
    bool Next(std::string& piece)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Abandon empties the queue but does not end this wait; only End does. That is why
        // ExportTvtFileFrom calls End on every path, also after a failure.
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_ended; });
        if (m_pieces.empty())
        {
            return false;
        }
        piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_changed.notify_all();
        return true;
    }
    // Pieces still in the queue are handed out before Next returns false.
    void End()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    void Abandon()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        m_pieces.clear();
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t kWaiting = 4;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_pieces;
    bool m_ended = false;
    bool m_abandoned = false;
};

// The two readings of a streamed export on threads of their own: the widths reading takes the
// build's pieces as they come, and the layout follows it as far as the first table not yet
// ended, so neither waits on the other but for that table.
class CLaidOutPipeline
{
public:
    // `reader` is called only from LayOut, and so on the layout thread. Each parse has its own
    // queue of widths, so that neither touches the other's while parsing.
    explicit CLaidOutPipeline(ITvtLaidOutReader& reader)
        : m_widthsReader(m_measured), m_widthsParse(m_widthsReader), m_laidOut(m_layoutWidths, reader),
          m_layoutParse(m_laidOut)
    {
    }

    // The widths thread: each piece, then the end.
    void Measure(std::string&& piece)
    {
        m_widthsReader.m_piece = m_taken;
        // Parsing runs outside the lock, so the layout can go on meanwhile; the results are handed
        // over afterwards in Publish.
        m_widthsParse.Feed(piece);
        ++m_taken;
        Publish(&piece, false);
    }
    void EndMeasure()
    {
        // Finishing the parse may end a table that was still open, so it has to come before the
        // last widths are published and the limit is lifted.
        m_widthsParse.Finish();
        Publish(nullptr, true);
    }

    // The layout thread: every piece, once the widths of its tables are known.
    void LayOut()
    {
        std::string piece;
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Wakes for a piece below the limit, for the end with nothing left, or for
                // Abandon. A ready piece at or above the limit is not enough: it holds a table
                // whose widths are still unknown.
                m_changed.wait(lock, [this]
                               { return m_abandoned || (!m_ready.empty() && m_laid < m_limit) || (m_ended && m_ready.empty()); });
                // The widths are taken under the same lock that showed the new limit, so those of
                // every table in the next piece have arrived before it is parsed.
                TakeWidths();
                if (m_abandoned || m_ready.empty())
                {
                    break;
                }
                piece = std::move(m_ready.front());
                m_ready.pop_front();
                ++m_laid;
            }
            // Parsing and writing happen without the lock, so the measuring thread can publish in
            // the meantime.
            m_layoutParse.Feed(piece);
        }
        m_layoutParse.Finish();
    }

    void Abandon()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        m_ready.clear();
        m_changed.notify_all();
    }

private:
    void Publish(std::string* piece, bool ended)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // There is no piece at the end of the input, and after Abandon nobody would lay one out.
        if (piece != nullptr && !m_abandoned)
        {
            m_ready.push_back(std::move(*piece));
        }
        // The widths move over in the same locked step that raises the limit, so the layout cannot
        // see a piece released without them.
        while (!m_measured.empty())
        {
            m_shared.push_back(std::move(m_measured.front()));
            m_measured.pop_front();
        }
        // At the end the limit is the largest possible number, which releases everything. Before
        // that it stops at the piece where an open table began, or else lies just past the last
        // measured piece.
        m_limit = ended ? static_cast<std::size_t>(-1)
                        : m_widthsReader.m_open ? m_widthsReader.m_openSince : m_taken;
        m_ended = ended;
        m_changed.notify_all();
    }
    // Under the lock.
    void TakeWidths()
    {
        while (!m_shared.empty())
        {
            m_layoutWidths.push_back(std::move(m_shared.front()));
            m_shared.pop_front();
        }
    }

    // The widths thread's own.
    std::deque<std::vector<int>> m_measured;
    CWidthsReader m_widthsReader;
    CTvtMarkupStream m_widthsParse;
    std::size_t m_taken = 0;
    // The layout thread's own.
    std::deque<std::vector<int>> m_layoutWidths;
    CLaidOutReader m_laidOut;
    CTvtMarkupStream m_layoutParse;
    // Shared.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Unlike CPieceQueue this has no upper bound: all the pieces of a long table gather here until
    // it ends.
    std::deque<std::string> m_ready;        // measured pieces not yet laid out
    std::deque<std::vector<int>> m_shared; // widths measured, not yet with the layout
    std::size_t m_limit = 0;               // the pieces before it may be laid out
    std::size_t m_laid = 0;
    bool m_ended = false;
    bool m_abandoned = false;
};
} // namespace

// `produce` runs on the calling thread and returns false to stop the export. `written` is called
// from the layout thread while rows are laid out, and from the calling thread for the last piece,
// so it must not depend on one particular thread.
STvtExportResult ExportTvtFileFrom(const std::function<bool(ITvtMarkupSink&)>& produce,
                                   const std::filesystem::path& path, const std::string& title,
                                   const TvtExportWritten& written)
{
    // The build runs on this thread, the widths reading and the layout with the writing on one
    // each, so the file is written in about the time of the build alone.
    return WriteExportFile(path, title, written,
                           [&](ITvtLaidOutReader& reader)
                           {
                               // The threads use these locals by reference, so both must be joined
                               // before this scope is left, on every path.
                               CPieceQueue queue;
                               CLaidOutPipeline pipeline(reader);
                               std::mutex failureMutex;
                               std::exception_ptr failure;
                               // To be called inside a catch block, as current_exception gives
                               // null elsewhere. Only the first failure is kept; a later one is
                               // usually just its consequence.
                               auto fail = [&]
                               {
                                   {
                                       const std::lock_guard<std::mutex> lock(failureMutex);
                                       if (!failure)
                                       {
                                           failure = std::current_exception();
                                       }
                                   }
                                   // Frees the build from a full queue and the layout from its
                                   // wait, whichever thread has failed.
                                   queue.Abandon();
                                   pipeline.Abandon();
                               };
                               std::thread measurer(
                                   [&]
                                   {
                                       try
                                       {
                                           std::string piece;
                                           while (queue.Next(piece))
                                           {
                                               // The piece is moved from here; Next assigns it anew
                                               // before it is used again.
                                               pipeline.Measure(std::move(piece));
                                           }
                                           pipeline.EndMeasure();
                                       }
                                       catch (...)
                                       {
                                           fail();
                                       }
                                   });
                               std::thread layout(
                                   [&]
                                   {
                                       try
                                       {
                                           pipeline.LayOut();
                                       }
                                       catch (...)
                                       {
                                           fail();
                                       }
                                   });
                               bool built = false;
                               try
                               {
                                   built = produce(queue);
                               }
                               catch (...)
                               {
                                   // An exception from the build must not leave while the threads
                                   // run: destroying a joinable std::thread ends the program. So
                                   // both are released and joined first, and the build's exception
                                   // wins over any of theirs.
                                   queue.Abandon();
                                   pipeline.Abandon();
                                   queue.End();
                                   measurer.join();
                                   layout.join();
                                   throw;
                               }
                               if (!built)
                               {
                                   // The build gave up, so what still waits is dropped instead of
                                   // being laid out for a file that will not be replaced.
                                   queue.Abandon();
                                   pipeline.Abandon();
                               }
                               // Needed after Abandon as well, since the measuring thread leaves
                               // its loop only once the queue has ended.
                               queue.End();
                               measurer.join();
                               // After this join the calling thread may use the writer and its
                               // output again, for the closing text and the last piece.
                               layout.join();
                               // No lock is needed now that both threads have ended. A failure of
                               // theirs counts even if the build itself returned true.
                               if (failure)
                               {
                                   std::rethrow_exception(failure);
                               }
                               return built;
                           });
}

} // namespace Tarvex
