#pragma once

// The problem-type form without its window: the problem type and the two problem-wide
// options as the form shows them, its enabling, and Apply and Undo. The form edits a copy on
// screen and stores it only on Apply, without an undo entry.

#include "groundel/core/tableseam/TableDocument.h"

namespace Groundel::Dialogs
{

class CProblemTypeForm
{
public:
    // Control ids of the form.
    static constexpr int kIdTunnelling = 1000;
    static constexpr int kIdMining = 1001;
    static constexpr int kIdNeglect = 1080;
    static constexpr int kIdSmoothing = 1089;
    static constexpr int kIdApply = 1010;
    static constexpr int kIdUndo = 31653;
    static constexpr int kHelpContext = 19;

    // What an update hint asks of the form.
    enum EUpdate
    {
        kIgnore,
        kReload,
        kEnabling
    };

    explicit CProblemTypeForm(Tables::ITableDocument& doc) : m_doc(doc) {}

    // 0 tunnelling and/or excavations, 1 mining (the problem type - 1).
    int problemIndex = 0;
    bool neglect = false;
    bool smoothing = true;

    bool Modified() const { return m_modified; }
    // Reads the model; what was changed on screen is dropped.
    void Load();
    // A click on a radio button or a check box, after the values above were read.
    void Changed() { m_modified = true; }
    bool ControlsEnabled() const { return !m_doc.AnalysisRunning(); }
    bool ApplyEnabled() const { return m_modified && !m_doc.AnalysisRunning(); }
    // Stores the form in the model; false when the user kept the results (the form reloads).
    bool Apply();
    void Undo() { Load(); }
    static EUpdate OnHint(long hint);

private:
    Tables::ITableDocument& m_doc;
    bool m_modified = false;
};

} // namespace Groundel::Dialogs
