#pragma once

// The logic of the two dialogs of the sibling-product import: what to take and how (append or
// replace), and which result at which consolidation time step.

#include "tvdata/model/SinkelGroundelData.h"

#include <string>
#include <vector>

namespace Groundel::Dialogs
{

using SSinkelGroundelImportSelections = Tarvex::Data::SinkelGroundelData::SSinkelGroundelImportSelections;

inline constexpr int kIdDlgSinkelGroundelImport = 31588;
inline constexpr const char* kMixedModes =
    "You have chosen to import both imported displacements and displacement results, but to have one replacing the "
    "existing imported displacements and to have the other appended to the existing imported displacements.  Please "
    "choose either 'append' for both, or 'replace' for both.";

class CSinkelGroundelImportRules
{
public:
    // What the current model already holds (the append/replace question applies only then).
    struct SModel
    {
        bool displacementsOrPolylines = false;
        bool background = false;
        bool importedSets = false;
    };
    static SModel ModelState(const Tarvex::Data::SinkelGroundelData& model);
    // "Sinkel Import" in this program, "Groundel Import" in the sibling, else "Import".
    static std::string Title(const std::string& applicationName);

    struct SEnabled
    {
        bool ok;
        bool locations, background, imported, results;                     // check boxes
        bool locationsModes, backgroundModes, importedModes, resultsModes; // radio pairs
    };
    static SEnabled Enabled(const SModel& model, const SSinkelGroundelImportSelections& s);
    // OK: false with the message when imported displacements and results would be merged
    // differently into the same sets.
    static bool CheckOK(const SSinkelGroundelImportSelections& s, std::string& message);
};

inline constexpr int kIdDlgSinkelResultsImport = 33317;

class CSinkelResultsImportRules
{
public:
    // The five results in radio order (GroundelData::ESinkelResultType).
    static const std::vector<std::string>& ResultNames();
    CSinkelResultsImportRules(std::vector<std::string> steps, int kind, int step);
    const std::vector<std::string>& Steps() const { return m_steps; }
    int kind;
    // Always a position in the list (the last one when the preset lies outside it), or -1
    // when the list is empty.
    int step;
    bool TimeStepEnabled() const { return kind != 0 && !m_steps.empty(); }

private:
    std::vector<std::string> m_steps;
};

} // namespace Groundel::Dialogs
