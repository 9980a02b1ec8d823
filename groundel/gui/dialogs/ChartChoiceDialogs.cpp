/*
 * Builds and runs small modal radio dialogs that settle which result chart to open. An opener
 * constructs the dialog for its kind of object and hands it to Run, which resets the choice, has
 * Refresh load it into the controls and shows the window. The shared base class builds the radio
 * groups and moves values both ways: ShowValues writes the two member indices to the radios, Read
 * takes them back. Each derived class supplies the captions and asks a rule function which radios
 * are live. Meaning is carried by position, so the order of a constructor's radio list must match
 * the indices used in its Refresh.
 */
#include "groundel/gui/dialogs/ChartChoiceDialogs.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/dialogs/ChartDialogs.h"
#include "tvwin/core/PromptService.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

using namespace Groundel::Dialogs;

namespace
{
// wxWidgets keeps window ids within the signed 16-bit range, so larger numbers are shifted down by
// 0x8000: 33336 becomes 568, while 31676 stays as it is.
constexpr int ChoiceId(int id)
{
    return id >= 0x8000 ? id - 0x8000 : id;
}

// Every dialog opens on the first result (and the first arrangement).
template <class Dialog> bool Run(Dialog& dialog, int& result, int* arrangement)
{
    // The indices must be set before Refresh, which copies them into the radios and derives the
    // greying from them.
    dialog.m_iResult = 0;
    dialog.m_iArrangement = 0;
    dialog.Refresh();
    if (dialog.ShowModal() != wxID_OK)
    {
        return false;
    }
    // Written only after OK, so the caller's variables keep their old values on Cancel.
    result = dialog.m_iResult;
    if (arrangement)
    {
        *arrangement = dialog.m_iArrangement;
    }
    return true;
}
} // namespace

CDlgResultsChartSelection::CDlgResultsChartSelection(wxWindow* parent, const wxString& caption,
                                                     const std::vector<SRadio>& by, const std::vector<SRadio>& results)
    : wxDialog(parent, wxID_ANY, caption)
{
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Builds one boxed group in list order, so a button's index in out equals its index in radios.
    // Returns the static box so that the caller can grey the frame along with its buttons.
    auto group = [&](const wxString& title, const std::vector<SRadio>& radios, std::vector<wxRadioButton*>& out,
                     int boxId)
    {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(this, boxId, title), wxVERTICAL);
        for (std::size_t i = 0; i < radios.size(); ++i)
        {
            // wxRB_GROUP on the first button starts a new exclusive group; without it the By and
            // Result radios would switch each other off.
            out.push_back(new wxRadioButton(box->GetStaticBox(), ChoiceId(radios[i].id), radios[i].text, wxDefaultPosition,
                                            wxDefaultSize, i == 0 ? wxRB_GROUP : 0));
            box->Add(out.back(), 0, wxALL, gap);
        }
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
        return box->GetStaticBox();
    };
    // An empty list leaves m_byBox null and m_by empty, so a derived Refresh may touch the box
    // only if its constructor passed By entries.
    if (!by.empty())
    {
        m_byBox = group("By", by, m_by, ChoiceId(31673));
    }
    group("Result", results, m_results, wxID_ANY);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    // The values are read before the modal loop ends, because Run takes them from the members and
    // not from the controls. Cancel is left to the default handling of wxDialog.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&)
         {
             Read();
             EndModal(wxID_OK);
         },
         wxID_OK);
    CentreOnParent();
}

// Turns the checked button of each group into its index. A group with no checked button, or no
// buttons, leaves its member unchanged, so a dialog without a By group keeps arrangement 0.
void CDlgResultsChartSelection::Read()
{
    for (std::size_t i = 0; i < m_results.size(); ++i)
    {
        if (m_results[i]->GetValue())
            m_iResult = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < m_by.size(); ++i)
    {
        if (m_by[i]->GetValue())
            m_iArrangement = static_cast<int>(i);
    }
}

// An index outside its group is skipped rather than clamped; with an empty By group even 0 fails
// the test (0 < 0) and nothing is set.
void CDlgResultsChartSelection::ShowValues()
{
    if (m_iResult >= 0 && m_iResult < static_cast<int>(m_results.size()))
        m_results[static_cast<std::size_t>(m_iResult)]->SetValue(true);
    if (m_iArrangement >= 0 && m_iArrangement < static_cast<int>(m_by.size()))
        m_by[static_cast<std::size_t>(m_iArrangement)]->SetValue(true);
}

// ---- building

CDlgBuildingResultsChartSelection::CDlgBuildingResultsChartSelection(wxWindow* parent, bool generic)
    : CDlgResultsChartSelection(parent, "Building Results Charts", {{31670, "Transect"}, {31675, "Building"}},
                                {{31676, "&Displacement"}, {1082, "Building Damage &Interaction"},
                                 {31669, "Maximum Tensile Strain"}}),
      m_bGeneric(generic)
{
    // Here the arrangement influences which results are offered, so each By click has to run the
    // rules again. The base constructor has already filled m_by at this point.
    for (wxRadioButton* by : m_by)
    {
        by->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnByClicked(); });
    }
}

