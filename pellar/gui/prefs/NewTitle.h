#pragma once

// The first page of the new-model wizard: job titles, the user's recent jobs and the units.

#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

#include <wx/panel.h>

#include <array>
#include <string>
#include <vector>

class wxTextCtrl;

namespace Pellar
{
// The user's recent jobs, newest first; a job already listed (same number) moves to the top.
class CRecentJobs
{
public:
    static constexpr std::size_t kMaxJobs = 10;
    struct SJob
    {
        std::string number, title, subtitle;
        bool operator==(const SJob&) const = default;
    };
    void InsertJob(const SJob& job);
    const std::vector<SJob>& Jobs() const { return m_jobs; }
    // Kept in the application profile, section "Recent Jobs".
    void LoadJobs();
    void SaveJobs() const;

private:
    std::vector<SJob> m_jobs;
};
} // namespace Pellar

class CNewTitle : public wxPanel
{
public:
    static constexpr int kTemplateId = 213;
    explicit CNewTitle(wxWindow* parent);

    // The units dialog's show flags (row order of the Units dialog) and the caller's unit set,
    // which changes only when the user confirms the units dialog.
    void Initialise(const std::array<bool, 8>& show, Tarvex::Data::CUnit& units);
    Tarvex::Data::CTitles GetTarvexTitles() const { return m_titles; }
    void SetHelpID(int id) { m_helpId = id; }
    void SetUnitsHelpID(int id) { m_unitsHelpId = id; }

    // Each time the page is shown: the titles go into the texts and on to the controls.
    void OnSetActive();
    // What Next does: false (the page stays) when the controls do not give their texts;
    // otherwise the texts go to the titles and the job to the recent jobs.
    bool OnWizardNext();
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnRecentJobs();
    void OnUnits();
    Pellar::CRecentJobs& RecentJobs() { return m_recent; }

private:
    wxTextCtrl* Edit(int id) const;
    // The page's texts between the titles and the controls; the date saved has no control
    // and goes through unchanged.
    struct STexts
    {
        std::string jobNumber, initials, dateSaved, jobTitle, subtitle, calcHeading, notes;
    };
    STexts m_texts;
    Tarvex::Data::CTitles m_titles;
    Pellar::CRecentJobs m_recent;
    std::array<bool, 8> m_show{};
    Tarvex::Data::CUnit* m_units = nullptr;
    int m_helpId = 0;
    int m_unitsHelpId = 0;
};
