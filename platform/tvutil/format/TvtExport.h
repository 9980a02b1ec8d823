#pragma once

// The exports of the output markup, with no window: fixed-width text, CSV, HTML and RTF, each
// from the one document model (CTvtFormat::Parse), so that every format shows what the view
// shows. ExportTvtFile checks the path, picks the format by the extension and replaces the
// file atomically: a failed export keeps the old file and says why.

#include "tvutil/format/TvtFormat.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Tarvex
{

enum class ETvtExportFormat
{
    None,
    Text,
    Csv,
    Html,
    Rtf
};

// The widths the fixed-width layouts use for a table's columns, and one row laid out in them.
std::vector<int> TvtColumnWidths(const STvtBlock& table);
// The same widths found row by row: Start with the declared widths, Add every row, Finish.
class CTvtColumnWidths
{
public:
    void Start(const std::vector<int>& declared);
    void Add(const STvtRow& row);
    std::vector<int> Finish();

private:
    struct SSpanning
    {
        int column = 0;
        int span = 1;
        int length = 0;
    };
    std::vector<int> m_widths;
    std::vector<SSpanning> m_spanning;
};
std::string TvtRowText(const STvtRow& row, const std::vector<int>& widths);

// A reading of the markup laid out: every block but a table whole, and each row of a table with
// the widths of its table's columns. Read from markup it takes two passes (the widths, then
// the rows) and holds one row at a time.
class ITvtLaidOutReader
{
public:
    virtual ~ITvtLaidOutReader() = default;
    virtual void Block(const STvtBlock& block) = 0;
    virtual void StartTable() {}
    virtual void Row(const STvtRow& row, const std::vector<int>& widths) = 0;
    virtual void EndTable() {}
};
void ReadTvtLaidOut(std::string_view markup, ITvtLaidOutReader& reader);
void ReadTvtLaidOut(const STvtDocument& doc, ITvtLaidOutReader& reader);

// Markup handed over piece by piece, each piece ending at a line end outside a tag (as a
// report's rows end): what a report is written to when it is never held whole.
class ITvtMarkupSink
{
public:
    virtual ~ITvtMarkupSink() = default;
    virtual void Take(std::string_view piece) = 0;
};

// The laid-out reading of markup handed over in pieces, as ReadTvtLaidOut reads their join.
// A table's rows need the widths of the whole table, so the markup from the start of the
// first table not yet ended waits: the stream holds at most its largest table and a piece.
class CTvtLaidOutStream : public ITvtMarkupSink
{
public:
    explicit CTvtLaidOutStream(ITvtLaidOutReader& reader);
    ~CTvtLaidOutStream() override;
    CTvtLaidOutStream(const CTvtLaidOutStream&) = delete;
    CTvtLaidOutStream& operator=(const CTvtLaidOutStream&) = delete;
    void Take(std::string_view piece) override;
    // After the last piece.
    void Finish();

private:
    struct SState;
    std::unique_ptr<SState> m_state;
};

// Columns as wide as their widest cell and never narrower than the table's width; a spanning
// cell widens the last column it covers; two spaces between columns.
std::string ExportTvtText(const STvtDocument& doc);
// RFC 4180: CRLF line ends, a field quoted when it holds a comma, quote or line end; a cell
// spanning n columns is followed by n - 1 empty fields.
std::string ExportTvtCsv(const STvtDocument& doc);
std::string ExportTvtHtml(const STvtDocument& doc, const std::string& title = std::string());
std::string ExportTvtRtf(const STvtDocument& doc);

// The format of a file name's extension (.txt, .csv, .html/.htm, .rtf; any case).
ETvtExportFormat TvtExportFormatOf(const std::filesystem::path& path);
std::string ExportTvt(const STvtDocument& doc, ETvtExportFormat format, const std::string& title = std::string());
// The same bytes from the markup, read piece by piece rather than as a document in memory.
std::string ExportTvtMarkup(std::string_view markup, ETvtExportFormat format, const std::string& title = std::string());

struct STvtExportResult
{
    bool ok = false;
    std::string message;    // why it failed, for the user
    bool cancelled = false; // stopped by `written`: the old file stays and nothing is to be told
};

// Told the bytes written so far after each piece of the file; false stops the export.
using TvtExportWritten = std::function<bool(std::size_t bytes)>;

// Whether `path` can take an export: absolute and ending in a known extension.
STvtExportResult CheckTvtExportPath(const std::filesystem::path& path);
// Writes the markup to `path` (checked as above); the file is replaced as a whole or not at all.
STvtExportResult ExportTvtFile(const std::string& markup, const std::filesystem::path& path,
                               const std::string& title = std::string(), const TvtExportWritten& written = {});
// The same bytes from markup that `produce` hands to the sink as it writes it, so that no
// whole markup is held; when `produce` returns false (its build stopped) the old file stays.
STvtExportResult ExportTvtFileFrom(const std::function<bool(ITvtMarkupSink&)>& produce,
                                   const std::filesystem::path& path, const std::string& title = std::string(),
                                   const TvtExportWritten& written = {});

} // namespace Tarvex
