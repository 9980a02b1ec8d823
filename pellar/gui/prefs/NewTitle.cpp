/*
 * Runs the wizard page for job titles and keeps a short list of recent jobs in the wxConfig store.
 * Text moves in two stages: showing the page copies the titles to m_texts and on to the controls,
 * and Next brings it back the same way. The titles therefore change only in OnWizardNext, apart
 * from the initials set at construction. The recent jobs are loaded by the constructor and saved
 * after each insertion the page makes. Initialise must supply the units before the Units button
 * has any effect.
 */
#include "pellar/gui/prefs/NewTitle.h"

#include "pellar/gui/prefs/GeoUnitsDialog.h"
#include "pellar/core/prefs/TitlesRules.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace Pellar
{

// The number is the key: an entry with the same number is removed before the new one goes to the
// front, so its title and subtitle are replaced. Jobs without a number share the empty key, so a
// new one replaces the old one. With ten jobs listed, an eleventh number pushes the last one out.
// The argument must not refer to an element of m_jobs, which the removal may shift.
void CRecentJobs::InsertJob(const SJob& job)
{
    if (job.number.empty() && job.title.empty())
    {
        return;
    }
    std::erase_if(m_jobs, [&](const SJob& j) { return j.number == job.number; });
    m_jobs.insert(m_jobs.begin(), job);
    if (m_jobs.size() > kMaxJobs)
    {
        m_jobs.resize(kMaxJobs);
    }
}

// Entries run from Job1 without gaps; the first missing Number ends the list, even if later
// entries exist. Without a configuration object the list is left empty.
void CRecentJobs::LoadJobs()
{
    m_jobs.clear();
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < kMaxJobs; ++i)
    {
        const wxString key = wxString::Format("/Recent Jobs/Job%zu", i + 1);
        if (!config->HasEntry(key + " Number"))
        {
            break;
        }
        m_jobs.push_back({config->Read(key + " Number", wxString()).utf8_string(),
                          config->Read(key + " Title", wxString()).utf8_string(),
                          config->Read(key + " Subtitle", wxString()).utf8_string()});
    }
}

void CRecentJobs::SaveJobs() const
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
    {
        return;
    }
    // The group is deleted first so that a list shorter than the stored one leaves no old entries
    // behind for LoadJobs to pick up.
    config->DeleteGroup("/Recent Jobs");
    for (std::size_t i = 0; i < m_jobs.size(); ++i)
    {
        const wxString key = wxString::Format("/Recent Jobs/Job%zu", i + 1);
        // Written even when it is empty, because LoadJobs takes a missing Number as the end of the
        // list.
        config->Write(key + " Number", wxString::FromUTF8(m_jobs[i].number));
        config->Write(key + " Title", wxString::FromUTF8(m_jobs[i].title));
        config->Write(key + " Subtitle", wxString::FromUTF8(m_jobs[i].subtitle));
    }
    config->Flush();
}

} // namespace Pellar

namespace
{
enum : int
{
    kJobNumber = 6033,
    kInitials = 6026,
    kRecent = 31564,
    kJobTitle = 6028,
    kSubtitle = 6029,
    kCalcHeading = 6030,
    kNotes = 6031,
    kUnits = 6034,
};
} // namespace

CNewTitle::CNewTitle(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxFlexGridSizer(2, 4, 30);
    top->Add(new wxStaticText(this, wxID_ANY, "&Job Number"));
    top->Add(new wxStaticText(this, wxID_ANY, "&Initials"));
    auto* job = new wxBoxSizer(wxHORIZONTAL);
    job->Add(new wxTextCtrl(this, kJobNumber, wxEmptyString, wxDefaultPosition, wxSize(110, -1)));
    job->Add(new wxButton(this, kRecent, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 2);
    top->Add(job);
    top->Add(new wxTextCtrl(this, kInitials, wxEmptyString, wxDefaultPosition, wxSize(80, -1)));
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL, 8);
    const std::pair<const char*, int> rows[] = {
        {"Job &Title", kJobTitle}, {"&Subtitle", kSubtitle}, {"&Calc. Heading", kCalcHeading}, {"N&otes", kNotes}};
    for (const auto& [label, id] : rows)
    {
        all->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT, 8);
        const long style = id == kNotes ? wxTE_MULTILINE : 0;
        all->Add(new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(480, id == kNotes ? 60 : -1), style),
                 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    }
    all->Add(new wxButton(this, kUnits, "Units"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    SetSizerAndFit(all);

    // The initials start from the login name and are put in m_titles too, as OnSetActive refills
    // the controls from there.
    m_titles.m_initials = Pellar::TitlesRules::InitialsOf(wxGetUserId().utf8_string());
    Edit(kInitials)->ChangeValue(wxString::FromUTF8(m_titles.m_initials));
    m_recent.LoadJobs();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRecentJobs(); }, kRecent);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUnits(); }, kUnits);
    Tarvex::Help::BindHelpKey(*this, [this] {
        if (m_helpId != 0)
            Tarvex::Help::ShowContextHelp(m_helpId);
    });
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
        {
            OnSetActive();
        }
        event.Skip();
    });
}

