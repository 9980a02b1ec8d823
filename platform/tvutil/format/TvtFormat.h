#pragma once

// The output markup of the report and the other text views, written by CTvtFormat's static
// calls and read back into one document model (CTvtFormat::Parse) that every view and export
// lays out. Text given to the plain calls is escaped, so a name holding "<" or "&" is shown as
// typed; literals that carry markup of their own (<symbol>, <sup>) go through Markup().
//
// The markup: <h1>-<h3> headings, <p>, <li>, <note>, <br> (a blank line), tables
// (<table widths="24,60">, <tr>, <th>/<td f="flags" s="span">, <backcolor> around a shaded
// row), and inside any text <b>, <sup>, <symbol>d|e|m|q</symbol> and colour tags (<red> ...)
// that end with </colors>. Outside those blocks a line is a paragraph and tabs split it into
// the cells of an implicit table row, as the older views wrote it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex
{

// A run of text with one style.
struct STvtRun
{
    std::string text; // UTF-8, <symbol> letters already turned into Greek letters
    bool bold = false;
    bool sup = false;
    std::string colour; // a colour tag's name, empty for the default colour
};

// How a cell's flags render: one table for every view and export.
struct STvtCellStyle
{
    enum EAlign
    {
        Left,
        Right,
        Centre
    } align = Left;
    bool bold = false;
    bool italic = false;
};

struct STvtCell
{
    std::vector<STvtRun> runs;
    unsigned flags = 0;
    int span = 1; // columns covered, at least 1
    bool header = false;

    std::string Text() const;
    STvtCellStyle Style() const;
};

struct STvtRow
{
    std::vector<STvtCell> cells;
    bool shaded = false;
    int Columns() const; // the columns its cells cover
};

struct STvtBlock
{
    enum EKind
    {
        Heading,
        Paragraph,
        ListItem,
        Note,
        Blank,
        Table
    } kind = Paragraph;
    int level = 0;             // 1-3 for headings
    std::vector<STvtRun> runs; // every kind but Blank and Table
    // Tables: widths in characters per column (0 automatic); never fewer than the columns.
    std::vector<int> widths;
    std::vector<STvtRow> rows;

    std::string Text() const;
    int Columns() const { return static_cast<int>(widths.size()); }
};

struct STvtDocument
{
    std::vector<STvtBlock> blocks;
};

// A reading of the markup in document order that holds at most one block and one row at a
// time: every block but a table comes whole; a table comes as its start (the widths it
// declares), its rows one by one, and its end. A row may cover more columns than its table
// declares; a reader that keeps widths widens them, as Parse does.
class ITvtReader
{
public:
    virtual ~ITvtReader() = default;
    virtual void Block(STvtBlock&& block) = 0;
    virtual void StartTable(const std::vector<int>& widths) = 0;
    virtual void Row(STvtRow&& row) = 0;
    virtual void EndTable() = 0;
};

// Text marked as markup already: passed through unescaped.
struct STvtMarkup
{
    std::string_view text;
};

class CTvtFormat
{
public:
    static STvtMarkup Markup(std::string_view text) { return STvtMarkup{text}; }
    // "<", ">" and "&" as entities, so the text reads back unchanged.
    static std::string Escape(std::string_view text);

    static void AddHeader(std::string& out, std::string_view text, int level, int size = 5);
    static void AddHeader(std::string& out, STvtMarkup text, int level, int size = 5);
    static void AddBlankLine(std::string& out);
    static void AddString(std::string& out, std::string_view text, int bold = 0);
    static void AddString(std::string& out, STvtMarkup text, int bold = 0);
    static void AddList(std::string& out, std::string_view text, int flags = 0);
    static void AddList(std::string& out, STvtMarkup text, int flags = 0);
    static void AddNote(std::string& out, std::string_view text, int flags = 0);

    // `widths` holds `columns` widths in characters (0 automatic); null for all automatic.
    static void StartTable(std::string& out, int columns, const int* widths, int = 0, const int* = nullptr,
                           std::string_view = {});
    static void StartTable(std::string& out, const std::vector<int>& widths);
    static void StartTableRow(std::string& out);
    static void EndTableRow(std::string& out);
    static void EndTable(std::string& out);
    static void AddTableHeader(std::string& out, std::string_view text, unsigned flags, int span = 1, int = 1);
    static void AddTableHeader(std::string& out, STvtMarkup text, unsigned flags, int span = 1, int = 1);
    static void AddTableData(std::string& out, std::string_view text, unsigned flags, int span = 1, int = 1,
                             bool = true);
    static void AddTableData(std::string& out, STvtMarkup text, unsigned flags, int span = 1, int = 1,
                             bool = true);
    static void StartShadedRow(std::string& out) { out += "<backcolor>"; }
    static void EndShadedRow(std::string& out) { out += "</backcolor>"; }

    // Reads markup into the document model. Nothing is refused: unknown tags are dropped,
    // a cell outside a row opens one, a row longer than its table widens the table, missing
    // widths are automatic, and a "<" that opens no tag is text.
    static STvtDocument Parse(std::string_view markup);
    // The same reading, handed on piece by piece: memory stays that of one row, whatever the
    // markup's size.
    static void Read(std::string_view markup, ITvtReader& reader);

    // The text of a <symbol> letter: d, e, m and q are δ, ε, μ and θ; others stay as given.
    static std::string SymbolText(std::string_view letter);
    // RGB (0xRRGGBB) of a colour tag's name; false for a name that is no colour.
    static bool ColourOf(std::string_view name, unsigned& rgb);
};

// The reading of Read, of markup handed over in pieces: Feed each piece, then Finish. The
// pieces read as their join does when each ends at a line end outside a tag, as a report's
// rows end; the markup is never held whole.
class CTvtMarkupStream
{
public:
    explicit CTvtMarkupStream(ITvtReader& reader);
    ~CTvtMarkupStream();
    CTvtMarkupStream(const CTvtMarkupStream&) = delete;
    CTvtMarkupStream& operator=(const CTvtMarkupStream&) = delete;
    void Feed(std::string_view piece);
    void Finish();

private:
    struct SParser;
    std::unique_ptr<SParser> m_parser;
};

// The length of UTF-8 text in characters (code points), as the fixed-width export counts.
int TvtTextLength(std::string_view text);

} // namespace Tarvex
