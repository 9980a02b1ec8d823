#pragma once

// The child frame of the 3D view and the plan view: a tool bar that chooses the construction
// stage the view shows (a list, previous and next, an animation that steps through the stages
// on a timer with a speed slider) and the re-entrant corner smoothing toggle.

#include "tvwin/TabChildFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

class wxChoice;
class wxSlider;
class CGroundelDoc;
class CStageView;

class CToolBarStages : public wxToolBar
{
public:
    // The commands' wx ids (the toolkit's ids stay below 0x8000).
    static constexpr int kCombo = 33111 - 0x8000, kNext = 33058 - 0x8000, kPrevious = 33059 - 0x8000,
                         kAnimate = 33061 - 0x8000, kSlider = 33060 - 0x8000, kLabel = 33056 - 0x8000;

    explicit CToolBarStages(wxWindow* parent);

    // Builds the label, list and slider (the hosted view calls it when first shown).
    bool CreateControls();
    void FillStageCombo();
    // Refills the list, keeping the selection when it is still in range (else the base model).
    void RefreshStages();

    wxChoice* Combo() const { return m_combo; }
    wxSlider* Slider() const { return m_slider; }
    bool Animating() const { return m_animating; }
    void SetAnimating(bool on) { m_animating = on; }
    bool StageSelectionEnabled() const { return m_stageSelection; }
    void SetStageSelectionEnabled(bool on) { m_stageSelection = on; }
    int Entries() const;
    int Selection() const;
    // Enables the list, the buttons and the slider by the bar's rules.
    void ApplyEnabling();
    // Gives the list and the slider their share of the bar's width.
    void LayoutControls();

private:
    CGroundelDoc* Document() const;

    wxChoice* m_combo = nullptr;
    wxSlider* m_slider = nullptr;
    bool m_animating = false;
    bool m_stageSelection = true;
};

using CFrameStagesBase = Tarvex::TvWin::CDocTabFrame;

class CFrameStages : public CFrameStagesBase
{
public:
    static constexpr int kSmoothingToggle = 33195 - 0x8000;
    static constexpr int kAnimationTimer = 1224;

    CFrameStages(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title);
    ~CFrameStages() override;

    CToolBarStages* StageBar() const { return m_bar; }
    // The view's window goes below the tool bar.
    void SetViewWindow(wxWindow* window);

    // Shows stage s in the view and tells every view of the document (kHintStageShown); nothing when
    // the view shows it already.
    void ChangeStage(int stage);
    void EnableStageSelection(bool enable);
    // The frame title as the view set it, the stage list refreshed and its stage shown.
    void UpdateFrameTitle();
    void SetFrameTitle(const wxString& title) { m_strTitle = title; }

    // The commands of the bar, also for tests.
    void OnNext();
    void OnPrevious();
    void OnAnimate();
    void OnToggleSmoothing();
    void OnSelectStage();
    // The animation's interval from the slider, and a restart with it while it runs.
    int AnimationInterval() const;
    void RestartAnimationTimer();
    bool TimerRunning() const { return m_timer.IsRunning(); }

private:
    CStageView* StageView() const;
    CGroundelDoc* Document() const;
    void SelectAndChange(int selection);
    void StartAnimationTimer();
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);

    CToolBarStages* m_bar = nullptr;
    wxWindow* m_viewWindow = nullptr;
    wxString m_strTitle;
    wxTimer m_timer;
};
