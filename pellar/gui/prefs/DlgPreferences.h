#pragma once

// The Preferences dialog (number formats, backup, welcome screen, undo, JSON options) and the
// small dialog that hosts a caller's check tree ("Page Setup", "Export Columns").

#include "pellar/gui/prefs/PreferencesRules.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
class CGeoTrCtrl;

namespace Tarvex::Data
{
class CPrefData;
}

namespace PrefIds
{
// Window ids must fit 16 bits: the check boxes numbered above 32767 take the number less 20000.
constexpr int WinId(int id)
{
    return id > 32767 ? id - 20000 : id;
}
enum : int
{
    kEngSigFig = 6095,
    kDecDecPla = 1126,
    kSciSigFig = 1127,
    kZero = 6076,
    kSave = 6018,
    kSaveValue = 6021,
    kSaveSpin = 6022,
    kMinutes = 31566,
    kSaveAfterAnalysis = WinId(33028),
    kWelcome = 6020,
    kAutoplay = WinId(34034),
    kNewInstance = WinId(33031),
    kWizard = 6019,
    kJSONDimensions = WinId(33033),
    kJSONLossless = WinId(33034),
    kUndo = 6023,
    kSendLogs = 6025,
    kUndoStepsLabel = 31567,
    kUndoSteps = 6024,
    kCompanyInfo = 6032,
    kPageSetup = 1221,
    kRestoreDefaults = 1222,
    kPageSetupTree = 31637,
    kPageSetupGroup = 31995,
};
}

class CDlgPreferences : public wxDialog
{
public:
    static constexpr int kTemplateId = 212;

    explicit CDlgPreferences(bool showSaveAfterAnalysis = false, wxWindow* parent = nullptr);

    void Initialise(const Tarvex::Data::CPrefData* prefs);
    void StoreData(Tarvex::Data::CPrefData* prefs) const;

    // wxSHOW / wxHIDE style show states of the two optional check boxes.
    void NewModelWizardOption(bool show) { m_showWizard = show; }
    void OpenFileNewInstanceOption(bool show) { m_showNewInstance = show; }
    void SetHelpID(unsigned id) { m_helpId = id; }

    Pellar::SPreferencesValues& Values() { return m_values; }
    const Pellar::SPreferencesValues& Values() const { return m_values; }
    bool GetWizard() const { return m_values.wizard; }
    bool GetSave() const { return m_values.save; }
    bool GetSaveFileAfterAnalysis() const { return m_values.saveFileAfterAnalysis; }
    bool GetWelcome() const { return m_values.welcome; }
    int GetSaveValue() const { return m_values.saveValue; }
    int GetEngSigFig() const { return m_values.engSigFig; }
    int GetDecDecPla() const { return m_values.decDecPla; }
    int GetSciSigFig() const { return m_values.sciSigFig; }
    float GetZero() const { return m_values.zero; }
    bool GetJSONLossless() const { return m_values.jsonLossless; }
    bool GetJSONDimensions() const { return m_values.jsonDimensions; }
    void SetWizard(bool b) { m_values.wizard = b; }
    void SetSave(bool b) { m_values.save = b; }
    void SetSaveFileAfterAnalysis(bool b) { m_values.saveFileAfterAnalysis = b; }
    void SetWelcome(bool b) { m_values.welcome = b; }
    void SetSaveValue(int v) { m_values.saveValue = v; }
    void SetEngSigFig(int v) { m_values.engSigFig = v; }
    void SetDecDecPla(int v) { m_values.decDecPla = v; }
    void SetSciSigFig(int v) { m_values.sciSigFig = v; }
    void SetZero(float v) { m_values.zero = v; }
    void SetUndo(bool b) { m_values.undo = b; }
    void SetUndoSteps(unsigned v) { m_values.undoSteps = v; }

    // Builds the controls from the members (what showing the dialog does first).
    void Prepare();
    bool TransferDataToWindow() override;
    // Reports the first bad edit through the prompt service; false keeps the dialog open.
    bool TransferDataFromWindow() override;
    void RestoreDefaults();

private:
    void Build();
    void EnableInterval();
    void OnInitDialog(wxInitDialogEvent& event);

    bool m_showSaveAfterAnalysis;
    bool m_showWizard = true;
    bool m_showNewInstance = false;
    unsigned m_helpId = 0;
    bool m_built = false;
    bool m_checking = false;
    Pellar::SPreferencesValues m_values;
};

class CDlgPageSetup : public wxDialog
{
public:
    static constexpr int kTemplateId = 31886;

    // The tree is made by the dialog through `makeTree` (it needs the dialog as parent) and
    // filled with the tree's own build and load operations; OK stores its marks.
    CDlgPageSetup(wxWindow* parent, CGeoTrCtrl* (*makeTree)(wxWindow* parent, wxWindowID id),
                  const wxString& caption = "Page Setup",
                  const wxString& group = "Select the items you want to view");
    CGeoTrCtrl* GetTree() const { return m_tree; }
    void LoadTreeParameters();

private:
    void OnOK(wxCommandEvent& event);
    CGeoTrCtrl* m_tree = nullptr;
};
