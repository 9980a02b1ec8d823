/*
 * Shows a run's progress as a coloured log and a bar. OnCreate builds the controls, hooks the view
 * to the document and starts the run; from then on run events enter through OnRunEvent, which
 * turns them into log lines or bar steps. Append queues those lines by paragraph and FlushLog
 * writes them in short turns of the event loop. OnClose unhooks the view again, unless the
 * question about a live run keeps the window open.
 */
#include "groundel/gui/app/AnalysisView.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "tvwin/Hint.h"
#include "tvwin/core/PromptService.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <chrono>

wxIMPLEMENT_DYNAMIC_CLASS(CDlgDataCheckAnalProg, wxView);

namespace
{
using CAnalTitleFrame = Tarvex::TvWin::CDocTabFrame;

// Takes red from the high byte, then green and blue: 0xFF8000 gives 255, 128, 0.
wxColour Colour(std::uint32_t rgb)
{
    return wxColour(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb));
}

// A long burst is written this many paragraphs per layout, for at most this long a turn of
// the loop (see FlushLog).
constexpr std::size_t kParagraphsPerLayout = 1;
constexpr std::chrono::milliseconds kFlushTurn{40};

// The log's texts end their lines the Windows way; the control wants one character.
wxString LogControlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Drops a carriage return just when a line feed follows, so "a\r\nb" becomes "a\nb" while
        // a lone one stays. The length test keeps the look-ahead inside the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            continue;
        }
        out += text[i];
    }
    return wxString::FromUTF8(out);
}
} // namespace

// The cast is unchecked, and a null document comes back as null, which OnClose tests for.
CGroundelDoc* CDlgDataCheckAnalProg::Doc() const
{
    return static_cast<CGroundelDoc*>(GetDocument());
}

bool CDlgDataCheckAnalProg::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
    {
        return false;
    }
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!parent)
    {
        return false;
    }
    const wxString title = doc->GetUserReadableName() + " : " + kTitle;
    auto* frame = new CAnalTitleFrame(doc, this, parent, wxID_ANY, title);
    auto* panel = new wxPanel(frame);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, panel, kTitle);
    m_log = new wxRichTextCtrl(group->GetStaticBox(), kLogId, wxString(), wxDefaultPosition,
                               panel->FromDIP(wxSize(560, 300)), wxRE_MULTILINE | wxRE_READONLY);
    group->Add(m_log, 1, wxEXPAND | wxALL, panel->FromDIP(6));
    // The range of 1 is a placeholder; StartAnalysis sets the real one for each run.
    m_gauge = new wxGauge(panel, kProgressId, 1, wxDefaultPosition, panel->FromDIP(wxSize(-1, 18)));
    m_abort = new wxButton(panel, kAbortId, "Abort");
    m_abort->SetDefault();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int gap = panel->FromDIP(10);
    sizer->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(m_abort, 0, wxALIGN_CENTER | wxALL, gap);
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    m_abort->Bind(wxEVT_BUTTON, &CDlgDataCheckAnalProg::OnAbort, this);
    // Comes before the Bind below, which filters on the timer's id: the id is settled when the
    // owner is set.
    m_flushRest.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FlushLog(false); }, m_flushRest.GetId());
    SetFrame(frame);
    Doc()->Views().Add(this);
    // The listener, the controls and the frame must all be in place before StartAnalysis at the
    // end, because run events write to the log and the bar and StartAnalysis activates the frame.
    Doc()->SetRunListener([this](const Groundel::SRunEvent& event) { OnRunEvent(event); });
    frame->Show();
    frame->Layout();
    StartAnalysis();
    return true;
}

void CDlgDataCheckAnalProg::StartAnalysis()
{
    // A run again in a window left behind other tabs: its errors and progress must be seen.
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetFrame()))
    {
        frame->Activate();
    }
    // Lines still waiting from the previous run would otherwise be written into the cleared log. A
    // flush already scheduled finds the queue empty and returns.
    m_pending.clear();
    m_log->Clear();
    // The range is kept at 1 or more, even if the model yields no steps to count.
    m_gauge->SetRange(std::max(1, Groundel::ProgressRange(Doc()->Data())));
    m_gauge->SetValue(0);
    m_abort->SetLabel("Abort");
    Doc()->StartAnalysis();
}

void CDlgDataCheckAnalProg::Append(const Groundel::SLogLine& line)
{
    // Lines arrive in bursts; laying the log out once per burst keeps the window live.
    if (m_pending.empty())
    {
        // A queue that already holds something has a flush on its way, queued here or by the timer
        // in FlushLog, so just the first line of a burst schedules one.
        CallAfter([this] { FlushLog(false); });
    }
    // A checks' list comes as one line of thousands of paragraphs: kept apart, it can be
    // written over several turns of the loop.
    std::size_t start = 0;
    // The line feed stays with its paragraph because FlushLog reads it as the paragraph's end:
    // "a\nb\nc" is queued as "a\n", "b\n" and "c".
    for (std::size_t end = line.text.find('\n'); end != std::string::npos; end = line.text.find('\n', start))
    {
        m_pending.push_back({line.text.substr(start, end + 1 - start), line.colour});
        start = end + 1;
    }
    if (start < line.text.size())
    {
        m_pending.push_back({line.text.substr(start), line.colour});
    }
}

