/*
 * Builds the tabbed dialog for the graphics settings, with one page for elements, one for
 * displacements and one for general options. Each page pairs its controls with a rules object
 * holding the edited values: an event copies the controls into the values, the rules decide what
 * is enabled, and the controls are updated to match. Apply reads and checks the pages before it
 * writes anything to the model, while Defaults resets the settings at once and reloads the values.
 * The pages share the modified, shown, reloaded and applySnapshot flags with the sheet, which uses
 * them to enable Apply and to choose which pages to read or refresh.
 */
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/core/document/ViewHints.h"

#include "groundelcal/model/GroundelData.h"
#include "pellar/core/dialogs/DisplacementDialogRules.h"
#include "pellar/gui/controls/DispTreeCtrl.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/view/DisplacementRules.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <fmt/format.h>

#include <cmath>

namespace
{
using Tarvex::Data::CGraphicSettings;

// The "g" format keeps six significant digits, so 1234.5678 becomes "1234.57" and 1234567 becomes
// "1.23457e+06". The text is therefore not a lossless copy of the value.
wxString Number(double value)
{
    return wxString::FromUTF8(fmt::format("{:g}", value));
}

// Takes a snapshot of the groups for the tree: the shown and labelled callbacks are called once
// per item, with a zero-based index, so that entry i of each list belongs to items[i]. Later
// changes to the model do not reach the snapshot.
std::vector<Pellar::SMirrorGroup> MirrorGroups(const std::vector<GraphicsSettings::SElementGroup>& groups)
{
    std::vector<Pellar::SMirrorGroup> out;
    for (const auto& g : groups)
    {
        Pellar::SMirrorGroup m{g.title, g.items, false, {}, {}};
        for (std::size_t i = 0; i < g.items.size(); ++i)
        {
            m.shown.push_back(g.shown(static_cast<int>(i)));
            m.labelled.push_back(g.labelled(static_cast<int>(i)));
        }
        out.push_back(std::move(m));
    }
    return out;
}
} // namespace

// ---- element tree

CElementsTrCtrl::CElementsTrCtrl(wxWindow* parent, wxWindowID id) : CGeoTrCtrl(parent, id)
{
    Bind(wxEVT_TREE_SEL_CHANGED, &CElementsTrCtrl::OnSelChanged, this);
}

// Creates the tree items only; InsertItems loads their states afterwards, so it has to be called
// second. Without a model, before SetData, both do nothing.
void CElementsTrCtrl::PopulateTree()
{
    if (m_model == nullptr)
    {
        return;
    }
    // The builder calls back for each item it wants. The callback adds it under the given parent
    // and returns the new item's handle in the tree state's own item type, so the builder can hang
    // children on it.
    m_tree.Build(MirrorGroups(GraphicsSettings::ElementGroups(*m_model)),
                 [this](Pellar::CTreeState::Item parent, const std::string& text) {
                     return ItemOf(AddItem(IdOf(parent), wxString::FromUTF8(text)));
                 });
}

void CElementsTrCtrl::InsertItems()
{
    if (m_model == nullptr)
    {
        return;
    }
    m_tree.Load(State(), MirrorGroups(GraphicsSettings::ElementGroups(*m_model)));
    for (wxTreeItemId root : TopItems())
    {
        Expand(root);
    }
    // Mirror follows a change made to State(), both here after Load and in OnSelChanged after
    // MirrorLabel. Code that changes the state elsewhere needs the same call.
    Mirror();
}

// Writes the ticks of the tree back to the model. Until the sheet's Apply calls this, they exist
// only in the tree.
void CElementsTrCtrl::ApplySettings()
{
    if (m_model == nullptr)
    {
        return;
    }
    const auto groups = GraphicsSettings::ElementGroups(*m_model);
    // Two passes over the same groups: the first stores what is shown, the second what is
    // labelled.
    for (bool labels : {false, true})
    {
        const auto stored = m_tree.Store(State(), labels);
        for (const auto& g : groups)
        {
            // Groups are matched by title. One with no entry in the stored map keeps its flags in
            // the model as they were.
            const auto it = stored.find(g.title);
            if (it == stored.end())
            {
                continue;
            }
            // The tree numbers items from 1 and the group setters count from 0, so an entry {3,
            // true} in the first pass becomes setShown(2, true).
            for (const auto& [number, checked] : it->second)
            {
                (labels ? g.setLabelled : g.setShown)(number - 1, checked);
            }
        }
    }
}

void CElementsTrCtrl::OnSelChanged(wxTreeEvent& event)
{
    // The state is updated first and mirrored second, and Skip then passes the event on to any
    // other handler.
    m_tree.MirrorLabel(State(), ItemOf(event.GetItem()));
    Mirror();
    event.Skip();
}

// ---- elements page

