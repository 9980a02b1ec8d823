/*
 * Runs regression tests on saved models: a file is opened, its stored results are copied as the
 * reference, the model is solved again, and the two result sets are compared into an HTML log.
 * LoadTestFile does the opening and solving and leaves both models, or the reasons for not
 * solving, in members that RunTest and NotTestedReason then read, so loading must come first.
 * UpdateTestFile solves in the same way but saves the new results as the next reference. The
 * comparison helpers write one section per stage and kind of result, pairing results by index.
 * RunCommandLineBatch drives a whole list of files and turns the outcome into an exit code.
 */
#include "groundel/core/regression/TestProcedure.h"

#include "groundel/core/analysis/AnalysisRun.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/regression/Comparison.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace Groundel
{
namespace
{
// Only the word FAIL shows in red, because the second tag sets the text after it back to black.
constexpr const char* kFailText = "<font color=\"red\">FAIL<font color=\"black\">";
// Two cells wide, to match the two-column table that WriteTestHead begins.
constexpr const char* kEmptyRow = "<tr><td>&nbsp</td><td>&nbsp</td></tr>";

// Keeps the texts of the boxes shown while it is installed, and passes every question on to
// the service that was there before, which answers it as it would have.
class CBoxTexts : public Tarvex::TvWin::IPromptService
{
public:
    // Installing the object and remembering what it replaced happen in one call, so construction
    // alone starts the capture and there is no separate step to forget.
    CBoxTexts() : m_previous(Tarvex::TvWin::SetPrompts(this)) {}
    // Puts the earlier service back, even when the scope is left by an exception. Nested instances
    // have to end in the reverse order of their creation, or a service that is already gone would
    // be reinstalled.
    ~CBoxTexts() override { Tarvex::TvWin::SetPrompts(m_previous); }
    // A copy would carry the same m_previous and reinstall it a second time from its own
    // destructor, so copying is ruled out.
    CBoxTexts(const CBoxTexts&) = delete;
    CBoxTexts& operator=(const CBoxTexts&) = delete;

    // The reference is good only while this object lives; LoadTestFile copies the texts before its
    // scope closes.
    const std::vector<std::string>& Texts() const { return m_texts; }

    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        // Kept before the question is passed on, so the text is on record even if the earlier
        // service throws.
        m_texts.push_back(text);
        return Previous().MessageBox(text, caption, style);
    }
    std::optional<std::string> FileDialog(const Tarvex::TvWin::SFileRequest& request) override
    {
        return Previous().FileDialog(request);
    }
    std::optional<std::vector<std::string>> FileDialogMultiple(const Tarvex::TvWin::SFileRequest& request) override
    {
        return Previous().FileDialogMultiple(request);
    }
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override
    {
        return Previous().FolderDialog(title, initialFolder);
    }
    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                       const std::string& initial) override
    {
        return Previous().AskText(prompt, caption, initial);
    }
    std::optional<std::size_t> ChooseOne(const std::string& prompt, const std::string& caption,
                                         const std::vector<std::string>& choices, std::size_t selected) override
    {
        return Previous().ChooseOne(prompt, caption, choices, selected);
    }
    std::optional<Tarvex::TvWin::SFontChoice> ChooseFont(const Tarvex::TvWin::SFontChoice& initial) override
    {
        return Previous().ChooseFont(initial);
    }
    std::optional<Tarvex::TvWin::SRgb> ChooseColour(Tarvex::TvWin::SRgb initial) override
    {
        return Previous().ChooseColour(initial);
    }

private:
    // Falls back to the silent service when nothing was installed before, which spares each
    // override a null check of its own.
    Tarvex::TvWin::IPromptService& Previous()
    {
        if (m_previous == nullptr)
        {
            return m_silent;
        }
        return *m_previous;
    }
    Tarvex::TvWin::IPromptService* m_previous;
    Tarvex::TvWin::CSilentPrompts m_silent;
    std::vector<std::string> m_texts;
};

// The program version a data file was written by, from its header.
std::string StoredProgramVersion(const std::filesystem::path& path)
{
    try
    {
        // Nothing of a file the open refused is read for its version either.
        if (ModelFile::CheckFile(path).Refused())
        {
            return {};
        }
        // Declared before the data file that reads from it through a raw pointer, so it is
        // destroyed after that reader.
        std::unique_ptr<Tarvex::FileIO::CFile> memory = ModelFile::LoadFile(path);
        std::unique_ptr<Tarvex::FileIO::CDataFile> file;
        std::string extension = path.extension().string();
        // Lower-casing makes "MODEL.JSON" take the JSON branch too. The lambda takes an unsigned
        // char because tolower has undefined behaviour for negative values, which a plain char may
        // hold.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".json")
        {
            file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(memory.get(), nullptr);
        }
        else
        {
            file = std::make_unique<Tarvex::FileIO::CDataFile>(memory.get());
        }
        Tarvex::CProgTitles titles;
        if (Tarvex::ReadTarvexHeader(*file, titles))
        {
            // The same Version(4) form is used for the running program in WriteTestHead, so the
            // two version rows can be read side by side.
            return titles.ProgramVersion().Version(4);
        }
    }
    catch (const std::exception&)
    {
    }
    // Reached for a refused file, a header that could not be read and an exception alike. The
    // version is only shown in the log, so an empty one does not stop the test.
    return {};
}

// One compared quantity of a row: its old, new and difference cells, and whether it passed.
bool CompareCells(std::string& row, double a, double b, double tolerance, const char* format)
{
    // Worked out from the unrounded values, not from the printed text. With "%.3f" both 0.0006 and
    // 0.0014 print as 0.001, yet the difference cell is based on the two real numbers.
    const double r = Regression::RelativeDifference(a, b);
    // Adds exactly three cells and leaves the row open, so the caller can chain several quantities
    // and must close the row itself.
    row += "<td>" + fmt::sprintf(format, a) + "</td><td>" + fmt::sprintf(format, b) + "</td><td>" +
           Regression::DifferenceText(r) + "</td>";
    return Regression::WithinTolerance(r, tolerance);
}

// The result counts of a section, its FAIL line when they differ; false when either model
// has none, so that there are no rows to compare.
bool SectionCounts(std::ostream& log, const char* counted, int oldCount, int newCount, bool& passed)
{
    // The counts are logged before anything is decided, so a section that ends up without rows
    // still shows why.
    log << "<table>" << fmt::sprintf("<tr><td>No. of %s results (old):</td><td>%i</td></tr>", counted, oldCount)
        << fmt::sprintf("<tr><td>No. of %s results (new):</td><td>%i</td></tr>", counted, newCount) << "</table>"
        << "<br>";
    if (oldCount != newCount)
    {
        log << kFailText << "<br>";
        // Only ever cleared here, never set, so a failure the caller has already recorded survives
        // this call.
        passed = false;
    }
    // Separate from the verdict: 0 and 0 gives no rows but still passes, 0 and 12 gives no rows
    // and fails, 10 and 12 fails but still returns true so that the common rows are listed.
    return oldCount != 0 && newCount != 0;
}

// Describes one kind of displacement object by its texts and accessors, so that
// CompareDisplacementFamily can serve all four kinds in kDisplacementFamilies without a copy of
// the loop for each.
struct SDisplacementFamily
{
    const char* title;   // "Displacement Points"
    const char* counted; // "displacement point"
    const char* item;    // "Displacement Point"
    // Number of objects of this kind in a model; called with true here, as in the counts at the
    // head of CompareModels.
    int (Tarvex::Data::SinkelGroundelData::*count)(bool) const;
    // Called with a stage and -1 to get the result count that heads the section.
    int (Tarvex::Data::SinkelGroundelData::*results)(int, int) const;
    // A plain function pointer, so the lambdas in the table must stay without captures. Each
    // returns its object as the shared CDisplacementData, which is what lets the rows be written
    // by one loop.
    const Tarvex::Data::CDisplacementData& (*get)(const GroundelData&, int);
};

