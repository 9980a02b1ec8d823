#include "tvutil/format/TvtFormat.h"

#include <algorithm>

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace Tarvex
{
namespace
{
constexpr std::array<std::pair<std::string_view, unsigned>, 10> kColours{{{"black", 0x000000},
                                                                          {"red", 0xC00000},
                                                                          {"green", 0x008000},
                                                                          {"blue", 0x0000C0},
                                                                          {"silver", 0xA0A0A0},
                                                                          {"grey", 0x808080},
                                                                          {"gray", 0x808080},
                                                                          {"orange", 0xE07000},
                                                                          {"purple", 0x800080},
                                                                          {"maroon", 0x800000}}};

std::string RunsText(const std::vector<STvtRun>& runs)
{
    std::string text;
    for (const STvtRun& run : runs)
    {
        text += run.text;
    }
    return text;
}

// The value of attribute `name` in a tag's text ("td f=\"0x100000\" s=\"2\""), or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name)
{
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos)
    {
        const std::size_t eq = at + name.size();
        const bool starts = at > 0 && tag[at - 1] == ' ';
        if (starts && eq + 1 < tag.size() && tag[eq] == '=' && tag[eq + 1] == '"')
        {
            const std::size_t end = tag.find('"', eq + 2);
            if (end == std::string_view::npos)
            {
                return std::nullopt;
            }
            return tag.substr(eq + 2, end - eq - 2);
        }
        at = eq;
    }
    return std::nullopt;
}

long long Number(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        text.remove_prefix(2);
        base = 16;
    }
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

std::vector<int> Widths(std::string_view list)
{
    std::vector<int> widths;
    while (!list.empty() || !widths.empty())
    {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const long long w = Number(item);
        widths.push_back(w > 0 && w < 100000 ? static_cast<int>(w) : 0);
        if (comma == std::string_view::npos)
        {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return widths;
}

// The characters the markup gives a meaning: tags, entities, line ends and tabs.
constexpr bool Special(char c)
{
    return c == '<' || c == '&' || c == '\n' || c == '\t' || c == '\r';
}

// Keeps the last two blocks only: a line of tabs turns the paragraph it began into a row of
// the implicit table just above it, so neither is final until a further block follows. A table
// is handed on at its start and its rows as they end; all before it is final by then.
class CParser
{
public:
    explicit CParser(ITvtReader& reader) : m_reader(reader) {}

    void Run(std::string_view markup)
    {
        Feed(markup);
        Finish();
    }

    // Run in pieces: the state between two pieces is that between two characters.
    void Feed(std::string_view markup)
    {
        for (std::size_t i = 0; i < markup.size(); ++i)
        {
            const char c = markup[i];
            if (c == '<')
            {
                const std::size_t end = markup.find('>', i);
                if (end == std::string_view::npos)
                {
                    Text(markup.substr(i));
                    break;
                }
                Tag(markup.substr(i + 1, end - i - 1));
                m_lineUsed = true;
                i = end;
            }
            else if (c == '&')
            {
                const std::size_t end = markup.find(';', i);
                const std::string_view entity =
                    end == std::string_view::npos || end - i > 8 ? std::string_view() : markup.substr(i + 1, end - i - 1);
                if (entity == "lt" || entity == "gt" || entity == "amp" || entity == "quot")
                {
                    Text(entity == "lt" ? "<" : entity == "gt" ? ">" : entity == "amp" ? "&" : "\"");
                    i = end;
                }
                else
                {
                    Text("&");
                }
            }
            else if (c == '\n')
            {
                NewLine();
            }
            else if (c == '\t')
            {
                Tab();
            }
            else if (c != '\r')
            {
                // A plain loop: find_first_of looks each character up in the set with a call.
                std::size_t end = i + 1;
                while (end < markup.size() && !Special(markup[end]))
                {
                    ++end;
                }
                Text(markup.substr(i, end - i));
                i = end - 1;
            }
        }
    }

    void Finish()
    {
        EndLoose();
        EndTable();
        FlushAllBut(0);
    }

private:
    enum class EWhere
    {
        Nothing,
        Block, // a heading, paragraph, list item or note is open
        Table,
        Loose // an untagged line: a paragraph, or a row of an implicit table once a tab came
    };

    STvtBlock& Last() { return m_doc.blocks.back(); }
    STvtRow& LastRow() { return Last().rows.back(); }

    // Hands on (and forgets) every block before the last `keep`; a table's start and rows
    // have gone already.
    void FlushAllBut(std::size_t keep)
    {
        std::size_t flushed = 0;
        for (; m_doc.blocks.size() - flushed > keep; ++flushed)
        {
            STvtBlock& block = m_doc.blocks[flushed];
            if (block.kind == STvtBlock::Table)
            {
                m_reader.EndTable();
            }
            else
            {
                m_reader.Block(std::move(block));
            }
        }
        m_doc.blocks.erase(m_doc.blocks.begin(), m_doc.blocks.begin() + static_cast<std::ptrdiff_t>(flushed));
    }

    void Push(STvtBlock&& block)
    {
        const bool table = block.kind == STvtBlock::Table;
        m_doc.blocks.push_back(std::move(block));
        FlushAllBut(table ? 1 : 2);
        if (table)
        {
            m_reader.StartTable(Last().widths);
        }
    }

    void OpenBlock(STvtBlock::EKind kind, int level = 0)
    {
        EndLoose();
        EndTable();
        Push(STvtBlock{kind, level, {}, {}, {}});
        m_where = kind == STvtBlock::Blank ? EWhere::Nothing : EWhere::Block;
    }

    void OpenTable(std::vector<int> widths, bool implicit)
    {
        EndLoose();
        EndTable();
        Push(STvtBlock{STvtBlock::Table, 0, {}, std::move(widths), {}});
        m_where = EWhere::Table;
        m_implicitTable = implicit;
        m_rowOpen = false;
        m_cellOpen = false;
    }

    void EnsureTable()
    {
        if (m_where != EWhere::Table)
        {
            OpenTable({}, false);
        }
    }

    void OpenRow()
    {
        EnsureTable();
        EndRow();
        Last().rows.push_back(STvtRow{{}, m_shade});
        m_rowOpen = true;
    }

    void EndRow()
    {
        if (!m_rowOpen)
        {
            return;
        }
        m_cellOpen = false;
        m_rowOpen = false;
        m_reader.Row(std::move(LastRow()));
        Last().rows.clear();
    }

    void EndTable()
    {
        if (m_where == EWhere::Table)
        {
            EndRow();
            m_where = EWhere::Nothing;
        }
    }

    void OpenCell(unsigned flags, int span, bool header)
    {
        if (!m_rowOpen)
        {
            OpenRow(); // a cell outside a row opens one
        }
        LastRow().cells.push_back(STvtCell{{}, flags, span < 1 ? 1 : span, header});
        m_cellOpen = true;
    }

    void EndLoose()
    {
        if (m_where != EWhere::Loose)
        {
            return;
        }
        if (Last().kind == STvtBlock::Table)
        {
            EndRow();
        }
        m_where = EWhere::Nothing;
    }

    void NewLine()
    {
        if (m_where == EWhere::Loose)
        {
            EndLoose();
        }
        else if (m_where == EWhere::Nothing && !m_lineUsed)
        {
            Push(STvtBlock{STvtBlock::Blank, 0, {}, {}, {}});
        }
        m_lineUsed = false;
    }

    void Tab()
    {
        m_lineUsed = true;
        if (m_where == EWhere::Table)
        {
            if (!m_cellOpen)
            {
                OpenCell(0, 1, false);
            }
            OpenCell(0, 1, false);
            return;
        }
        if (m_where != EWhere::Loose)
        {
            StartLoose();
        }
        if (Last().kind == STvtBlock::Paragraph)
        {
            // The line turns out to be a row: of the implicit table just above, or of a new one.
            std::vector<STvtRun> runs = std::move(Last().runs);
            const bool joins = m_doc.blocks.size() > 1 && m_implicitTable &&
                               m_doc.blocks[m_doc.blocks.size() - 2].kind == STvtBlock::Table;
            m_doc.blocks.pop_back();
            if (!joins)
            {
                Push(STvtBlock{STvtBlock::Table, 0, {}, {}, {}});
                m_implicitTable = true;
            }
            Last().rows.push_back(STvtRow{{STvtCell{std::move(runs), 0, 1, false}}, false});
            m_rowOpen = true;
        }
        LastRow().cells.push_back(STvtCell{});
    }

    void StartLoose()
    {
        Push(STvtBlock{STvtBlock::Paragraph, 0, {}, {}, {}});
        m_where = EWhere::Loose;
    }

    std::vector<STvtRun>& Target()
    {
        switch (m_where)
        {
        case EWhere::Block:
            return Last().runs;
        case EWhere::Table:
            if (!m_cellOpen)
            {
                OpenCell(0, 1, false);
            }
            return LastRow().cells.back().runs;
        case EWhere::Loose:
            return Last().kind == STvtBlock::Table ? LastRow().cells.back().runs : Last().runs;
        case EWhere::Nothing:
            break;
        }
        StartLoose();
        return Last().runs;
    }

    void Text(std::string_view text)
    {
        if (m_inSymbol)
        {
            m_symbol += text;
            return;
        }
        if (m_where == EWhere::Table && !m_cellOpen &&
            std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; }))
        {
            return; // layout between a table's tags
        }
        m_lineUsed = true;
        std::vector<STvtRun>& runs = Target();
        if (runs.empty() || runs.back().bold != m_bold || runs.back().sup != m_sup || runs.back().colour != m_colour)
        {
            runs.push_back(STvtRun{std::string(), m_bold, m_sup, m_colour});
        }
        runs.back().text += text;
    }

    void Tag(std::string_view tag)
    {
        const std::string_view name = tag.substr(0, tag.find(' '));
        if (m_inSymbol)
        {
            if (name == "/symbol")
            {
                m_inSymbol = false;
                Text(CTvtFormat::SymbolText(m_symbol));
            }
            return;
        }
        // Cells and rows first: most of a report's tags are theirs.
        if (name == "/td" || name == "/th")
        {
            m_cellOpen = false;
        }
        else if (name == "td" || name == "th")
        {
            const auto flags = Attribute(tag, "f");
            const auto span = Attribute(tag, "s");
            const long long s = span ? Number(*span) : 1;
            OpenCell(flags ? static_cast<unsigned>(Number(*flags)) : 0u, s > 0 && s < 1000 ? static_cast<int>(s) : 1,
                     name == "th");
        }
        else if (name == "/tr")
        {
            EndRow();
        }
        else if (name == "tr")
        {
            OpenRow();
        }
        else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '3')
        {
            OpenBlock(STvtBlock::Heading, name[1] - '0');
        }
        else if (name == "p" || name == "li" || name == "note")
        {
            OpenBlock(name == "p" ? STvtBlock::Paragraph : name == "li" ? STvtBlock::ListItem : STvtBlock::Note);
            m_bold = false;
        }
        else if (name == "/h1" || name == "/h2" || name == "/h3" || name == "/p" || name == "/li" || name == "/note")
        {
            if (m_where == EWhere::Block)
            {
                m_where = EWhere::Nothing;
            }
            m_bold = false;
        }
        else if (name == "br" || name == "br/")
        {
            if (m_where == EWhere::Table && !m_implicitTable)
            {
                // A blank line inside a table (under its header rows) is an empty row of it,
                // so the rows below keep the table's columns.
                EndRow();
                m_reader.Row(STvtRow{{}, false});
            }
            else
            {
                OpenBlock(STvtBlock::Blank);
            }
        }
        else if (name == "table")
        {
            const auto widths = Attribute(tag, "widths");
            OpenTable(widths ? Widths(*widths) : std::vector<int>{}, false);
        }
        else if (name == "/table")
        {
            EndTable();
        }
        else if (name == "backcolor")
        {
            m_shade = true;
            if (m_rowOpen && LastRow().cells.empty())
            {
                LastRow().shaded = true;
            }
        }
        else if (name == "/backcolor")
        {
            m_shade = false;
        }
        else if (name == "b")
        {
            m_bold = true;
        }
        else if (name == "/b")
        {
            m_bold = false;
        }
        else if (name == "sup")
        {
            m_sup = true;
        }
        else if (name == "/sup")
        {
            m_sup = false;
        }
        else if (name == "symbol")
        {
            m_inSymbol = true;
            m_symbol.clear();
        }
        else if (name == "/colors")
        {
            m_colour.clear();
        }
        else
        {
            unsigned rgb = 0;
            if (CTvtFormat::ColourOf(name, rgb))
            {
                m_colour = std::string(name);
            }
        }
    }

    ITvtReader& m_reader;
    STvtDocument m_doc; // the blocks not yet handed on
    EWhere m_where = EWhere::Nothing;
    bool m_rowOpen = false;
    bool m_cellOpen = false;
    bool m_implicitTable = false;
    bool m_shade = false;
    bool m_bold = false;
    bool m_sup = false;
    bool m_inSymbol = false;
    bool m_lineUsed = false;
    std::string m_symbol;
    std::string m_colour;
};