void CDlgBuildingResultsChartSelection::Refresh()
{
    ShowValues();
    const SBuildingChartEnabling e = BuildingChartEnabling(m_bGeneric, m_iArrangement);
    m_byBox->Enable(e.by);
    for (wxRadioButton* by : m_by)
        by->Enable(e.by);
    // Indices follow the constructor's list: 0 displacement, 1 interaction, 2 maximum tensile
    // strain.
    m_results[0]->Enable(e.displacement);
    m_results[1]->Enable(e.interaction);
    m_results[2]->Enable(e.maxTensileStrain);
}

// Read comes first so the rule sees the arrangement just clicked. The rule works on m_iResult, and
// the closing Refresh shows the outcome in the radios. Setting a radio from code sends no
// wxEVT_RADIOBUTTON, so this does not call itself again.
void CDlgBuildingResultsChartSelection::OnByClicked()
{
    Read();
    const std::string warning = ResetBuildingChartResult(m_bGeneric, m_iArrangement, m_iResult);
    if (!warning.empty())
    {
        Tarvex::TvWin::MessageBox(warning, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
    }
    Refresh();
}

// ---- utility

CDlgUtilityResultsChartSelection::CDlgUtilityResultsChartSelection(wxWindow* parent, const GroundelData& data,
                                                                   bool generic, int utility)
    : CDlgResultsChartSelection(parent, "Utility Results Charts", {{31670, "Transect"}, {31671, "Utility"}},
                                {{31676, "Displacement"},
                                 {31616, "Pullout"},
                                 {31990, "Rotation"},
                                 {1081, "Axial Strain"},
                                 {1082, "Flexural Strain"},
                                 {31618, "Combined Strain"},
                                 {1083, "All Strains"},
                                 {1084, "Radius of Curvature"}}),
      m_bGeneric(generic), m_iUtility(utility), m_data(data)
{
}

void CDlgUtilityResultsChartSelection::Refresh()
{
    ShowValues();
    // The arrangement is no input to this rule, so By clicks need no handler.
    const SUtilityChartEnabling e = UtilityChartEnabling(m_data, m_bGeneric, m_iUtility);
    m_byBox->Enable(e.by);
    for (wxRadioButton* by : m_by)
        by->Enable(e.by);
    // Pullout (1) and rotation (2) share one flag; the other six results are not greyed here.
    m_results[1]->Enable(e.pulloutAndRotation);
    m_results[2]->Enable(e.pulloutAndRotation);
}

// ---- rail track

CDlgRailTrackResultsChartSelection::CDlgRailTrackResultsChartSelection(wxWindow* parent, const GroundelData& data,
                                                                       int stage, int track)
    : CDlgResultsChartSelection(parent, "Rail Track Results Charts", {},
                                {{33336, "&Vertical Displacement"},
                                 {31616, "&Cant"},
                                 {33337, "Twist (&short base)"},
                                 {33338, "Twist (&long base)"}}),
      m_iStage(stage), m_iTrack(track), m_data(data)
{
}

void CDlgRailTrackResultsChartSelection::Refresh()
{
    ShowValues();
    const SRailChartEnabling e = RailChartEnabling(m_data, m_iStage, m_iTrack);
    // Vertical displacement and cant go together, while each twist base has its own flag. There is
    // no By group, hence no m_byBox access.
    m_results[0]->Enable(e.verticalAndCant);
    m_results[1]->Enable(e.verticalAndCant);
    m_results[2]->Enable(e.shortTwist);
    m_results[3]->Enable(e.longTwist);
}

// ---- openers

namespace Groundel::Dialogs
{

// The document is not consulted: this dialog's rules need only the generic flag and the
// arrangement.
bool ChooseBuildingResultsChart(wxWindow* parent, CGroundelDoc& /*doc*/, bool generic, int& result, int& arrangement)
{
    CDlgBuildingResultsChartSelection dialog(parent, generic);
    return Run(dialog, result, &arrangement);
}

bool ChooseUtilityResultsChart(wxWindow* parent, CGroundelDoc& doc, bool generic, int utility, int& result,
                               int& arrangement)
{
    CDlgUtilityResultsChartSelection dialog(parent, doc.Data(), generic, utility);
    return Run(dialog, result, &arrangement);
}

bool ChooseRailTrackResultsChart(wxWindow* parent, CGroundelDoc& doc, int stage, int track, int& result)
{
    CDlgRailTrackResultsChartSelection dialog(parent, doc.Data(), stage, track);
    // The null pointer tells Run that there is no arrangement to hand back.
    return Run(dialog, result, nullptr);
}

} // namespace Groundel::Dialogs