// The order here is the order of the displacement sections within each stage of the log. A new
// entry needs all six members, as the comparison uses each of them without a check.
const SDisplacementFamily kDisplacementFamilies[] = {
    {"Displacement Points", "displacement point", "Displacement Point", &Tarvex::Data::SinkelGroundelData::NumDisplacementPoints,
     &Tarvex::Data::SinkelGroundelData::NumDisplacementPointResults,
     [](const GroundelData& d, int n) -> const Tarvex::Data::CDisplacementData& { return d.GetDisplacementPoint(n); }},
    {"Displacement Lines", "displacement line", "Displacement Line", &Tarvex::Data::SinkelGroundelData::NumDisplacementLines,
     &Tarvex::Data::SinkelGroundelData::NumDisplacementLineResults,
     [](const GroundelData& d, int n) -> const Tarvex::Data::CDisplacementData& { return d.GetDisplacementLine(n); }},
    {"Displacement Polylines", "displacement polyline", "Displacement Polyline",
     &Tarvex::Data::SinkelGroundelData::NumDisplacementPolylines, &Tarvex::Data::SinkelGroundelData::NumDisplacementPolylineResults,
     [](const GroundelData& d, int n) -> const Tarvex::Data::CDisplacementData&
     { return d.GetDisplacementPolyline(n); }},
    {"Displacement Grids", "displacement grid", "Displacement Grid", &Tarvex::Data::SinkelGroundelData::NumDisplacementGrids,
     &Tarvex::Data::SinkelGroundelData::NumDisplacementGridResults,
     [](const GroundelData& d, int n) -> const Tarvex::Data::CDisplacementData& { return d.GetDisplacementGrid(n); }},
};

// Compares one kind of displacement object at one stage and returns false if the counts or any
// common row differ. Objects and results are paired by position, so a reordering between the two
// models shows up as differences in value.
bool CompareDisplacementFamily(std::ostream& log, const SDisplacementFamily& family, int stage,
                               const GroundelData& reference, const GroundelData& working)
{
    log << "<h2>" << fmt::sprintf("Stage %i - ", stage) << family.title << "</h2>\n";
    bool passed = true;
    if (!SectionCounts(log, family.counted, (reference.*family.results)(stage, -1),
                       (working.*family.results)(stage, -1), passed))
    {
        return passed;
    }
    // The working model alone decides this. With excavations present the strain columns are filled
    // with N/A and take no part in the verdict.
    const bool strains = working.NumExcavations() == 0;
    log << "<table><tr><td>Item</td><td>X coord.</td><td>Y coord.</td><td>Z coord.</td>"
           "<td>X disp. (old)</td><td>X disp. (new)</td><td>X disp. (diff.)</td>"
           "<td>Y disp. (old)</td><td>Y disp. (new)</td><td>Y disp. (diff.)</td>"
           "<td>Z disp. (old)</td><td>Z disp. (new)</td><td>Z disp. (diff.)</td>"
           "<td>Maj. PS (old)</td><td>Maj. PS (new)</td><td>Maj. PS (diff.)</td>"
           "<td>Min. PS (old)</td><td>Min. PS (new)</td><td>Min. PS (diff.)</td>"
           "<td>PS ang. (old)</td><td>PS ang. (new)</td><td>PS ang. (diff.)</td><td>Pass/Fail</td></tr>\n";
    // Only objects that both models hold are visited, which keeps every index valid on both sides.
    // Objects count from 1 while the results inside them count from 0, hence the k + 1 in the row
    // label.
    const int objects = std::min((reference.*family.count)(true), (working.*family.count)(true));
    for (int o = 1; o <= objects; ++o)
    {
        const Tarvex::Data::CDisplacementData& a = family.get(reference, o);
        const Tarvex::Data::CDisplacementData& b = family.get(working, o);
        const int results = std::min(a.NumResults(stage), b.NumResults(stage));
        for (int k = 0; k < results; ++k)
        {
            const Tarvex::Data::GeoDispResult& ra = a.GetResultFromIndex(stage, k);
            const Tarvex::Data::GeoDispResult& rb = b.GetResultFromIndex(stage, k);
            std::string row = fmt::sprintf("<tr><td>Stage %i, %s %i, Result %i</td>", stage, family.item, o, k + 1);
            // The coordinates come from the new result and are there to help find the point; they
            // are not compared with the old ones.
            row += fmt::sprintf("<td>% .3f</td><td>% .3f</td><td>% .3f</td>", rb.GetXpoint(), rb.GetYpoint(),
                                rb.GetZpoint());
            // Both sides are scaled by 1000 before they are compared and printed, so a stored
            // 0.0123 appears as 12.300. The space in the format reserves a column for the sign,
            // which lines up positive and negative numbers.
            bool rowPassed = CompareCells(row, 1000.0 * ra.GetXdisplacement(), 1000.0 * rb.GetXdisplacement(),
                                          Regression::kDisplacementTolerance, "% .3f");
            // The non-short-circuit &= matters: CompareCells also writes the cells, so it has to
            // run even after an earlier quantity failed, or the row would lose columns.
            rowPassed &= CompareCells(row, 1000.0 * ra.GetYdisplacement(), 1000.0 * rb.GetYdisplacement(),
                                      Regression::kDisplacementTolerance, "% .3f");
            rowPassed &= CompareCells(row, 1000.0 * ra.GetZdisplacement(), 1000.0 * rb.GetZdisplacement(),
                                      Regression::kDisplacementTolerance, "% .3f");
            if (strains)
            {
                const double major = ra.GetMajorPrincipalStrain();
                const double minor = ra.GetMinorPrincipalStrain();
                rowPassed &= CompareCells(row, major, rb.GetMajorPrincipalStrain(), Regression::kDisplacementTolerance,
                                          "% .3f");
                rowPassed &= CompareCells(row, minor, rb.GetMinorPrincipalStrain(), Regression::kDisplacementTolerance,
                                          "% .3f");
                // The angle of equal principal strains means nothing.
                if (std::abs(major - minor) < 5e-7 * std::abs(major + minor))
                {
                    // Judged from the old strains only. With 100.00002 and 100 the gap of 0.00002
                    // is below 5e-7 times 200.00002, about 0.0001, so both angles are printed but
                    // neither can fail the row.
                    row += fmt::sprintf("<td>% .3f</td><td>% .3f</td><td>N/A</td>", ra.GetPrincipalStrainAngle(),
                                        rb.GetPrincipalStrainAngle());
                }
                else
                {
                    // Two zero strains also come here, since 0 < 0 is false, and so do strains of
                    // equal size and opposite sign, whose sum is zero. Their angles are compared
                    // like the others.
                    rowPassed &= CompareCells(row, ra.GetPrincipalStrainAngle(), rb.GetPrincipalStrainAngle(),
                                              Regression::kDisplacementTolerance, "% .3f");
                }
            }
            else
            {
                // Three groups of three cells stand in for the major strain, the minor strain and
                // the angle, keeping the Pass/Fail cell under its heading.
                for (int c = 0; c < 3; ++c)
                {
                    row += "<td>N/A</td><td>N/A</td><td>N/A</td>";
                }
            }
            row += rowPassed ? "<td>PASS</td>" : std::string("<td>") + kFailText + "</td>";
            log << row << "</tr>\n";
            passed &= rowPassed;
        }
    }
    log << "</table>";
    return passed;
}

// ---- building damage: segment by segment, 5 per cent, curvature and category exactly

struct SSegmentPair
{
    std::string label;
    // Both pointers refer to results owned by the two models, so a pair must be used up before
    // either model is changed or destroyed.
    const CBuildingDamageResult* a;
    const CBuildingDamageResult* b;
};