std::string Attr(unsigned flags, int span)
{
    std::string attr;
    if (flags != 0)
    {
        attr += fmt::format(" f=\"0x{:x}\"", flags);
    }
    if (span != 1)
    {
        attr += fmt::format(" s=\"{}\"", span);
    }
    return attr;
}

void Wrap(std::string& out, std::string_view open, std::string_view text, std::string_view close, bool escape)
{
    out += open;
    out += escape ? CTvtFormat::Escape(text) : std::string(text);
    out += close;
}
} // namespace

std::string STvtCell::Text() const
{
    return RunsText(runs);
}

std::string STvtBlock::Text() const
{
    return RunsText(runs);
}

int STvtRow::Columns() const
{
    int columns = 0;
    for (const STvtCell& cell : cells)
    {
        columns += cell.span;
    }
    return columns;
}

STvtCellStyle STvtCell::Style() const
{
    // One table for every flag: the bits 0x200000 and 0x400000 align (right, centre, and
    // both together: a left-aligned message), bit 0 is bold and bit 1 italic; headers are bold.
    STvtCellStyle style;
    switch ((flags >> 21) & 3u)
    {
    case 1:
        style.align = STvtCellStyle::Right;
        break;
    case 2:
        style.align = STvtCellStyle::Centre;
        break;
    default:
        style.align = STvtCellStyle::Left;
        break;
    }
    style.bold = header || (flags & 0x1u) != 0;
    style.italic = (flags & 0x2u) != 0;
    return style;
}

