#pragma once

#include "pellar/core/fileio/IJSONPrefData.h"
#include "tvutil/format/NumFormat.h"

#include <string>

namespace Tarvex::Data
{

// The user's program-wide preferences, kept in the application profile: section
// "Preferences", the show-welcome flag in section "Tip". The program owns one object for its
// whole run; everyone else holds a pointer or reference.
class CPrefData : public IJSONPrefData
{
public:
    CPrefData();
    // The number format and the section name only; the other settings take their defaults.
    CPrefData(const CPrefData& other);
    // Copies the number format only: the other settings of the target keep their values.
    CPrefData& operator=(const CPrefData& other);
    ~CPrefData() override = default;

    bool GetJSONLossless() const override { return m_bJSONLossless; }
    bool GetJSONDimensions() const override { return m_bJSONDimensions; }

    // The defaults: decimal format with 5 places, 5 engineering and 5 scientific figures,
    // and the flags and numbers of the settings. The zero threshold is left as it is.
    virtual void Reset();
    // Writes every value; failures are ignored.
    virtual void SaveToRegistry();
    // Reads every value, a missing one leaving the current value. The format kind is always
    // decimal after restoring.
    virtual void RestoreFromRegistry();

    // ---- number format
    Util::CNumFormat& NumFormat() { return m_NumFormat; }
    const Util::CNumFormat& NumFormat() const { return m_NumFormat; }
    // A new format of kind 1 (engineering), 2 (decimal, forced decimals) or 3 (scientific)
    // with this object's digits and its zero threshold in single precision.
    Util::CNumFormat NumFormat(int kind) const;
    int Format() const { return m_NumFormat.Format(); }
    void SetFormat(int kind) { m_NumFormat.SetFormat(kind); }
    int EngSigFig() const { return m_NumFormat.EngSigFig(); }
    void SetEngSigFig(int n) { m_NumFormat.SetEngSigFig(n); }
    int DecDecPla() const { return m_NumFormat.DecDecPla(); }
    void SetDecDecPla(int n) { m_NumFormat.SetDecDecPla(n, false); }
    int SciSigFig() const { return m_NumFormat.SciSigFig(); }
    void SetSciSigFig(int n) { m_NumFormat.SetSciSigFig(n); }
    float Zero() const { return static_cast<float>(m_NumFormat.Zero()); }
    void SetZero(float zero) { m_NumFormat.SetZero(zero); }

    // ---- settings
    bool GetWelcome() const { return m_bWelcome; }
    void SetWelcome(bool b) { m_bWelcome = b; }
    bool GetSave() const { return m_bSave; }
    void SetSave(bool b) { m_bSave = b; }
    bool GetWizard() const { return m_bWizard; }
    void SetWizard(bool b) { m_bWizard = b; }
    // Minutes between timed backups.
    int GetSaveValue() const { return m_iSaveValue; }
    void SetSaveValue(int minutes) { m_iSaveValue = minutes; }
    bool GetSaveFileAfterAnalysis() const { return m_bSaveFileAfterAnalysis; }
    void SetSaveFileAfterAnalysis(bool b) { m_bSaveFileAfterAnalysis = b; }
    bool GetUndo() const { return m_bUndo; }
    void SetUndo(bool b) { m_bUndo = b; }
    unsigned GetUndoSteps() const { return m_uUndoSteps; }
    void SetUndoSteps(unsigned steps) { m_uUndoSteps = steps; }
    bool GetOpenFileNewInstance() const { return m_bOpenFileNewInstance; }
    void SetOpenFileNewInstance(bool b) { m_bOpenFileNewInstance = b; }
    void SetJSONLossless(bool b) { m_bJSONLossless = b; }
    void SetJSONDimensions(bool b) { m_bJSONDimensions = b; }
    bool GetSendApplicationLogs() const { return m_bSendApplicationLogs; }
    void SetSendApplicationLogs(bool b) { m_bSendApplicationLogs = b; }
    const std::string& GetSectionName() const { return m_sSectionName; }
    bool GetAutoplay() const { return m_bAutoplay; }
    void SetAutoplay(bool b) { m_bAutoplay = b; }
    bool GetParallelThreading() const { return m_bParallelThreading; }
    void SetParallelThreading(bool b) { m_bParallelThreading = b; }

private:
    Util::CNumFormat m_NumFormat;
    bool m_bWelcome = true;
    bool m_bSave = true;
    bool m_bWizard = true;
    int m_iSaveValue = 10;
    bool m_bSaveFileAfterAnalysis = false;
    bool m_bUndo = true;
    unsigned m_uUndoSteps = 1000;
    bool m_bOpenFileNewInstance = true;
    bool m_bJSONLossless = false;
    bool m_bJSONDimensions = false;
    bool m_bSendApplicationLogs = true;
    std::string m_sSectionName = "Preferences";
    bool m_bAutoplay = true;
    bool m_bParallelThreading = true;
};

// The preferences of the displacement programs: those of CPrefData and the tolerance within
// which an imported displacement matches a result point.
class CSinkelGroundelPrefData : public CPrefData
{
public:
    static constexpr double c_DefaultImportedDispTolerance = 0.002;

    CSinkelGroundelPrefData();
    CSinkelGroundelPrefData(const CSinkelGroundelPrefData& other);
    // The number format and the tolerance.
    CSinkelGroundelPrefData& operator=(const CSinkelGroundelPrefData& other);
    ~CSinkelGroundelPrefData() override = default;

    void Reset() override;
    void SaveToRegistry() override;
    void RestoreFromRegistry() override;

    // Metres; a negative value asks for a tolerance relative to the coordinates compared.
    double GetImportedDispTolerance() const { return m_dImportedDispTolerance; }
    void SetImportedDispTolerance(double tolerance) { m_dImportedDispTolerance = tolerance; }

private:
    double m_dImportedDispTolerance = c_DefaultImportedDispTolerance;
};

} // namespace Tarvex::Data