// Shared by specific and generic buildings, which differ only in the labels their pairs carry. The
// heading row and the cells added below must stay in step, column for column.
bool CompareSegmentRows(std::ostream& log, const std::vector<SSegmentPair>& pairs)
{
    log << "<table><tr><td>Item</td><td>Start (old)</td><td>Start (new)</td><td>Start (diff.)</td>"
           "<td>End (old)</td><td>End (new)</td><td>End (diff.)</td>"
           "<td>Def. ratio (old)</td><td>Def. ratio (new)</td><td>Def. ratio (diff.)</td>"
           "<td>Hor. strain (old)</td><td>Hor. strain (new)</td><td>Hor. strain (diff.)</td>"
           "<td>Curv. (old)</td><td>Curv. (new)</td><td>Dam. cat. (old)</td><td>Dam. cat. (new)</td>"
           "<td>Pass/Fail</td></tr>\n";
    bool passed = true;
    for (const SSegmentPair& pair : pairs)
    {
        const CBuildingDamageResult& a = *pair.a;
        const CBuildingDamageResult& b = *pair.b;
        std::string row = "<tr><td>" + pair.label + "</td>";
        bool rowPassed = CompareCells(row, a.GetStart(), b.GetStart(), Regression::kDamageTolerance, "%.3f");
        rowPassed &= CompareCells(row, a.GetEnd(), b.GetEnd(), Regression::kDamageTolerance, "%.3f");
        rowPassed &=
            CompareCells(row, a.GetDeflectionRatio(), b.GetDeflectionRatio(), Regression::kDamageTolerance, "%.6f");
        rowPassed &= CompareCells(row, a.GetHStrain(), b.GetHStrain(), Regression::kDamageTolerance, "%.6f");
        // Converted to an integer so that the enumeration can be printed and compared as a plain
        // code.
        const int curvatureA = static_cast<int>(a.GetCurvature());
        const int curvatureB = static_cast<int>(b.GetCurvature());
        row += fmt::sprintf("<td>%i</td><td>%i</td><td>%i</td><td>%i</td>", curvatureA, curvatureB,
                            a.GetDamageCategory(), b.GetDamageCategory());
        // These are codes, not measurements, so a tolerance has no meaning: category 2 against 3
        // fails the row however close the strains are. They have no difference column either.
        rowPassed &= curvatureA == curvatureB && a.GetDamageCategory() == b.GetDamageCategory();
        row += rowPassed ? "<td>PASS</td>" : std::string("<td>") + kFailText + "</td>";
        log << row << "</tr>\n";
        passed &= rowPassed;
    }
    log << "</table>";
    return passed;
}

// Used in both the section headings and the row labels, so the two keep the same wording.
const char* SegmentsWord(bool combined)
{
    return combined ? "Combined" : "Uncombined";
}

// Counts over all the buildings and offsets of this one model, not just those it shares with the
// other. An extra building therefore shows in the section count even though it gets no rows.
int SpecificBuildingResults(const GroundelData& model, int stage, bool combined)
{
    int count = 0;
    for (int n = 1; n <= model.NumSpecificBuildings(); ++n)
    {
        const CSpecificBuilding& building = model.GetSpecificBuilding(n);
        // Offsets count from 0 and buildings from 1; the pairing function below keeps to the same
        // convention.
        const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
        for (int offset = 0; offset < offsets; ++offset)
        {
            count += building.NumBuildingDamageResults(stage, combined, offset);
        }
    }
    return count;
}

