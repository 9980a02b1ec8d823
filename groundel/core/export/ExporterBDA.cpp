/*
 * Writes a document's building damage results as a tree of CSV files and chart images, one folder
 * per building group and below it one per sub-building. Export drives the run: GroupBuildings sets
 * the target folder, the title and the groups that the later steps share, then ExportBuilding
 * checks a group, writes its sub-buildings and sums them up from maxima gathered on the way.
 * Renamed and skipped items collect in a log text handed from step to step and written near the
 * end. Failed files are counted in m_failedFiles, which decides the closing message.
 */
#include "groundel/core/export/ExporterBDA.h"

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ExportTexts.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

namespace Groundel::Export
{

namespace
{
namespace TvWin = Tarvex::TvWin;
using Tarvex::Util::CNumFormat;

// The CSV files and the checks before them use this stage index alone; the chart exports loop over
// all stages instead.
constexpr int kBaseStage = 0;
// Selects the results of the single segments. The chart exports pass true in the same place to get
// those of the combined segments.
constexpr bool kPerSegment = false;
// Every line of these files ends with CR LF, whatever the platform.
constexpr const char* kEol = "\r\n";
// Starting value of the critical strain set, replaced as soon as a segment in tension is found.
constexpr int kStrainSetOfNone = 0;

// Turns each LF into CR LF, so "a\nb" becomes "a\r\nb". The input must hold bare LFs: a CR already
// in front of one is copied as well and would end up doubled.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    // Leaves room for about one line end per 16 characters, which saves most regrowth; a text with
    // more lines still works.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
        {
            out += kEol;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

// A name that would not give a folder of its own, or that the file system cannot hold.
std::string SafeName(std::string name)
{
    // "." and ".." would resolve to the parent's own folder or the one above it, and an empty name
    // adds no level at all, so files of different buildings would land in the same place.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
    {
        return "_";
    }
    return name;
}

std::string Integer(int value)
{
    return fmt::sprintf("%i", value);
}

// Strains in these files are always per cent, whatever the user's strain unit: the files
// label them "[%]" and the programs that read them take them as such.
constexpr double kStrainToPerCent = 100.0;
constexpr const char* kPerCentLabel = "[%]";

// The conversions, unit labels ("[mm]", the bracketed form) and number formats of one export's
// files.
struct SOutput
{
    // The members are initialised in the order of their declaration, not of this list. Since e8
    // and e12 start as copies of e, e has to stay declared ahead of them.
    SOutput(const Tarvex::Data::CUnit& units, const Tarvex::Data::CSinkelGroundelPrefData& preferences)
        : e(preferences.NumFormat(Tarvex::Util::Engineering)), e8(e), e12(e),
          decimal(preferences.NumFormat(Tarvex::Util::Decimal)), length(units.Conversion(Tarvex::dimLength)),
          displacement(units.Conversion(Tarvex::dimDisplacement)),
          strain(kStrainToPerCent), lengthLabel(units.UnitString(Tarvex::dimLength, true)),
          displacementLabel(units.UnitString(Tarvex::dimDisplacement, true)), strainLabel(kPerCentLabel)
    {
        // Slopes and strains are written with 8 significant figures and point tables with 12,
        // whatever the preferences say; the other engineering values keep the user's own setting.
        e8.SetEngSigFig(8);
        e12.SetEngSigFig(12);
    }
    CNumFormat e, e8, e12, decimal;
    double length, displacement, strain;
    std::string lengthLabel, displacementLabel, strainLabel;
};

} // namespace

// Cuts white space from both ends and keeps it inside. For "  a b " first is 2 and last is 4, so 3
// characters from position 2 remain: "a b". A text of nothing but white space gives an empty
// string.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

// Replaces characters one for one, so "A/B, C" becomes "A#B_ C", and returns whether anything
// changed. The slashes would otherwise split the name into several folders, and a comma would
// split its cell in the CSV headers. The two arguments must be different strings, or the final
// comparison would find them equal.
bool MakeValidFileName(const std::string& name, std::string& valid)
{
    valid = name;
    for (char& c : valid)
    {
        if (c == ',')
        {
            c = '_';
        }
        else if (c == '/' || c == '\\')
        {
            c = '#';
        }
    }
    return valid != name;
}

std::string ValidFileName(const std::string& name)
{
    std::string valid;
    MakeValidFileName(name, valid);
    return valid;
}

// Without preferences the default-constructed ones stay in use. They are copied, so the caller's
// object need not outlive the exporter.
CExporterBDA::CExporterBDA(const SExportDocument* doc,
                           const Tarvex::Data::CSinkelGroundelPrefData* preferences)
    : CExporter(doc)
{
    if (preferences)
    {
        m_preferences = *preferences;
    }
}

// Dereferences both pointers without a test. Export and GroupBuildings check them before they get
// here, and a new entry point has to do the same.
const GroundelData& CExporterBDA::Data() const
{
    return *m_pDoc->data;
}

const Tarvex::Data::CUnit& CExporterBDA::Units() const
{
    // Static, because a reference to it is returned. It stands in when the document brings no
    // units of its own.
    static const Tarvex::Data::CUnit base;
    return m_pDoc->units ? *m_pDoc->units : base;
}

// Gives the folder for a record name and logs the change if there is one. Callers that only want
// to compare names use SafeName and ValidFileName directly, which keeps the log free of repeats.
std::string CExporterBDA::FolderName(const std::string& name, std::string& log) const
{
    const std::string folder = SafeName(ValidFileName(name));
    if (folder != name)
    {
        log += "Modified the name: " + name + " to " + folder + "\n";
    }
    return folder;
}

// Runs the whole export. An empty folder means the folder of the document itself, as
// GroupBuildings resolves it.
void CExporterBDA::Export(const std::string& folder)
{
    if (!m_pDoc || !m_pDoc->data)
    {
        return;
    }
    // Reset for each run, since the closing message reports this count.
    m_failedFiles = 0;
    m_strFolder = folder;
    std::string log;
    GroupBuildings(log);

    // Trimmed only after GroupBuildings has added the document's stem, so white space at the end
    // of the stem goes too.
    m_strFolder = Trimmed(m_strFolder.string());
    std::error_code error;
    // Creates a single level, so the parent must exist already. The error code is not looked at:
    // an existing folder is fine, and the directory test that follows decides.
    std::filesystem::create_directory(m_strFolder, error);
    if (!std::filesystem::is_directory(m_strFolder, error))
    {
        // Nothing could be written below it: one message, not one per file.
        TvWin::MessageBox(fmt::sprintf(Texts::kWriteError, m_strFolder.string()),
                          TvWin::kOk | TvWin::kIconWarning);
        return;
    }

    for (int group = 0; group < static_cast<int>(m_groups.size()); ++group)
    {
        ExportBuilding(group, log);
    }

    // The log is written only if something was noted, and opened only if it could be written. It
    // has to come before the count is tested, because a failed log file counts as well.
    if (!log.empty() && WriteLog(log) && m_openLog)
    {
        m_openLog(m_strFolder / "Log.txt");
    }

    if (m_failedFiles == 0)
    {
        TvWin::MessageBox(Texts::kSuccess, TvWin::kOk);
    }
    else
    {
        TvWin::MessageBox(fmt::sprintf(Texts::kFailedFiles, m_failedFiles), TvWin::kOk | TvWin::kIconWarning);
    }
}

// Settles the folder and title and sorts the buildings into groups. For a document "C:/jobs/site"
// with a stem of "site", the folder "D:/out" becomes "D:/out/site", and an empty one becomes
// "C:/jobs/site".
void CExporterBDA::GroupBuildings(std::string& log)
{
    if (!m_pDoc || !m_pDoc->data)
    {
        return;
    }
    // The stem is not a record name: only the names that would leave the folder change.
    const std::string stem = m_pDoc->pathName.stem().string();
    const std::string stemFolder = SafeName(stem);
    if (stemFolder != stem)
    {
        log += "Modified the name: " + stem + " to " + stemFolder + "\n";
    }
    if (m_strFolder.empty())
    {
        m_strFolder = m_pDoc->pathName.parent_path() / stemFolder;
    }
    else
    {
        m_strFolder /= stemFolder;
    }
    // FileHeader puts this title at the top of the files, so it must be set before any of them is
    // written.
    m_strTitle = m_pDoc->title;
    // Specific buildings are numbered from 1, and this number is what the group entries store.
    for (int building = 1; building <= Data().NumSpecificBuildings(); ++building)
    {
        AddBuildingToGroup(building, log);
    }
}

// Files a building under its group and adds it as a sub-building. Groups are matched by folder
// name, not record name, so "A,B" and "A_B" share the group "A_B", just as they would share the
// folder.
void CExporterBDA::AddBuildingToGroup(int building, std::string& log)
{
    const CSpecificBuilding& record = Data().GetSpecificBuilding(building);
    const std::string name = record.GetName();
    const std::string& sub = record.GetSubBuildingName();
    const std::string groupName = SafeName(ValidFileName(name));
    auto group = std::find_if(m_groups.begin(), m_groups.end(),
                              [&](const BuildingGroup& g) { return g.m_strName == groupName; });
    if (group == m_groups.end())
    {
        // Called for its log line only, and only when the group is new, so a renamed building is
        // reported once and not once per sub-building.
        FolderName(name, log);
        m_groups.push_back({groupName, {}});
        // push_back may move the elements, which makes the old iterator invalid, so it is taken
        // again.
        group = std::prev(m_groups.end());
    }
    const std::string subName = SafeName(ValidFileName(sub));
    const bool repeated = std::any_of(group->m_subBuildings.begin(), group->m_subBuildings.end(),
                                      [&](const SubBuildingEntry& e) { return e.m_strName == subName; });
    // The first sub-building to claim a folder name within the group keeps it. A later one with
    // the same name is left out, so it cannot overwrite the first one's files. A new group has no
    // entries yet, so each group ends up with at least one.
    if (repeated)
    {
        return;
    }
    group->m_subBuildings.push_back({FolderName(sub, log), building});
}

// Works in two passes: the first checks every sub-building and writes nothing but log lines, the
// second writes the files. One invalid sub-building therefore stops the whole group before any
// folder is made, while one without results is merely passed over.
void CExporterBDA::ExportBuilding(int groupIndex, std::string& log)
{
    const BuildingGroup& group = m_groups[static_cast<std::size_t>(groupIndex)];
    const GroundelData& data = Data();
    const std::string noResults = ExportText(3850);

    bool invalid = false;
    std::size_t empty = 0;
    // Runs parallel to m_subBuildings, one flag per entry, so every branch of the loop has to end
    // in the same push_back.
    std::vector<bool> hasResults;
    for (const SubBuildingEntry& entry : group.m_subBuildings)
    {
        // Reads, for example, "Block A/North (no. 3) : ", with the folder names and the building's
        // number in the model.
        const std::string prefix =
            group.m_strName + "/" + entry.m_strName + " (no. " + Integer(entry.m_iBuilding) + ") : ";
        std::vector<std::string> messages;
        bool results = false;
        if (!data.ValidSpecificBuilding(entry.m_iBuilding, false, messages))
        {
            log += prefix + "Invalid Building - see list of warnings in Text Output." + "\n";
            invalid = true;
        }
        else if (!data.GetSpecificBuilding(entry.m_iBuilding)
                      .BuildingDamageResultExists(kBaseStage, kPerSegment))
        {
            log += prefix + noResults + "\n";
            ++empty;
        }
        else
        {
            results = true;
        }
        hasResults.push_back(results);
    }
    if (invalid)
    {
        log += ">>So building damage data not exported for " + group.m_strName + "\n\n";
        return;
    }
    // If no sub-building has results, the group gets a closing log line and no folder.
    if (empty == group.m_subBuildings.size())
    {
        log += group.m_strName + " : " + noResults + "\n\n";
        return;
    }
    if (empty > 0)
    {
        log += "\n";
    }

    const std::filesystem::path buildingFolder = m_strFolder / group.m_strName;
    std::error_code error;
    std::filesystem::create_directory(buildingFolder, error);

    const double strain = kStrainToPerCent;
    // Maxima over the whole group. They start at zero and are independent of each other, so the
    // strain, settlement and slope may come from three different segments.
    double groupT = 0.0, groupD = 0.0, groupG = 0.0;
    // The segment with the largest tensile strain. Buildings count from 1, so building 0 means
    // that none has been found.
    struct
    {
        int building = 0, offset = 0, segment = 0, strainSet = kStrainSetOfNone;
    } critical;
    for (std::size_t e = 0; e < group.m_subBuildings.size(); ++e)
    {
        if (!hasResults[e])
        {
            continue;
        }
        const int b = group.m_subBuildings[e].m_iBuilding;
        const std::filesystem::path folder = buildingFolder / group.m_subBuildings[e].m_strName;
        std::filesystem::create_directory(folder, error);
        const CSpecificBuilding& building = data.GetSpecificBuilding(b);
        const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
        WriteClassificationOfDamage(properties.GetDamageCategoryStrains(), folder, FileHeader(b, true, -1));
        WriteSubBuildingDetails(folder, b);
        WriteSubBuildingStrains(folder, b);
        ExportDisplacementCharts(folder, b);
        ExportInteractionCharts(folder, b);
        WriteHorizontalDisplacement(folder, b);
        WriteVerticalDisplacement(folder, b);

        double subT = 0.0, subD = 0.0, subG = 0.0;
        // Offsets count from 0 and segments from 1, here and in the other loops over these
        // results.
        for (int o = 0; o < properties.NumberOfVerticalOffsets(); ++o)
        {
            for (int s = 1; s <= building.NumBuildingDamageResults(kBaseStage, kPerSegment, o); ++s)
            {
                const CBuildingDamageResult& r =
                    building.GetBuildingDamageResult(kBaseStage, kPerSegment, o, s);
                // Strain is turned into per cent here, so 0.0005 becomes 0.05, while the
                // settlement stays in model units until ResponseText converts it. Settlement and
                // slope count by size whatever their sign; a strain below zero never beats the
                // starting value.
                const double t = r.GetMaxTensileStrain() * strain;
                const double d = std::fabs(r.GetMaxSettlement());
                const double g = std::fabs(r.GetMaxGradientOfVDispCurve());
                subT = std::max(subT, t);
                subD = std::max(subD, d);
                subG = std::max(subG, g);
                // Must be tested before groupT is raised below, or it could never be true. With
                // strict comparison the first of equal strains stays critical: of 0.02, 0.05 and
                // 0.05 the second is kept.
                if (t > groupT)
                {
                    critical = {b, o, s, properties.GetDamageCategoryStrains()};
                }
                groupT = std::max(groupT, t);
                groupD = std::max(groupD, d);
                groupG = std::max(groupG, g);
            }
        }
        // Comes after the offset loop because it needs the finished maxima of this sub-building.
        WriteSubBuildingResponse(folder, groupIndex, static_cast<int>(e), subT, subD, subG);
    }

    // Any member of the group would serve, as the header leaves out the sub-building name; the
    // first one always exists.
    const std::string header = FileHeader(group.m_subBuildings.front().m_iBuilding, false, -1);
    // Without a segment in tension there is no critical segment to describe.
    if (WriteBuildingResponse(buildingFolder, groupIndex, groupT, groupD, groupG) && critical.building != 0)
    {
        // Uses the strain set of the critical sub-building, since the sub-buildings of a group may
        // refer to different sets.
        WriteClassificationOfDamage(critical.strainSet, buildingFolder, header);
        WriteCriticalSubBuilding(critical.building, critical.offset, critical.segment, buildingFolder,
                                 header);
    }
}

// Writes one text file. A failure is counted and shown, and the export carries on with the next
// file, so most callers ignore the result; only the log and the building summary depend on it.
bool CExporterBDA::WriteFile(const std::filesystem::path& file, const std::string& text)
{
    CCSVTextFile out(file);
    out.WriteString(text);
    std::string error;
    // Closing reports whether the file was written, so the outcome is taken from here and not from
    // WriteString.
    if (out.Close(error))
    {
        return true;
    }
    ++m_failedFiles;
    TvWin::MessageBox(error, TvWin::kOk | TvWin::kIconWarning);
    return false;
}

bool CExporterBDA::WriteLog(const std::string& log)
{
    // The log is put together with plain LFs throughout and converted once here. The CSV texts
    // already use kEol and must not go through the conversion.
    return WriteFile(m_strFolder / "Log.txt", WithCrLf("LOG DETAILS\n---------------------\n" + log + "\n"));
}

// ---- the files

std::string CExporterBDA::FileHeader(int building, bool withSubBuilding, int offset) const
{
    const CSpecificBuilding& record = Data().GetSpecificBuilding(building);
    const Tarvex::Data::CUnit& units = Units();
    std::string text = "File Name:," + m_strTitle + kEol;
    text += "Building Name:," + ValidFileName(record.GetName()) + kEol;
    // An offset of -1 leaves this line out. Others count from 0, while GetVerticalOffset and the
    // printed number count from 1: offset 0 with a converted value of 2.5 and the unit "m" gives
    // "(1) 2.500 m".
    if (offset != -1)
    {
        const double value = record.GetBuildingDamageProperties().GetVerticalOffset(offset + 1) *
                             units.Conversion(Tarvex::dimLength);
        text += "Vertical Offset for Vertical Movement Calculations:," +
                fmt::sprintf("(%i) %.3f %s", offset + 1, value, units.UnitString(Tarvex::dimLength)) + kEol;
    }
    if (withSubBuilding)
    {
        text += "Sub-Building Name:," + ValidFileName(record.GetSubBuildingName()) + kEol;
    }
    // The blank line separates the header from the table, so callers add their first title row
    // directly.
    text += kEol;
    return text;
}

namespace
{
// Expects the strain in per cent already and the settlement in model units. The slope is a ratio
// and gets neither a factor nor a label.
std::string ResponseText(const char* title, const std::string& header, double t, double d, double g,
                         const SOutput& out)
{
    std::string text = std::string(title) + kEol + header;
    text +=
        "Max. settlement, " + Helmid::StringFrom(d * out.displacement, out.e) + out.displacementLabel + kEol;
    text += "Max. Ground Slope, " + Helmid::StringFrom(g, out.e8) + kEol;
    text += "Max. Tensile Strain, " + Helmid::StringFrom(t, out.e8) + out.strainLabel;
    return text;
}
} // namespace

// Group and entry are positions counted from 0, not building numbers; at() throws on one that is
// out of range.
void CExporterBDA::WriteSubBuildingResponse(const std::filesystem::path& folder, int group, int entry,
                                            double t, double d, double g)
{
    const int building = m_groups.at(static_cast<std::size_t>(group))
                             .m_subBuildings.at(static_cast<std::size_t>(entry))
                             .m_iBuilding;
    WriteFile(folder / "Sub_Building_Response.csv",
              ResponseText("Sub-building Response", FileHeader(building, true, -1), t, d, g,
                           SOutput(Units(), m_preferences)));
}

// Returns whether the file was written, because ExportBuilding adds the files on the critical
// segment only after a success.
bool CExporterBDA::WriteBuildingResponse(const std::filesystem::path& folder, int group, double t, double d,
                                         double g)
{
    const int building = m_groups.at(static_cast<std::size_t>(group)).m_subBuildings.front().m_iBuilding;
    return WriteFile(folder / "Building_Response.csv",
                     ResponseText("Building Response", FileHeader(building, false, -1), t, d, g,
                                  SOutput(Units(), m_preferences)));
}

// Lists the strain bands of one set. If the set does not exist the text stays empty, and the file
// is still written without content.
void CExporterBDA::WriteClassificationOfDamage(int strainSet, const std::filesystem::path& folder,
                                               const std::string& header)
{
    std::string text;
    if (Data().DamageCategoryStrainsExists(strainSet))
    {
        const CDamageCategoryStrains& set = Data().GetDamageCategoryStrains(strainSet);
        const CNumFormat decimal = SOutput(Units(), m_preferences).decimal;
        // Limits are stored as ratios and shown in per cent: 0.0005 becomes 0.05 before it is
        // formatted.
        const auto limit = [&](int category)
        {
            return Helmid::StringFrom(
                set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(category)) * 100.0,
                decimal);
        };
        text = std::string("Classification of Damage") + kEol + header + kEol;
        text += set.GetName() + kEol + kEol;
        text += std::string("Limiting Tensile Strain,Description,Category of Damage") + kEol;
        static const char* const descriptions[] = {"Negligible", "Very Slight", "Slight", "Moderate"};
        // Each band runs from its own limit to the next, so four bands need limits 0 to 4. The
        // last limit also opens the row below, which has no upper end.
        for (int category = 0; category < 4; ++category)
        {
            text += limit(category) + "% - " + limit(category + 1) + "%," + descriptions[category] + ", " +
                    Integer(category) + kEol;
        }
        text += "Greater than " + limit(4) + "%,Severe to Very Severe, 4 / 5" + kEol;
    }
    WriteFile(folder / "Classification_of_Damage.csv", text);
}

// Describes the segment that ExportBuilding found critical. The offset counts from 0 and the
// segment from 1, and together they must name an existing result of the base stage.
void CExporterBDA::WriteCriticalSubBuilding(int building, int offset, int segment,
                                            const std::filesystem::path& folder, const std::string& header)
{
    const CSpecificBuilding& record = Data().GetSpecificBuilding(building);
    const CBuildingDamageResult& r = record.GetBuildingDamageResult(kBaseStage, kPerSegment, offset, segment);
    const double length = Units().Conversion(Tarvex::dimLength);
    const std::string label = Units().UnitString(Tarvex::dimLength, true);
    std::string text = header + kEol;
    text += "Critical Sub-Building: ," + ValidFileName(record.GetSubBuildingName()) + kEol;
    // Gives the segment's number, its curvature and its start and end in the user's length unit,
    // with up to 14 significant digits instead of the preferred format.
    text += "Critical Segment: ," + Integer(segment) + "," + r.GetCurvatureAsString() + "," +
            fmt::sprintf("%.14g", r.GetStart() * length) + label + " - " +
            fmt::sprintf("%.14g", r.GetEnd() * length) + label;
    WriteFile(folder / "Critical_Sub_Building.csv", text);
}

void CExporterBDA::WriteSubBuildingDetails(const std::filesystem::path& folder, int building)
{
    const GroundelData& data = Data();
    if (!data.SpecificBuildingExists(building))
    {
        return;
    }
    const CSpecificBuilding& record = data.GetSpecificBuilding(building);
    const SOutput out(Units(), m_preferences);
    const auto distance = [&](double value)
    { return Helmid::StringFrom(value * out.length, out.e) + out.lengthLabel; };
    // A building is only exported on a line of the model; a writer called for one without
    // leaves the depth blank.
    std::string depth;
    // Lines count from 1, so both ends are checked before the line is fetched.
    if (record.GetLine() >= 1 && record.GetLine() <= data.NumDisplacementLines(false))
    {
        depth = distance(data.GetDisplacementLine(record.GetLine()).GetZmax());
    }
    std::string text = FileHeader(building, true, -1);
    text += std::string("Sub-Building Details,Length,Height,FDepth,E/G") + kEol;
    // The leading comma leaves the first column empty, because the title row has "Sub-Building
    // Details" there. The values then stand under Length, Height, FDepth and E/G.
    text += "," + distance(record.GetLength()) + "," + distance(record.GetHeight()) + "," + depth + "," +
            Helmid::StringFrom(record.GetBuildingDamageProperties().GetEOverG(), out.e);
    WriteFile(folder / "Sub_Building_Details.csv", text);
}

// Writes one file per vertical offset with a row for each segment. An offset without results still
// gets its file, with titles only.
void CExporterBDA::WriteSubBuildingStrains(const std::filesystem::path& folder, int building)
{
    // Not const, unlike in the other writers, because the solver takes a pointer to data it may
    // modify. For the same reason it gets a local copy of the preferences.
    GroundelData& data = *m_pDoc->data;
    if (!data.SpecificBuildingExists(building))
    {
        return;
    }
    const CSpecificBuilding& record = data.GetSpecificBuilding(building);
    const SOutput out(Units(), m_preferences);
    // Only asked for strain components: the solver runs nothing.
    Tarvex::Data::CSinkelGroundelPrefData preferences = m_preferences;
    const Tarvex::GroundelSolver solver(&data, &preferences, nullptr, nullptr);
    for (int o = 0; o < record.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++o)
    {
        std::string text = FileHeader(building, true, o);
        text += "Strains in Sub-Building,Position,Strain components " + out.strainLabel +
                ",,,Max. combined tensile strains " + out.strainLabel + kEol;
        // Second title row. The two leading commas skip the segment and position columns, and the
        // empty cells in the row above keep the combined group over its own three columns, the
        // sixth to the eighth.
        text += std::string(",,Horizontal,Bending,Shear,Bending,Diagonal,Max.") + kEol;
        for (int s = 1; s <= record.NumBuildingDamageResults(kBaseStage, kPerSegment, o); ++s)
        {
            const CBuildingDamageResult& r = record.GetBuildingDamageResult(kBaseStage, kPerSegment, o, s);
            double bending = 0.0, shear = 0.0, combinedBending = 0.0, diagonal = 0.0;
            // The solver is asked twice with the same strain and deflection ratio. With false it
            // gives the separate bending and shear parts, with true the combined bending and
            // diagonal strains, so the results go into different variables.
            solver.BendingDiagonalComponents(record, r, r.GetHStrain(), r.GetDeflectionRatio(), bending,
                                             shear, false);
            solver.BendingDiagonalComponents(record, r, r.GetHStrain(), r.GetDeflectionRatio(),
                                             combinedBending, diagonal, true);
            // Adds the comma itself, so the cells can simply be joined.
            const auto value = [&](double v) { return Helmid::StringFrom(v * out.strain, out.e) + ","; };
            text += r.GetCurvatureAsString() + ",";
            text += Helmid::StringFrom(r.GetStart() * out.length, out.e) + out.lengthLabel + " - " +
                    Helmid::StringFrom(r.GetEnd() * out.length, out.e) + out.lengthLabel + ",";
            text += value(r.GetHStrain()) + value(bending) + value(shear) + value(combinedBending) +
                    value(diagonal) + value(r.GetMaxTensileStrain()) + kEol;
        }
        WriteFile(folder / fmt::format("Strains_in_Sub_Building_Offset_{}.csv", o + 1), text);
    }
}

namespace
{
// Number and coordinates of a point, without a comma at the end; the caller adds one before its
// displacements. The order must match PointTitles.
std::string PointCells(const Tarvex::Data::GeoDispResult& p, int number, const SOutput& out)
{
    return Integer(number) + "," + Helmid::StringFrom(p.GetXpoint() * out.length, out.e12) + "," +
           Helmid::StringFrom(p.GetYpoint() * out.length, out.e12) + "," +
           Helmid::StringFrom(p.GetZpoint() * out.length, out.e12);
}

std::string PointTitles(const SOutput& out)
{
    const std::string& l = out.lengthLabel;
    return "S.No.,X " + l + ",Y " + l + ",Z " + l;
}
} // namespace

// Lists the base stage's horizontal movement points. Without points the file is written empty,
// without even a header.
void CExporterBDA::WriteHorizontalDisplacement(const std::filesystem::path& folder, int building)
{
    const GroundelData& data = Data();
    if (!data.SpecificBuildingExists(building))
    {
        return;
    }
    const CSpecificBuilding& record = data.GetSpecificBuilding(building);
    const int points = record.NumHorizontalMovementResults(kBaseStage);
    std::string text;
    if (points > 0)
    {
        const SOutput out(Units(), m_preferences);
        const std::string& dl = out.displacementLabel;
        // The component along the building needs a valid line of the model. Without one the points
        // are still listed, with 0 in the last column.
        const bool onLine = record.GetLine() >= 1 && record.GetLine() <= data.NumDisplacementLines(false);
        text = std::string("Horizontal displacement") + kEol + FileHeader(building, true, -1);
        text += PointTitles(out) + ",DispX " + dl + ",DispY " + dl +
                ",DispH (horiz disp along the building) " + dl + kEol;
        for (int i = 1; i <= points; ++i)
        {
            const Tarvex::Data::GeoDispResult& p = record.GetHorizontalMovementResult(kBaseStage, i);
            double along = 0.0;
            if (onLine)
            {
                // Resolves the point's displacement along the building's line and returns it in
                // the last argument.
                data.GetDisplacementParallelToLine(p, record.GetLine(), along);
            }
            text += PointCells(p, i, out) + "," +
                    Helmid::StringFrom(p.GetXdisplacement() * out.displacement, out.e12) + "," +
                    Helmid::StringFrom(p.GetYdisplacement() * out.displacement, out.e12) + "," +
                    Helmid::StringFrom(along * out.displacement, out.e12) + kEol;
        }
    }
    WriteFile(folder / "Horizontal_Displacement.csv", text);
}

// One file per vertical offset, numbered from 1 in its name. An offset without points gives an
// empty file, so the number of files always equals the number of offsets.
void CExporterBDA::WriteVerticalDisplacement(const std::filesystem::path& folder, int building)
{
    const GroundelData& data = Data();
    if (!data.SpecificBuildingExists(building))
    {
        return;
    }
    const CSpecificBuilding& record = data.GetSpecificBuilding(building);
    const SOutput out(Units(), m_preferences);
    for (int o = 0; o < record.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++o)
    {
        const int points = record.NumVerticalMovementResults(kBaseStage, o);
        std::string text;
        if (points > 0)
        {
            text = std::string("Vertical displacement") + kEol + FileHeader(building, true, o);
            text += PointTitles(out) + ",DispZ " + out.displacementLabel + kEol;
            for (int i = 1; i <= points; ++i)
            {
                const Tarvex::Data::GeoDispResult& p = record.GetVerticalMovementResult(kBaseStage, o, i);
                text += PointCells(p, i, out) + "," +
                        Helmid::StringFrom(p.GetZdisplacement() * out.displacement, out.e12) + kEol;
            }
        }
        WriteFile(folder / fmt::format("Vertical_Displacement_Offset_{}.csv", o + 1), text);
    }
}

// Draws the chart as it is set up at the moment, so SetUpChart has to come first. A failed image
// only raises the count, with no message of its own, which spares the user one for every chart.
void CExporterBDA::WriteChartImage(IChartImageTarget& target, Charts::CResultsChart& chart,
                                   const std::filesystem::path& file)
{
    target.Draw(chart);
    if (!target.WriteImage(file))
    {
        ++m_failedFiles;
    }
}

// Prepares target and chart, hands both to draw and cleans up afterwards. Both chart exports use
// it, so a target is initialised once per sub-building and chart kind and then reused for all
// images.
template <class Draw> void CExporterBDA::WithChart(int code, int building, Draw&& draw)
{
    // With no target maker, or no chart data in the document, images are simply left out and do
    // not count as failures.
    std::unique_ptr<IChartImageTarget> target = m_makeTarget ? m_makeTarget() : nullptr;
    if (!target || !m_pDoc->charts)
    {
        return;
    }
    // A target that cannot be set up counts as one failed file, however many images it would have
    // held. It is released here because the normal end of the method is not reached.
    if (!target->Initialise(m_iImageType, m_size.cx, m_size.cy))
    {
        target->Release();
        ++m_failedFiles;
        return;
    }
    std::unique_ptr<Charts::CResultsChart> chart = Charts::CreateChart(code);
    if (chart && Data().SpecificBuildingExists(building))
    {
        chart->SetDoc(m_pDoc->charts);
        Charts::PendingChartSelection& pending = m_pDoc->charts->PendingChart();
        // The pending selection belongs to the document's chart data, not to this export, so its
        // offset is saved and put back after drawing.
        const int offset = pending.iOffset;
        draw(*target, *chart, Data().GetSpecificBuilding(building));
        pending.iOffset = offset;
    }
    // The chart goes before the target is released, so it never outlives the surface it was drawn
    // on.
    chart.reset();
    target->Release();
}

// Every analysis stage index gets its images, the last (the last two with smoothing) included.
void CExporterBDA::ExportDisplacementCharts(const std::filesystem::path& folder, int building)
{
    WithChart(Output::kSpecificBuildingDisplacementChart, building,
              [&](IChartImageTarget& target, Charts::CResultsChart& chart, const CSpecificBuilding& b)
              {
                  // Stages and offsets count from 0 in the calls and from 1 in the file names:
                  // stage 0 with offset 1 gives
                  // "Sub_Building_Displacement_Graph__Stage_1Offset_2".
                  for (int i = 0; i < Data().NumStages(true, false); ++i)
                  {
                      const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                      for (int j = 0; j < offsets; ++j)
                      {
                          if (b.BuildingDamageResultExists(i, false, j))
                          {
                              // The chart takes the building counted from 0, hence the minus one.
                              // The first flag is false for single segments and true in the loop
                              // for combined ones.
                              chart.SetUpChart({i, building - 1, -1, j, -1, false, -1, true});
                              WriteChartImage(target, chart,
                                              folder / fmt::format("Sub_Building_Displacement_Graph__Stage_{}Offset_{}",
                                                                   i + 1, j + 1));
                          }
                      }
                      for (int j = 0; j < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++j)
                      {
                          // Combined segments need both tests: they must exist for this stage and
                          // offset and also have damage results.
                          if (b.CombinedSegmentsExist(i, j) && b.BuildingDamageResultExists(i, true, j))
                          {
                              chart.SetUpChart({i, building - 1, -1, j, -1, true, -1, true});
                              WriteChartImage(
                                  target, chart,
                                  folder / fmt::format("Sub_Building_Displacement_Graph__Stage_{}Offset_{}_Combined_Segments",
                                                       i + 1, j + 1));
                          }
                      }
                  }
              });
}

// Draws one image per segment, where the displacement charts draw one per offset. Single segments
// come first, then the combined ones, whose file names say so and therefore cannot clash.
void CExporterBDA::ExportInteractionCharts(const std::filesystem::path& folder, int building)
{
    WithChart(Output::kSpecificBuildingDamageInteractionChart, building,
              [&](IChartImageTarget& target, Charts::CResultsChart& chart, const CSpecificBuilding& b)
              {
                  for (int i = 0; i < Data().NumStages(true, false); ++i)
                  {
                      for (int j = 0; j < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++j)
                      {
                          for (int k = 1; k <= b.NumBuildingDamageResults(i, false, j); ++k)
                          {
                              // Results count segments from 1 and the chart from 0, so the third
                              // segment is passed as 2 while its file name ends in "Segment_3".
                              chart.SetUpChart({i, building - 1, -1, j, -1, false, k - 1, true});
                              WriteChartImage(target, chart,
                                              folder / fmt::format("BD_Interaction_Chart_Stage_{}Offset_{}_Segment_{}",
                                                                   i + 1, j + 1, k));
                          }
                      }
                      for (int j = 0; j < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++j)
                      {
                          // Skips offsets without combined segments before any combined results
                          // are asked for.
                          if (!b.CombinedSegmentsExist(i, j))
                          {
                              continue;
                          }
                          for (int k = 1; k <= b.NumBuildingDamageResults(i, true, j); ++k)
                          {
                              chart.SetUpChart({i, building - 1, -1, j, -1, true, k - 1, true});
                              WriteChartImage(
                                  target, chart,
                                  folder / fmt::format("BD_Interaction_Chart_Stage_{}Offset_{}_Combined_Segment_{}",
                                                       i + 1, j + 1, k));
                          }
                      }
                  }
              });
}

} // namespace Groundel::Export
