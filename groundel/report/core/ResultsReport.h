#pragma once

// The text output report without its window: what one build writes for an item code (the
// dispatcher and the group loops), the row estimate, the cell and row helpers every section
// writer uses, the titles, history and warnings/errors sections, the drop lists' answers and
// the column widths. CResultsView owns one and shows its output; tests drive it directly.
//
// Sections still to come are added as members named Write... and one case each in
// WriteSection; they write through the helpers below into m_output.

#include "tvutil/format/NumFormat.h"
#include "tvutil/format/TvtFormat.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GroundelData;
class CBuildingDamageResult;
namespace Tarvex::Data
{
class CUnit;
class CHistory;
class CPrefData;
} // namespace Tarvex::Data

namespace Groundel::Report
{

// What a build reads of the document.
struct SReportSource
{
    const GroundelData* data = nullptr;
    const Tarvex::Data::CUnit* units = nullptr;
    const Tarvex::Data::CHistory* history = nullptr;
    const Tarvex::Data::CPrefData* preferences = nullptr; // number formats; defaults without
    std::filesystem::path filePath;
};

// Item codes of the three groups.
inline constexpr int kAllInputAndResults = 36;
inline constexpr int kAllInput = 38;
inline constexpr int kAllResults = 53;
// The last section of the results groups (rail twist, long base, results).
inline constexpr int kLastResultSection = 96;
// Rows from which the preparing dialog shows, and beyond which the drop lists ask first.
inline constexpr int kPreparingDialogRows = 26;
inline constexpr int kLongOutputRows = 2000;

// Rows a build of `code` writes, for the stage and element positions given (a position equal
// to the stage or element count is "All", as is -1); 0 without a document.
int CountTextOutputRows(const SReportSource* doc, int code, int stage, int element);

// The title of the report window for a code: "Text Output - Input Data" for 38-51, "Text
// Output - Results" for 53-96, "All Input Data & Results" for 36.
std::string ReportViewTitle(int code);

// The element kind of a results code: its drop list's title, element count and entries.
bool CodeHasElementList(int code);
std::string ElementTitleOfCode(int code);
int ElementCountOfCode(const GroundelData& data, int code);
std::vector<std::string> ElementListOfCode(const GroundelData& data, int code);

// Length in characters of the longest name among records with GetName(); 0 for none.
template <class Records>
int MaxNameLength(const Records& records)
{
    int longest = 0;
    for (const auto& record : records)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(record.GetName()));
    }
    return longest;
}

struct SDroplistTitle
{
    std::string title;
    int width = 1;
    bool plusMinus = true;
    bool dots = false;
};

class CResultsReport
{
public:
    explicit CResultsReport(SReportSource source = {});
    virtual ~CResultsReport();

    void SetSource(const SReportSource& source) { m_source = source; }
    const SReportSource& Source() const { return m_source; }

    // The selection a new view starts with: the results report in its drop-list frame keeps
    // stage 0 and element 0 (automation: the document's stage and element, fully populated);
    // the input report, which has no lists, shows all stages and all elements.
    void InitialiseSelection(bool inDroplistFrame, bool automation, int outputStage, int outputElement);

    // Clears the output and writes the item code's sections.
    void BuildOutput();
    const std::string& Output() const { return m_output; }
    // Whether a build of the current choice is long enough for the preparing dialog.
    bool NeedsPreparingDialog() const;
    int CountRows() const;

    // ---- the dispatcher
    virtual void WriteSection(int code);
    virtual bool IsItemAvailable(int code) const;

    // The dispatcher's loops for the sections whose writers give only a table start and the
    // rows of one element (codes 64, 72-74, 77, 83 by stage and element; 68, 82 by element):
    // heading, blank line, the table start, rows for every stage and element the selection
    // admits (new-stage and new-element marks set, one row counter for the table), table end
    // and a blank line.
    void WriteStageElementTable(const std::string& heading, int elements, const std::function<void()>& startTable,
                                const std::function<void(int stage, int element, int& row)>& addRows);
    void WriteElementTable(const std::string& heading, int elements, const std::function<void()>& startTable,
                           const std::function<void(int element, int& row)>& addRows);