void CDlgDataCheckAnalProg::FlushLog(bool all)
{
    if (!m_log || m_pending.empty())
    {
        return;
    }
    // The control lays its new paragraphs out on thawing, each at the cost of round trips to
    // the display: a long burst is written a paragraph at a time, for a short while per
    // turn of the loop, so the window keeps drawing however loaded the machine is.
    const auto start = std::chrono::steady_clock::now();
    // The time is tested after a write, so each call gets at least one paragraph out and a slow
    // display cannot stall the log. With `all` the time is ignored and the queue is emptied.
    do
    {
        m_log->Freeze();
        m_log->SetInsertionPointEnd();
        std::size_t written = 0;
        // An entry without a line feed does not count as written, so an unended tail goes into the
        // same layout as the entry after it.
        while (!m_pending.empty() && written < kParagraphsPerLayout)
        {
            const Groundel::SLogLine& line = m_pending.front();
            m_log->BeginTextColour(Colour(line.colour));
            const wxString text = LogControlText(line.text);
            if (!text.empty() && text.Last() == '\n')
            {
                // An entry holding nothing but a line feed has no text to write and just ends the
                // paragraph.
                if (text.length() > 1)
                {
                    m_log->WriteText(text.Left(text.length() - 1));
                }
                m_log->Newline();
                ++written;
            }
            else if (!text.empty())
            {
                m_log->WriteText(text);
            }
            m_log->EndTextColour();
            // `line` refers to the front entry, so the entry may go once its text and colour have
            // been used.
            m_pending.pop_front();
        }
        m_log->Thaw();
    } while (!m_pending.empty() && (all || std::chrono::steady_clock::now() - start < kFlushTurn));
    m_log->ShowPosition(m_log->GetLastPosition());
    if (!m_pending.empty())
    {
        // A timer, not another queued call: queued calls all run before the loop draws.
        m_flushRest.StartOnce(1);
    }
}

void CDlgDataCheckAnalProg::Step()
{
    // Further steps at the end of the range leave the bar full instead of passing a value beyond
    // it.
    m_gauge->SetValue(std::min(m_gauge->GetRange(), m_gauge->GetValue() + 1));
}

void CDlgDataCheckAnalProg::OnRunEvent(const Groundel::SRunEvent& event)
{
    using namespace Groundel;
    if (event.kind != SRunEvent::Progress)
    {
        return;
    }
    switch (event.code)
    {
    case Tarvex::Progress::Tick:
        Step();
        return;
    case Tarvex::Progress::AnalysisComplete:
    {
        // The completion lines come first, then the save lines around the save itself. The run
        // times are fetched anew for each group, so the group after Save() sees them as they stand
        // by then.
        CGroundelDoc* doc = Doc();
        for (const SLogLine& line : CompletionLines(doc->CheckMessages(), doc->RunTimes()))
        {
            Append(line);
        }
        if (Groundel::Application()->Preferences().GetSaveFileAfterAnalysis())
        {
            const std::string path = doc->Files().CurrentFilePath().string();
            for (const SLogLine& line : SaveLines(path, doc->RunTimes(), true))
            {
                Append(line);
            }
            doc->Save();
            for (const SLogLine& line : SaveLines(path, doc->RunTimes(), false))
            {
                Append(line);
            }
        }
        Step();
        Tarvex::TvWin::CHint finished(Groundel::kHintAnalysisFinished);
        // The qualified call goes straight to the wxDocument version, past any override in the
        // document class. A null sender means that no view is left out, this one included.
        doc->wxDocument::UpdateAllViews(nullptr, &finished);
        return;
    }
    case Tarvex::Progress::RunStateChanged:
        // The button and the bar follow the document's state and not the way the run ended: once
        // nothing is running the bar is filled and the button reads OK.
        if (Doc()->AnalysisRunning())
        {
            m_abort->SetLabel("Abort");
        }
        else
        {
            m_gauge->SetValue(m_gauge->GetRange());
            m_abort->SetLabel("OK");
        }
        return;
    default:
        for (const SLogLine& line : LogLinesFor(event, Doc()->Data()))
        {
            Append(line);
        }
        return;
    }
}

// One button serves both purposes, and the document's state decides which, not the label. While an
// analysis is running but its worker is not, a click does nothing.
void CDlgDataCheckAnalProg::OnAbort(wxCommandEvent&)
{
    CGroundelDoc* doc = Doc();
    if (doc->AnalysisRunning())
    {
        if (doc->WorkerRunning() && GetFrame())
        {
            GetFrame()->Close(); // asks first
        }
        return;
    }
    if (GetFrame())
    {
        GetFrame()->Close();
    }
    doc->Files().OnAnalysisState(Groundel::RunWindowClosed);
}

// Returning false refuses the close. That happens when the user lets the run go on, and also when
// the run ended while the question was open, so the finished log stays on screen.
bool CDlgDataCheckAnalProg::OnClose(bool /*deleteWindow*/)
{
    CGroundelDoc* doc = Doc();
    if (!doc)
    {
        return true;
    }
    switch (Groundel::AskToAbortRun(doc->Worker()))
    {
    case Groundel::EAbortOutcome::KeptOn:
    case Groundel::EAbortOutcome::EndedMeanwhile:
        return false;
    case Groundel::EAbortOutcome::NoRun:
    case Groundel::EAbortOutcome::Aborted:
        break;
    }
    // The timer and the listener both call into this object, so they are cut off before the view
    // goes away.
    m_flushRest.Stop();
    doc->SetRunListener({});
    doc->Views().Remove(this);
    return true;
}

int CDlgDataCheckAnalProg::TemplateSlot() const
{
    return Groundel::SlotOfView("CDlgDataCheckAnalProg");
}

std::string CDlgDataCheckAnalProg::ViewTitle() const
{
    return GetFrame() ? std::string(GetFrame()->GetLabel().utf8_str()) : std::string();
}

void CDlgDataCheckAnalProg::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}

// Writes out the whole queue first, so the text includes lines the timed flushes have not reached
// yet.
std::string CDlgDataCheckAnalProg::LogText()
{
    FlushLog(true);
    return m_log ? std::string(m_log->GetValue().utf8_str()) : std::string();
}