std::string CTvtFormat::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\t':
        case '\n':
        case '\r':
            out += ' '; // would split cells or lines
            break;
        default:
            // Other control characters (a name typed into a file by hand) have no glyph and
            // upset the rich-text and RTF writers: shown as a blank like the line breaks.
            out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
        }
    }
    return out;
}

void CTvtFormat::AddHeader(std::string& out, std::string_view text, int level, int size)
{
    AddHeader(out, STvtMarkup{Escape(text)}, level, size);
}

void CTvtFormat::AddHeader(std::string& out, STvtMarkup text, int level, int)
{
    const int h = level < 1 ? 1 : level > 3 ? 3 : level;
    Wrap(out, fmt::format("<h{}>", h), text.text, fmt::format("</h{}>\n", h), false);
}

void CTvtFormat::AddBlankLine(std::string& out)
{
    out += "<br>\n";
}

void CTvtFormat::AddString(std::string& out, std::string_view text, int bold)
{
    AddString(out, STvtMarkup{Escape(text)}, bold);
}

void CTvtFormat::AddString(std::string& out, STvtMarkup text, int bold)
{
    Wrap(out, bold ? "<p><b>" : "<p>", text.text, bold ? "</b></p>\n" : "</p>\n", false);
}

void CTvtFormat::AddList(std::string& out, std::string_view text, int flags)
{
    AddList(out, STvtMarkup{Escape(text)}, flags);
}