void CNewTitle::OnSetActive()
{
    // The values must follow the member order of STexts. Edits that did not go through
    // OnWizardNext are replaced here by the stored titles.
    m_texts = {m_titles.m_jobNumber, m_titles.m_initials, m_titles.GetDateSaved(), m_titles.m_jobTitle,
               m_titles.m_subtitle,  m_titles.m_calcHeading, m_titles.m_notes};
    TransferDataToWindow();
}

bool CNewTitle::TransferDataToWindow()
{
    const std::pair<int, const std::string*> fields[] = {
        {kJobNumber, &m_texts.jobNumber}, {kInitials, &m_texts.initials},       {kJobTitle, &m_texts.jobTitle},
        {kSubtitle, &m_texts.subtitle},   {kCalcHeading, &m_texts.calcHeading}, {kNotes, &m_texts.notes}};
    for (const auto& [id, text] : fields)
    {
        Edit(id)->ChangeValue(wxString::FromUTF8(*text));
    }
    return wxPanel::TransferDataToWindow();
}

bool CNewTitle::TransferDataFromWindow()
{
    // The controls' own checks first: a refused control keeps the texts as they were.
    if (!Validate() || !wxPanel::TransferDataFromWindow())
    {
        return false;
    }
    auto text = [this](int id) { return Edit(id)->GetValue().utf8_string(); };
    m_texts.jobNumber = text(kJobNumber);
    m_texts.initials = text(kInitials);
    m_texts.jobTitle = text(kJobTitle);
    m_texts.subtitle = text(kSubtitle);
    m_texts.calcHeading = text(kCalcHeading);
    m_texts.notes = text(kNotes);
    return true;
}

// The id must belong to a text control on this page: the cast is unchecked and callers use the
// result without a null test.
wxTextCtrl* CNewTitle::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

void CNewTitle::Initialise(const std::array<bool, 8>& show, Tarvex::Data::CUnit& units)
{
    m_show = show;
    m_units = &units;
}

bool CNewTitle::OnWizardNext()
{
    if (!TransferDataFromWindow())
    {
        return false;
    }
    m_titles.m_jobTitle = m_texts.jobTitle;
    m_titles.m_subtitle = m_texts.subtitle;
    m_titles.m_calcHeading = m_texts.calcHeading;
    m_titles.m_jobNumber = m_texts.jobNumber;
    m_titles.m_initials = m_texts.initials;
    m_titles.SetDateSaved(m_texts.dateSaved);
    m_titles.m_notes = m_texts.notes;
    // The job is remembered at Next, so it stays listed even if the wizard is cancelled on a later
    // page.
    m_recent.InsertJob({m_titles.m_jobNumber, m_titles.m_jobTitle, m_titles.m_subtitle});
    m_recent.SaveJobs();
    return true;
}

// The job now on the page is listed first, so that picking another one does not lose it. If the
// controls refuse their texts, the list is still offered without it.
void CNewTitle::OnRecentJobs()
{
    if (TransferDataFromWindow())
    {
        m_recent.InsertJob({m_texts.jobNumber, m_texts.jobTitle, m_texts.subtitle});
        m_recent.SaveJobs();
    }
    std::vector<std::string> choices;
    for (const auto& j : m_recent.Jobs())
    {
        choices.push_back(j.number + "  " + j.title);
    }
    if (choices.empty())
    {
        return;
    }
    const auto chosen = Tarvex::TvWin::Prompts().ChooseOne("Select a recent job", "Recent Jobs", choices, 0);
    if (!chosen)
    {
        return;
    }
    // The choices were built in the order of Jobs(), so the answer is an index into it. Just three
    // controls are filled here; m_texts takes the values at the next transfer and m_titles at
    // Next.
    const auto& job = m_recent.Jobs()[*chosen];
    Edit(kJobNumber)->ChangeValue(wxString::FromUTF8(job.number));
    Edit(kJobTitle)->ChangeValue(wxString::FromUTF8(job.title));
    Edit(kSubtitle)->ChangeValue(wxString::FromUTF8(job.subtitle));
}

void CNewTitle::OnUnits()
{
    // Null until Initialise has run. The pointer refers to the caller's object, which must outlive
    // the page.
    if (m_units == nullptr)
    {
        return;
    }
    GeoUnitsDialog dlg(this);
    dlg.SetHelpID(m_unitsHelpId);
    // The dialog works on a copy: Cancel leaves the caller's units as they were.
    dlg.Initialise(m_show[0], m_show[1], m_show[2], m_show[3], m_show[4], m_show[5], m_show[6], m_show[7], *m_units);
    if (dlg.ShowModal() == wxID_OK)
    {
        dlg.GetValues(*m_units);
    }
}
