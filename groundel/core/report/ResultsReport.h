#pragma once

// The text output report without its window: what one build writes for an item code (the
// dispatcher and the group loops), the row estimate, the cell and row helpers every section
// writer uses, the titles, history and warnings/errors sections, the drop lists' answers and
// the column widths. CResultsView owns one and shows its output; tests drive it directly.
//
// Sections still to come are added as members named Write... and one row each in the section
// writers (keyed by the output item's code); they write through the helpers below into m_output.

#include "groundel/core/outputs/OutputItems.h"
#include "tvutil/format/NumFormat.h"
#include "tvdata/geometry/Vec.h"
#include "tvutil/format/TvtFormat.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GroundelData;
class CBuildingDamageResult;
class CCriticalSegmentInformation;
class CPulloutAndRotation;
class CUtilityStrain;
class CAcceptanceCriteria;
class CRailAcceptanceCriteria;
namespace Tarvex
{
class ITvtMarkupSink;
}
namespace Tarvex::Data
{
class CUnit;
class CHistory;
class CPrefData;
class CDisplacementData;
class CDisplacementLine;
class GeoDispResult;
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
inline constexpr int kAllInputAndResults = Output::kAllInputAndResults;
inline constexpr int kAllInput = Output::kAllInput;
inline constexpr int kAllResults = Output::kAllResults;
// The last section of the results groups (rail twist, long base, results).
inline constexpr int kLastResultSection = Output::kLastTextSection;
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

    // Clears the output and writes the item code's sections. With a progress callback set, it
    // is called every kProgressRows rows with the rows written so far; when it returns false
    // the build stops, the output is cleared and BuildOutput returns false.
    bool BuildOutput();
    // The same build handed to `sink` a piece at a time (each ends with a row) and never held
    // whole: Output() stays empty. False, as above, when the progress callback stops it; the
    // sink has then had only a part.
    bool BuildOutput(Tarvex::ITvtMarkupSink& sink);
    // The size of the pieces a sink is handed; the text does not depend on it.
    static constexpr std::size_t kSinkPieceBytes = 1u << 20;
    void SetSinkPieceBytes(std::size_t bytes) { m_sinkPieceBytes = bytes; }
    const std::string& Output() const
    {
        JoinOutput();
        return m_output;
    }
    // Hands the output over (the report is then empty): a large report is held once.
    std::string TakeOutput()
    {
        JoinOutput();
        return std::move(m_output);
    }
    using ProgressCallback = std::function<bool(int rowsWritten)>;
    void SetProgress(ProgressCallback progress) { m_progress = std::move(progress); }
    static constexpr int kProgressRows = 2000;
    // How much output is written before it is put aside as a piece (see m_output); the text
    // does not depend on it. A piece with its slack lies past glibc's largest mmap threshold
    // (32 MiB), so that each piece let go in the join goes back to the system at once; the
    // join holds at most one piece beside the report.
    static constexpr std::size_t kOutputPieceBytes = 32u << 20;
    void SetOutputPieceBytes(std::size_t bytes) { m_outputPieceBytes = bytes; }
    // Whether a build of the current choice is long enough for the preparing dialog.
    bool NeedsPreparingDialog() const;
    int CountRows() const;

    // ---- the dispatcher
    virtual void WriteSection(int code);
    virtual bool IsItemAvailable(int code) const;
    // Whether WriteSection writes anything for the code.
    static bool HasSectionWriter(int code);

    // The dispatcher's loops for the sections whose writers give only a table start and the
    // rows of one element (codes 64, 72-74, 77, 83 by stage and element; 68, 82 by element):
    // heading, blank line, the table start, rows for every stage and element the selection
    // admits (new-stage and new-element marks set, one row counter for the table), table end
    // and a blank line (or the note under the table and `blankLines`).
    void WriteStageElementTable(const std::string& heading, int elements, const std::function<void()>& startTable,
                                const std::function<void(int stage, int element, int& row)>& addRows,
                                const std::string& note = {}, int blankLines = 1);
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
    // Excavation e's table of corners, and of sides with the curves they use.
    void WriteExcavationCorners(int e);
    void WriteExcavationSides(int e);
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

