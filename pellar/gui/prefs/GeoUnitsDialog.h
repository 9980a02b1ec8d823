#pragma once

// The Units dialog: one row per quantity that the caller switches on, a unit list and a live
// conversion factor per row, and four presets. It edits a copy of the caller's unit set.

#include "pellar/core/prefs/UnitsRules.h"

#include <wx/dialog.h>

#include <vector>

class wxChoice;
class wxStaticText;

class GeoUnitsDialog : public wxDialog
{
public:
    static constexpr int kTemplateId = 31500;
    enum : int
    {
        kFirstLabel = 31501,
        kFirstConversion = 31509,
        kFirstCombo = 31518,
        kSI = 6242,
        kKNm = 6243,
        kKipFt = 6244,
        kKipIn = 6245,
        kDefaults = 31526,
    };

    explicit GeoUnitsDialog(wxWindow* parent = nullptr);

    // Must be called before the dialog is shown.
    void Initialise(bool displacement, bool force, bool length, bool mass, bool stress, bool time,
                    bool acceleration, bool strain, const Tarvex::Data::CUnit& units);
    void GetValues(Tarvex::Data::CUnit& units) const { units = m_model.Units(); }
    void SetWindowHeader(const wxString& caption) { SetTitle(caption); }
    void SetHelpID(int id) { m_helpId = id; }
    // The dialog's context help topic (0x10000 plus its template id).
    static constexpr int kContextHelpId = 97036;

    Pellar::CUnitsDialogModel& Model() { return m_model; }
    wxChoice* Combo(std::size_t row) const { return row < m_combos.size() ? m_combos[row] : nullptr; }
    wxStaticText* ConversionLabel(std::size_t row) const
    {
        return row < m_conversions.size() ? m_conversions[row] : nullptr;
    }
    void Preset(const std::string& name);
    void Defaults();
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void Build();

    Pellar::CUnitsDialogModel m_model;
    std::vector<wxChoice*> m_combos;
    std::vector<wxStaticText*> m_conversions;
    int m_helpId = 0;
};
