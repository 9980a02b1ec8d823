/*
 * Supplies the CSV export tests with a line, a street, a stage selection and column choices that
 * have everything switched off, together with helpers that take the written text apart. A test
 * fills a model, lets a writer produce text, and then either picks out rows and fields or compares
 * the whole text with a golden file. Rows builds on Lines, and Fields then splits a single row.
 * The coordinates and the stage index are shared by all expected values, so a change here reaches
 * the golden files as well.
 */
#pragma once

// Small analysed models for the damage-result CSV tests: records whose result stores are
// filled directly, as the analysis would leave them, and the export settings around them.

#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/export/ExportItemsCSV.h"
#include "groundelcal/export/UDAExportItems.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace CsvFixture
{

using SCSVExportData = Tarvex::Data::SinkelGroundelData::SCSVExportData;

// Results are stored at stage index 1 of two offered indices (0 and 1).
constexpr int kStage = 1;

inline SCSVExportData AllStages()
{
    SCSVExportData selection;
    // The value -1 selects all stages, and the count below says how many indices are offered.
    selection.m_iStage = -1;
    selection.m_iNumStages = 2;
    return selection;
}

// A displacement line 50 m long in plan: direction (0.8, 0.6), level 10.
inline Tarvex::Data::CDisplacementLine Line()
{
    Tarvex::Data::CDisplacementLine line("Line A");
    // From start to end is 40 by 30, so chainage s lies at (100 + 0.8 s, 200 + 0.6 s). At 12 m
    // that is (109.6, 207.2).
    line.SetStart({100.0, 200.0, 10.0});
    line.SetEnd({140.0, 230.0, 10.0});
    line.SetIntervalsAlongLine(10);
    return line;
}

inline Tarvex::Data::CPolylinePlus Street()
{
    Tarvex::Data::CPolylinePlus polyline("Street");
    polyline.AddPoint({0.0, 0.0, 0.0});
    polyline.AddPoint({50.0, 0.0, 0.0});
    return polyline;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    // A final line break adds no empty line, so the number of lines equals the number of rows
    // written.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    // This splits at every comma and knows nothing of quotes. An empty field at the end is
    // dropped: "a,b," gives two fields, not three.
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// The rows of one tag.
inline std::vector<std::string> Rows(const std::string& text, const std::string& tag)
{
    // The tag is matched together with its comma at the start of the line, so a tag that merely
    // begins with the same letters is not picked up.
    std::vector<std::string> rows;
    for (const std::string& line : Lines(text))
        if (line.rfind(tag + ",", 0) == 0)
            rows.push_back(line);
    return rows;
}

// Compares with data/csv/<name>; GROUNDEL_UPDATE_GOLDEN=1 rewrites the file instead.
inline void ExpectGolden(const std::string& text, const std::string& name)
{
    // The path is relative, so the tests must run in the directory that holds data/csv.
    const std::filesystem::path path = std::filesystem::path("data/csv") / name;
    // Only the exact value "1" rewrites the file. Nothing is compared in that case, so the test
    // passes whatever the text is.
    if (const char* update = std::getenv("GROUNDEL_UPDATE_GOLDEN"); update && std::string(update) == "1")
    {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT leaves this helper only, and the calling test carries on with its next
    // statement.
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << "differs from " << path;
}

inline CExportTransectInfo NoTransectColumns()
{
    CExportTransectInfo info;
    // The loop calls each setter through a member pointer. A new transect column has to be added
    // to this list, or it keeps its default.
    for (auto set :
         {&CExportTransectInfo::SetNo, &CExportTransectInfo::SetStartX, &CExportTransectInfo::SetStartY,
          &CExportTransectInfo::SetStartZ, &CExportTransectInfo::SetEndX, &CExportTransectInfo::SetEndY,
          &CExportTransectInfo::SetEndZ})
        (info.*set)(false);
    return info;
}

// Every column of a choice off: Name, Polyline, the transect columns and those of `setters`.
template <class Choice> Choice NoColumns(std::initializer_list<void (Choice::*)(bool)> setters)
{
    // Columns start at their defaults, so a setter missing from the list leaves its column as it
    // was. The type must offer SetName, SetPolyline and SetTransectInfo.
    Choice choice;
    choice.SetName(false);
    choice.SetPolyline(false);
    choice.SetTransectInfo(NoTransectColumns());
    for (auto set : setters)
        (choice.*set)(false);
    return choice;
}

inline CUDAExportCSVPR NoPulloutColumns()
{
    using C = CUDAExportCSVPR;
    // These 26 setters, with Name, Polyline and the seven transect columns, make up the 35 flags
    // that the settings test counts.
    return NoColumns<C>({&C::SetIterationNo,
                         &C::SetLocation,
                         &C::SetX,
                         &C::SetY,
                         &C::SetZ,
                         &C::SetAxialUnfactLeft,
                         &C::SetAxialFactLeft,
                         &C::SetFlexuralUnfactLeft,
                         &C::SetFlexuralFactLeft,
                         &C::SetAxialUnfactRight,
                         &C::SetAxialFactRight,
                         &C::SetFlexuralUnfactRight,
                         &C::SetFlexuralFactRight,
                         &C::SetAxialUnfact,
                         &C::SetAxialFact,
                         &C::SetFlexuralUnfact,
                         &C::SetFlexuralFact,
                         &C::SetTotalUnfact,
                         &C::SetTotalFact,
                         &C::SetPOThreshCheck,
                         &C::SetPOLimitCheck,
                         &C::SetRotationUnfact,
                         &C::SetRotationFact,
                         &C::SetRotationThresh,
                         &C::SetRotationLimit,
                         &C::SetVerticalSagHog});
}

} // namespace CsvFixture