    // ---- the results sections
    void WriteDisplacementPointResults();
    void WriteDisplacementLineResults();
    void WriteDisplacementPolylineResults();
    void WriteDisplacementGridResults();
    // `strains`: the table has the principal-strain columns (the model's ValidStrains, asked
    // once per table: it walks every displacement record).
    void StartDisplacementResultsSection(unsigned headingId, int kind, bool strains);
    void StartDisplacementResultsTable(int kind, bool strains);
    // One row of result point k; true when it carries the imported-displacement marker.
    bool AddDisplacementResultRow(const Tarvex::Data::CDisplacementData& element, int kind, int k, int stage,
                                  int elementNumber, int& rowCounter, bool strains);
    void EndDisplacementResultsTable(bool anyMarker, bool anyInterpolated, int kind);

    // Specific buildings: movements (with the imported-displacement marker in a column of its
    // own), segments, critical values per offset and combined segments.
    void WriteSpecificBuildingHorizontalDisplacements();
    void WriteSpecificBuildingVerticalDisplacements();
    void StartSpecificBuildingHorizontalDisplacementTable();
    void StartSpecificBuildingVerticalDisplacementTable();
    // True when a written row carries the imported-displacement marker.
    bool AddSpecificBuildingHorizontalDisplacementRows(int stage, int building, int& rowCounter);
    bool AddSpecificBuildingVerticalDisplacementRows(int stage, int building, int& rowCounter);
    void WriteSpecificBuildingDetail();
    void StartSpecificBuildingDetailTable();
    void AddSpecificBuildingDetailRows(int stage, int building, int& rowCounter);
    void StartSpecificBuildingCriticalValuesTable();
    void AddSpecificBuildingCriticalValuesRows(int stage, int building, int& rowCounter);
    void WriteSpecificBuildingCombinedSegments();
    void StartSpecificBuildingCombinedSegmentsTable();
    void AddSpecificBuildingCombinedSegmentsRows(int stage, int building, int& rowCounter);

    // The critical segments of every building, from the building-damage exporter's summaries
    // per shown stage; Ref. is the group's first specific building.
    struct SBuildingSummaryRow;
    void WriteSpecificBuildingCriticalSegments();
    void StartSpecificBuildingCriticalSegmentsTable(const std::vector<std::vector<SBuildingSummaryRow>>& collected);
    void AddSpecificBuildingCriticalSegmentsRows(const std::vector<std::vector<SBuildingSummaryRow>>& collected);

    // Generic buildings: rows per transect, vertical offset and L/H value; the transect and the
    // offset are named on their first rows.
    void StartGenericBuildingTransectsTable();
    void AddGenericBuildingTransectRows(int building, int& rowCounter);
    void WriteGenericBuildingHorizontalDisplacements();
    void WriteGenericBuildingVerticalDisplacements();
    void StartGenericBuildingHorizontalDisplacementTable();
    void StartGenericBuildingVerticalDisplacementTable();
    bool AddGenericBuildingHorizontalDisplacementRows(int stage, int building, int& rowCounter);
    bool AddGenericBuildingVerticalDisplacementRows(int stage, int building, int& rowCounter);
    void WriteGenericBuildingDetail();
    void StartGenericBuildingDetailTable();
    void AddGenericBuildingDetailRows(int stage, int building, int& rowCounter);
    void StartGenericBuildingMaxStrainByLOverHTable();
    void AddGenericBuildingMaxStrainByLOverHRows(int stage, int building, int& rowCounter);
    // One row per transect and offset: the largest tensile strain over the L/H values.
    void StartGenericBuildingMaxStrainTable();
    void AddGenericBuildingMaxStrainRows(int stage, int building, int& rowCounter);
    void StartGenericBuildingCombinedSegmentsTable();
    void AddGenericBuildingCombinedSegmentsRows(int stage, int building, int& rowCounter);

