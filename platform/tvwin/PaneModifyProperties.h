#pragma once

// The windowing library's property pane: a docking pane that shows one data object in a
// property grid through a CPropGridUtils. The utilities add their items once, refresh them
// from the data and write them back after an edit; the pane tells its owner about edits.

#include <wx/panel.h>
#include <wx/string.h>

#include <memory>
#include <optional>

class wxIdleEvent;
class wxPropertyGrid;
class wxPropertyGridEvent;

namespace Tarvex
{

// What the frame's status bar says when nothing in hand has anything to say.
inline constexpr const char* kIdleStatusText = "Ready";

class CPropGridUtils
{
public:
    virtual ~CPropGridUtils() = default;

    void SetGrid(wxPropertyGrid* grid) { m_grid = grid; }
    wxPropertyGrid* GetGrid() const { return m_grid; }

    // Adds the items (once); SetValues fills them from the data; GetValues writes them back.
    virtual void AddProperties() {}
    virtual void SetValues() {}
    virtual void GetValues() {}
    // False while there is no data to show: the three operations above then do nothing.
    virtual bool IsValidDocData() const { return true; }

private:
    wxPropertyGrid* m_grid = nullptr;
};

class CPaneModifyProperties : public wxPanel
{
public:
    explicit CPaneModifyProperties(std::unique_ptr<CPropGridUtils> utils = {});
    ~CPaneModifyProperties() override;

    // Creates the pane's window with its grid; false when the window cannot be made.
    bool Create(wxWindow* parent, const wxString& caption, unsigned id);

    const wxString& GetCaption() const { return m_caption; }
    wxPropertyGrid* GetGrid() const { return m_grid; }
    CPropGridUtils* GetUtils() const { return m_utils.get(); }
    // Installs another helper (the previous one goes); once the window exists it fills the
    // grid afresh.
    void SetUtils(std::unique_ptr<CPropGridUtils> utils);

    // The document changed: the grid shows the data again.
    virtual void OnUpdate(long hint);

protected:
    // The user changed a value (already written back to the data).
    virtual void OnPropertiesChanged() {}

private:
    void OnGridChanged(wxPropertyGridEvent& event);
    // The grid writes the selected property's description into the frame's status bar and
    // never takes it back: once the focus has left the pane (another view, pane or window is
    // in hand) the description speaks of nothing the user is working on, so the bar is
    // given back.
    void OnIdle(wxIdleEvent& event);
    bool HasFocusWithin(const wxWindow* focus) const;
    // Places the splitter so that the labels show whole.
    void FitLabels();

    std::unique_ptr<CPropGridUtils> m_utils;
    wxPropertyGrid* m_grid = nullptr;
    wxString m_caption;
    bool m_splitterMoved = false;
    // The description the status bar shows for the selected property, while the pane has it.
    std::optional<wxString> m_statusHelp;
    bool m_wasFocused = false;
};

} // namespace Tarvex