void CTvtFormat::AddList(std::string& out, STvtMarkup text, int)
{
    Wrap(out, "<li>", text.text, "</li>\n", false);
}

void CTvtFormat::AddNote(std::string& out, std::string_view text, int)
{
    Wrap(out, "<note>", text, "</note>\n", true);
}

void CTvtFormat::StartTable(std::string& out, int columns, const int* widths, int, const int*, std::string_view)
{
    std::vector<int> list(columns > 0 ? static_cast<std::size_t>(columns) : 0u, 0);
    for (std::size_t i = 0; widths != nullptr && i < list.size(); ++i)
    {
        list[i] = widths[i];
    }
    StartTable(out, list);
}

void CTvtFormat::StartTable(std::string& out, const std::vector<int>& widths)
{
    out += "<table widths=\"";
    for (std::size_t i = 0; i < widths.size(); ++i)
    {
        out += fmt::format("{}{}", i ? "," : "", widths[i] > 0 ? widths[i] : 0);
    }
    out += "\">\n";
}

void CTvtFormat::StartTableRow(std::string& out)
{
    out += "<tr>";
}

void CTvtFormat::EndTableRow(std::string& out)
{
    out += "</tr>\n";
}

void CTvtFormat::EndTable(std::string& out)
{
    out += "</table>\n";
}