    // Specific utilities: the filler row spans 7 columns from the first value column.
    void StartSpecificUtilityDisplacementTable();
    void AddSpecificUtilityDisplacementRows(int stage, int utility, int& rowCounter);
    void StartSpecificUtilityPulloutTable();
    void WriteSpecificUtilityPulloutsAndRotations();
    // False when a check of the utility fails; the summary then names its last failure point.
    bool AddSpecificUtilityPulloutRows(int stage, int utility, int& rowCounter, std::string& summary);
    void WriteSpecificUtilityStrains();
    void StartSpecificUtilityStrainTable();
    bool AddSpecificUtilityStrainRows(int stage, int utility, int& rowCounter, std::string& summary);
    void WriteSpecificUtilityMaximumValues();
    void StartSpecificUtilityMaximumValuesTable();
    void AddSpecificUtilityMaximumValuesRow(int stage, int utility, int& rowCounter);
    // Generic utilities: rows per transect; a transect without results gets a "No Results" row
    // and the later transects still follow.
    void StartGenericUtilityTransectTable();
    void AddGenericUtilityTransectRows(int utility, int& rowCounter);
    void StartGenericUtilityDisplacementTable();
    void AddGenericUtilityDisplacementRows(int stage, int utility, int& rowCounter);
    void WriteGenericUtilityPulloutsAndRotations();
    bool AddGenericUtilityPulloutRows(int stage, int utility, int& rowCounter, std::string& summary);
    void WriteGenericUtilityStrains();
    bool AddGenericUtilityStrainRows(int stage, int utility, int& rowCounter, std::string& summary);
    void WriteGenericUtilityMaximumValues();
    void AddGenericUtilityMaximumValuesRows(int stage, int utility, int& rowCounter);

    // Rail tracks; base kind 0 is the short twist base, 1 the long one.
    void WriteRailCantDisplacements();
    void WriteRailCantResults();
    void WriteRailTwistDisplacements(int baseKind);
    void WriteRailTwistResults(int baseKind);
    void WriteRailCantDisplacementsHeader();
    void WriteRailCantResultsHeader();
    void WriteRailTwistDisplacementsHeader();
    void WriteRailTwistResultsHeader();
    // The cant writers take the base kind too, unused, so that one loop drives all four.
    bool WriteRailCantDisplacementRows(int baseKind, int stage, int track, int& rowCounter, std::string& note);
    bool WriteRailCantResultRows(int baseKind, int stage, int track, int& rowCounter, std::string& note);
    bool WriteRailTwistDisplacementRows(int baseKind, int stage, int track, int& rowCounter, std::string& note);
    bool WriteRailTwistResultRows(int baseKind, int stage, int track, int& rowCounter, std::string& note);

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
    // Why the twist-results rows of the section being written were "Invalid Chainage": the
    // criteria check neither the twist's threshold nor its limit, or the base reaches past an end
    // of the track. Said under the table.
    bool m_twistUnchecked = false;
    bool m_twistPastTrackEnd = false;
    Tarvex::Util::CNumFormat m_decimalFormat;
    Tarvex::Util::CNumFormat m_engineeringFormat;
    Tarvex::Util::CNumFormat m_scientificFormat;

protected:
    // What the sections write to. A long report is written in pieces (see EndRow) and joined
    // once it is done: growing one string to hundreds of megabytes holds the old copy beside
    // the new one at each doubling, up to twice the report.
    mutable std::string m_output;

