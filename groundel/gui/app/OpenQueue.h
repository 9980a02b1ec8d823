#pragma once

// The big files being opened: one is read on a worker thread while the window goes on, the
// others wait their turn. The document being read belongs to the queue alone until its read
// has ended: no view, no command and no other open can reach it. Then it is handed over and
// gets its views as any opened document does.

#include "groundel/core/document/BackgroundRead.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class CGroundelDoc;
class wxDocument;

class COpenQueue : public wxEvtHandler
{
public:
    // `adopt` makes a read document the program's (its views, the recent files), or lets it
    // go when its open failed; it answers with the document, or null. `status` shows a text in
    // the status bar (empty: the bar's usual text).
    COpenQueue(std::function<wxDocument*(CGroundelDoc*, const std::string&)> adopt,
               std::function<void(const std::string&)> status);
    // Cancels whatever is read or waits.
    ~COpenQueue() override;

    // Queues `path` (a file BeginOpen has not seen yet); it is read when its turn comes.
    void Add(const std::string& path);
    // Whether `path` is being read or waits to be.
    bool Holds(const std::string& path) const;
    // How many files are being read or wait.
    int Count() const;
    // The read stops, nothing of it is kept (no backup copy, no lock), and the waiting files
    // are dropped. The status bar is not touched.
    void Cancel();

private:
    void StartNext();
    void OnReadEnded();
    void OnTick();
    void ShowProgress(bool force);

    std::function<wxDocument*(CGroundelDoc*, const std::string&)> m_adopt;
    std::function<void(const std::string&)> m_status;
    std::deque<std::string> m_waiting;
    std::string m_current;
    std::unique_ptr<CGroundelDoc> m_doc; // the document being read, known to nobody else
    std::unique_ptr<Groundel::CBackgroundRead> m_read;
    wxTimer m_ticker;
    bool m_progressShown = false;
    bool m_adopting = false;
    int m_shownPercent = -1;
};