// A building section: heading, counts, and the rows of the segments that both models hold.
bool CompareSegmentSection(std::ostream& log, int stage, const std::string& family, bool combined, int oldCount,
                           int newCount, const std::function<std::vector<SSegmentPair>()>& pairs)
{
    log << "<h2>" << fmt::sprintf("Stage %i - ", stage) << family << " Buildings - " << SegmentsWord(combined)
        << " Segments</h2>\n";
    // Built with the family's capital and then lowered as a whole: "Specific" with combined set
    // gives "specific building combined segment", which SectionCounts places in "No. of ...
    // results (old)".
    std::string counted = family + " building " + (combined ? "combined" : "uncombined") + " segment";
    std::transform(counted.begin(), counted.end(), counted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool passed = true;
    if (!SectionCounts(log, counted.c_str(), oldCount, newCount, passed))
    {
        return passed;
    }
    // The rows come first in this expression on purpose. With passed on the left, a difference in
    // counts would short-circuit and the common rows would never reach the log. The pairs are also
    // built only now, after it is known that both models have results.
    return CompareSegmentRows(log, pairs()) && passed;
}

// Lists the segments that both models hold, cutting each level (building, offset, segment) to the
// smaller of the two counts. With 5 old and 6 new segments at an offset, segments 1 to 5 are
// paired and the sixth shows only through the counts.
std::vector<SSegmentPair> SpecificBuildingPairs(int stage, bool combined, const GroundelData& reference,
                                                const GroundelData& working)
{
    std::vector<SSegmentPair> pairs;
    const int buildings = std::min(reference.NumSpecificBuildings(), working.NumSpecificBuildings());
    for (int n = 1; n <= buildings; ++n)
    {
        const CSpecificBuilding& a = reference.GetSpecificBuilding(n);
        const CSpecificBuilding& b = working.GetSpecificBuilding(n);
        const int offsets = std::min(a.GetBuildingDamageProperties().NumberOfVerticalOffsets(),
                                     b.GetBuildingDamageProperties().NumberOfVerticalOffsets());
        for (int offset = 0; offset < offsets; ++offset)
        {
            const int segments = std::min(a.NumBuildingDamageResults(stage, combined, offset),
                                          b.NumBuildingDamageResults(stage, combined, offset));
            for (int k = 1; k <= segments; ++k)
            {
                // The label numbers offsets from 1 for the reader while the lookups use the
                // zero-based index; k already starts at 1.
                pairs.push_back({fmt::sprintf("Stage %i, Specific Building %i, Offset %i, %s Segments, Result %i",
                                              stage, n, offset + 1, SegmentsWord(combined), k),
                                 &a.GetBuildingDamageResult(stage, combined, offset, k),
                                 &b.GetBuildingDamageResult(stage, combined, offset, k)});
            }
        }
    }
    return pairs;
}

// The generic counterpart of SpecificBuildingResults, with two more levels: each building has
// transects, and each transect holds results per offset and per L/H index.
int GenericBuildingResults(const GroundelData& model, int stage, bool combined)
{
    int count = 0;
    for (int n = 1; n <= model.NumGenericBuildings(); ++n)
    {
        const CGenericBuilding& building = model.GetGenericBuilding(n);
        // Offsets and the L/H indexes are properties of the building, so one count of each serves
        // all of its transects.
        const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
        for (int t = 1; t <= building.NumTransects(); ++t)
        {
            for (int offset = 0; offset < offsets; ++offset)
            {
                for (int lh = 0; lh < building.NumLOverH(); ++lh)
                {
                    count += building.GetTransect(t).NumBuildingDamageResults(stage, combined, offset, lh);
                }
            }
        }
    }
    return count;
}

// Works like SpecificBuildingPairs with transects and heights added, and cuts each level to what
// both models have. The segment count is taken afresh at the innermost level because it can differ
// from one height to the next.
std::vector<SSegmentPair> GenericBuildingPairs(int stage, bool combined, const GroundelData& reference,
                                               const GroundelData& working)
{
    std::vector<SSegmentPair> pairs;
    const int buildings = std::min(reference.NumGenericBuildings(), working.NumGenericBuildings());
    for (int n = 1; n <= buildings; ++n)
    {
        const CGenericBuilding& a = reference.GetGenericBuilding(n);
        const CGenericBuilding& b = working.GetGenericBuilding(n);
        const int transects = std::min(a.NumTransects(), b.NumTransects());
        const int offsets = std::min(a.GetBuildingDamageProperties().NumberOfVerticalOffsets(),
                                     b.GetBuildingDamageProperties().NumberOfVerticalOffsets());
        const int heights = std::min(a.NumLOverH(), b.NumLOverH());
        for (int t = 1; t <= transects; ++t)
        {
            const CBuildingTransect& ta = a.GetTransect(t);
            const CBuildingTransect& tb = b.GetTransect(t);
            for (int offset = 0; offset < offsets; ++offset)
            {
                for (int lh = 0; lh < heights; ++lh)
                {
                    const int segments = std::min(ta.NumBuildingDamageResults(stage, combined, offset, lh),
                                                  tb.NumBuildingDamageResults(stage, combined, offset, lh));
                    for (int k = 1; k <= segments; ++k)
                    {
                        // Offset and height are shown one higher than their index, so index 0
                        // reads as "Offset 1" and "Height 1". The pair stores addresses, not
                        // copies, of the two results.
                        pairs.push_back(
                            {fmt::sprintf("Stage %i, Generic Building %i, Transect %i, Offset %i, Height %i, "
                                          "%s Segments, Result %i",
                                          stage, n, t, offset + 1, lh + 1, SegmentsWord(combined), k),
                             &ta.GetBuildingDamageResult(stage, combined, offset, lh, k),
                             &tb.GetBuildingDamageResult(stage, combined, offset, lh, k)});
                    }
                }
            }
        }
    }
    return pairs;
}

// Declared ahead because CompareStrains needs it for the radius of curvature, while its definition
// stands with the rail track code further down.
bool CompareHeldCells(std::string& row, bool heldA, double a, bool heldB, double b);

// ---- utilities: the joints of each iteration, and the strains, of a utility or a transect

using Groundel::UtilityResults::CResultStores;

// The strains of a stage in a utility's or a transect's store.
int NumStrains(const CResultStores& store, int stage)
{
    const Groundel::UtilityResults::StrainStore& strains = store.GetUtilityStrains();
    // The stage is checked before it is used as an index; a stage that the store does not hold
    // counts as zero strains.
    return Groundel::DamageIO::IsStored(strains, stage) ? Groundel::DamageIO::Count(strains[static_cast<std::size_t>(stage)]) : 0;
}

// Every result store of the family in a model: the specific utilities, or the transects of the
// generic utilities.
std::vector<const CResultStores*> UtilityStores(const GroundelData& model, bool generic)
{
    // Holds borrowed pointers into the model, in object order. Specific utilities and transects
    // are both usable as CResultStores, which lets the counting code ignore which of the two it
    // has.
    std::vector<const CResultStores*> out;
    if (!generic)
    {
        for (int n = 1; n <= model.NumSpecificUtilities(); ++n)
        {
            out.push_back(&model.GetSpecificUtility(n));
        }
        return out;
    }
    for (int n = 1; n <= model.NumGenericUtilities(); ++n)
    {
        const CGenericUtility& utility = model.GetGenericUtility(n);
        for (int t = 1; t <= utility.NumTransects(); ++t)
        {
            out.push_back(&utility.GetTransect(t));
        }
    }
    return out;
}

// The common stores of both models: objects 1..min, and within a generic utility its
// transects 1..min.
std::vector<std::tuple<std::string, const CResultStores*, const CResultStores*>>
CommonStores(const GroundelData& reference, const GroundelData& working, bool generic)
{
    // Each entry carries the row label, then the old store, then the new one. The order matters
    // because ComparePullouts and CompareStrains unpack it by position as name, a, b.
    std::vector<std::tuple<std::string, const CResultStores*, const CResultStores*>> out;
    if (!generic)
    {
        const int utilities = std::min(reference.NumSpecificUtilities(), working.NumSpecificUtilities());
        for (int n = 1; n <= utilities; ++n)
        {
            out.emplace_back(fmt::sprintf("Specific Utility %i", n), &reference.GetSpecificUtility(n),
                             &working.GetSpecificUtility(n));
        }
        return out;
    }
    const int utilities = std::min(reference.NumGenericUtilities(), working.NumGenericUtilities());
    for (int n = 1; n <= utilities; ++n)
    {
        const CGenericUtility& a = reference.GetGenericUtility(n);
        const CGenericUtility& b = working.GetGenericUtility(n);
        // Cut for each utility separately: with 3 old and 2 new transects in utility 1, transects
        // 1 and 2 are paired, and utility 2 is then judged by its own counts.
        for (int t = 1; t <= std::min(a.NumTransects(), b.NumTransects()); ++t)
        {
            out.emplace_back(fmt::sprintf("Generic Utility %i, Transect %i", n, t), &a.GetTransect(t),
                             &b.GetTransect(t));
        }
    }
    return out;
}

// Gives the joint count the same signature as NumStrains, so UtilitySectionHead can take either of
// them as its count argument.
int NumJoints(const CResultStores& store, int stage)
{
    return store.NumPulloutAndRotations(stage);
}

// The heading and the counts of a utility section; false when there are no rows to compare.
bool UtilitySectionHead(std::ostream& log, int stage, bool generic, const char* title, const char* counted,
                        int (*count)(const CResultStores&, int), const GroundelData& reference,
                        const GroundelData& working, bool& passed)
{
    log << "<h2>" << fmt::sprintf("Stage %i - ", stage) << (generic ? "Generic" : "Specific") << " Utilities - "
        << title << "</h2>\n";
    // Sums over all the stores of one model rather than the common ones, so a utility or transect
    // that only one side has makes the totals differ when it holds results.
    const auto total = [&](const GroundelData& model)
    {
        int results = 0;
        for (const CResultStores* store : UtilityStores(model, generic))
        {
            results += count(*store, stage);
        }
        return results;
    };
    const std::string what = std::string(generic ? "generic" : "specific") + " utility " + counted;
    return SectionCounts(log, what.c_str(), total(reference), total(working), passed);
}

// Compares location, pullout and rotation joint by joint for each iteration of a stage. Returns
// early with the verdict on the counts when either model has no results, so that no empty table is
// written.
bool ComparePullouts(std::ostream& log, int stage, bool generic, const GroundelData& reference,
                     const GroundelData& working)
{
    bool passed = true;
    if (!UtilitySectionHead(log, stage, generic, "Pullouts and Rotations", "pullout and rotation", NumJoints,
                            reference, working, passed))
    {
        return passed;
    }
    log << "<table><tr><td>Item</td><td>Locn. (old)</td><td>Locn. (new)</td><td>Locn. (diff.)</td>"
           "<td>Pull. (old)</td><td>Pull. (new)</td><td>Pull. (diff.)</td>"
           "<td>Rotn. (old)</td><td>Rotn. (new)</td><td>Rotn. (diff.)</td><td>Pass/Fail</td></tr>\n";
    for (const auto& [name, a, b] : CommonStores(reference, working, generic))
    {
        // Iterations and joints both count from 1, and each is limited to what the two stores have
        // in common, so neither lookup goes past the end of the shorter side.
        const int iterations = std::min(a->NumPulloutAndRotationIterations(stage), b->NumPulloutAndRotationIterations(stage));
        for (int i = 1; i <= iterations; ++i)
        {
            const int joints = std::min(a->NumPulloutAndRotations(stage, i), b->NumPulloutAndRotations(stage, i));
            for (int j = 1; j <= joints; ++j)
            {
                const CPulloutAndRotation& ra = a->GetPulloutAndRotation(stage, i, j);
                const CPulloutAndRotation& rb = b->GetPulloutAndRotation(stage, i, j);
                std::string row = fmt::sprintf("<tr><td>Stage %i, %s, Iteration %i, Pullout and Strain Result %i</td>",
                                               stage, name, i, j);
                bool rowPassed =
                    CompareCells(row, ra.GetLocation(), rb.GetLocation(), Regression::kDamageTolerance, "%.3f");
                rowPassed &=
                    CompareCells(row, ra.GetPulloutTotal(), rb.GetPulloutTotal(), Regression::kDamageTolerance, "%.6f");
                rowPassed &= CompareCells(row, ra.GetRotation(), rb.GetRotation(), Regression::kDamageTolerance, "%.6f");
                row += rowPassed ? "<td>PASS</td>" : "<td>FAIL</td>";
                log << row << "</tr>\n";
                passed &= rowPassed;
            }
        }
    }
    log << "</table>";
    return passed;
}

// Follows the same pattern as ComparePullouts but without iterations: head and counts, then one
// row for each strain result that both stores hold.
bool CompareStrains(std::ostream& log, int stage, bool generic, const GroundelData& reference,
                    const GroundelData& working)
{
    bool passed = true;
    if (!UtilitySectionHead(log, stage, generic, "Strains", "strain", NumStrains, reference, working, passed))
    {
        return passed;
    }
    log << "<table><tr><td>Item</td><td>Locn. (old)</td><td>Locn. (new)</td><td>Locn. (diff.)</td>"
           "<td>Ax. Strain (old)</td><td>Ax. Strain (new)</td><td>Ax. Strain (diff.)</td>"
           "<td>Flex. Strain (old)</td><td>Flex. Strain (new)</td><td>Flex. Strain (diff.)</td>"
           "<td>Rad. Curv. (old)</td><td>Rad. Curv. (new)</td><td>Rad. Curv. (diff.)</td><td>Pass/Fail</td></tr>\n";
    for (const auto& [name, a, b] : CommonStores(reference, working, generic))
    {
        // NumStrains returns 0 for a stage that is not stored, so a store lacking it yields no
        // rows and GetUtilityStrain is not called for it.
        const int strains = std::min(NumStrains(*a, stage), NumStrains(*b, stage));
        for (int p = 1; p <= strains; ++p)
        {
            const CUtilityStrain& ra = a->GetUtilityStrain(stage, p);
            const CUtilityStrain& rb = b->GetUtilityStrain(stage, p);
            std::string row = fmt::sprintf("<tr><td>Stage %i, %s, Strain Result %i</td>", stage, name, p);
            bool rowPassed = CompareCells(row, ra.GetLocation(), rb.GetLocation(), Regression::kDamageTolerance, "%.3f");
            rowPassed &= CompareCells(row, ra.GetAxialStrainInMicro(), rb.GetAxialStrainInMicro(),
                                      Regression::kDamageTolerance, "%.3f");
            rowPassed &= CompareCells(row, ra.GetFlexuralStrainInMicro(), rb.GetFlexuralStrainInMicro(),
                                      Regression::kDamageTolerance, "%.3f");
            // A radius that could not be determined (a straight stretch) compares as the rail
            // values do: held by neither passes, by one only fails.
            rowPassed &= CompareHeldCells(row, ra.IsRadiusofCurvature(), ra.GetRadiusofCurvature(),
                                          rb.IsRadiusofCurvature(), rb.GetRadiusofCurvature());
            row += rowPassed ? "<td>PASS</td>" : "<td>FAIL</td>";
            log << row << "</tr>\n";
            passed &= rowPassed;
        }
    }
    log << "</table>";
    return passed;
}

// The value is ignored when it is not held, so whatever number lies in the field never reaches the
// log. Also used for the radius of curvature of utility strains.
std::string RailValue(bool held, double value)
{
    return held ? fmt::sprintf("%.3f", value) : std::string("N/A");
}

// One quantity that a result may not hold: both hold it and it is within 5 per cent, or
// neither holds it.
bool CompareHeldCells(std::string& row, bool heldA, double a, bool heldB, double b)
{
    row += "<td>" + RailValue(heldA, a) + "</td><td>" + RailValue(heldB, b) + "</td>";
    // A quantity missing on one side has no difference to work out. Old 12.5 and new not held
    // gives the cells 12.500, N/A, N/A and fails; missing on both sides gives three N/A cells and
    // passes.
    if (!heldA || !heldB)
    {
        row += "<td>N/A</td>";
        return heldA == heldB;
    }
    const double r = Regression::RelativeDifference(a, b);
    row += "<td>" + Regression::DifferenceText(r) + "</td>";
    return Regression::WithinTolerance(r, Regression::kDamageTolerance);
}

// Compares the rail results of one stage. The counts are summed over all the tracks of each model
// first, then rows are written for the tracks and results that both hold.
bool CompareRailTracks(std::ostream& log, int stage, const GroundelData& reference, const GroundelData& working)
{
    log << "<h2>" << fmt::sprintf("Stage %i - ", stage) << "Rail Tracks" << "</h2>\n";
    int oldCount = 0;
    int newCount = 0;
    for (int t = 1; t <= reference.NumRailTracks(); ++t)
    {
        oldCount += reference.NumRailTrackResults(stage, t);
    }
    for (int t = 1; t <= working.NumRailTracks(); ++t)
    {
        newCount += working.NumRailTrackResults(stage, t);
    }
    bool passed = true;
    if (!SectionCounts(log, "rail track", oldCount, newCount, passed))
    {
        return passed;
    }
    log << "<table><tr><td>Item</td><td>Chain. (old)</td><td>Chain. (new)</td><td>Chain. (diff.)</td>"
           "<td>Cant (old)</td><td>Cant (new)</td><td>Cant (diff.)</td>"
           "<td>Twist (s) (old)</td><td>Twist (s) (new)</td><td>Twist (s) (diff.)</td>"
           "<td>Twist (l) (old)</td><td>Twist (l) (new)</td><td>Twist (l) (diff.)</td><td>Pass/Fail</td></tr>\n";
    // Tracks and their results are cut to the common range, so extra ones on either side affect
    // the section's count but get no row.
    const int tracks = std::min(reference.NumRailTracks(), working.NumRailTracks());
    for (int t = 1; t <= tracks; ++t)
    {
        const int results = std::min(reference.NumRailTrackResults(stage, t), working.NumRailTrackResults(stage, t));
        for (int k = 0; k < results; ++k)
        {
            // GetResult counts from 1, hence k + 1 here and in the label.
            const CRailTrack::SRailResult& a = reference.GetRailTrack(t).GetResult(stage, k + 1);
            const CRailTrack::SRailResult& b = working.GetRailTrack(t).GetResult(stage, k + 1);
            std::string row = fmt::sprintf("<tr><td>Stage %i, Rail Track %i, Result %i</td>", stage, t, k + 1);
            // Cant and the two twists must each be valid in both results or in neither.
            // CompareHeldCells applies the same rule to each quantity as it writes the cells.
            const bool sameKinds = a.m_bCantValid == b.m_bCantValid && a.m_bTwistValid[0] == b.m_bTwistValid[0] &&
                                   a.m_bTwistValid[1] == b.m_bTwistValid[1];
            const double r = Regression::RelativeDifference(a.m_dChainage, b.m_dChainage);
            // The chainage has no validity flag, so both values are printed in any case. An
            // infinite relative difference is shown as N/A, but the verdict still uses r itself.
            row += fmt::sprintf("<td>%.3f</td><td>%.3f</td><td>", a.m_dChainage, b.m_dChainage) +
                   (std::isinf(r) ? std::string("N/A") : Regression::DifferenceText(r)) + "</td>";
            bool rowPassed = sameKinds && Regression::WithinTolerance(r, Regression::kDamageTolerance);
            rowPassed &= CompareHeldCells(row, a.m_bCantValid, a.m_dCant, b.m_bCantValid, b.m_dCant);
            // Index 0 fills the "Twist (s)" columns and index 1 the "Twist (l)" columns, so the
            // order of this loop has to match the heading.
            for (int base = 0; base < 2; ++base)
            {
                rowPassed &= CompareHeldCells(row, a.m_bTwistValid[base], a.m_dTwist[base], b.m_bTwistValid[base],
                                              b.m_dTwist[base]);
            }
            row += rowPassed ? "<td>PASS</td>" : "<td>FAIL</td>";
            log << row << "</tr>\n";
            passed &= rowPassed;
        }
    }
    log << "</table>";
    return passed;
}

// The opening rows of a file's comparison: when, and the versions that wrote the two results.
void WriteTestHead(std::ostream& log, const std::string& oldVersion)
{
    // Leaves the table open on purpose: CompareModels adds its count rows before closing it, and
    // RunTest closes it straight away when nothing was solved. The old version is escaped because
    // its text was read from the tested file; the new one comes from the running program.
    log << "<table>" << "<tr><td>Time of test:</td><td>" << Tarvex::LocalTimeText("%A, %d %b %Y at %H:%M:%S") << "</td></tr>" << kEmptyRow
        << "<tr><td>Old version:</td><td>" << Tarvex::CTestReport::Escape(oldVersion) << "</td></tr>"
        << "<tr><td>New version:</td><td>" << Tarvex::CProgTitles().ProgramVersion().Version(4) << "</td></tr>"
        << kEmptyRow;
}

// Expects the table begun by WriteTestHead to be still open. The flag is only ever cleared, so one
// call after another gathers a verdict for the whole list of counts.
void CountRows(std::ostream& log, const char* what, int oldCount, int newCount, bool& same)
{
    log << fmt::sprintf("<tr><td>No. of %s (old):</td><td>%i</td></tr>", what, oldCount)
        << fmt::sprintf("<tr><td>No. of %s (new):</td><td>%i</td></tr>", what, newCount);
    same &= oldCount == newCount;
}
} // namespace

