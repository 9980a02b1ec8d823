/*
 * Reads a sibling product's data file module by module into an SSiblingFile, describes what an
 * import would bring, and merges the chosen parts into a GroundelData model. The path overload of
 * ReadSiblingFile checks and loads the file, then hands its bytes to the other overload, which
 * dispatches each module by its numeric key and steps over what it could not finish.
 * InitialSelections, ConsolidationTimeSteps and ImportSummary only inspect the result, so they can
 * run before the user decides. MergeSiblingFile comes last: it changes the model, and it may also
 * renumber references inside the SSiblingFile. Failures travel as messages in the order they
 * arise, and content read before a failure is kept.
 */
#include "groundel/core/exchange/SiblingImport.h"

#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/LegacyModuleReader.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/util/RegularFile.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

namespace Groundel
{

namespace
{

using Tarvex::FileIO::CDataFile;
using namespace Tarvex::Data;
constexpr unsigned kInformation = Tarvex::TvWin::kOk | Tarvex::TvWin::kIconInformation;
constexpr unsigned kError = Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError;
// Also serves as a marker: ReadSiblingModule compares the start of legacy reader texts with this
// prefix to pick the error icon, so changing the wording here alone would turn those errors into
// information boxes.
const std::string kSiblingReadError = "Error reading data - ";
// Highest results module version that is read: 3 is accepted, 4 is reported as a later generation
// and its records are not read.
constexpr int kResultsVersion = 3;

// Gives the program name a case-independent form for the comparison in ReadSiblingFile.
std::string LowerSibling(std::string s)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string AttemptMessage(const std::string& module)
{
    return fmt::sprintf("The %s format in this file is a later generation than that with which this version of "
                        "Groundel is familiar. An attempt will be made to read it. The data should then be "
                        "reviewed for completeness.",
                        module);
}

// Reads `count` records, each followed by its record end, into `list`; what was read before a
// failure stays. False, with the read-error message, on a failure.
template <class T, class ReadOne>
bool ReadRecords(const CDataFile& file, int count, std::vector<T>& list, const std::string& module,
                 std::vector<SSiblingMessage>& messages, ReadOne readOne)
{
    try
    {
        // A record joins the list only after its record end has been read too, so a half-read one
        // is dropped. If the fourth of 10 records fails, the list gains three and the stream stays
        // wherever the failure left it; the caller then has to look for the module end.
        for (int i = 0; i < count; ++i)
        {
            T item;
            readOne(item);
            file.ReadEnd();
            list.push_back(std::move(item));
        }
        return true;
    }
    catch (const std::exception&)
    {
        messages.push_back({kSiblingReadError + module, kError});
        return false;
    }
}

// The displacement records carry results when any stage holds one.
template <class T> bool AnyResults(const std::vector<T>& items)
{
    return std::any_of(items.begin(), items.end(), [](const T& item) { return item.ResultsExist(-1); });
}

// Displacement modules of a later version are still attempted, after an information message,
// unlike the background modules, which are refused. The return value tells only whether the
// records were read, not whether the version was familiar.
template <class T>
bool ReadDisplacementModule(const CDataFile& file, int version, int count, std::vector<T>& list,
                            const std::string& module, std::vector<SSiblingMessage>& messages)
{
    if (version > T::GetVersion())
    {
        messages.push_back({AttemptMessage(module), kInformation});
    }
    // The version passed on is capped at the newest one T knows: with T at version 5, a module of
    // version 7 is read as 5 and one of version 3 as 3.
    return ReadRecords(file, count, list, module, messages,
                       [&](T& item) { item.Read(file, true, true, std::min(version, T::GetVersion())); });
}

// A later version is refused before any record is read. Returning false makes the caller move on
// to the module end, so the modules behind it can still be read. The message names the background
// data as a whole, while read errors name the entity kind given in `module`.
template <class T>
bool ReadBackgroundModule(const CDataFile& file, int version, int count, std::vector<T>& list,
                          const std::string& module, std::vector<SSiblingMessage>& messages)
{
    if (version > T::GetVersion())
    {
        messages.push_back({LaterGenerationMessage("Background Data (DXF Data)"), kInformation});
        return false;
    }
    return ReadRecords(file, count, list, module, messages, [&](T& item) { item.Read(file); });
}

// The consolidation module: the time-step length, then per record a point and its time steps
// (immediate, primary, secondary settlement each).
bool ReadConsolidation(const CDataFile& file, int count, SSiblingFile& out, std::vector<SSiblingMessage>& messages)
{
    try
    {
        // The time-step length occupies the first record, with a record end of its own. It has to
        // be consumed before the points, or each later value would be taken from the wrong place.
        out.timeStepYears = file.ReadDouble();
        file.ReadEnd();
    }
    catch (const std::exception&)
    {
        messages.push_back({kSiblingReadError + "Consolidation Data", kError});
        return false;
    }
    // The module's count includes the time-step record, so a count of 5 means 4 points. The lower
    // bound of 0 covers a module whose count is 0.
    return ReadRecords(file, std::max(0, count - 1), out.consolidation, "Consolidation Data", messages,
                       [&](GeoConsResult& r) {
                           r.point.x = file.ReadDouble();
                           r.point.y = file.ReadDouble();
                           r.point.z = file.ReadDouble();
                           // Each point states its own number of time steps, so records may differ
                           // in length; ConsolidationTimeSteps deals with that.
                           const int steps = file.ReadCount();
                           for (int s = 0; s < steps; ++s)
                           {
                               auto& e = r.entries.emplace_back();
                               for (double& v : e)
                               {
                                   v = file.ReadDouble();
                               }
                           }
                       });
}

// One module of the file, by its key: true when it was read to its end; otherwise the caller
// looks for the end (of a module this program does not take, too).
bool ReadSiblingModule(const CDataFile& file, int key, int version, int count, SSiblingFile& out,
                       std::vector<SSiblingMessage>& messages)
{
    // Stays false unless a case sets it, so refused versions, failed reads and unknown keys all
    // take the same route: the caller searches for the module end.
    bool read = false;
    switch (key)
    {
    // One module fills all four displacement lists here, whereas the following four keys carry one
    // list each.
    case 200010:
    {
        std::vector<std::string> texts;
        read = ReadLegacyDisplacementData(out.points, out.lines, out.dispPolylines, out.grids, file, version, count,
                                          texts);
        for (const std::string& t : texts)
        {
            // rfind with position 0 is a starts-with test: texts that begin with the read-error
            // prefix get the error style, the rest are information.
            messages.push_back({t, t.rfind(kSiblingReadError, 0) == 0 ? kError : kInformation});
        }
        break;
    }
    case 200011:
        read = ReadDisplacementModule(file, version, count, out.points, "Displacement Points", messages);
        break;
    case 200012:
        read = ReadDisplacementModule(file, version, count, out.lines, "Displacement Lines", messages);
        break;
    case 200013:
        // The layout is chosen by the exact version of the writing program, not by the module
        // version. Files from that one program version hold polylines in a form that the normal
        // Read is not used for. It relies on programVersion having been set from the header before
        // any module is read.
        if (out.programVersion == Tarvex::CVersion(20, 0, 1, 14))
        {
            read = ReadRecords(file, count, out.dispPolylines, "Displacement Polylines", messages,
                               [&](CDisplacementPolyline& p) { ReadLegacyDisplacementPolyline(file, p); });
        }
        else
        {
            read = ReadDisplacementModule(file, version, count, out.dispPolylines, "Displacement Polylines",
                                          messages);
        }
        break;
    case 200014:
        read = ReadDisplacementModule(file, version, count, out.grids, "Displacement Grids", messages);
        break;
    case 200050:
        read = ReadBackgroundModule(file, version, count, out.background.m_lines, "Background Data (DXF LINE)",
                                    messages);
        break;
    case 200060:
        read = ReadBackgroundModule(file, version, count, out.background.m_polylines,
                                    "Background Data (DXF POLYLINE)", messages);
        break;
    case 200070:
        read = ReadBackgroundModule(file, version, count, out.background.m_lwPolylines,
                                    "Background Data (DXF LWPOLYLINE)", messages);
        break;
    case 200080:
        read = ReadBackgroundModule(file, version, count, out.background.m_circles,
                                    "Background Data (DXF CIRCLE)", messages);
        break;
    case 200100:
        // The outcome is not stored, so `read` stays false and the caller looks for the module end
        // even after a full read. A failure still leaves its message and the records read so far.
        ReadRecords(file, count, out.polylines, "Polylines", messages, [&](CPolylinePlus& p) {
            // The name is set before Read is called, so anything Read assigns takes precedence
            // over it.
            p.SetName("Polyline #");
            p.Read(file);
        });
        break;
    case 201100:
        if (version > kResultsVersion)
        {
            messages.push_back({LaterGenerationMessage("Results"), kInformation});
        }
        else
        {
            // Results of every version are points with their movements; the oldest are
            // counted apart for the summary.
            const std::size_t before = out.results.size();
            // Each record is read as a GeoDispResult and reduced to its point and displacement,
            // the same form the merge gives to results held by displacement records. As with
            // polylines, the outcome is not stored and the caller searches for the end.
            ReadRecords(file, count, out.results, "Results", messages, [&](CImportedDisplacement& d) {
                GeoDispResult r;
                r.Read(file, GeoDispResult::GetVersion());
                d = CImportedDisplacement(r.GetPoint(), r.GetDisplacement());
            });
            if (version < 3)
            {
                // Measured by the growth of the list rather than by `count`, so a module that
                // breaks off after 7 of 20 records adds 7.
                out.oldResultRecords += static_cast<int>(out.results.size() - before);
            }
        }
        break;
    case 201110:
        if (version > CImportedDisplacement::GetVersion())
        {
            messages.push_back({LaterGenerationMessage("Imported Displacements"), kInformation});
        }
        else
        {
            read = ReadRecords(file, count, out.imported, "Imported Displacements", messages,
                               [&](CImportedDisplacement& d) { d.Read(file); });
        }
        break;
    case 201160: ReadConsolidation(file, count, out, messages); break;
    // Modules with other keys are passed over by the caller without a message, as long as their
    // end is found.
    default: break;
    }
    return read;
}

} // namespace

// Works in three steps: check the file without loading it, load it whole, then parse the bytes
// with the other overload. The same size limit is given to both check and load, because the file
// can change between them.
bool ReadSiblingFile(const std::filesystem::path& path, SSiblingFile& file, std::vector<SSiblingMessage>& messages)
{
    // What it brings must fit a model: it is looked at, and read in pieces, as a model file is.
    const std::uint64_t limit = Tarvex::Data::MaxModelFileBytes(false);
    const Tarvex::FileIO::SFileCheck check =
        Tarvex::FileIO::CheckDataFile(path, Tarvex::FileIO::EDataForm::Binary, limit);
    switch (check.result)
    {
    case Tarvex::FileIO::EFileCheck::NotRegular:
    case Tarvex::FileIO::EFileCheck::TooLarge:
        messages.push_back({check.text, kError});
        return false;
    case Tarvex::FileIO::EFileCheck::NotRecognised:
        messages.push_back({FileFailureText(kNotSiblingFile, path), Tarvex::TvWin::kOk});
        return false;
    // A missing file ends the import without a message; the caller only sees false.
    case Tarvex::FileIO::EFileCheck::Missing:
        return false;
    case Tarvex::FileIO::EFileCheck::Readable:
        break;
    }
    std::vector<std::uint8_t> bytes;
    try
    {
        // Detach hands over the loaded bytes, so parsing works from memory and the file on disk is
        // no longer needed.
        bytes = Tarvex::FileIO::CFile::Load(path, Tarvex::FileIO::EDataForm::Binary, limit)->Detach();
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        // Grown past the limit, or put out of reach, since it was looked at.
        if (e.Reason() == std::strerror(EFBIG))
        {
            // The reason is compared with the system's text for "file too large", so only growth
            // past the limit is reported here; the other load failures caught here end the import
            // silently.
            messages.push_back({e.what(), kError});
        }
        return false;
    }
    // Remembers where this call's messages begin, so that messages already in the caller's list
    // are not rewritten below.
    const std::size_t before = messages.size();
    const bool read = ReadSiblingFile(bytes, file, messages);
    // The refusal names the file, as the refusals of Open do.
    for (std::size_t k = before; k < messages.size(); ++k)
    {
        if (messages[k].text == kNotSiblingFile)
        {
            messages[k].text = FileFailureText(kNotSiblingFile, path);
        }
    }
    return read;
}

// Checks the header, then loops over module headers until there are no more or the structure is
// lost. The lists in `out` are added to and not cleared, so it should be passed in fresh; for the
// same reason, two modules with the same key accumulate. Once the header is accepted the result is
// true, even if modules failed, so callers must look at the messages to learn of losses.
bool ReadSiblingFile(const std::vector<std::uint8_t>& bytes, SSiblingFile& out, std::vector<SSiblingMessage>& messages)
{
    // Declared before the CDataFile that holds its address, so it is destroyed after it.
    Tarvex::FileIO::CFile memory(bytes);
    CDataFile file(&memory, CDataFile::BinaryType);
    Tarvex::CProgTitles titles;
    bool header = false;
    try
    {
        // An exception here counts as an unrecognised header, which gives short or garbled input
        // the same answer as a file from another program.
        header = Tarvex::ReadTarvexHeader(file, titles);
    }
    catch (const std::exception&)
    {
        header = false;
    }
    const std::string program = LowerSibling(titles.ProgramName());
    if (!header || (program != "sinkel" && program != "vannel"))
    {
        messages.push_back({kNotSiblingFile, Tarvex::TvWin::kOk});
        return false;
    }
    // The name keeps the spelling found in the file; only the comparison uses the lower-case copy.
    // Both fields must be set before the loop, since the reading of displacement polylines depends
    // on programVersion.
    out.programName = titles.ProgramName();
    out.programVersion = titles.ProgramVersion();
    while (true)
    {
        CKeyParam module;
        try
        {
            if (!file.ReadHeader(module))
            {
                break;
            }
        }
        catch (const std::exception&)
        {
            // A damaged frame: nothing after it can be found.
            messages.push_back({kSiblingReadError + fmt::sprintf("Module %i recognised but no end", 0), kError});
            break;
        }
        const int key = static_cast<int>(module.GetKey());
        const int version = module.Version().Major();
        // A negative count from the file is treated as an empty module.
        const int count = std::max(0, module.Count());
        const bool read = ReadSiblingModule(file, key, version, count, out, messages);
        if (!read)
        {
            bool found = false;
            try
            {
                // Moves from wherever reading stopped to the end of the module, so one refused or
                // broken module does not cost the ones after it. If the end cannot be found, the
                // position of the next header is unknown and the loop has to stop.
                found = file.ReadToEnd(2);
            }
            catch (const std::exception&)
            {
                found = false;
            }
            if (!found)
            {
                messages.push_back({kSiblingReadError + fmt::sprintf("Module %i recognised but no end", key), kError});
                break;
            }
        }
    }
    // Computed after the loop because displacement records can come from several modules. It runs
    // after an early break too, so partly read files still offer their results.
    out.displacementResults =
        AnyResults(out.points) || AnyResults(out.lines) || AnyResults(out.dispPolylines) || AnyResults(out.grids);
    return true;
}

// A kind starts ticked exactly when it is available. Displacement records can count twice, as
// locations and, if they carry results, as results, so either can be imported without the other.
// The modes keep the defaults of the selections type; the code below treats mode 1 as replace.
SSinkelGroundelImportSelections InitialSelections(const SSiblingFile& f)
{
    SSinkelGroundelImportSelections s;
    s.m_bLocationsAvailable =
        !f.points.empty() || !f.lines.empty() || !f.dispPolylines.empty() || !f.grids.empty() || !f.polylines.empty();
    s.m_bBackgroundAvailable = !f.background.IsEmpty();
    s.m_bImportedAvailable = !f.imported.empty();
    s.m_bResultsAvailable = f.displacementResults || !f.results.empty() || !f.consolidation.empty();
    s.m_bImportLocations = s.m_bLocationsAvailable;
    s.m_bImportBackground = s.m_bBackgroundAvailable;
    s.m_bImportImported = s.m_bImportedAvailable;
    s.m_bImportResults = s.m_bResultsAvailable;
    return s;
}

// Takes the smallest entry count among records that have entries, so each offered index exists in
// every one of them. Records with 12, 0 and 10 entries give 10: the empty one is ignored, since it
// would otherwise rule out every choice.
int ConsolidationTimeSteps(const SSiblingFile& f)
{
    int fewest = std::numeric_limits<int>::max();
    for (const GeoConsResult& r : f.consolidation)
    {
        if (r.NumEntries() > 0)
        {
            fewest = std::min(fewest, r.NumEntries());
        }
    }
    // The starting maximum survives only if no record had entries, and is then turned into 0.
    return fewest == std::numeric_limits<int>::max() ? 0 : fewest;
}

// The list position equals the step index that MergeSiblingFile expects. With steps of 0.5 years,
// index 3 reads "3: 1.500 years"; zero steps give an empty list.
std::vector<std::string> TimeStepTexts(int steps, double stepYears)
{
    std::vector<std::string> texts;
    for (int i = 0; i < steps; ++i)
    {
        texts.push_back(fmt::sprintf("%i: %.3f years", i, i * stepYears));
    }
    return texts;
}

namespace
{

// Adds the results that displacement records hold at stage 0, the stage the merge reads, to the
// records of the results and consolidation modules. The sum is kept in a wider type and capped at
// the largest int instead of wrapping.
int ResultLocations(const SSiblingFile& f)
{
    long long n = 0;
    const auto add = [&n](const auto& items) {
        for (const auto& item : items)
        {
            n += item.NumResults(0);
        }
    };
    add(f.points);
    add(f.lines);
    add(f.dispPolylines);
    add(f.grids);
    n += static_cast<long long>(f.results.size());
    n += static_cast<long long>(f.consolidation.size());
    return static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
}

} // namespace

// Builds the question from the selections and the file without changing the model. Kinds that are
// not selected count as 0, so a file full of data still gives an empty text when nothing is
// ticked.
std::string ImportSummary(const GroundelData& model, const SSiblingFile& f, const SSinkelGroundelImportSelections& s)
{
    const auto size = [](const auto& v) { return static_cast<int>(v.size()); };
    const bool loc = s.m_bImportLocations;
    const bool bg = s.m_bImportBackground;
    // The order is tied to the arguments of the final format call and to counts[5], the
    // displacement results, tested below. Inserting an entry means adjusting both.
    const int counts[] = {loc ? size(f.polylines) : 0,
                          loc ? size(f.points) : 0,
                          loc ? size(f.lines) : 0,
                          loc ? size(f.dispPolylines) : 0,
                          loc ? size(f.grids) : 0,
                          s.m_bImportResults ? ResultLocations(f) : 0,
                          s.m_bImportImported ? size(f.imported) : 0,
                          bg ? size(f.background.m_lines) : 0,
                          bg ? size(f.background.m_polylines) : 0,
                          bg ? size(f.background.m_lwPolylines) : 0,
                          bg ? size(f.background.m_circles) : 0};
    // Wider than int because one count alone may already be the largest int.
    long long total = 0;
    for (int c : counts)
    {
        total += c;
    }
    if (total == 0)
    {
        return std::string();
    }
    std::string note;
    if (counts[5] != 0)
    {
        note = "Displacement Results will be treated as Imported Displacements and any duplicates in them would be "
               "deleted.\n\n";
    }
    // Replacing takes away records that others name by number.
    const bool replaceLocations = loc && s.m_iLocationsMode == 1 &&
                                  (model.NumDisplacementData() > 0 || model.NumPolylines() > 0);
    const int naming = replaceLocations ? model.NumSpecificBuildings() + model.NumGenericBuildings() +
                                              model.NumSpecificUtilities() + model.NumGenericUtilities() +
                                              model.NumRailTracks()
                                        : 0;
    std::vector<int> stages;
    // Results and imported displacements both end up as imported displacement sets, so replacing
    // either one removes the existing sets and can affect stages.
    const bool replaceSets = (s.m_bImportResults && s.m_iResultsMode == 1) || (s.m_bImportImported && s.m_iImportedMode == 1);
    if (replaceSets && model.NumImportedDisplacementsSets() > 0)
    {
        // Asks for the stages that refer to any set from the first to the last, since the merge
        // deletes that whole range.
        model.StagesRefer(GroundelData::MOD_IMPORTED_DISPLACEMENTS, 1, model.NumImportedDisplacementsSets(), stages);
    }
    if (naming + static_cast<int>(stages.size()) > 0)
    {
        note += fmt::sprintf("Replacing will leave %i buildings, utilities or rail tracks and %i stages naming "
                             "displacement data, polylines or imported displacement sets that are replaced: they will "
                             "then name other records or none, and need checking.\n\n",
                             naming, static_cast<int>(stages.size()));
    }
    // The note is either empty or ends with a blank line, so it can be placed directly before the
    // closing question.
    return fmt::sprintf("The following will be imported:\n\n\tPolylines:\t\t%i\n\n\tDisplacement Points:\t%i\n\tDisplacement "
                        "Lines:\t%i\n\tDisplacement Polylines:\t%i\n\tDisplacement Grids:\t%i\n\n\tDisplacement "
                        "Results:\t%i\n\n\tImported Displacements:\t%i\n\n\tDXF LINES:\t\t%i\n\tDXF "
                        "POLYLINES:\t\t%i\n\tDXF LWPOLYLINES:\t\t%i\n\tDXF CIRCLES:\t\t%i\n\n%sDo you wish to continue?",
                        counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6], counts[7],
                        counts[8], counts[9], counts[10], note);
}

