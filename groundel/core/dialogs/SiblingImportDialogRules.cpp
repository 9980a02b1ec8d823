/*
 * Works out the state of the import dialogs without any window: which boxes and append/replace
 * pairs are live, which title is shown and whether OK may go through. ModelState reduces the
 * current model to three flags, Enabled combines them with the user's selections, and CheckOK
 * judges the selections alone. The results dialog keeps its own small state, a result kind and a
 * time step, both brought into range on construction.
 */
#include "groundel/core/dialogs/SiblingImportDialogRules.h"

#include <algorithm>

namespace Groundel::Dialogs
{

CSinkelGroundelImportRules::SModel CSinkelGroundelImportRules::ModelState(const Tarvex::Data::SinkelGroundelData& m)
{
    return {m.NumDisplacementData() > 0 || m.NumPolylines() > 0, !m.GetDXFData().IsEmpty(),
            m.NumImportedDisplacementsSets() > 0};
}

std::string CSinkelGroundelImportRules::Title(const std::string& applicationName)
{
    if (applicationName == "Sinkel")
    {
        return "Groundel Import";
    }
    if (applicationName == "Groundel")
    {
        return "Sinkel Import";
    }
    return "Import";
}

CSinkelGroundelImportRules::SEnabled CSinkelGroundelImportRules::Enabled(const SModel& model,
                                                                         const SSinkelGroundelImportSelections& s)
{
    SEnabled e{};
    e.ok = s.m_bImportLocations || s.m_bImportBackground || s.m_bImportImported || s.m_bImportResults;
    e.locations = s.m_bLocationsAvailable;
    e.background = s.m_bBackgroundAvailable;
    e.imported = s.m_bImportedAvailable;
    e.results = s.m_bResultsAvailable;
    e.locationsModes = model.displacementsOrPolylines && s.m_bImportLocations;
    e.backgroundModes = model.background && s.m_bImportBackground;
    e.importedModes = model.importedSets && s.m_bImportImported;
    // Tests importedSets as the line above does, because displacement results join the imported
    // displacement sets too.
    e.resultsModes = model.importedSets && s.m_bImportResults;
    return e;
}

bool CSinkelGroundelImportRules::CheckOK(const SSinkelGroundelImportSelections& s, std::string& message)
{
    if (s.m_bImportImported && s.m_bImportResults && s.m_iImportedMode != s.m_iResultsMode)
    {
        message = kMixedModes;
        return false;
    }
    message.clear();
    return true;
}

const std::vector<std::string>& CSinkelResultsImportRules::ResultNames()
{
    static const std::vector<std::string> names = {"Immediate", "Primary Consolidation", "Secondary Consolidation",
                                                   "Total Consolidation", "Total"};
    return names;
}

// Members are initialised in declaration order, so step reads steps.size() before the vector is
// moved into m_steps; declaring m_steps ahead of step would break that. Three steps give step 2,
// none gives -1, and a kind of 7 becomes 4.
CSinkelResultsImportRules::CSinkelResultsImportRules(std::vector<std::string> steps, int k, int /*preset*/)
    // The list opens on its last step: a lower preset is raised to it, and one past the list
    // (the opener may pass one) would choose nothing.
    : kind(std::clamp(k, 0, 4)), step(static_cast<int>(steps.size()) - 1), m_steps(std::move(steps))
{
}

} // namespace Groundel::Dialogs