CTestProcedure::CTestProcedure(bool console, Tarvex::Data::CSinkelGroundelPrefData& preferences)
    : CGeoTestProcedure(console), m_preferences(preferences), m_host(std::make_unique<CNullDocumentHost>())
{
    SetExtensions("gnd", "gnt");
}

// The document was built on *m_host, so it is closed here in the body, while the host and the
// other members still exist.
CTestProcedure::~CTestProcedure()
{
    CloseTestFile();
}

// Safe to repeat: it runs before each load and again on destruction, and with no document open it
// only clears what is already empty.
void CTestProcedure::CloseTestFile()
{
    if (m_document)
    {
        // The document gets its close call before the object is destroyed; resetting the pointer
        // alone would not make that call.
        m_document->OnCloseDocument();
        m_document.reset();
    }
    m_testData.reset();
    // Both reasons belong to one file. Left in place, they would make the next file look unsolved
    // to RunTest or hand its report the wrong reason.
    m_notSolved.clear();
    m_noStoredResults.clear();
}

// Joins the reasons into one line, so "A" and "B" give "A B". Reasons for not solving take
// precedence; the message about missing stored results is used only without them, and is set by
// RunTest, so ask after the test has run. An empty string means neither applies.
std::string CTestProcedure::NotTestedReason() const
{
    std::string why;
    for (const std::string& line : m_notSolved)
    {
        why += (why.empty() ? "" : " ") + line;
    }
    return why.empty() ? m_noStoredResults : why;
}

