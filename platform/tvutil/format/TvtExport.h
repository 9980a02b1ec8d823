#pragma once

// The exports of the output markup, with no window: fixed-width text, CSV, HTML and RTF, each
// from the one document model (CTvtFormat::Parse), so that every format shows what the view
// shows. ExportTvtFile checks the path, picks the format by the extension and replaces the
// file atomically: a failed export keeps the old file and says why.

#include "tvutil/format/TvtFormat.h"

#include <filesystem>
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
std::string TvtRowText(const STvtRow& row, const std::vector<int>& widths);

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

struct STvtExportResult
{
    bool ok = false;
    std::string message; // why it failed, for the user
};

// Writes the markup to `path`: the path must be absolute and end in a known extension; the
// file is replaced as a whole or not at all.
STvtExportResult ExportTvtFile(const std::string& markup, const std::filesystem::path& path,
                               const std::string& title = std::string());

} // namespace Tarvex