CPageElements::CPageElements(wxWindow* parent, GroundelData& model, const Tarvex::Data::CUnit& units)
    : wxPanel(parent), m_model(model), m_rules(model.GetGraphicSettings(), units)
{
    auto* treeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Elements and labelling");
    m_tree = new CElementsTrCtrl(treeBox->GetStaticBox(), 1208);
    m_tree->SetMinSize(wxSize(280, 320));
    treeBox->Add(m_tree, 1, wxEXPAND | wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_wire = new wxCheckBox(this, 1080, "&Wire frame");
    right->Add(m_wire, 0, wxBOTTOM, 8);
    auto* building = new wxStaticBoxSizer(wxVERTICAL, this, "Building Damage Results");
    wxWindow* bb = building->GetStaticBox();
    m_fill = new wxCheckBox(bb, 31668, "Fill");
    m_bauble = new wxCheckBox(bb, 31670, "Bauble");
    auto* diameter = new wxBoxSizer(wxHORIZONTAL);
    m_diameterLabel = new wxStaticText(bb, wxID_ANY, "Diameter");
    m_diameter = new wxTextCtrl(bb, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    m_diameterUnit = new wxStaticText(bb, wxID_ANY, wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false)));
    diameter->Add(m_diameterLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    diameter->Add(m_diameter, 0, wxRIGHT, 4);
    diameter->Add(m_diameterUnit, 0, wxALIGN_CENTER_VERTICAL);
    m_combined = new wxCheckBox(bb, 31667, "Combined segments");
    building->Add(m_fill, 0, wxALL, 3);
    building->Add(m_bauble, 0, wxALL, 3);
    building->Add(diameter, 0, wxALL, 3);
    building->Add(m_combined, 0, wxALL, 3);
    right->Add(building, 0, wxEXPAND | wxBOTTOM, 8);

    // Only the first button carries wxRB_GROUP, which starts a new exclusive group; the others
    // join it. A button's position in the list is the number stored in the settings, so the order
    // of the texts must stay that of the setting's values.
    auto radios = [](wxStaticBoxSizer* box, const std::vector<std::string>& texts, std::vector<wxRadioButton*>& out) {
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            auto* r = new wxRadioButton(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8(texts[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            box->Add(r, 0, wxALL, 2);
            out.push_back(r);
        }
    };
    auto* utility = new wxStaticBoxSizer(wxVERTICAL, this, "Utilty Damage Results");
    radios(utility, CGraphicSettings::UTILITY_DAMAGE_CRITERIA_STRINGS(), m_utility);
    auto* rail = new wxStaticBoxSizer(wxVERTICAL, this, "Rail Damage Results");
    radios(rail, CGraphicSettings::RAIL_DAMAGE_CRITERIA_STRINGS(), m_rail);
    right->Add(utility, 0, wxEXPAND | wxBOTTOM, 8);
    right->Add(rail, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(treeBox, 1, wxEXPAND | wxALL, 6);
    all->Add(right, 0, wxALL, 6);
    SetSizer(all);

    // The order matters here: the values are loaded before the controls show them, the tree gets
    // its model before it is filled, and UpdateEnabling comes last because it asks the tree which
    // groups are ticked.
    m_rules.Load();
    m_tree->SetData(&m_model);
    m_tree->PopulateTree();
    m_tree->InsertItems();
    TransferDataToWindow();
    UpdateEnabling();

    // The result of the read is ignored on purpose of a click: ticks and radio buttons are stored
    // before the diameter is parsed, so a half-typed diameter does not hold up the enabling.
    auto changed = [this](wxCommandEvent&) {
        TransferDataFromWindow();
        modified = true;
        UpdateEnabling();
    };
    // Bound on the panel, not on each control: command events climb from the static boxes to their
    // parent, so one handler serves every check box on the page. Binding after the first fill
    // keeps that fill from marking the page modified.
    Bind(wxEVT_CHECKBOX, changed);
    Bind(wxEVT_RADIOBUTTON, changed);
    // Typing only marks the page. The text is parsed at the next tick or radio click, or on Apply,
    // so an unfinished number is not refused while it is being typed.
    m_diameter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { modified = true; });
    // wxWidgets tries the handler bound last first, so this one runs before the tree's own
    // OnSelChanged. Without Skip the tree would never get to mirror the change.
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        modified = true;
        UpdateEnabling();
        event.Skip();
    });
}

// The old items have to go first, since PopulateTree only adds and would otherwise list every
// group twice.
void CPageElements::Rebuild()
{
    m_tree->DeleteAllTreeItems();
    m_tree->PopulateTree();
    m_tree->InsertItems();
}

bool CPageElements::TransferDataToWindow()
{
    const GraphicsSettings::SElementsValues& v = m_rules.Values();
    m_wire->SetValue(v.wireFrame != 0);
    m_fill->SetValue(v.fill != 0);
    m_bauble->SetValue(v.bauble != 0);
    m_combined->SetValue(v.combinedSegments != 0);
    // ChangeValue sends no wxEVT_TEXT, unlike SetValue on a text box, so showing the stored
    // diameter does not mark the page modified.
    m_diameter->ChangeValue(Number(v.baubleDiameter));
    // The setting is used as an index into the buttons. A number outside the list selects nothing
    // and leaves the group as it stands; the same holds for rail below.
    if (v.utilityDisplay >= 0 && v.utilityDisplay < static_cast<int>(m_utility.size()))
    {
        m_utility[static_cast<std::size_t>(v.utilityDisplay)]->SetValue(true);
    }
    if (v.railDisplay >= 0 && v.railDisplay < static_cast<int>(m_rail.size()))
    {
        m_rail[static_cast<std::size_t>(v.railDisplay)]->SetValue(true);
    }
    return true;
}

// Returns false when the diameter cannot be used, but by then the ticks and radio choices are
// already in the values. Only the diameter keeps its former number. Apply relies on the result to
// stop before anything is written to the model.
bool CPageElements::TransferDataFromWindow()
{
    GraphicsSettings::SElementsValues& v = m_rules.Values();
    v.wireFrame = m_wire->GetValue();
    v.fill = m_fill->GetValue();
    v.bauble = m_bauble->GetValue();
    v.combinedSegments = m_combined->GetValue();
    for (std::size_t i = 0; i < m_utility.size(); ++i)
    {
        if (m_utility[i]->GetValue())
        {
            v.utilityDisplay = static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < m_rail.size(); ++i)
    {
        if (m_rail[i]->GetValue())
        {
            v.railDisplay = static_cast<int>(i);
        }
    }
    const auto diameter = Groundel::Dialogs::ParseNumber(m_diameter->GetValue());
    // Writing the test as !(x >= 0.0) also catches NaN, for which every comparison is false;
    // isfinite then turns away infinity. Zero is accepted.
    if (!diameter || !(*diameter >= 0.0) || !std::isfinite(*diameter))
    {
        return false;
    }
    v.baubleDiameter = *diameter;
    return true;
}

// Group ticks come from the tree and not from the model, so the controls follow a tick at once,
// before it is applied. The results and the combined segments are asked of the model.
void CPageElements::UpdateEnabling()
{
    const bool combinedVisible = m_model.GetSpecificBuildingsWithCombinedSegmentsVisible(false) ||
                                 m_model.GetGenericBuildingsWithCombinedSegmentsVisible(false);
    const auto e = m_rules.Enabling([this](const std::string& title) { return m_tree->IsGroupChecked(title); },
                                    m_model.ResultsExist(-1), combinedVisible);
    m_fill->Enable(e.fill);
    m_bauble->Enable(e.bauble);
    m_diameterLabel->Enable(e.diameter);
    m_diameter->Enable(e.diameter);
    m_diameterUnit->Enable(e.diameter);
    m_combined->Enable(e.combined);
    for (auto* r : m_utility)
    {
        r->Enable(e.utility);
    }
    for (auto* r : m_rail)
    {
        r->Enable(e.rail);
    }
}

// ---- displacements page

CGrSettingDisplacementsPage::CGrSettingDisplacementsPage(wxWindow* parent, GroundelData& model,
                                                         const Tarvex::Data::CUnit& units, std::set<int> resultTypes)
    : wxPanel(parent), m_rules(model, model.GetGraphicSettings(), units, std::move(resultTypes))
{
    auto* treeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Displacement data and labelling");
    m_tree = new CDispTreeCtrl(treeBox->GetStaticBox(), 31620);
    m_tree->SetMinSize(wxSize(260, 320));
    treeBox->Add(m_tree, 1, wxEXPAND | wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* resultRow = new wxBoxSizer(wxHORIZONTAL);
    resultRow->Add(new wxStaticText(this, wxID_ANY, "Result"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_result = new wxChoice(this, 31664, wxDefaultPosition, wxSize(200, -1));
    resultRow->Add(m_result, 1);
    right->Add(resultRow, 0, wxEXPAND | wxBOTTOM, 6);
    m_undeflected = new wxCheckBox(this, 1135, "Undeflected shape");
    m_deflected = new wxCheckBox(this, 31629, "Deflected shape");
    m_nodes = new wxCheckBox(this, 1124, "Display n&odes");
    m_values = new wxCheckBox(this, 1134, "Display &values");
    m_fill = new wxCheckBox(this, 1123, "Fill grid polygons");
    for (wxCheckBox* c : {m_undeflected, m_deflected, m_nodes, m_values, m_fill})
    {
        right->Add(c, 0, wxBOTTOM, 4);
    }
    auto* contour = new wxStaticBoxSizer(wxVERTICAL, this, "Results Contouring");
    wxWindow* cb = contour->GetStaticBox();
    auto* styles = new wxBoxSizer(wxHORIZONTAL);
    // The position in this list is the contourStyle value: 0 for None, 1 for Fill, 2 for Line.
    // TransferDataToWindow and TransferDataFromWindow use it as the index into m_style.
    const char* styleTexts[] = {"None", "Fill", "Line"};
    const int styleIds[] = {31623, 31621, 31622};
    for (int i = 0; i < 3; ++i)
    {
        m_style[i] = new wxRadioButton(cb, styleIds[i], styleTexts[i], wxDefaultPosition, wxDefaultSize,
                                       i == 0 ? wxRB_GROUP : 0);
        styles->Add(m_style[i], 0, wxRIGHT, 10);
    }
    contour->Add(styles, 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    // Labels, edit boxes and units share one index throughout the page: 0 is the interval, 1 the
    // minimum and 2 the maximum.
    const char* labelTexts[] = {"Interval", "Minimum Value", "Maximum Value"};
    const int labelIds[] = {31666, 31667, 31668}, editIds[] = {1139, 31627, 31665}, unitIds[] = {1156, 1157, 1158};
    for (int i = 0; i < 3; ++i)
    {
        m_labels[i] = new wxStaticText(cb, labelIds[i], labelTexts[i]);
        m_edits[i] = new wxTextCtrl(cb, editIds[i], wxEmptyString, wxDefaultPosition, wxSize(90, -1));
        m_units[i] = new wxStaticText(cb, unitIds[i], wxEmptyString, wxDefaultPosition, wxSize(50, -1));
        grid->Add(m_labels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_edits[i]);
        grid->Add(m_units[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    contour->Add(grid, 0, wxALL, 4);
    m_edit = new wxCheckBox(cb, 31669, "Edit contouring values");
    contour->Add(m_edit, 0, wxALL, 4);
    right->Add(contour, 0, wxEXPAND | wxTOP, 6);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(treeBox, 1, wxEXPAND | wxALL, 6);
    all->Add(right, 0, wxALL, 6);
    SetSizer(all);

    // SetStatusOfControls begins by reading the window back into the values, so the boxes, the
    // result list and the tree must all be filled before it. With an empty selection it would set
    // the result type to 0.
    m_rules.GetDocumentData();
    TransferDataToWindow();
    PopulateResultCombo();
    m_tree->SetData(&model);
    m_tree->PopulateTree();
    m_tree->InsertItems();
    SetStatusOfControls(false);

    // What every shape and contour-style click ends with: nothing drawn on a shape that is
    // not shown.
    auto settleShapes = [this] {
        // Fill needs the deflected shape, while nodes and values need at least one of the two
        // shapes. With deflected off and undeflected on, for instance, only the fill is cleared.
        auto& v = m_rules.Values();
        if (v.deflected == 0)
        {
            v.fillPolygons = 0;
            if (v.undeflected == 0)
            {
                v.displayNodes = v.displayValues = 0;
            }
        }
        // The corrected values go to the controls before the refresh, which reads the controls
        // first and would otherwise bring the cleared ticks back.
        TransferDataToWindow();
        SetStatusOfControls(false);
    };
    // Takes settleShapes by copy, as the handlers outlive the constructor in which it is a local.
    auto shapeClick = [this, settleShapes](wxCommandEvent& event) {
        TransferDataFromWindow();
        auto& v = m_rules.Values();
        const bool deflectedClick = event.GetEventObject() == m_deflected;
        // The deflected shape and contouring exclude each other, so the user has to choose. With
        // Fill active, ticking the deflected shape and answering OK sets the style to None; any
        // other answer unticks the shape and keeps Fill. Clicks on the other four boxes never ask.
        if (deflectedClick && v.deflected != 0 && v.contourStyle != 0)
        {
            if (Tarvex::TvWin::MessageBox(GraphicsSettings::CDisplacementsPage::kDeflectedQuestion,
                                          Tarvex::TvWin::kOkCancel) == Tarvex::TvWin::kAnswerOk)
            {
                v.contourStyle = 0;
            }
            else
            {
                v.deflected = 0;
            }
        }
        settleShapes();
    };
    for (wxCheckBox* c : {m_undeflected, m_deflected, m_nodes, m_values, m_fill})
    {
        c->Bind(wxEVT_CHECKBOX, shapeClick);
    }
    for (wxRadioButton* r : m_style)
    {
        r->Bind(wxEVT_RADIOBUTTON, [this, settleShapes](wxCommandEvent&) {
            TransferDataFromWindow();
            auto& v = m_rules.Values();
            // The same question from the other side: OK keeps the newly chosen style and drops the
            // deflected shape, while any other answer falls back to None and keeps the shape.
            if (v.contourStyle != 0 && v.deflected != 0)
            {
                if (Tarvex::TvWin::MessageBox(GraphicsSettings::CDisplacementsPage::kDeflectedQuestion,
                                              Tarvex::TvWin::kOkCancel) == Tarvex::TvWin::kAnswerOk)
                {
                    v.deflected = 0;
                }
                else
                {
                    v.contourStyle = 0;
                }
            }
            settleShapes();
        });
    }
    m_result->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Picking the current entry again does nothing, so the contouring values are not treated
        // as belonging to a new type. m_lastIndex is what makes this visible, and it has to be
        // kept in step wherever the selection is set by code.
        if (m_result->GetSelection() != m_lastIndex)
        {
            TransferDataFromWindow();
            // Off in the box too, or the refresh below would read it back on.
            m_rules.Values().editContouringValues = 0;
            m_edit->SetValue(false);
            m_lastIndex = m_result->GetSelection();
            SetStatusOfControls(true);
        }
    });
    m_edit->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Has to be remembered before the read, which overwrites the value with the new state of
        // the box.
        const bool wasOff = m_rules.Values().editContouringValues == 0;
        if (!TransferDataFromWindow())
        {
            return;
        }
        // Stores the contouring values only on the step from off to on, just after the boxes were
        // read. Switching the box off goes straight to the refresh.
        if (wasOff && m_rules.Values().editContouringValues != 0)
        {
            m_rules.StoreContouringValues();
        }
        SetStatusOfControls(false);
    });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        // The mark comes after the refresh because the refresh may overwrite modified with the
        // outcome of CompareData.
        SetStatusOfControls(false);
        modified = true;
        event.Skip();
    });
}

// Collects what the rules need to know about the tree, as it is ticked now, so that they need no
// access to the control.
GraphicsSettings::STreeGroups CGrSettingDisplacementsPage::Groups() const
{
    GraphicsSettings::STreeGroups g;
    g.points = IsPointsGroupChecked(*m_tree);
    g.lines = IsLinesGroupChecked(*m_tree);
    g.grids = IsGridsGroupChecked(*m_tree);
    g.imported = IsImportedGroupChecked(*m_tree);
    g.checkedGridWithResults = IsCheckedGridWithResults(*m_tree, m_rules.GetRelativeStage());
    // Has to precede GridsShown, so that the list handed over includes the latest ticks.
    m_tree->StoreShownGrids();
    g.shownGrids = m_tree->GridsShown();
    return g;
}

// Refills the list and selects the entry matching the current result type. Setting the selection
// from code sends no wxEVT_CHOICE, so m_lastIndex is set by hand.
void CGrSettingDisplacementsPage::PopulateResultCombo()
{
    m_result->Clear();
    m_lastIndex = -1;
    for (int type : m_rules.ResultTypes())
    {
        // The settings number their result types as the views draw them.
        const int index = m_result->Append(wxString::FromUTF8(Vistane::ResultTypeTitle(type)),
                                           reinterpret_cast<void*>(static_cast<std::intptr_t>(type)));
        if (type == m_rules.Values().resultType)
        {
            m_result->SetSelection(index);
            m_lastIndex = index;
        }
    }
    // The current type is not on offer, so the first entry is taken instead. The values pick up
    // its type at the next TransferDataFromWindow. With an empty list m_lastIndex stays -1, equal
    // to wxNOT_FOUND.
    if (m_lastIndex < 0 && m_result->GetCount() > 0)
    {
        m_result->SetSelection(0);
        m_lastIndex = 0;
    }
}

// The page's central refresh: window to values, rules over the values and the tree, then enabling
// and values back to the window. Anything changed directly in the values must be put in the
// controls before the call, or the first step overwrites it. Pass true only when the result type
// has changed.
void CGrSettingDisplacementsPage::SetStatusOfControls(bool typeChanged)
{
    // A refused number does not stop the refresh. The three contour values then keep their held
    // numbers, and the final TransferDataToWindow replaces the refused text.
    TransferDataFromWindow();
    std::optional<std::string> message;
    const auto e = m_rules.SetStatusOfControls(typeChanged, Groups(), &message);
    if (message)
    {
        Tarvex::TvWin::MessageBox(*message, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconInformation);
    }
    m_result->Enable(e.result);
    m_undeflected->Enable(e.undeflected);
    m_deflected->Enable(e.deflected);
    m_nodes->Enable(e.nodes);
    m_values->Enable(e.values);
    m_fill->Enable(e.fill);
    for (wxRadioButton* r : m_style)
    {
        r->Enable(e.styles);
    }
    for (int i = 0; i < 3; ++i)
    {
        m_labels[i]->Enable(e.contourLabels);
        m_edits[i]->Enable(e.edits);
        // The unit beside the minimum has a flag of its own; those beside the interval and maximum
        // follow their labels. All three show the same unit text.
        m_units[i]->Enable(i == 1 ? e.minimumUnitLabel : e.contourLabels);
        m_units[i]->SetLabel(wxString::FromUTF8(e.unitLabel));
    }
    m_edit->Enable(e.editCheck);
    TransferDataToWindow();
    // With a snapshot of 0, Apply was off when the page was opened, so modified simply follows the
    // comparison and a change that is undone switches Apply off again. Otherwise the flag is left
    // as it is, so that earlier pending changes are not forgotten.
    if (m_rules.applySnapshot == 0)
    {
        modified = m_rules.CompareData() != 0;
    }
}

bool CGrSettingDisplacementsPage::TransferDataToWindow()
{
    const auto& v = m_rules.Values();
    m_undeflected->SetValue(v.undeflected != 0);
    m_deflected->SetValue(v.deflected != 0);
    m_nodes->SetValue(v.displayNodes != 0);
    m_values->SetValue(v.displayValues != 0);
    m_fill->SetValue(v.fillPolygons != 0);
    m_edit->SetValue(v.editContouringValues != 0);
    // A style outside 0 to 2 is shown as None, which also protects the array index.
    m_style[v.contourStyle >= 0 && v.contourStyle < 3 ? v.contourStyle : 0]->SetValue(true);
    m_edits[0]->ChangeValue(Number(v.interval));
    m_edits[1]->ChangeValue(Number(v.minimum));
    m_edits[2]->ChangeValue(Number(v.maximum));
    return true;
}

bool CGrSettingDisplacementsPage::TransferDataFromWindow()
{
    auto& v = m_rules.Values();
    v.undeflected = m_undeflected->GetValue();
    v.deflected = m_deflected->GetValue();
    v.displayNodes = m_nodes->GetValue();
    v.displayValues = m_values->GetValue();
    v.fillPolygons = m_fill->GetValue();
    v.editContouringValues = m_edit->GetValue();
    for (int i = 0; i < 3; ++i)
    {
        if (m_style[i]->GetValue())
        {
            v.contourStyle = i;
        }
    }
    const int index = m_result->GetSelection();
    // The type number travels inside the client data pointer itself, as PopulateResultCombo put it
    // there; it points to nothing and must not be dereferenced or freed.
    v.resultType = index == wxNOT_FOUND
                       ? 0
                       : static_cast<int>(reinterpret_cast<std::intptr_t>(m_result->GetClientData(
                             static_cast<unsigned>(index))));
    // Read into copies so that the three are taken together or not at all: if the maximum is
    // refused, a new interval typed beside it is not stored either. The ticks, style and result
    // type above are already stored by then.
    double values[3] = {v.interval, v.minimum, v.maximum};
    for (int i = 0; i < 3; ++i)
    {
        // A box still showing its value's text keeps the value itself: read back, the short
        // text would round the stored contour values at every refresh and Apply.
        if (m_edits[i]->IsEnabled() && m_edits[i]->GetValue() != Number(values[i]) &&
            !Groundel::Dialogs::ReadNumber(m_edits[i], values[i]))
        {
            return false;
        }
    }
    v.interval = values[0];
    v.minimum = values[1];
    v.maximum = values[2];
    return true;
}

void CGrSettingDisplacementsPage::FocusMaximum()
{
    m_edits[2]->SetFocus();
}

// Marks the page as visited. Until then the sheet's Apply neither reads nor checks its controls.
void CGrSettingDisplacementsPage::Activate()
{
    m_rules.shown = true;
    SetStatusOfControls(false);
}

// ---- general page

CGrSettingGeneralPage::CGrSettingGeneralPage(wxWindow* parent, CGraphicSettings& settings,
                                             const Tarvex::Data::CUnit& units, unsigned modeFlags)
    : wxPanel(parent), m_rules(settings, units, modeFlags)
{
    const wxString unit = wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false));
    auto* centre = new wxStaticBoxSizer(wxVERTICAL, this, "Centre of rotation");
    wxWindow* cb = centre->GetStaticBox();
    m_drawing = new wxRadioButton(cb, 1114, "Centre of drawin&g", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_custom = new wxRadioButton(cb, 1115, "Custo&m");
    centre->Add(m_drawing, 0, wxALL, 3);
    centre->Add(m_custom, 0, wxALL, 3);
    auto* xy = new wxFlexGridSizer(3, 4, 6);
    m_x = new wxTextCtrl(cb, 1116, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
    m_y = new wxTextCtrl(cb, 1117, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
    xy->Add(new wxStaticText(cb, wxID_ANY, "x"), 0, wxALIGN_CENTER_VERTICAL);
    xy->Add(m_x);
    xy->Add(new wxStaticText(cb, 1161, unit), 0, wxALIGN_CENTER_VERTICAL);
    xy->Add(new wxStaticText(cb, wxID_ANY, "y"), 0, wxALIGN_CENTER_VERTICAL);
    xy->Add(m_y);
    xy->Add(new wxStaticText(cb, 1162, unit), 0, wxALIGN_CENTER_VERTICAL);
    centre->Add(xy, 0, wxALL, 4);

    auto* options = new wxBoxSizer(wxVERTICAL);
    m_transparent = new wxCheckBox(this, 1131, "&Transparent");
    m_lighting = new wxCheckBox(this, 1136, "Lig&hting");
    m_legend = new wxCheckBox(this, 240, "Picture area to e&xclude legend panel");
    m_perspective = new wxCheckBox(this, 1144, "&Perspective view");
    m_ghost = new wxCheckBox(this, 31567, "Ghost Image");
    for (wxCheckBox* c : {m_transparent, m_lighting, m_legend, m_perspective, m_ghost})
    {
        options->Add(c, 0, wxBOTTOM, 4);
    }
    auto* labels = new wxStaticBoxSizer(wxVERTICAL, this, "Labels");
    const char* styleTexts[] = {"Na&me", "No.", "No. : Name"};
    const int styleIds[] = {1223, 1225, 1180};
    for (int i = 0; i < 3; ++i)
    {
        m_labelStyle[i] = new wxRadioButton(labels->GetStaticBox(), styleIds[i], styleTexts[i], wxDefaultPosition,
                                            wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        labels->Add(m_labelStyle[i], 0, wxALL, 2);
    }
    m_labelBackground = new wxCheckBox(labels->GetStaticBox(), Pellar::WxControlId(32904), "Background");
    labels->Add(m_labelBackground, 0, wxALL, 2);
    m_background = new wxCheckBox(this, 31620, "Background data");
    m_backgroundLabels = new wxCheckBox(this, Pellar::WxControlId(33029), "Background data labels");

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(centre, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(options, 0);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(labels, 0, wxEXPAND | wxBOTTOM, 8);
    right->Add(m_background, 0, wxBOTTOM, 4);
    right->Add(m_backgroundLabels, 0);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 1, wxALL, 8);
    all->Add(right, 1, wxALL, 8);
    SetSizer(all);

    // The handlers are bound after this first fill. SetButtonStatus works from the values, not the
    // controls, so they have to be loaded before it.
    m_rules.GetDocumentData();
    TransferDataToWindow();
    SetButtonStatus();
    auto changed = [this](wxCommandEvent&) {
        // The values must be current before SetButtonStatus, which may also replace the mark set
        // here with the outcome of its comparison.
        TransferDataFromWindow();
        modified = true;
        SetButtonStatus();
    };
    Bind(wxEVT_CHECKBOX, changed);
    Bind(wxEVT_RADIOBUTTON, changed);
    // The label style is not among the values compared with the settings, so its own click
    // marks the page modified; a refresh by comparison would take that back.
    for (int i = 0; i < 3; ++i)
    {
        // There is no Skip, so the click stops here and never climbs to the page's own radio
        // handler, which would run the comparison. The test against labelStyle has to come before
        // the read, which stores the new style.
        m_labelStyle[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            if (i != m_rules.Values().labelStyle)
            {
                modified = true;
            }
            TransferDataFromWindow();
        });
    }
    m_x->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { modified = true; });
    m_y->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { modified = true; });
}

bool CGrSettingGeneralPage::TransferDataToWindow()
{
    const auto& v = m_rules.Values();
    (v.rotationCentre == 0 ? m_drawing : m_custom)->SetValue(true);
    m_x->ChangeValue(wxString::Format("%.2f", v.xCentre));
    m_y->ChangeValue(wxString::Format("%.2f", v.yCentre));
    m_transparent->SetValue(v.transparent != 0);
    m_lighting->SetValue(v.lighting != 0);
    m_legend->SetValue(v.legendBackground != 0);
    m_perspective->SetValue(v.perspective != 0);
    m_ghost->SetValue(v.ghost != 0);
    m_labelBackground->SetValue(v.labelBackground != 0);
    // A style outside 0 to 2 is shown as the last choice, "No. : Name", unlike the contour style,
    // which falls back to the first.
    m_labelStyle[v.labelStyle >= 0 && v.labelStyle < 3 ? v.labelStyle : 2]->SetValue(true);
    m_background->SetValue(v.backgroundData != 0);
    m_backgroundLabels->SetValue(v.backgroundDataLabels != 0);
    return true;
}

bool CGrSettingGeneralPage::TransferDataFromWindow()
{
    auto& v = m_rules.Values();
    v.rotationCentre = m_custom->GetValue() ? 1 : 0;
    v.transparent = m_transparent->GetValue();
    v.lighting = m_lighting->GetValue();
    v.legendBackground = m_legend->GetValue();
    v.perspective = m_perspective->GetValue();
    v.ghost = m_ghost->GetValue();
    v.labelBackground = m_labelBackground->GetValue();
    v.backgroundData = m_background->GetValue();
    v.backgroundDataLabels = m_backgroundLabels->GetValue();
    for (int i = 0; i < 3; ++i)
    {
        if (m_labelStyle[i]->GetValue())
        {
            v.labelStyle = i;
        }
    }
    // The coordinates are read only for a custom centre; for the centre of the drawing the held
    // ones stay.
    if (v.rotationCentre != 0)
    {
        // As on the displacements page: an untouched box keeps its value, not its two decimals.
        double x = v.xCentre, y = v.yCentre;
        const auto read = [](wxTextCtrl* box, float shown, double& value) {
            return box->GetValue() == wxString::Format("%.2f", shown) || Groundel::Dialogs::ReadNumber(box, value);
        };
        // Both go through local copies, so a refused y leaves x unchanged too. A held 12.3456 is
        // shown as "12.35"; while the box still reads "12.35", the value stays 12.3456.
        if (!read(m_x, v.xCentre, x) || !read(m_y, v.yCentre, y))
        {
            return false;
        }
        v.xCentre = static_cast<float>(x);
        v.yCentre = static_cast<float>(y);
    }
    return true;
}

void CGrSettingGeneralPage::SetButtonStatus()
{
    const auto e = m_rules.SetButtonStatus();
    m_lighting->Enable(true);
    m_x->Enable(e.centreEdits);
    m_y->Enable(e.centreEdits);
    // While the boxes are off they show the held centre, so text typed before switching away from
    // the custom centre does not linger.
    if (!e.centreEdits)
    {
        m_x->ChangeValue(wxString::Format("%.2f", m_rules.Values().xCentre));
        m_y->ChangeValue(wxString::Format("%.2f", m_rules.Values().yCentre));
    }
    m_transparent->Enable(e.transparent);
    m_background->Enable(e.backgroundData);
    m_backgroundLabels->Enable(e.backgroundDataLabels);
    if (m_rules.applySnapshot == 0)
    {
        modified = m_rules.CompareData() != 0;
    }
}

// ---- the sheet

CPropertySheet3DGraphics::CPropertySheet3DGraphics(wxWindow* parent, GroundelData& model,
                                                   const Tarvex::Data::CUnit& units, unsigned flags,
                                                   std::function<void(long)> notify)
    : m_model(model), m_units(units), m_notify(std::move(notify))
{
    // The book control exists only after Create, and the pages need it as their parent.
    Create(parent, wxID_ANY, "Graphics Settings", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxBookCtrlBase* book = GetBookCtrl();
    m_elements = new CPageElements(book, model, units);
    std::set<Tarvex::GeoGlobal::EResultType> types;
    model.ResultsTypes(types);
    m_displacements = new CGrSettingDisplacementsPage(book, model, units, std::set<int>(types.begin(), types.end()));
    m_displacements->Rules().SetStage(0);
    // Holds the model by reference, so the model must outlive the sheet. With NumActualStages
    // giving 4, stage 1 maps to 1 normally and to 1 + 4 = 5 when smoothed.
    m_displacements->Rules().relativeStage = [&model](const GraphicsSettings::CDisplacementsPage& page) {
        // The smoothed copy of a stage follows all the stages.
        return page.Values().smoothed == 1 ? page.GetStage() + model.NumActualStages(true, false)
                                           : page.GetStage();
    };
    m_general = new CGrSettingGeneralPage(book, model.GetGraphicSettings(), units, flags);
    // Comes after the page's constructor has already set its controls. The new availability is
    // taken into account when the page is opened and SetButtonStatus runs again.
    m_general->Rules().SetBackgroundDataAvailable(!model.GetDXFData().IsEmpty());
    book->AddPage(m_elements, "Elements", true);
    book->AddPage(m_displacements, "Displacement Locations");
    book->AddPage(m_general, "General");
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    // The button row belongs to the sheet, so its sizer is found through the OK button. Without
    // one, no Defaults button is added.
    wxWindow* ok = FindWindow(wxID_OK);
    if (wxSizer* buttons = ok != nullptr ? ok->GetContainingSizer() : nullptr)
    {
        buttons->Insert(0, new wxButton(this, kDefaultsId, "Defaults"), 0, wxALL, 5);
    }
    LayoutDialog();

    // Bound after the pages are added, so the initial selection of the first page does not come
    // through here. Each page catches up on a Defaults done while it was hidden, then refreshes
    // its enabling.
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        wxWindow* page = GetBookCtrl()->GetPage(static_cast<std::size_t>(event.GetSelection()));
        if (page == m_elements && m_elements->reloaded)
        {
            m_elements->reloaded = false;
            m_elements->TransferDataToWindow();
            m_elements->UpdateEnabling();
        }
        else if (page == m_displacements)
        {
            if (m_displacements->reloaded)
            {
                // Shown before they are read back, or the refresh would take the old ones.
                m_displacements->reloaded = false;
                m_displacements->TransferDataToWindow();
                m_displacements->PopulateResultCombo();
            }
            // Taken before Activate, whose refresh already looks at it to decide whether modified
            // may be recomputed.
            m_displacements->Rules().applySnapshot = IsApplyEnabled();
            m_displacements->Activate();
        }
        else if (page == m_general)
        {
            if (m_general->reloaded)
            {
                m_general->reloaded = false;
                m_general->TransferDataToWindow();
            }
            m_general->Rules().shown = true;
            m_general->Rules().applySnapshot = IsApplyEnabled();
            m_general->SetButtonStatus();
        }
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, wxID_APPLY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        wxBusyCursor wait;
        // Returning without Skip keeps the dialog open when Apply refuses the input. Skip hands
        // the click to the standard OK handling, which closes it. With nothing modified, Apply is
        // not run at all.
        if (IsApplyEnabled() && !Apply())
        {
            return;
        }
        event.Skip();
    }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); }, kDefaultsId);
    // wxWidgets sends this event repeatedly, so the button follows the three modified flags
    // without any page having to touch it.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(IsApplyEnabled()); }, wxID_APPLY);
}