// Prepares one file for RunTest: opens it, keeps a copy of the model as read, then solves the
// document's own model. Failures are not thrown on but left in m_notSolved, which RunTest turns
// into a test error.
void CTestProcedure::LoadTestFile(const std::string& path)
{
    Out() << path << std::endl;
    CloseTestFile();
    m_testPath = path;
    // RunMode returns a reference to shared state, so the earlier value is kept and put back at
    // the end of the method.
    const int savedMode = RunMode();
    RunMode() = 1;
    m_document = std::make_unique<CDocumentFiles>(*m_host, BackupFolder());
    bool opened = false;
    std::vector<std::string> said;
    {
        // The inner block limits the capture to the opening of the document. Once it ends the
        // earlier prompt service is back, and boxes raised during the solve are not mistaken for
        // reasons why the file failed to open.
        const CBoxTexts boxes;
        try
        {
            opened = m_document->OnOpenDocument(path);
        }
        catch (const std::exception& e)
        {
            // The flag stays false after an exception, so the refusal branch below still records a
            // reason for this file.
            Err() << path << " : " << e.what() << "\n";
        }
        // Copied out because the texts disappear with the capturing object at the end of this
        // block.
        said = boxes.Texts();
    }
    m_oldVersion = StoredProgramVersion(path);
    // This copy must be taken before the solve: SolveAsAnalysed begins by deleting the model's
    // results, and the stored ones are the reference for the whole comparison.
    m_testData = std::make_unique<GroundelData>(m_document->Data());
    if (!opened)
    {
        // The batch has nobody to show the document's refusal to: the error output and the
        // logs say why, in the words an automation client's Open is given. Two empty models
        // would otherwise match.
        const std::string why = OpenFailureText(said, path);
        Err() << path << " : " << why << "\n";
        // Having an entry here is what makes RunTest report a test error instead of comparing the
        // two models.
        m_notSolved = {why};
    }
    else
    {
        m_notSolved = SolveAsAnalysed(m_document->Data(), m_preferences);
        for (const std::string& line : m_notSolved)
        {
            Err() << path << " : " << line << "\n";
        }
        if (m_notSolved.empty())
        {
            // Only done after a successful solve, since a failed one leaves no results to regroup.
            // It goes from the untouched copy to the freshly solved model, so that combined
            // segments are compared under the same grouping.
            CarryCombinedSegments(*m_testData, m_document->Data(), m_preferences);
        }
    }
    RunMode() = savedMode;
}

// Opens, solves and saves a file in place so that its new results become the reference. Returns
// true only if all three succeed. It works on a document of its own, so a test file loaded in
// m_document is left alone.
bool CTestProcedure::UpdateTestFile(const std::string& path)
{
    Out() << path << std::endl;
    const int savedMode = RunMode();
    RunMode() = 1;
    bool updated = false;
    try
    {
        CDocumentFiles document(*m_host, BackupFolder());
        if (document.OnOpenDocument(path))
        {
            // Copied before the solve wipes the stored results, because the combined segments are
            // read back from it afterwards.
            const GroundelData asRead = document.Data();
            const std::vector<std::string> notSolved = SolveAsAnalysed(document.Data(), m_preferences);
            for (const std::string& line : notSolved)
            {
                Err() << path << " : " << line << "\n";
            }
            if (notSolved.empty())
            {
                // The new reference keeps the combinations the file held.
                CarryCombinedSegments(asRead, document.Data(), m_preferences);
            }
            // A model the analysis refuses keeps the reference it has.
            updated = notSolved.empty() && document.OnSaveDocument(path);
        }
        // Called whether the file opened or not, and only after the save has been attempted.
        document.OnCloseDocument();
    }
    catch (const std::exception& e)
    {
        Err() << path << " : " << e.what() << "\n";
        // Closing comes after saving, so an exception there could arrive with the flag already
        // true; such a file is reported as not updated.
        updated = false;
    }
    RunMode() = savedMode;
    return updated;
}

