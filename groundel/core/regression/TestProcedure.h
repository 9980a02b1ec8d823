#pragma once

// The program's regression test: a model file saved with its results is opened, its stored
// results kept as the reference, solved again and compared family by family.

#include "groundel/core/regression/GeoTestProcedure.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CSinkelGroundelPrefData;
}

namespace Groundel
{
class CDocumentFiles;
class CNullDocumentHost;

// Why a file saved before it was analysed fails: its new results have nothing to match.
inline constexpr const char* kNoStoredResults =
    "The file has no stored results to compare with: analyse the model and save it, or update it, to make it a test file.";

class CTestProcedure : public Tarvex::CGeoTestProcedure
{
public:
    // `preferences` (not owned) are the solver's, as in an interactive analysis.
    CTestProcedure(bool console, Tarvex::Data::CSinkelGroundelPrefData& preferences);
    ~CTestProcedure() override;

    int RunTest(std::ostream& log) override;
    bool UpdateTestFile(const std::string& path) override;
    void LoadTestFile(const std::string& path) override;
    void CloseTestFile() override;
    std::string NotTestedReason() const override;

    // Writes the comparison of a reference and a working model (without the closing tags);
    // 0 when they match.
    static int CompareModels(std::ostream& log, const GroundelData& reference, const GroundelData& working,
                             const std::string& oldVersion);

    // Solves the model as the Analyse command does: the data checks first, then the defaults
    // they announce, then the solver. A model the checks refuse is not solved, so that no test
    // passes, and no reference is written, on results the program would never show. Empty
    // when the model was solved; otherwise why not, line by line (the checks' headings and
    // texts as the analysis window lists them).
    static std::vector<std::string> SolveAsAnalysed(GroundelData& model,
                                                    Tarvex::Data::CSinkelGroundelPrefData& preferences);

    // The buildings' segment combinations are marks set by hand on a model's results, which a
    // solve starts without: the marks of `reference` are set again on the same segments of the
    // solved `working` model and its combined segments assessed from them, so that a model
    // compares equal with itself. A segment list whose length changed keeps no marks (the
    // comparison then shows the change).
    static void CarryCombinedSegments(const GroundelData& reference, GroundelData& working,
                                      Tarvex::Data::CSinkelGroundelPrefData& preferences);

private:
    Tarvex::Data::CSinkelGroundelPrefData& m_preferences;
    std::unique_ptr<CNullDocumentHost> m_host;
    std::unique_ptr<CDocumentFiles> m_document; // the model under test
    std::unique_ptr<GroundelData> m_testData;   // its results as read
    std::string m_oldVersion;
    std::string m_testPath; // as the list names it
    // Why the model under test could not be read or solved; empty when it was solved.
    std::vector<std::string> m_notSolved;
    // Set when the file's failure is that it was saved without results, not that they differ.
    std::string m_noStoredResults;
};

// The command-line batch of a list file: changes to its folder, runs every listed file and
// writes "Test_Results.html" and "Test_Results.xml" there. The exit code: 0 when every file
// passed, else 1.
int RunCommandLineBatch(const std::string& listPath, Tarvex::Data::CSinkelGroundelPrefData& preferences,
                        std::ostream& out, std::ostream& err);

} // namespace Groundel
