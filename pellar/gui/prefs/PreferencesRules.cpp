/*
 * Copies preference values between the stored preferences and the plain structure that the dialog
 * edits. The two copy functions mirror each other field by field, so a new preference has to be
 * added to both or it is lost on the way.
 */
#include "pellar/gui/prefs/PreferencesRules.h"

#include "groundelcal/model/PrefData.h"

namespace Pellar
{

SPreferencesValues PreferencesValuesOf(const Tarvex::Data::CPrefData& prefs)
{
    SPreferencesValues values;
    values.engSigFig = prefs.EngSigFig();
    values.decDecPla = prefs.DecDecPla();
    values.sciSigFig = prefs.SciSigFig();
    values.zero = prefs.Zero();
    values.welcome = prefs.GetWelcome();
    values.wizard = prefs.GetWizard();
    values.save = prefs.GetSave();
    // With backup off, a stored interval of 15 is read as 0; StorePreferencesValues applies the
    // same rule when writing.
    values.saveValue = values.save ? prefs.GetSaveValue() : 0;
    values.saveFileAfterAnalysis = prefs.GetSaveFileAfterAnalysis();
    values.undo = prefs.GetUndo();
    values.undoSteps = prefs.GetUndoSteps();
    values.openFileNewInstance = prefs.GetOpenFileNewInstance();
    values.jsonLossless = prefs.GetJSONLossless();
    values.jsonDimensions = prefs.GetJSONDimensions();
    values.sendLogs = prefs.GetSendApplicationLogs();
    values.autoplay = prefs.GetAutoplay();
    return values;
}

void StorePreferencesValues(const SPreferencesValues& values, Tarvex::Data::CPrefData& prefs)
{
    prefs.SetEngSigFig(values.engSigFig);
    prefs.SetDecDecPla(values.decDecPla);
    prefs.SetSciSigFig(values.sciSigFig);
    prefs.SetZero(values.zero);
    prefs.SetWelcome(values.welcome);
    prefs.SetWizard(values.wizard);
    prefs.SetSave(values.save);
    prefs.SetSaveValue(values.save ? values.saveValue : 0);
    prefs.SetSaveFileAfterAnalysis(values.saveFileAfterAnalysis);
    prefs.SetUndo(values.undo);
    prefs.SetUndoSteps(values.undoSteps);
    prefs.SetOpenFileNewInstance(values.openFileNewInstance);
    prefs.SetJSONLossless(values.jsonLossless);
    prefs.SetJSONDimensions(values.jsonDimensions);
    prefs.SetSendApplicationLogs(values.sendLogs);
    prefs.SetAutoplay(values.autoplay);
}

void RestoreDefaultPreferences(Tarvex::Data::CPrefData& prefs)
{
    // The present values are read first because the whole structure is written back: a field that
    // RestoreDefaults() does not set must hold its current value, not that of a fresh structure.
    SPreferencesValues values = PreferencesValuesOf(prefs);
    values.RestoreDefaults();
    StorePreferencesValues(values, prefs);
}

} // namespace Pellar