void CTvtFormat::AddTableHeader(std::string& out, std::string_view text, unsigned flags, int span, int)
{
    Wrap(out, "<th" + Attr(flags, span) + ">", text, "</th>", true);
}

void CTvtFormat::AddTableHeader(std::string& out, STvtMarkup text, unsigned flags, int span, int)
{
    Wrap(out, "<th" + Attr(flags, span) + ">", text.text, "</th>", false);
}

void CTvtFormat::AddTableData(std::string& out, std::string_view text, unsigned flags, int span, int, bool)
{
    Wrap(out, "<td" + Attr(flags, span) + ">", text, "</td>", true);
}

void CTvtFormat::AddTableData(std::string& out, STvtMarkup text, unsigned flags, int span, int, bool)
{
    Wrap(out, "<td" + Attr(flags, span) + ">", text.text, "</td>", false);
}

namespace
{
// The whole document, as the views and tests read it.
class CDocumentReader : public ITvtReader
{
public:
    void Block(STvtBlock&& block) override { m_doc.blocks.push_back(std::move(block)); }
    void StartTable(const std::vector<int>& widths) override
    {
        m_doc.blocks.push_back(STvtBlock{STvtBlock::Table, 0, {}, widths, {}});
    }
    void Row(STvtRow&& row) override
    {
        STvtBlock& table = m_doc.blocks.back();
        const int columns = row.Columns();
        if (columns > table.Columns())
        {
            table.widths.resize(static_cast<std::size_t>(columns), 0); // an overlong row widens its table
        }
        table.rows.push_back(std::move(row));
    }
    void EndTable() override {}

    STvtDocument m_doc;
};
} // namespace

STvtDocument CTvtFormat::Parse(std::string_view markup)
{
    CDocumentReader reader;
    Read(markup, reader);
    return std::move(reader.m_doc);
}

void CTvtFormat::Read(std::string_view markup, ITvtReader& reader)
{
    CParser(reader).Run(markup);
}

struct CTvtMarkupStream::SParser : CParser
{
    using CParser::CParser;
};

CTvtMarkupStream::CTvtMarkupStream(ITvtReader& reader) : m_parser(std::make_unique<SParser>(reader)) {}

CTvtMarkupStream::~CTvtMarkupStream() = default;

void CTvtMarkupStream::Feed(std::string_view piece)
{
    m_parser->Feed(piece);
}

void CTvtMarkupStream::Finish()
{
    m_parser->Finish();
}

std::string CTvtFormat::SymbolText(std::string_view letter)
{
    if (letter == "d")
    {
        return "\u03B4";
    }
    if (letter == "e")
    {
        return "\u03B5";
    }
    if (letter == "m")
    {
        return "\u03BC";
    }
    if (letter == "q")
    {
        return "\u03B8";
    }
    return std::string(letter);
}

bool CTvtFormat::ColourOf(std::string_view name, unsigned& rgb)
{
    for (const auto& [known, value] : kColours)
    {
        if (name == known)
        {
            rgb = value;
            return true;
        }
    }
    return false;
}

int TvtTextLength(std::string_view text)
{
    int length = 0;
    for (const char c : text)
    {
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
        {
            ++length;
        }
    }
    return length;
}

} // namespace Tarvex
