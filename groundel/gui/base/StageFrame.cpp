/*
 * Lets the user step a view through the stages of its model, by list, by button or by timer.
 * CToolBarStages holds the controls and the animation flag, and CFrameStages binds their events
 * and acts on them. Next, previous, a choice in the list and a timer tick all end in ChangeStage,
 * which sets the view's stage, sends the document's hint and sets smoothing. The list and the
 * slider exist only after CreateControls; until then the bar reports no entries and a selection of
 * -1. Code that changes the selection or the flags must call ApplyEnabling afterwards, as the
 * controls do not follow by themselves.
 */
#include "groundel/gui/base/StageFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/commands/FrameRules.h"
#include "groundel/core/document/ViewHints.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/StageView.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace
{

// A right-pointing triangle: the animation's button (the stock art has no "play").
wxBitmap PlayBitmap(const wxSize& size)
{
    wxBitmap bitmap(size, 32);
    bitmap.UseAlpha();
    {
        // The inner block ends the memory DC, and so releases the bitmap, before the bitmap is
        // read back as an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxTRANSPARENT_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(40, 120, 40)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        // For a 16 by 16 icon the corners are (4, 2), (14, 8) and (4, 14).
        const wxPoint points[] = {{size.x / 4, 2}, {size.x - 2, size.y / 2}, {size.x / 4, size.y - 2}};
        dc.DrawPolygon(3, points);
    }
    wxImage image = bitmap.ConvertToImage();
    // SetAlpha needs an alpha channel, which the converted image may lack.
    if (!image.HasAlpha())
    {
        image.InitAlpha();
    }
    // Where nothing was drawn the picture stays see-through.
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // The brush colour (40, 120, 40) passes both tests, while black fails on green and
            // white fails on red. Each pixel ends fully opaque or fully see-through, also along
            // the slanted edges.
            const bool drawn = image.GetGreen(x, y) > 100 && image.GetRed(x, y) < 100;
            image.SetAlpha(x, y, drawn ? 255 : 0);
        }
    }
    return wxBitmap(image);
}
} // namespace

// ---- tool bar

CToolBarStages::CToolBarStages(wxWindow* parent)
    : wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER)
{
    // LayoutControls reads this size back to estimate the width of a button.
    const wxSize icon = FromDIP(wxSize(16, 16));
    SetToolBitmapSize(icon);
    AddTool(kNext, "Next", wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, icon), "View next stage");
    AddTool(kPrevious, "Previous", wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_TOOLBAR, icon),
            "View previous stage");
    AddCheckTool(kAnimate, "Animate", PlayBitmap(icon), wxNullBitmap, "Animate");
    SetToolLongHelp(kNext, "Next stage");
    SetToolLongHelp(kPrevious, "Previous stage");
    SetToolLongHelp(kAnimate, "Animate");
    Realize();
}

CGroundelDoc* CToolBarStages::Document() const
{
    // The bar keeps no document pointer but asks its parent frame each time, so the result is null
    // when the parent is no document frame or holds another kind of document.
    auto* frame = dynamic_cast<wxDocChildFrameAnyBase*>(GetParent());
    return frame ? dynamic_cast<CGroundelDoc*>(frame->GetDocument()) : nullptr;
}