// Regroups the combined building segments of a solved model the way the reference has them. The
// start marks are copied segment by segment, the combined results made under the old marks are
// removed, and the damage is assessed again for that offset. The uncombined results keep their
// values apart from the mark.
void CTestProcedure::CarryCombinedSegments(const GroundelData& reference, GroundelData& working,
                                           Tarvex::Data::CSinkelGroundelPrefData& preferences)
{
    Tarvex::GroundelSolver solver(&working, &preferences, nullptr, {});
    // Stages, buildings, transects, offsets and heights are all limited to what both models have,
    // so nothing is looked up beyond the end of either.
    const int stages = std::min(reference.NumStages(true, false), working.NumStages(true, false));
    for (int s = 0; s < stages; ++s)
    {
        const int specific = std::min(reference.NumSpecificBuildings(), working.NumSpecificBuildings());
        for (int n = 1; n <= specific; ++n)
        {
            const CSpecificBuilding& a = reference.GetSpecificBuilding(n);
            CSpecificBuilding& b = working.GetSpecificBuilding(n);
            const int offsets = std::min(a.GetBuildingDamageProperties().NumberOfVerticalOffsets(),
                                         b.GetBuildingDamageProperties().NumberOfVerticalOffsets());
            for (int offset = 0; offset < offsets; ++offset)
            {
                const int segments = a.NumBuildingDamageResults(s, false, offset);
                // Marks are matched by segment number, which makes sense only if both sides have
                // the same number of segments. With 5 in the reference and 6 in the working model
                // the offset is skipped and keeps the combinations its own solve produced.
                if (!a.CombinedSegmentsExist(s, offset) || segments != b.NumBuildingDamageResults(s, false, offset))
                {
                    continue;
                }
                for (int k = 1; k <= segments; ++k)
                {
                    // The fresh result is copied, given the reference's mark and stored again, so
                    // just the grouping changes and the newly computed values remain.
                    CBuildingDamageResult r = b.GetBuildingDamageResult(s, false, offset, k);
                    r.SetStartOfCombinedSegment(a.GetBuildingDamageResult(s, false, offset, k).GetStartOfCombinedSegment());
                    b.SetBuildingDamageResult(s, false, offset, k, r);
                }
                if (const int combined = b.NumBuildingDamageResults(s, true, offset); combined > 0)
                {
                    // Removes combined results 1 to the last before the assessment, as they were
                    // grouped by the marks that have just been replaced. The count is tested first
                    // so that an empty range is never passed.
                    b.DeleteBuildingDamageResult(s, true, offset, 1, combined);
                }
                // Has to follow both the copying of the marks and the deletion, because it works
                // out the combined segments anew from the marks now in the model.
                solver.SpecificBuildingDamageAssessment(working, s, n, offset, true);
            }
        }
        const int generic = std::min(reference.NumGenericBuildings(), working.NumGenericBuildings());
        for (int n = 1; n <= generic; ++n)
        {
            const CGenericBuilding& a = reference.GetGenericBuilding(n);
            CGenericBuilding& b = working.GetGenericBuilding(n);
            const int transects = std::min(a.NumTransects(), b.NumTransects());
            const int offsets = std::min(a.GetBuildingDamageProperties().NumberOfVerticalOffsets(),
                                         b.GetBuildingDamageProperties().NumberOfVerticalOffsets());
            const int heights = std::min(a.NumLOverH(), b.NumLOverH());
            for (int t = 1; t <= transects; ++t)
            {
                const CBuildingTransect& ta = a.GetTransect(t);
                CBuildingTransect& tb = b.GetTransect(t);
                for (int offset = 0; offset < offsets; ++offset)
                {
                    // Asked once per transect and offset, with no height involved; whether the
                    // segments match is then decided for each height below.
                    if (!ta.CombinedSegmentsExist(s, offset))
                    {
                        continue;
                    }
                    // Remembers whether any height received marks, because the deletion and the
                    // new assessment below cover the whole offset and should run once, after all
                    // heights are done.
                    bool carried = false;
                    for (int lh = 0; lh < heights; ++lh)
                    {
                        const int segments = ta.NumBuildingDamageResults(s, false, offset, lh);
                        // A height whose counts differ is passed over without giving up on the
                        // others. With old and new counts of 4/4, 5/6 and 0/0, the first gets its
                        // marks, the second keeps its own, and the third has nothing to copy; the
                        // offset is still rebuilt because of the first.
                        if (segments != tb.NumBuildingDamageResults(s, false, offset, lh))
                        {
                            continue;
                        }
                        for (int k = 1; k <= segments; ++k)
                        {
                            tb.GetBuildingDamageResult(s, false, offset, lh, k)
                                .SetStartOfCombinedSegment(
                                    ta.GetBuildingDamageResult(s, false, offset, lh, k).GetStartOfCombinedSegment());
                        }
                        carried = carried || segments > 0;
                    }
                    if (carried)
                    {
                        // Clears the combined results of every height at this offset in one step,
                        // so the marks for all heights must be in place before the assessment that
                        // follows.
                        tb.DeleteBuildingDamageResultsForAnOffset(s, true, offset);
                        solver.GenericBuildingDamageAssessment(working, s, n, t, offset, true);
                    }
                }
            }
        }
    }
}

