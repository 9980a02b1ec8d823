#pragma once

// The analysis window: "Progress of Checks and Analysis" in a tab of its own, with the
// coloured log, the bar and the Abort (later OK) button. It starts a run when it opens and
// again when the Analyse command finds it open; what it shows comes from the document's run
// events, so nothing here touches the worker.

#include "groundel/core/analysis/AnalysisRun.h"
#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>
#include <wx/timer.h>

#include <deque>

class wxButton;
class wxGauge;
class wxRichTextCtrl;
class CGroundelDoc;

class CDlgDataCheckAnalProg : public wxView, public Tarvex::TvWin::ITarvexView
{
public:
    static constexpr int kLogId = 1162;
    static constexpr int kProgressId = 1209;
    static constexpr int kAbortId = 1047;
    static constexpr const char* kTitle = "Progress of Checks and Analysis";

    CDlgDataCheckAnalProg() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;

    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    void StartAnalysis();
    // What the log shows, as plain text (tests).
    std::string LogText();
    wxGauge* Gauge() const { return m_gauge; }
    wxButton* AbortButton() const { return m_abort; }

private:
    CGroundelDoc* Doc() const;
    void OnRunEvent(const Groundel::SRunEvent& event);
    void Append(const Groundel::SLogLine& line);
    void Step();
    // Writes the waiting lines, or (unless `all`) what a short while allows: the rest follow
    // on a timer.
    void FlushLog(bool all);
    void OnAbort(wxCommandEvent&);

    wxRichTextCtrl* m_log = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_abort = nullptr;
    // Written at the next idle moment, one paragraph (or its unended tail) an entry.
    std::deque<Groundel::SLogLine> m_pending;
    wxTimer m_flushRest;

    wxDECLARE_DYNAMIC_CLASS(CDlgDataCheckAnalProg);
};