bool CToolBarStages::CreateControls()
{
    // A second call keeps the controls and their selection and still reports success.
    if (m_combo)
    {
        return true;
    }
    // The constructor's three buttons are removed so that the label and the list can stand before
    // them. They come back under the same ids, so the handlers the frame bound to those ids still
    // apply.
    ClearTools();
    auto* label = new wxStaticText(this, kLabel, "Stage");
    m_combo = new wxChoice(this, kCombo, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    // The start value 75 and the range 1 to 100 are repeated in CFrameStages::AnimationInterval
    // for a bar without a slider; change them together.
    m_slider = new wxSlider(this, kSlider, 75, 1, 100, wxDefaultPosition, FromDIP(wxSize(200, -1)),
                            wxSL_HORIZONTAL);
    m_slider->SetToolTip("Set animation speed");
    const wxSize icon = FromDIP(wxSize(16, 16));
    AddControl(label);
    AddSeparator();
    AddControl(m_combo);
    AddTool(kNext, "Next", wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, icon), "View next stage");
    AddTool(kPrevious, "Previous", wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_TOOLBAR, icon),
            "View previous stage");
    AddCheckTool(kAnimate, "Animate", PlayBitmap(icon), wxNullBitmap, "Animate");
    AddControl(m_slider);
    Realize();
    // Comes after Realize because filling the list also enables and toggles the tools, which must
    // exist by then.
    FillStageCombo();
    return true;
}

int CToolBarStages::Entries() const
{
    // The 0 before CreateControls is what makes OnNext and OnPrevious do nothing on a bar without
    // a list.
    return m_combo ? static_cast<int>(m_combo->GetCount()) : 0;
}

int CToolBarStages::Selection() const
{
    return m_combo ? m_combo->GetSelection() : -1;
}

void CToolBarStages::FillStageCombo()
{
    CGroundelDoc* doc = Document();
    if (!m_combo || !doc)
    {
        return;
    }
    m_combo->Clear();
    const GroundelData& data = doc->Data();
    const int n = data.NumStages(true, false);
    // The position in the list is the stage number: ChangeStage later gets the selected index as
    // it is. Entries must therefore stay in this order with none left out.
    for (int i = 0; i < n; ++i)
    {
        std::string text;
        data.GetStageDescription(text, i, false, true);
        m_combo->Append(wxString::FromUTF8(text));
    }
    if (n > 0)
    {
        // Setting the selection from code sends no choice event, so the view's stage does not
        // change here; the frame has to call ChangeStage itself.
        m_combo->SetSelection(0);
    }
    ApplyEnabling();
}

void CToolBarStages::RefreshStages()
{
    if (!m_combo)
    {
        return;
    }
    // Read before the refill, which puts the selection back to 0.
    const int kept = m_combo->GetSelection();
    FillStageCombo();
    const int count = Entries();
    if (count > 0)
    {
        // With entry 4 selected, a new list of 6 entries keeps 4, while a list of 3 falls back to
        // 0.
        m_combo->SetSelection(kept >= 0 && kept < count ? kept : 0);
    }
    // FillStageCombo set the enabling for selection 0, so it is worked out again for the one
    // restored.
    ApplyEnabling();
}

void CToolBarStages::ApplyEnabling()
{
    // The rules see only these four values and keep no state, so this may be called at any time,
    // also before the list and the slider exist.
    const Groundel::SStageBarEnabling e =
        Groundel::StageBarEnabling({Entries(), Selection(), m_animating, m_stageSelection});
    if (m_combo)
    {
        m_combo->Enable(e.combo);
    }
    if (m_slider)
    {
        m_slider->Enable(e.slider);
    }
    EnableTool(kPrevious, e.previous);
    EnableTool(kNext, e.next);
    EnableTool(kAnimate, e.animate);
    // The button is set from the flag, so the two agree after SetAnimating and after the tools
    // were built anew.
    ToggleTool(kAnimate, m_animating);
}