// Solves the model in place and returns an empty list on success, or at least one reason on
// failure. Results already in the model are lost either way, so callers that need them copy the
// model first.
std::vector<std::string> CTestProcedure::SolveAsAnalysed(GroundelData& model,
                                                         Tarvex::Data::CSinkelGroundelPrefData& preferences)
{
    // These locals serve as the state of a single run. They are declared before the run context
    // that is built from them and stay alive until the messages in the channel have been read.
    // Nothing in this method sets the abort flag.
    std::mutex runMutex;
    std::atomic<bool> abort{false};
    CRunChannel channel;
    SRunTimes times;
    CheckLists lists;
    // The stored results go before the arrays are sized for the new run, so no old value can
    // remain and pass for a new one.
    model.DeleteResults();
    model.ResizeResultsAndSetupTransects();
    SRunContext run{model, runMutex, abort, channel, times, lists};
    bool solved = false;
    std::vector<std::string> why;
    try
    {
        solved = RunAnalysis(run, RealSolver(model, preferences));
    }
    catch (const std::exception& e)
    {
        // Recorded without returning, so that the messages sent before the exception are still
        // collected below and the caller gets both.
        why.push_back(std::string("The analysis failed: ") + e.what());
    }
    if (solved)
    {
        // An empty list is the sign of success for the callers. Messages left in the channel by a
        // successful run are not reported.
        return {};
    }
    // Whatever a refused or broken run sized or left behind is no result of this model.
    model.DeleteResults();
    // Splits a message into lines, strips trailing spaces and carriage returns, and drops lines
    // left blank. "A \r\n\r\nB" gives "A" and "B".
    const auto addLines = [&why](const std::string& text)
    {
        std::size_t start = 0;
        while (start < text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
            {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            {
                line.pop_back();
            }
            if (!line.empty())
            {
                why.push_back(line);
            }
            // When no newline was found, end is the length of the text, so this moves start past
            // it and the loop stops.
            start = end + 1;
        }
    };
    // The refusal first, then each check's findings under its heading, as the window lists them.
    std::vector<std::string> findings;
    // One pass over the events sorts them in two: errors go straight into the reasons, while
    // findings wait in their own list. That puts the errors first whatever order the events
    // arrived in.
    for (const SRunEvent& event : channel.TakeAll())
    {
        if (event.kind == SRunEvent::Errors)
        {
            addLines(event.text);
        }
        else if (event.kind == SRunEvent::Progress && event.code >= CHECK_GENERAL_ERRORS &&
                 event.code <= CHECK_STAGE_ERRORS)
        {
            // Reached only for progress codes from CHECK_GENERAL_ERRORS to CHECK_STAGE_ERRORS, so
            // the test relies on the check codes lying between those two in value.
            for (const SLogLine& line : LogLinesFor(event, model))
            {
                findings.push_back(line.text);
            }
        }
    }
    for (const std::string& text : findings)
    {
        addLines(text);
    }
    if (why.empty())
    {
        // Keeps the promise that a failure has a reason. Without it a run that stopped silently
        // would return an empty list, which the callers take for success.
        why.push_back("The analysis did not finish.");
    }
    return why;
}

// Writes the body of one file's log and returns Pass, Fail or TestError. It uses what LoadTestFile
// left in the members and solves nothing itself.
int CTestProcedure::RunTest(std::ostream& log)
{
    // Stays a test error unless the models are really compared; only the last branch replaces it.
    int result = TestError;
    // LoadTestFile fills both pointers even when a file is refused and gives the reason through
    // m_notSolved, so this branch answers a call made with no test file loaded.
    if (!m_document || !m_testData)
    {
        log << "<p>The test file could not be opened.</p>\n" << kFailText << "<br>";
    }
    else if (!m_notSolved.empty())
    {
        // Nothing was solved, so there is nothing new to compare: the test cannot be made.
        WriteTestHead(log, m_oldVersion);
        // Closes the table that WriteTestHead left open, as no count rows follow here.
        log << "</table>" << "<br>";
        for (const std::string& line : m_notSolved)
        {
            // Escaped because these lines may quote text that would otherwise be taken as markup
            // in the log.
            log << "<p>" << Tarvex::CTestReport::Escape(line) << "</p>\n";
        }
        log << kFailText << "<br>";
    }
    else
    {
        result = CompareModels(log, *m_testData, m_document->Data(), m_oldVersion);
        // Explains a failure caused by a file saved without results: the reference has none while
        // the new solve has some. The result stays Fail; the message goes to the log, to the error
        // output and into the member that NotTestedReason reads.
        if (result != Pass && !m_testData->ResultsExist(-1) && m_document->Data().ResultsExist(-1))
        {
            log << "<p>" << kNoStoredResults << "</p>\n";
            Err() << m_testPath << " : " << kNoStoredResults << "\n";
            m_noStoredResults = kNoStoredResults;
        }
    }
    // Written after each of the three branches, so the page is finished whichever one ran.
    log << "</body>\n" << "</html>\n";
    return result;
}

// Compares two models in full: object counts first, then each stage with its displacements,
// buildings, utilities and rail tracks. A failure does not end the work, so the log lists every
// difference found rather than the first.
int CTestProcedure::CompareModels(std::ostream& log, const GroundelData& reference, const GroundelData& working,
                                  const std::string& oldVersion)
{
    WriteTestHead(log, oldVersion);
    bool same = true;
    CountRows(log, "Stages", reference.NumStages(true, false), working.NumStages(true, false), same);
    CountRows(log, "Displacement Points", reference.NumDisplacementPoints(true), working.NumDisplacementPoints(true),
              same);
    CountRows(log, "Displacement Lines", reference.NumDisplacementLines(true), working.NumDisplacementLines(true), same);
    CountRows(log, "Displacement Polylines", reference.NumDisplacementPolylines(true),
              working.NumDisplacementPolylines(true), same);
    CountRows(log, "Displacement Grids", reference.NumDisplacementGrids(true), working.NumDisplacementGrids(true), same);
    CountRows(log, "Specific Buildings", reference.NumSpecificBuildings(), working.NumSpecificBuildings(), same);
    CountRows(log, "Generic Buildings", reference.NumGenericBuildings(), working.NumGenericBuildings(), same);
    CountRows(log, "Specific Utilities", reference.NumSpecificUtilities(), working.NumSpecificUtilities(), same);
    CountRows(log, "Generic Utilities", reference.NumGenericUtilities(), working.NumGenericUtilities(), same);
    CountRows(log, "Rail Tracks", reference.NumRailTracks(), working.NumRailTracks(), same);
    log << "</table>" << "<br>";
    // A difference in the number of objects already fails the test, but the sections below are
    // still compared for the objects both models have.
    bool passed = same;
    if (!same)
    {
        log << kFailText << "<br>";
    }
    const int stages = working.NumStages(true, false);
    for (int s = 0; s < stages; ++s)
    {
        for (const SDisplacementFamily& family : kDisplacementFamilies)
        {
            // The call stands on the right of &=, which does not short-circuit, so each section is
            // written even after an earlier one has failed. The same holds for the calls below.
            passed &= CompareDisplacementFamily(log, family, s, reference, working);
        }
        for (bool combined : {false, true})
        {
            // The lambda captures by reference, which is sound because CompareSegmentSection calls
            // it before returning. It is called only if both counts are above zero, so the pairs
            // are not built for nothing.
            passed &= CompareSegmentSection(log, s, "Specific", combined, SpecificBuildingResults(reference, s, combined),
                                            SpecificBuildingResults(working, s, combined),
                                            [&] { return SpecificBuildingPairs(s, combined, reference, working); });
        }
        for (bool combined : {false, true})
        {
            passed &= CompareSegmentSection(log, s, "Generic", combined, GenericBuildingResults(reference, s, combined),
                                            GenericBuildingResults(working, s, combined),
                                            [&] { return GenericBuildingPairs(s, combined, reference, working); });
        }
        for (bool generic : {false, true})
        {
            passed &= ComparePullouts(log, s, generic, reference, working);
            passed &= CompareStrains(log, s, generic, reference, working);
        }
        passed &= CompareRailTracks(log, s, reference, working);
    }
    return passed ? Pass : Fail;
}

// Runs the tests named in a list file and returns 0 only if RunBatch reports success; a failed
// batch or an exception gives 1. It changes the working directory of the process and does not
// change it back, which matters to a caller that goes on to use relative paths.
int RunCommandLineBatch(const std::string& listPath, Tarvex::Data::CSinkelGroundelPrefData& preferences,
                        std::ostream& out, std::ostream& err)
{
    std::string fileName = listPath;
    std::error_code absoluteError;
    // Resolved before the directory changes below, since a relative path would afterwards point
    // somewhere else. It is only used in the error message.
    const std::filesystem::path fullListPath = std::filesystem::absolute(listPath, absoluteError);
    const std::size_t separator = listPath.find_last_of('/');
    if (separator != std::string::npos)
    {
        // The slash stays with the folder: "tests/run/list.txt" is split into "tests/run/" and
        // "list.txt". A path with no slash is left whole and the directory is not changed.
        const std::string folder = listPath.substr(0, separator + 1);
        fileName = listPath.substr(separator + 1);
        std::error_code error;
        out << "Working directory before changing: " << std::filesystem::current_path(error).string() << "\n";
        // From here on relative names are resolved from the list's folder, including the XML log
        // named below. The error code overload is used, so a missing folder is reported in the
        // output instead of being thrown.
        std::filesystem::current_path(folder, error);
        out << "_chdir return code: " << (error ? -1 : 0) << "\n";
        out << "Working directory: " << folder << "\n";
        if (error)
        {
            // Still in the old folder: a list of the same name there is not the one asked for.
            fileName = listPath;
        }
    }
    else
    {
        out << "No directory in test file path\n";
    }
    CTestProcedure procedure(true, preferences);
    // The streams are set before the list is parsed, so that anything written while reading it
    // already goes to the caller's streams.
    procedure.SetStreams(out, err);
    procedure.SetXmlLog("Test_Results.xml", "groundel automated test run for " + fileName);
    try
    {
        procedure.ParseListFile(fileName);
    }
    catch (const std::exception& e)
    {
        // The list is the one thing read here: the message names it, by the path it has from
        // where the program was started.
        const std::string what = e.what();
        const std::size_t lineEnd = what.find('\n');
        // Puts the path at the end of the message's first line and leaves further lines below it:
        // "Cannot open" followed by a line "detail" becomes "Cannot open: /a/list.txt" with
        // "detail" still underneath. The path as given is used if the absolute one could not be
        // found.
        err << what.substr(0, lineEnd) << ": " << (absoluteError ? listPath : fullListPath.string())
            << (lineEnd == std::string::npos ? std::string() : what.substr(lineEnd)) << "\n";
        return 1;
    }
    try
    {
        // Parsing and running have separate handlers because only a parsing error is about the
        // list itself; an exception from the batch is printed as it stands, without the list's
        // path.
        return procedure.RunBatch(true) ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace Groundel