// Does all removals and renumbering first and all appending afterwards, so that replacing can
// never take away something just imported. In append mode the polyline numbers in `f` are changed
// in place; merging the same object a second time would shift them again.
void MergeSiblingFile(GroundelData& model, SSiblingFile& f, const SSinkelGroundelImportSelections& s, int kind,
                      int step, const std::string& extension, double tolerance)
{
    if (s.m_bImportLocations)
    {
        if (s.m_iLocationsMode == 1)
        {
            // After clearing, the file's polylines start at number 1 again, so the references in
            // its displacement polylines already fit and need no shift.
            model.GetDisplacementPoints().clear();
            model.GetDisplacementLines().clear();
            model.GetDisplacementPolylines().clear();
            model.GetDisplacementGrids().clear();
            model.GetPolylines().clear();
        }
        else
        {
            // Each imported displacement polyline keeps naming its own polyline once the file's
            // polylines follow the model's; a number the file does not hold is left alone.
            const int shift = model.NumPolylines();
            const int own = static_cast<int>(f.polylines.size());
            for (CDisplacementPolyline& p : f.dispPolylines)
            {
                if (p.GetPolyline() >= 1 && p.GetPolyline() <= own)
                {
                    p.SetPolyline(p.GetPolyline() + shift);
                }
            }
        }
    }
    // Both kinds share one list of sets, so this runs once, before either is added. Deleting
    // separately in each import step below would let the second remove the set that the first had
    // just created.
    if ((s.m_bImportResults && s.m_iResultsMode == 1) || (s.m_bImportImported && s.m_iImportedMode == 1))
    {
        model.DeleteImportedDisplacementsSet(1, model.NumImportedDisplacementsSets());
    }
    if (s.m_bImportBackground && s.m_iBackgroundMode == 1)
    {
        model.GetDXFData().Empty();
    }
    const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    if (s.m_bImportLocations)
    {
        append(model.GetDisplacementPoints(), f.points);
        append(model.GetDisplacementLines(), f.lines);
        append(model.GetDisplacementPolylines(), f.dispPolylines);
        append(model.GetDisplacementGrids(), f.grids);
        append(model.GetPolylines(), f.polylines);
    }
    if (s.m_bImportResults)
    {
        std::vector<CImportedDisplacement> entries;
        std::string name = extension;
        // A file without consolidation records falls back to immediate results whatever `kind` was
        // asked for, and the set is named accordingly.
        if (kind == GroundelData::SRT_IMMEDIATE || f.consolidation.empty())
        {
            const auto add = [&entries](const auto& items) {
                for (const auto& item : items)
                {
                    // Only stage 0 is taken from the displacement records. Their results become
                    // plain point and displacement pairs, detached from the line, polyline or grid
                    // they came from.
                    for (const GeoDispResult& r : item.GetResults(0))
                    {
                        entries.emplace_back(r.GetPoint(), r.GetDisplacement());
                    }
                }
            };
            add(f.points);
            add(f.lines);
            add(f.dispPolylines);
            add(f.grids);
            entries.insert(entries.end(), f.results.begin(), f.results.end());
            name += " - Immediate";
        }
        else
        {
            const int steps = ConsolidationTimeSteps(f);
            // Keeps the index within the steps all non-empty records share: with 10 steps, 12
            // becomes 9 and -1 becomes 0. The inner maximum keeps the upper bound from falling
            // below the lower one when there are no steps, which std::clamp does not allow.
            const int chosen = std::clamp(step, 0, std::max(0, steps - 1));
            for (const GeoConsResult& r : f.consolidation)
            {
                entries.push_back(GroundelData::ConvertConsolidationResultToImportedDisplacement(
                    r, chosen, static_cast<GroundelData::ESinkelResultType>(kind)));
            }
            name += " - Consolidation";
        }
        model.AddImportedDispacementSet(entries, name);
        // The set just added is the last, so its number equals the number of sets. This has to
        // happen before the file's own imported displacements are added below, or that set would
        // be the one thinned out.
        model.DeleteDuplicatesInImportedDisplacementSet(model.NumImportedDisplacementsSets(), tolerance);
    }
    if (s.m_bImportImported)
    {
        // Becomes a separate set after the results set, and is added without the duplicate removal
        // applied to results.
        model.AddImportedDispacementSet(f.imported, extension + " - Imported");
    }
    if (s.m_bImportBackground)
    {
        // Entities are added behind those already in the drawing, or to an empty one if the
        // replace mode emptied it above.
        auto& dxf = model.GetDXFData();
        append(dxf.m_lines, f.background.m_lines);
        append(dxf.m_polylines, f.background.m_polylines);
        append(dxf.m_lwPolylines, f.background.m_lwPolylines);
        append(dxf.m_circles, f.background.m_circles);
    }
}

} // namespace Groundel