void CToolBarStages::LayoutControls()
{
    if (!m_combo || !m_slider)
    {
        return;
    }
    // First estimate: at normal scale a 16 pixel icon counts as 26, so the three buttons take 78
    // besides the label.
    const int buttons = GetToolBitmapSize().x + FromDIP(10);
    const int label = FindControl(kLabel) ? FindControl(kLabel)->GetSize().x : 0;
    int width = Groundel::StageBarFreeWidth(GetClientSize().x, {label, buttons, buttons, buttons});
    m_combo->SetSize(width, -1);
    m_slider->SetSize(width, -1);
    Realize();
    // The toolkit's buttons, separator and padding take more than the estimate: what the bar
    // asks for beyond the two controls is measured, so the slider is not pushed past the bar's
    // end (where the toolkit hides it for good and the combo takes its place).
    InvalidateBestSize();
    // Measured with both controls at the first width. If the bar asks for 640 and each control has
    // 200, the rest takes 240, and that replaces the estimate.
    const int others = GetBestSize().x - m_combo->GetSize().x - m_slider->GetSize().x;
    if (others > 0)
    {
        const int fitted = Groundel::StageBarFreeWidth(GetClientSize().x, {others, 0, 0, 0});
        // Only a different width is worth a second resize and Realize.
        if (fitted != width)
        {
            width = fitted;
            m_combo->SetSize(width, -1);
            m_slider->SetSize(width, -1);
            Realize();
        }
    }
}

// ---- frame

CFrameStages::CFrameStages(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title)
    : CFrameStagesBase(doc, view, parent, wxID_ANY, title), m_strTitle(title), m_timer(this, kAnimationTimer)
{
    m_bar = new CToolBarStages(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 0, wxEXPAND);
    SetSizer(sizer);
    // Bound on the bar, where events from its list and slider arrive as well. The handlers do not
    // skip, so these commands go no further up.
    m_bar->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectStage(); }, CToolBarStages::kCombo);
    m_bar->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnNext(); }, CToolBarStages::kNext);
    m_bar->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnPrevious(); }, CToolBarStages::kPrevious);
    m_bar->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnAnimate(); }, CToolBarStages::kAnimate);
    m_bar->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { RestartAnimationTimer(); }, CToolBarStages::kSlider);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnToggleSmoothing(); }, kSmoothingToggle);
    Bind(wxEVT_TIMER, &CFrameStages::OnTimer, this, kAnimationTimer);
    Bind(wxEVT_SIZE, &CFrameStages::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CFrameStages::OnClose, this);
}

CFrameStages::~CFrameStages()
{
    // Covers a frame that is destroyed without a close event, where OnClose did not run.
    m_timer.Stop();
}

void CFrameStages::SetViewWindow(wxWindow* window)
{
    m_viewWindow = window;
    // Goes into the constructor's sizer under the bar; proportion 1 gives the window all the
    // remaining height.
    GetSizer()->Add(window, 1, wxEXPAND);
    Layout();
}

CStageView* CFrameStages::StageView() const
{
    return dynamic_cast<CStageView*>(GetView());
}

CGroundelDoc* CFrameStages::Document() const
{
    return dynamic_cast<CGroundelDoc*>(GetDocument());
}

void CFrameStages::ChangeStage(int stage)
{
    CStageView* view = StageView();
    CGroundelDoc* doc = Document();
    // UpdateFrameTitle and the timer may ask for the stage already shown; returning here spares
    // the other views a needless hint.
    if (!view || !doc || stage == view->ResultStage())
    {
        return;
    }
    // Set before the hint goes out, so that a view answering it finds the new stage in place.
    view->SetStage(stage);
    doc->SendHint(Groundel::kHintStageShown);
    // Stage numbers from the count of actual stages upwards turn smoothing on, lower ones turn it
    // off. With 3 actual stages, 0 to 2 are plain and 3 is smoothed.
    doc->Data().GetGraphicSettings().SetSmoothed(stage >= doc->Data().NumActualStages(true, false));
}

void CFrameStages::EnableStageSelection(bool enable)
{
    m_bar->SetStageSelectionEnabled(enable);
    m_bar->ApplyEnabling();
}

void CFrameStages::UpdateFrameTitle()
{
    SetTitle(m_strTitle);
    m_bar->RefreshStages();
    const int selection = m_bar->Selection();
    // The refill may have moved the selection back to 0, so the view is made to follow the list.
    // An empty list gives -1, which becomes stage 0.
    ChangeStage(selection < 0 ? 0 : selection);
}

