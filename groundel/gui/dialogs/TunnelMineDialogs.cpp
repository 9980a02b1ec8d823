/*
 * Builds the tunnel and mine dialogs and moves their values between the controls and a logic
 * object owned by the caller. Number boxes are registered by control id, and tables pair each id
 * with a member of the logic class, so loops do the reading and writing. The tunnel dialog reads,
 * recalculates and redraws while open, because its choices decide which boxes are enabled. The
 * mine dialog fills its boxes once and reads them on OK. Both write into the logic object as they
 * go, so a refused OK can leave it partly updated.
 */
#include "groundel/gui/dialogs/TunnelMineDialogs.h"

#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "tvwin/core/PromptService.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace Groundel::Dialogs
{

namespace
{

// Links a control to the number it edits through a pointer to member, which needs an object of the
// logic class before it refers to a value.
struct SNumberBox
{
    int id;
    double CTunnelDialogLogic::*value;
};

// ReadControls and WriteControls both walk this table, so a number listed here is handled in both
// directions. Each id must also be created by the constructor's number helper, which registers the
// box. The order matters as well: a read on OK stops at the first entry it cannot accept, so the
// diameter is examined before the end points.
constexpr SNumberBox kTunnelBoxes[] = {
    {kIdTunnelDiameter, &CTunnelDialogLogic::diameter},     {kIdTunnelX1, &CTunnelDialogLogic::x1},
    {kIdTunnelY1, &CTunnelDialogLogic::y1},                 {kIdTunnelZ1, &CTunnelDialogLogic::z1},
    {kIdTunnelX2, &CTunnelDialogLogic::x2},                 {kIdTunnelY2, &CTunnelDialogLogic::y2},
    {kIdTunnelZ2, &CTunnelDialogLogic::z2},                 {kIdTunnelGroundLoss, &CTunnelDialogLogic::groundLoss},
    {kIdTunnelSurfaceK, &CTunnelDialogLogic::surfaceK},     {kIdTunnelInterface1, &CTunnelDialogLogic::interface1},
    {kIdTunnelInterface2, &CTunnelDialogLogic::interface2}, {kIdTunnelSubK, &CTunnelDialogLogic::subSurfaceK},
    {kIdTunnelM, &CTunnelDialogLogic::m},                   {kIdTunnelGround1, &CTunnelDialogLogic::ground1},
    {kIdTunnelGround2, &CTunnelDialogLogic::ground2},
};

// Carries more than its tunnel counterpart, because the mine constructor also creates the caption
// and the unit text from each entry.
struct SMineBox
{
    int id;
    int unitId;
    const char* label;
    double CMineDialogLogic::*value;
};

// Whole and finite, or nothing: what a selection change reads without a word.
bool QuietNumber(const wxTextCtrl* box, double& value)
{
    if (box->GetValue() == NumberText(value))
    {
        return true; // untouched: keep the value, not its rounded text
    }
    const std::optional<double> parsed = ParseNumber(box->GetValue());
    // Text that cannot be parsed leaves value alone, so a half-typed number during a selection
    // change costs nothing but that entry.
    if (parsed)
    {
        value = *parsed;
    }
    return parsed.has_value();
}

} // namespace

// ---- tunnel

CDlgTunnelData::CDlgTunnelData(wxWindow* parent, CTunnelDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Tunnel Data"), m_logic(logic)
{
    const int gap = FromDIP(6);
    const wxString unit = wxString::FromUTF8(m_logic.lengthLabel);
    // Creates the box empty and records it under its id. The text comes later from WriteControls,
    // which finds the boxes through these records, so a number box made any other way would be
    // left out.
    const auto number = [this](wxWindow* parent, int id) {
        auto* box = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, FromDIP(wxSize(90, -1)), wxTE_RIGHT);
        m_boxes[id] = box;
        return box;
    };
    // An id is passed for captions that must be found again, such as the one for the k Value,
    // which ApplyEnabling greys together with its box.
    const auto label = [](wxWindow* parent, const char* text, int id = wxID_ANY) {
        return new wxStaticText(parent, id, text);
    };

    // Two pairs of caption and value share one row, and the last column, holding the name, takes
    // the extra width.
    auto* top = new wxFlexGridSizer(4, gap, FromDIP(10));
    top->AddGrowableCol(3);
    top->Add(label(this, "Tunnel"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdTunnelRef, wxString::FromUTF8(m_logic.ref)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(label(this, "Name"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(16));
    m_name = new wxTextCtrl(this, kIdTunnelName, wxString::FromUTF8(m_logic.name), wxDefaultPosition,
                            FromDIP(wxSize(220, -1)));
    top->Add(m_name, 1, wxEXPAND);

    // Geometry: the diameter and both end points, in the length unit of the caption.
    auto* geometry = new wxStaticBoxSizer(new wxStaticBox(this, kIdTunnelGeometry,
                                                          wxString::FromUTF8(m_logic.GeometryCaption())),
                                          wxVERTICAL);
    wxWindow* g = geometry->GetStaticBox();
    auto* diameter = new wxBoxSizer(wxHORIZONTAL);
    diameter->Add(label(g, "Diameter"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    diameter->Add(number(g, kIdTunnelDiameter));
    geometry->Add(diameter, 0, wxALL, gap);
    auto* ends = new wxFlexGridSizer(4, gap, gap);
    // Fills the empty corner above the row captions. Each row needs four cells, one caption and
    // three axes, so without it the headings x, y and z would stand one column too far left.
    ends->AddSpacer(0);
    for (const char* axis : {"x", "y", "z"})
    {
        ends->Add(label(g, axis), 0, wxALIGN_CENTER_HORIZONTAL);
    }
    ends->Add(label(g, "End Point 1"), 0, wxALIGN_CENTER_VERTICAL);
    for (int id : {kIdTunnelX1, kIdTunnelY1, kIdTunnelZ1})
    {
        ends->Add(number(g, id));
    }
    ends->Add(label(g, "End Point 2"), 0, wxALIGN_CENTER_VERTICAL);
    for (int id : {kIdTunnelX2, kIdTunnelY2, kIdTunnelZ2})
    {
        ends->Add(number(g, id));
    }
    geometry->Add(ends, 0, wxALL, gap);

    auto* analysis = new wxStaticBoxSizer(wxHORIZONTAL, this, "Analysis Parameters");
    wxWindow* a = analysis->GetStaticBox();
    analysis->Add(label(a, "Ground Loss"), 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    analysis->Add(number(a, kIdTunnelGroundLoss), 0, wxALL, gap);
    analysis->Add(label(a, "%"), 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);

    auto* soil = new wxStaticBoxSizer(new wxStaticBox(this, kIdTunnelSoilGroup, "Soil at Tunnel Level"), wxHORIZONTAL);
    wxWindow* s = soil->GetStaticBox();
    // Starts the group that the next two buttons join.
    m_cohesive = new wxRadioButton(s, kIdTunnelCohesive, "Cohesive", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_granular = new wxRadioButton(s, kIdTunnelGranular, "Granular");
    // A group always has one button on: a hidden third one stands for a record without a soil.
    m_noSoil = new wxRadioButton(s, wxID_ANY, wxString());
    // The hidden button is never added to the sizer, so it takes no room. It still belongs to the
    // group, and setting it switches both visible buttons off.
    m_noSoil->Hide();
    soil->Add(m_cohesive, 0, wxALL, gap);
    soil->Add(m_granular, 0, wxALL, gap);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(geometry, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(analysis, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(soil, 0, wxEXPAND);

    // Both calculation groups use the same three columns for caption, control and unit. Rows
    // without a unit add a spacer to keep the following rows aligned.
    const auto grid = [gap]() {
        auto* sizer = new wxFlexGridSizer(3, gap, gap);
        sizer->AddGrowableCol(1);
        return sizer;
    };
    auto* surface = new wxStaticBoxSizer(wxVERTICAL, this, "Surface Displacement Calculations");
    wxWindow* su = surface->GetStaticBox();
    auto* sg = grid();
    sg->Add(label(su, "k Derivation", kIdTunnelSurfaceDerivationLabel), 0, wxALIGN_CENTER_VERTICAL);
    // The position of an entry is what the logic stores as surfaceDerivation, so the order of
    // these texts carries meaning. The same holds for the other three lists of this dialog.
    m_surfaceDerivation = new wxChoice(su, kIdTunnelSurfaceDerivation, wxDefaultPosition, wxDefaultSize,
                                       ChoiceTexts(SurfaceDerivationTexts()));
    sg->Add(m_surfaceDerivation, 1, wxEXPAND);
    sg->AddSpacer(0);
    sg->Add(label(su, "Layers"), 0, wxALIGN_CENTER_VERTICAL);
    m_layers = new wxChoice(su, kIdTunnelLayers, wxDefaultPosition, wxDefaultSize, ChoiceTexts(LayerTexts()));
    sg->Add(m_layers, 1, wxEXPAND);
    sg->AddSpacer(0);
    sg->Add(label(su, "k Value", kIdTunnelSurfaceKLabel), 0, wxALIGN_CENTER_VERTICAL);
    sg->Add(number(su, kIdTunnelSurfaceK), 1, wxEXPAND);
    sg->AddSpacer(0);
    sg->Add(label(su, "Interface Level at End Point 1", kIdTunnelInterface1Label), 0, wxALIGN_CENTER_VERTICAL);
    sg->Add(number(su, kIdTunnelInterface1), 1, wxEXPAND);
    sg->Add(new wxStaticText(su, kIdTunnelInterface1Unit, unit), 0, wxALIGN_CENTER_VERTICAL);
    sg->Add(label(su, "Interface Level at End Point 2", kIdTunnelInterface2Label), 0, wxALIGN_CENTER_VERTICAL);
    sg->Add(number(su, kIdTunnelInterface2), 1, wxEXPAND);
    sg->Add(new wxStaticText(su, kIdTunnelInterface2Unit, unit), 0, wxALIGN_CENTER_VERTICAL);
    surface->Add(sg, 1, wxEXPAND | wxALL, gap);

    auto* sub = new wxStaticBoxSizer(new wxStaticBox(this, kIdTunnelSubSurfaceGroup, "Sub-surface Displacement Calculations"),
                                     wxVERTICAL);
    wxWindow* sb = sub->GetStaticBox();
    auto* bg = grid();
    bg->Add(label(sb, "Analysis Method", kIdTunnelMethodLabel), 0, wxALIGN_CENTER_VERTICAL);
    m_method = new wxChoice(sb, kIdTunnelMethod, wxDefaultPosition, wxDefaultSize, ChoiceTexts(AnalysisMethodTexts()));
    bg->Add(m_method, 1, wxEXPAND);
    bg->AddSpacer(0);
    bg->Add(label(sb, "k Derivation", kIdTunnelSubDerivationLabel), 0, wxALIGN_CENTER_VERTICAL);
    m_subDerivation = new wxChoice(sb, kIdTunnelSubDerivation, wxDefaultPosition, wxDefaultSize,
                                   ChoiceTexts(SubSurfaceDerivationTexts()));
    bg->Add(m_subDerivation, 1, wxEXPAND);
    bg->AddSpacer(0);
    bg->Add(label(sb, "k", kIdTunnelSubKLabel), 0, wxALIGN_CENTER_VERTICAL);
    bg->Add(number(sb, kIdTunnelSubK), 1, wxEXPAND);
    bg->AddSpacer(0);
    bg->Add(label(sb, "m", kIdTunnelMLabel), 0, wxALIGN_CENTER_VERTICAL);
    bg->Add(number(sb, kIdTunnelM), 1, wxEXPAND);
    bg->AddSpacer(0);
    // The ground-level boxes carry the interface-level captions of the resource as they are.
    bg->Add(label(sb, "Interface Level at End Point 1", kIdTunnelGround1Label), 0, wxALIGN_CENTER_VERTICAL);
    bg->Add(number(sb, kIdTunnelGround1), 1, wxEXPAND);
    bg->Add(new wxStaticText(sb, kIdTunnelGround1Unit, unit), 0, wxALIGN_CENTER_VERTICAL);
    bg->Add(label(sb, "Interface Level at End Point 2", kIdTunnelGround2Label), 0, wxALIGN_CENTER_VERTICAL);
    bg->Add(number(sb, kIdTunnelGround2), 1, wxEXPAND);
    bg->Add(new wxStaticText(sb, kIdTunnelGround2Unit, unit), 0, wxALIGN_CENTER_VERTICAL);
    sub->Add(bg, 1, wxEXPAND | wxALL, gap);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(surface, 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(sub, 0, wxEXPAND);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, FromDIP(10));
    columns->Add(right, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(sizer);

    // The order of the steps matters. Reading first saves what the user has typed, which
    // WriteControls would otherwise replace with older numbers. The logic then takes the new
    // derivation, WriteControls shows the values it now holds, and ApplyEnabling follows from the
    // same state.
    m_surfaceDerivation->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ReadControls(true);
        m_logic.ChooseSurfaceDerivation(m_surfaceDerivation->GetSelection());
        WriteControls();
        ApplyEnabling();
    });
    // These two lists change nothing but the enabling, so the controls are not written back. Text
    // that could not be read quietly therefore stays in its box as typed.
    for (wxChoice* choice : {m_method, m_subDerivation})
    {
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            ReadControls(true);
            ApplyEnabling();
        });
    }
    // The number boxes are still empty at this point and no list has a selection. Neither call
    // sends change events, so the handlers above do not run during construction.
    WriteControls();
    ApplyEnabling();
    BindDialogHelp(*this, kTunnelHelpContext);
}

// With quiet set, unreadable numbers are passed over and the result is true. Otherwise the first
// bad number ends the read with false: if Y1 is bad, the name, the diameter and X1 are already
// stored, while the later numbers, the lists and the soil keep their old values.
bool CDlgTunnelData::ReadControls(bool quiet)
{
    m_logic.name = m_name->GetValue().utf8_string();
    for (const SNumberBox& b : kTunnelBoxes)
    {
        // Applying the member pointer to m_logic gives a reference, so both readers store straight
        // into the caller's object.
        double& value = m_logic.*(b.value);
        if (quiet)
        {
            // The result is dropped on purpose: a selection change must not be held up by a number
            // that is still being typed.
            QuietNumber(Box(b.id), value);
        }
        else if (!ReadNumber(Box(b.id), value))
        {
            return false;
        }
    }
    // A list without a selection reports -1, which is raised to 0 here, so the logic receives the
    // first entry instead of a negative index.
    m_logic.surfaceDerivation = std::max(0, m_surfaceDerivation->GetSelection());
    m_logic.layers = std::max(0, m_layers->GetSelection());
    m_logic.method = std::max(0, m_method->GetSelection());
    m_logic.subSurfaceDerivation = std::max(0, m_subDerivation->GetSelection());
    // Neither button set (a record without a soil) keeps what the record had.
    m_logic.soil = m_cohesive->GetValue() ? 0 : m_granular->GetValue() ? 1 : m_logic.soil;
    return true;
}

void CDlgTunnelData::WriteControls()
{
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_name->ChangeValue(wxString::FromUTF8(m_logic.name));
    for (const SNumberBox& b : kTunnelBoxes)
    {
        // QuietNumber recognises an untouched box by comparing its text with NumberText of the
        // stored value. The text must therefore be produced by the same function here; another
        // format would make every box look edited and replace the full value with its rounded
        // form.
        Box(b.id)->ChangeValue(NumberText(m_logic.*(b.value)));
    }
    m_surfaceDerivation->SetSelection(m_logic.surfaceDerivation);
    m_layers->SetSelection(m_logic.layers);
    m_method->SetSelection(m_logic.method);
    m_subDerivation->SetSelection(m_logic.subSurfaceDerivation);
    (m_logic.soil == 0 ? m_cohesive : m_logic.soil == 1 ? m_granular : m_noSoil)->SetValue(true);
}

void CDlgTunnelData::ApplyEnabling()
{
    // The flags are worked out from the logic object and not from the controls, so callers must
    // have stored the current selections there first.
    const STunnelEnabling e = m_logic.Enabling();
    // Takes a list of ids so that one flag switches a box together with its caption and unit. An
    // id that finds no window is passed over.
    const auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
        {
            if (wxWindow* w = FindWindow(id))
            {
                w->Enable(on);
            }
        }
    };
    enable({kIdTunnelName}, e.name);
    enable({kIdTunnelCohesive, kIdTunnelGranular}, e.soil);
    enable({kIdTunnelLayers}, e.layers);
    // Six windows follow one flag: the two level boxes, their captions and their length units.
    enable({kIdTunnelInterface1, kIdTunnelInterface2, kIdTunnelInterface1Label, kIdTunnelInterface2Label,
            kIdTunnelInterface1Unit, kIdTunnelInterface2Unit},
           e.interfaceLevels);
    enable({kIdTunnelSurfaceK, kIdTunnelSurfaceKLabel}, e.surfaceK);
    enable({kIdTunnelMethod, kIdTunnelMethodLabel}, e.method);
    enable({kIdTunnelSubDerivation, kIdTunnelSubDerivationLabel}, e.subDerivation);
    enable({kIdTunnelSubK, kIdTunnelSubKLabel}, e.subK);
    enable({kIdTunnelM, kIdTunnelMLabel}, e.m);
    enable({kIdTunnelGround1, kIdTunnelGround2, kIdTunnelGround1Label, kIdTunnelGround2Label, kIdTunnelGround1Unit,
            kIdTunnelGround2Unit},
           e.groundLevels);
}

bool CDlgTunnelData::TransferDataFromWindow()
{
    // Reads all number boxes, including those that are greyed, and stops the OK if one is refused.
    if (!ReadControls(false))
    {
        return false;
    }
    // A value here means that the check failed, and it is the id of the control to go to. This
    // dialog adds no message of its own, in contrast to the mine dialog, which passes the failure
    // to ShowCheckFailure. Returning false keeps the window open.
    if (const auto focus = m_logic.CheckOnOk())
    {
        if (wxWindow* control = FindWindow(*focus))
        {
            control->SetFocus();
        }
        return false;
    }
    return true;
}

// ---- mine

CDlgMineData::CDlgMineData(wxWindow* parent, CMineDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Mine Data"), m_logic(logic)
{
    const int gap = FromDIP(6);
    auto* top = new wxFlexGridSizer(2, gap, FromDIP(10));
    top->AddGrowableCol(1);
    top->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdMineRef, wxString::FromUTF8(m_logic.ref)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kIdMineName, wxString::FromUTF8(m_logic.name), wxDefaultPosition,
                            FromDIP(wxSize(200, -1)));
    top->Add(m_name, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(12));
    // Describes the four framed groups so that one loop can build them. The boxes array has room
    // for four, and count tells how many are filled: "Seam dimensions" uses two, and its other two
    // entries hold null pointers that the loop must not reach. The count has to be changed along
    // with the entries.
    const struct
    {
        const char* caption;
        SMineBox boxes[4];
        int count;
    } groups[] = {
        {"Seam dimensions",
         {{kIdMineThickness, kIdMineThicknessUnit, "Thickness", &CMineDialogLogic::thickness},
          {kIdMineWidth, kIdMineWidthUnit, "Width", &CMineDialogLogic::width}},
         2},
        {"Stratum thickness",
         {{kIdMineLowerStratum, kIdMineLowerStratumUnit, "Lower", &CMineDialogLogic::lowerStratum},
          {kIdMineUpperStratum, kIdMineUpperStratumUnit, "Upper", &CMineDialogLogic::upperStratum}},
         2},
        {"Angle of draw",
         {{kIdMineLowerAngle, kIdMineLowerAngleUnit, "Lower", &CMineDialogLogic::lowerAngle},
          {kIdMineUpperAngle, kIdMineUpperAngleUnit, "Upper", &CMineDialogLogic::upperAngle}},
         2},
        {"Extraction area",
         {{kIdMineX1, kIdMineX1Unit, "X1", &CMineDialogLogic::x1},
          {kIdMineY1, kIdMineY1Unit, "Y1", &CMineDialogLogic::y1},
          {kIdMineX2, kIdMineX2Unit, "X2", &CMineDialogLogic::x2},
          {kIdMineY2, kIdMineY2Unit, "Y2", &CMineDialogLogic::y2}},
         4},
    };
    for (const auto& group : groups)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, group.caption);
        wxWindow* b = box->GetStaticBox();
        // Each number takes three cells: caption, box and unit. Six columns therefore put two
        // numbers on a row, so the extraction area shows X1 and Y1 above X2 and Y2, while three
        // columns stack the two numbers of the other groups.
        auto* grid = new wxFlexGridSizer(group.count == 4 ? 6 : 3, gap, gap);
        for (int i = 0; i < group.count; ++i)
        {
            const SMineBox& m = group.boxes[i];
            // Picks the unit text: the two angles of draw show the angle unit, and the other eight
            // numbers show the length unit.
            const bool angle = m.id == kIdMineLowerAngle || m.id == kIdMineUpperAngle;
            grid->Add(new wxStaticText(b, wxID_ANY, m.label), 0, wxALIGN_CENTER_VERTICAL);
            // The box gets its text at creation, since this dialog has no later step that writes
            // its controls.
            auto* edit = new wxTextCtrl(b, m.id, NumberText(m_logic.*(m.value)), wxDefaultPosition,
                                        FromDIP(wxSize(90, -1)), wxTE_RIGHT);
            // TransferDataFromWindow looks the box up again under this id.
            m_boxes[m.id] = edit;
            grid->Add(edit);
            grid->Add(new wxStaticText(b, m.unitId, wxString::FromUTF8(angle ? m_logic.angleLabel : m_logic.lengthLabel)),
                      0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
        }
        box->Add(grid, 0, wxALL, gap);
        sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    }
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    BindDialogHelp(*this, kMineHelpContext);
}

bool CDlgMineData::TransferDataFromWindow()
{
    // Repeats the pairs of id and member from the constructor, whose table is local to it. A
    // number added there must be added here too, or its edits are not read back, and an id listed
    // here must have been registered there.
    const std::pair<int, double CMineDialogLogic::*> values[] = {
        {kIdMineThickness, &CMineDialogLogic::thickness},   {kIdMineWidth, &CMineDialogLogic::width},
        {kIdMineLowerStratum, &CMineDialogLogic::lowerStratum}, {kIdMineUpperStratum, &CMineDialogLogic::upperStratum},
        {kIdMineLowerAngle, &CMineDialogLogic::lowerAngle}, {kIdMineUpperAngle, &CMineDialogLogic::upperAngle},
        {kIdMineX1, &CMineDialogLogic::x1},                 {kIdMineY1, &CMineDialogLogic::y1},
        {kIdMineX2, &CMineDialogLogic::x2},                 {kIdMineY2, &CMineDialogLogic::y2}};
    // Stored ahead of the numbers, so a new name reaches the logic object even if one of them is
    // then refused.
    m_logic.name = m_name->GetValue().utf8_string();
    // Stops at the first number that cannot be read. Those before it are already stored: with a
    // bad width, the new thickness is in the logic object and the strata, angles and corners are
    // still the old ones.
    for (const auto& [id, value] : values)
    {
        if (!ReadNumber(m_boxes.at(id), m_logic.*value))
        {
            return false;
        }
    }
    // Runs after all ten numbers are in place, so the check sees the complete new set and not a
    // mixture of old and new values.
    if (const auto failure = m_logic.Check())
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        return false;
    }
    return true;
}

} // namespace Groundel::Dialogs