    // ---- what the input sections share
    const Tarvex::Data::CUnit& Units() const;
    // "[mm]": the unit of a dimension in square brackets.
    std::string UnitLabel(int dimension) const;
    // A heading of the report's size and the blank line under it.
    void Heading(const std::string& text);
    void HeaderCell(const std::string& text, unsigned flags = 0x400001);
    // A row of header cells (labels or units); an empty text is an empty cell with
    // `emptyFlags`, a text with Greek letters is written as markup.
    void HeaderRow(const std::vector<std::string>& cells, unsigned emptyFlags = 0);
    // The titles row and the units row of a table given as (title, unit) columns.
    void TitleAndUnitRows(const std::vector<std::pair<std::string, std::string>>& columns);
    void EndTableAndBlank(int blankLines = 1);
    // "Note: " and the text as a list item, and a blank line under it.
    void AddNote(const std::string& text);
    // The cells of one segment of a combination table: its number, start, length, curvature
    // and the running number of the combination it belongs to.
    void AddSegmentCells(int segment, const CBuildingDamageResult& result, int& combination);
    // Ends a combination table: a note spanning `span` columns when it has no rows.
    void EndCombinationTable(int rows, int span);
    void Cell(const std::string& text, unsigned flags, int span = 1);
    // Opens data row `number` (from 1) of a table: every second row is shaded.
    void StartStripedRow(int number);
    // A striped row of a list of records that opens with the record's number and name.
    void StartNumberedRow(int number, const std::string& name, unsigned numberFlags, unsigned nameFlags);
    // A name column: the longest name, at least 7 and at most 39, and one more.
    static int ClampedNameWidth(int longest);
    // The length of the longest name of the records the element selection shows (all, or the
    // chosen one), before clamping.
    template <class Records>
    int SelectedNameLength(const Records& records) const
    {
        if (m_iElement == -1)
        {
            return MaxNameLength(records);
        }
        const auto index = static_cast<std::size_t>(m_iElement);
        return index < std::size(records) ? Tarvex::TvtTextLength(records[index].GetName()) : 0;
    }
    // A text of the program's string table.
    static std::string Text(unsigned id);
    static std::string YesNo(bool yes);
    // "[µε]" in the report's markup.
    static std::string MicroStrainLabel();

private:
    using FSectionWriter = void (*)(CResultsReport& report, int code);
    static const std::vector<std::pair<int, FSectionWriter>>& SectionWriters();
    // What the utility tables share: the table start with its identification columns, a row
    // of headers, the filler row, the iteration cell, and the summary under a table.
    void StartUtilityTable(int columns, const std::vector<int>& further);
    void ResultHeaderRow(const std::vector<std::string>& cells);
    // The titles row and the units row of a results table: the identification titles, then the
    // table's own titles and units (the units row is empty under the identification columns).
    void WriteResultHeaderRows(const std::vector<std::string>& ids, const std::vector<std::string>& titles,
                               const std::vector<std::string>& units, bool blankLine);
    // The columns the specific and generic utility tables share after their identification.
    void WriteJointDisplacementHeaders(const std::vector<std::string>& ids);
    void WritePulloutHeaders(const std::vector<std::string>& ids);
    void WriteStrainHeaders(const std::vector<std::string>& ids);
    void WriteMaximumHeaders(const std::vector<std::string>& ids, const std::string& verticalValue);
    // A specific utility's row that says why it has no values: the identification cells (with
    // or without the sub-utility name), the lead cells, the message over 7 columns and blank
    // cells to the table's `columns`.
    void AddUtilityFillerRow(int stage, int utility, int& rowCounter, bool withSubName,
                             const std::vector<std::string>& lead, const std::string& message, unsigned flags,
                             int columns);
    void AddIterationCell(int iteration, bool first);
    // A joint's location (with `locationFlags`), its point and the displacements at the joint
    // and a pipe length either side.
    void AddJointDisplacementCells(const CPulloutAndRotation& joint, const Vec3<double>& at, unsigned locationFlags);
    void StartGenericUtilityTable(int columns, const std::vector<int>& further);
    void AddTransectCell(int transect, bool first);
    // "(x|y|z) to (x|y|z)" of a transect's first and last point at stage 0, in the length unit;
    // "-" for a transect without points (the analysis has not set it up).
    std::string TransectExtentText(double x1, double y1, double z1, double x2, double y2, double z2) const;
    template <class Transect>
    std::string TransectExtent(const Transect& t) const
    {
        const int last = t.NumberOfPoints(0);
        return last < 1 ? std::string("-")
                        : TransectExtentText(t.GetX(0, 1), t.GetY(0, 1), t.GetZ(0, 1), t.GetX(0, last), t.GetY(0, last),
                                             t.GetZ(0, last));
    }
    // One row of a transect list: the element on its first row, the transect, its chainage and
    // its extent.
    void AddTransectListRow(int element, const std::string& name, int transect, double chainage,
                            const std::string& extent, int& rowCounter);
    // ids(4), the lead cells (the last of them the transect), the message over 7 columns and
    // blank cells to the table's end.
    void AddGenericFillerRow(int stage, int utility, int& rowCounter, const std::vector<std::string>& lead,
                             const std::string& message, unsigned flags, int columns);
    // Ends a table of checked pull-outs or strains: the summary naming the last failure when a
    // check failed, then the table's notes.
    void EndCheckedTable(bool anyFailure, const std::string& summary, bool strains);
    // (stage, utility, row counter, summary) -> false when a check of the utility fails
    using CheckedUtilityRows = bool (CResultsReport::*)(int, int, int&, std::string&);
    // The rows of a started pull-out or strain table for every admitted stage and utility, the
    // table's end, and for specific utilities the note on polyline segments treated as
    // continuous when one is.
    void WriteCheckedUtilityRows(bool specific, bool strains, CheckedUtilityRows rows);
    // The note on polyline segments treated as continuous: for all elements, or the chosen one.
    void AddPolylineNote(unsigned allId, unsigned oneId);
    // The loops of the utility tables: every admitted stage, and in it every admitted element.
    void ForEachStageAndElement(int elements, const std::function<void(int stage, int element)>& visit);
    // The cells of one joint (from its location to the curvature) and of one strain point (from
    // its location to the orientation angle); false, with the failure point set, when a check
    // fails.
    bool AddPulloutCells(const CPulloutAndRotation& joint, const Vec3<double>& at, const CAcceptanceCriteria& criteria,
                         Vec3<double>& failure);
    bool AddStrainCells(const CUtilityStrain& strain, const Vec3<double>& at, const CAcceptanceCriteria& criteria,
                        bool neglect, Vec3<double>& failure);
    // A (location, value) pair of a maximum, or two "-" when it was not found.
    void AddMaximumPair(bool found, double location, const std::string& value,
                        const Tarvex::Util::CNumFormat& locationFormat);
    // The factored maxima of a utility or a transect at a stage, each with whether it was found;
    // the rotation in radians, the strains in micro-strain.
    struct SUtilityMaxima
    {
        bool pulloutFound = false;
        Vec2<double> pullout;
        bool rotationFound = false;
        Vec2<double> rotation;
        bool tensionFound = false;
        double tension = 0.0;
        double tensionAt = 0.0;
        bool compressionFound = false;
        double compression = 0.0;
        double compressionAt = 0.0;
        bool radiusFound = false;
        Vec2<double> radius;
    };
    // The (location, value) pairs of the maximum pull-out, rotation, tension and compression
    // and of the least radius of curvature, a value beyond a criterion in use starred.
    void AddCheckedMaximumCells(const SUtilityMaxima& maxima, const CAcceptanceCriteria& criteria,
                                const Tarvex::Util::CNumFormat& rotationLocationFormat);
    std::string FailureSentence(const char* kind, int stage, int element, const Vec3<double>& at) const;
    // The generic utilities' sentences name only the point (in the length unit).
    std::string GenericFailureSentence(const char* format, const Vec3<double>& at) const;
    void WriteDisplacementResults(unsigned headingId, int kind);
    // A movements table of specific or generic buildings with the legend of the marker and,
    // for specific buildings, the note on interpolating lines.
    void WriteBuildingDisplacements(unsigned headingId, void (CResultsReport::*start)(),
                                    bool (CResultsReport::*rows)(int, int, int&), bool specific);
    void StartGenericBuildingTable(const std::vector<int>& further);
    void AddRepeatingTransectCell(int transect, bool first);
    void AddRepeatingOffsetCell(double offset, bool first);
    // The identification cells of a generic building's row, then its transect and its offset,
    // each named on its first row only (or always, fully populated); clears both first marks.
    void AddGenericBuildingLeadCells(int stage, int building, int& rowCounter, int transect, bool& firstOfTransect,
                                     double offset, bool& firstOfOffset);
    void StartSpecificBuildingTable(const std::vector<int>& further);
    // Dist. from the origin (the building's line start or the transect's first point; "-"
    // without one), then x, y, z.
    void AddPointCells(const Tarvex::Data::GeoDispResult& point, const std::optional<Vec3<double>>& origin);
    // The imported-displacement marker "d" when the point carries `importBit`; true then.
    bool AddImportMarkCell(const Tarvex::Data::GeoDispResult& point, int importBit);
    void AddGradientCell(bool set, double value);
    // Start, length, curvature, deflection ratio, horizontal and tensile strain of a segment;
    // with `detail` the largest gradients and the radius of curvature; then the damage category.
    void AddSegmentResultCells(const CBuildingDamageResult& result, bool detail);
    static std::string DamageCategoryText(int category);
    void AddCriticalSegmentCells(const CCriticalSegmentInformation& record, int parameter);
    // The note that results of interpolating elements need caution: kind "specific building"
    // or "generic building", the elements by number.
    void AddInterpolationNote(const std::vector<int>& elements, const std::string& kind);
    // (kind, stage, track, row counter, note) -> any imported mark
    using RailRows = bool (CResultsReport::*)(int, int, int, int&, std::string&);
    void WriteRailSection(const std::string& heading, void (CResultsReport::*header)(), RailRows rows, int baseKind,
                          bool counterPerStage);
    void StartRailTable(int columns);
    // The rows of one track at a stage: the shown points, each with the identification cells
    // and the chainage, the cells `cells` writes and the marks it returns; the note of
    // `noteId` when a row is marked.
    template <class Shown, class Cells>
    bool WriteRailRows(int stage, int track, int& rowCounter, std::string& note, unsigned noteId, Shown shown,
                       Cells cells);
    void AddRailPointCells(const Tarvex::Data::GeoDispResult& point);
    // Threshold and limit checks of a value; "-" twice without criteria.
    void AddRailChecks(const CRailAcceptanceCriteria* criteria, int type, double value);
    void AddTwistEndChainage(const CRailAcceptanceCriteria* criteria, int baseKind, double chainage, int end);
    void SetUpNumberFormats();
    using Check = bool (*)(const GroundelData&, std::vector<std::string>&);
    void WriteChecks(const char* heading, const std::vector<Check>& checks);

    SReportSource m_source;
    ProgressCallback m_progress;
    int m_iRowsWritten = 0;

private:
    // Clears the output and writes the item code's sections; false when stopped.
    bool WriteSections();
    // Moves the output written so far into the pieces once it holds a piece's worth, or hands
    // it to the sink of a build that has one.
    void SpillOutput();
    // Puts the pieces back in front of the output, each let go as soon as it is copied.
    // With `progress`, the progress callback hears of each piece joined: a window waiting on
    // the build stays live while a report of a gigabyte is copied together.
    void JoinOutput(bool progress = false) const;
    void ClearOutput();
    mutable std::vector<std::string> m_outputPieces;
    std::size_t m_outputPieceBytes = kOutputPieceBytes;
    Tarvex::ITvtMarkupSink* m_sink = nullptr;
    std::size_t m_sinkPieceBytes = kSinkPieceBytes;
};

} // namespace Groundel::Report