void CFrameStages::SelectAndChange(int selection)
{
    if (wxChoice* combo = m_bar->Combo(); combo && selection >= 0 && selection < m_bar->Entries())
    {
        combo->SetSelection(selection);
    }
    // Enabling depends on the selection, so it comes after the list has moved.
    m_bar->ApplyEnabling();
    ChangeStage(selection);
}

void CFrameStages::OnNext()
{
    if (Document() && m_bar->Entries() > 0)
    {
        SelectAndChange(Groundel::NextStage(m_bar->Selection(), m_bar->Entries()));
    }
}

void CFrameStages::OnPrevious()
{
    if (Document() && m_bar->Entries() > 0)
    {
        SelectAndChange(Groundel::PreviousStage(m_bar->Selection(), m_bar->Entries()));
    }
}

void CFrameStages::OnSelectStage()
{
    // The list has already moved by the time its event arrives; only the enabling and the view
    // have to follow.
    const int selection = m_bar->Selection();
    m_bar->ApplyEnabling();
    ChangeStage(selection < 0 ? 0 : selection);
}

int CFrameStages::AnimationInterval() const
{
    const wxSlider* slider = m_bar->Slider();
    return slider ? Groundel::AnimationIntervalMs(slider->GetValue(), slider->GetMin(), slider->GetMax())
                  : Groundel::AnimationIntervalMs(75, 1, 100);
}

void CFrameStages::StartAnimationTimer()
{
    // Started without the one-shot flag, the timer repeats until it is stopped.
    if (!m_timer.Start(AnimationInterval()))
    {
        Tarvex::TvWin::MessageBox("Unable to obtain timer");
    }
}

void CFrameStages::RestartAnimationTimer()
{
    // A running timer keeps the interval it was started with, so a moved slider needs a restart.
    // While nothing runs, the next start reads the slider anyway.
    if (m_bar->Animating())
    {
        m_timer.Stop();
        StartAnimationTimer();
    }
}

void CFrameStages::OnAnimate()
{
    if (!Document())
    {
        return;
    }
    // The flag is turned first, because the enabling and the branch below both read it.
    m_bar->SetAnimating(!m_bar->Animating());
    m_bar->ApplyEnabling();
    if (m_bar->Animating())
    {
        m_timer.Stop();
        StartAnimationTimer();
    }
    else
    {
        m_timer.Stop();
    }
}

void CFrameStages::OnTimer(wxTimerEvent&)
{
    // A tick that still arrives after the animation was switched off must not move the stage.
    if (m_bar->Animating())
    {
        // Calls the command directly, so the disabled button does not hold the animation up.
        OnNext();
        // The bar's rules keep previous and next off while the animation runs.
        m_bar->ApplyEnabling();
    }
}

void CFrameStages::OnToggleSmoothing()
{
    CGroundelDoc* doc = Document();
    if (!doc)
    {
        return;
    }
    doc->Data().GetGraphicSettings().ToggleSmoothed();
    m_bar->RefreshStages();
    const int selection = m_bar->Selection();
    // If the refill moved the selection, ChangeStage sets smoothing again to suit the new stage;
    // if the stage is unchanged, the toggled value stands.
    ChangeStage(selection < 0 ? 0 : selection);
}

void CFrameStages::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    // A minimised or empty frame has no width to share out, and the controls keep their sizes.
    if (!IsIconized() && size.x > 0 && size.y > 0)
    {
        // Put off until this event is done, because LayoutControls reads the bar's width and the
        // sizer has not yet given it the new one.
        CallAfter([this] { m_bar->LayoutControls(); });
    }
}

void CFrameStages::OnClose(wxCloseEvent& event)
{
    // No further stage change should start while the frame closes. Skipping the event leaves the
    // closing itself to the base class.
    m_timer.Stop();
    event.Skip();
}