    // ---- cell and row helpers
    std::string FormatValue(double value, int dimension, Tarvex::Util::CNumFormat format) const;
    void StartRow();
    void EndRow();
    void AddElementCells(int number, int& rowCounter, const std::string& name);
    void AddStageAndElementCells(int stage, int element, int& rowCounter, const std::string& name, bool hasSubName,
                                 const std::string& subName);
    void AddBlankCells(int count);

    // ---- sections
    void WriteTitles();
    void WriteHistory();
    void WriteWarnings();
    void WriteErrors();

    // ---- the input sections, in the order the dispatcher writes them
    void WritePolylines();
    void WriteDisplacementPoints();
    void WriteDisplacementLines();
    void WriteDisplacementPolylines();
    void WriteDisplacementGrids();
    void WriteImportedDisplacementsSet();
    void WriteMines();
    void WriteTunnels();
    void WritePolygonalExcavations();
    void WriteCircularExcavations();
    void WriteGMCurves();
    void WriteDamageCategoryStrains();
    void WriteSpecificBuildings();
    void WriteSpecificBuildingSegmentCombinations();
    void WriteGenericBuildings();
    void WriteGenericBuildingSegmentCombinations();
    void WriteUtilityDimensions();
    void WriteAcceptanceCriteria();
    void WriteSpecificUtilities();
    void WriteGenericUtilities();
    void WriteRailAcceptanceCriteria();
    void WriteRailTracks();
    void WriteStages();
    void WriteStageProperties();

    // ---- widths and notes shared by the tables
    int StageNameWidth() const;
    int GenericBuildingSpanTextWidth() const;
    int GenericUtilitySpanTextWidth() const;
    void AddDisplacementNote(int elementNumber, const std::string& kindWord);

    // ---- the drop lists: positions in the lists both ways, "All" the last position
    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const;
    void GetDroplistSelections(std::vector<int>& selections) const;
    // False when the user declines the long-output question (nothing changed); otherwise
    // fills the lists, applies the (corrected) positions and returns true: the caller rebuilds.
    bool GetDroplistContents(std::vector<int>& selections, std::vector<std::vector<std::string>>& lists);

    // ---- state (the view's members)
    int m_iItemCode = 0;
    int m_iStage = 0;   // stage selection: -1 all, else the stage index
    int m_iElement = 0; // -1 all, else the 0-based element
    bool m_bUseAltBackColour = false;
    bool m_bFullyPopulate = false;
    bool m_bAutomation = false;
    bool m_bOddRow = false;
    bool m_bNewStage = false;
    bool m_bNewElement = false;
    Tarvex::Util::CNumFormat m_decimalFormat;
    Tarvex::Util::CNumFormat m_engineeringFormat;
    Tarvex::Util::CNumFormat m_scientificFormat;

protected:
    std::string m_output;

    // ---- what the input sections share
    const Tarvex::Data::CUnit& Units() const;
    // "[mm]": the unit of a dimension in square brackets.
    std::string UnitLabel(int dimension) const;
    // A heading of the report's size and the blank line under it.
    void Heading(const std::string& text);
    void HeaderCell(const std::string& text, unsigned flags = 0x400001);
    // A row of header cells (labels or units); an empty text is an empty cell.
    void HeaderRow(const std::vector<std::string>& cells);
    void EndTableAndBlank(int blankLines = 1);
    // The cells of one segment of a combination table: its number, start, length, curvature
    // and the running number of the combination it belongs to.
    void AddSegmentCells(int segment, const CBuildingDamageResult& result, int& combination);
    // Ends a combination table: a note spanning `span` columns when it has no rows.
    void EndCombinationTable(int rows, int span);
    void Cell(const std::string& text, unsigned flags, int span = 1);
    // Opens data row `number` (from 1) of a table: every second row is shaded.
    void StartStripedRow(int number);
    // A name column: the longest name, at least 7 and at most 39, and one more.
    static int ClampedNameWidth(int longest);
    // A text of the program's string table.
    static std::string Text(unsigned id);
    static std::string YesNo(bool yes);

private:
    void SetUpNumberFormats();
    using Check = bool (*)(const GroundelData&, std::vector<std::string>&);
    void WriteChecks(const char* heading, const std::vector<Check>& checks);

    SReportSource m_source;
};

} // namespace Groundel::Report