bool CPropertySheet3DGraphics::IsApplyEnabled() const
{
    return m_elements->modified || m_displacements->modified || m_general->modified;
}

// Works in two halves: first every page is read and checked, then everything is written. Any new
// check belongs before the first write, or a refusal would leave the model half changed. Returns
// false when the input was refused, which also keeps OK from closing the sheet.
bool CPropertySheet3DGraphics::Apply()
{
    // Refused values keep the sheet open with nothing applied.
    if (!m_elements->TransferDataFromWindow())
    {
        Tarvex::TvWin::MessageBox("Please enter a number between 0 and 1.79769e+308.",
                                  Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        return false;
    }
    auto& disp = m_displacements->Rules();
    // A page never opened has nothing from the user to read, so its controls are skipped here and
    // for the general page below.
    if (disp.shown)
    {
        if (!m_displacements->TransferDataFromWindow())
        {
            return false;
        }
        if (const auto message = disp.CheckData())
        {
            Tarvex::TvWin::MessageBox(*message, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
            m_displacements->FocusMaximum();
            return false;
        }
    }
    if (m_general->Rules().shown && !m_general->TransferDataFromWindow())
    {
        return false;
    }
    m_elements->Tree()->ApplySettings();
    m_elements->Rules().Apply();
    // The tree's flags go to the model only when the rules report true.
    if (disp.ApplySettings())
    {
        CDispTreeCtrl* tree = m_displacements->Tree();
        tree->ApplySettings();
        // Gives the lambdas a plain local to capture instead of the whole sheet.
        GroundelData& m = m_model;
        GraphicsSettings::ApplyNumberedFlags(tree->PointsShown(), [&m](int n, bool b) { m.GetDisplacementPoint(n).SetShow(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->LinesShown(), [&m](int n, bool b) { m.GetDisplacementLine(n).SetShow(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->PolylinesShown(),
                                             [&m](int n, bool b) { m.GetDisplacementPolyline(n).SetShow(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->GridsShown(), [&m](int n, bool b) { m.GetDisplacementGrid(n).SetShow(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->PointsLabelled(),
                                             [&m](int n, bool b) { m.GetDisplacementPoint(n).SetLabel(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->LinesLabelled(), [&m](int n, bool b) { m.GetDisplacementLine(n).SetLabel(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->PolylinesLabelled(),
                                             [&m](int n, bool b) { m.GetDisplacementPolyline(n).SetLabel(b); });
        GraphicsSettings::ApplyNumberedFlags(tree->GridsLabelled(), [&m](int n, bool b) { m.GetDisplacementGrid(n).SetLabel(b); });
        // The imported sets are numbered from 1, and one pair of ticks in the tree stands for all
        // of them.
        for (int s = 1; s <= m.NumImportedDisplacementsSets(); ++s)
        {
            m.GetImportedDisplacementsSet(s).SetShow(tree->ImportedShown());
            m.GetImportedDisplacementsSet(s).SetLabel(tree->ImportedLabelled());
        }
    }
    m_general->Rules().ApplySettings();
    // Clearing the flags switches Apply off. The snapshots go to 0 with them, so that from here on
    // modified follows the comparison with the newly stored settings.
    m_elements->modified = m_displacements->modified = m_general->modified = false;
    disp.applySnapshot = 0;
    m_general->Rules().applySnapshot = 0;
    // The callback is optional; calling an empty std::function would throw.
    if (m_notify)
    {
        m_notify(Groundel::kHintGraphicSettingsApplied);
    }
    return true;
}

// Acts on the model's settings straight away, without waiting for Apply, then reloads the rules of
// all three pages from them. Only the visible page is redrawn now; the others are flagged.
void CPropertySheet3DGraphics::Defaults()
{
    CGraphicSettings& settings = m_model.GetGraphicSettings();
    settings.SetDefaults();
    m_elements->Rules().Load();
    m_displacements->Rules().GetDocumentData();
    m_general->Rules().GetDocumentData();
    // Has to follow GetDocumentData, which would otherwise load over the calculated centre.
    m_general->Rules().CalculateDrawingCentre();
    // The rules hold the centre in display units and the settings in base units, hence the
    // division. With a conversion of 1000, a centre of 2500 is stored as 2.5.
    const double c = m_units.Conversion(Tarvex::dimLength);
    settings.SetXCentre(m_general->Rules().Values().xCentre / c);
    settings.SetYCentre(m_general->Rules().Values().yCentre / c);
    wxWindow* page = GetBookCtrl()->GetCurrentPage();
    // Hidden pages show the reloaded values when they are next opened; the page change handler
    // clears the flag.
    m_elements->reloaded = page != m_elements;
    m_displacements->reloaded = page != m_displacements;
    m_general->reloaded = page != m_general;
    if (page == m_elements)
    {
        m_elements->TransferDataToWindow();
        m_elements->Rebuild();
        m_elements->UpdateEnabling();
    }
    else if (page == m_displacements)
    {
        // The defaults and the result list must be in the controls before the refresh, because
        // that starts by reading them back.
        m_displacements->TransferDataToWindow();
        m_displacements->PopulateResultCombo();
        m_displacements->SetStatusOfControls(false);
    }
    else
    {
        m_general->TransferDataToWindow();
        m_general->SetButtonStatus();
    }
    if (m_notify)
    {
        m_notify(Groundel::kHintGraphicSettingsReset);
    }
}
