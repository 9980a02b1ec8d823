/*
 * The four displacement dialogs share a base that builds the controls, keeps them by control id
 * and reads them back as one set of fields. Each derived class adds its record and a getter that
 * passes the record and the current fields to the rules, which return the edited record by value.
 * A caller therefore takes the result from the getter, while the dialog and its controls still
 * exist. The grid selection does not use that base: it picks a grid of a model through a single
 * choice list.
 */
#pragma once

// The displacement point, line, grid and polyline dialogs, built in code, and the grid
// selection. Each edits a copy of the record it is given; the rules are
// CDisplacementDialogRules'.

#include "pellar/core/dialogs/DisplacementDialogRules.h"

#include <wx/dialog.h>

#include <map>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace Pellar
{

// The constructor is protected, so a dialog exists only through a derived class, which names its
// kind and keeps the record that the base never sees.
class CDlgDisplacementBase : public wxDialog
{
public:
    const CDisplacementDialogRules& Rules() const { return m_rules; }
    // What the controls hold now.
    SDisplacementFields Fields() const;
    wxWindow* Control(int id) const;

protected:
    // The polyline strings default to an empty list, so a kind that offers no polylines can leave
    // them out.
    CDlgDisplacementBase(wxWindow* parent, EDisplacementKind kind, const Tarvex::Data::CUnit* units,
                         bool surfaceVariant, bool mining, const SDisplacementFields& fields,
                         const std::vector<std::string>& polylines = {});

private:
    void Build(const SDisplacementFields& fields, const std::vector<std::string>& polylines);
    wxTextCtrl* AddEdit(wxWindow* parent, int id, const std::string& text);
    wxChoice* AddChoice(wxWindow* parent, int id, const std::vector<std::string>& items, int selection);
    void ApplyEnabling();
    void OnOk(wxCommandEvent& event);

    CDisplacementDialogRules m_rules;
    // Both maps serve to look controls up by id and do not own them: wxWidgets deletes child
    // controls together with their parent window.
    std::map<int, wxTextCtrl*> m_edits;
    std::map<int, wxChoice*> m_choices;
    wxStaticText* m_surfaceLabel = nullptr;
};

class CDlgDisplacementPoint : public CDlgDisplacementBase
{
public:
    CDlgDisplacementPoint(const Tarvex::Data::CDisplacementPoint& point, const Tarvex::Data::CUnit* units,
                          bool surfaceVariant, bool mining, wxWindow* parent = nullptr);
    // Works the result out afresh on each call from m_record, which the call leaves unchanged, so
    // asking twice does not apply an edit on top of an earlier one.
    Tarvex::Data::CDisplacementPoint GetDisplacementPoint() const { return Rules().Point(m_record, Fields()); }

private:
    Tarvex::Data::CDisplacementPoint m_record;
};

class CDlgDisplacementLine : public CDlgDisplacementBase
{
public:
    CDlgDisplacementLine(const Tarvex::Data::CDisplacementLine& line, const Tarvex::Data::CUnit* units,
                         bool surfaceVariant, bool mining, wxWindow* parent = nullptr);
    Tarvex::Data::CDisplacementLine GetDisplacementLine() const { return Rules().Line(m_record, Fields()); }

private:
    Tarvex::Data::CDisplacementLine m_record;
};

class CDlgDisplacementGrid : public CDlgDisplacementBase
{
public:
    CDlgDisplacementGrid(const Tarvex::Data::CDisplacementGrid& grid, const Tarvex::Data::CUnit* units,
                         bool surfaceVariant, bool mining, wxWindow* parent = nullptr);
    Tarvex::Data::CDisplacementGrid GetDisplacementGrid() const { return Rules().Grid(m_record, Fields()); }

private:
    Tarvex::Data::CDisplacementGrid m_record;
};

class CDlgDisplacementPolyline : public CDlgDisplacementBase
{
public:
    // The base takes the polylines as strings, so these objects must be converted in the base
    // initialiser, before m_record is constructed.
    CDlgDisplacementPolyline(const Tarvex::Data::CDisplacementPolyline& polyline, const Tarvex::Data::CUnit* units,
                             const std::vector<Tarvex::Data::CPolylinePlus>& polylines, bool surfaceVariant,
                             bool mining, wxWindow* parent = nullptr);
    Tarvex::Data::CDisplacementPolyline GetDisplacementPolyline() const
    {
        return Rules().Polyline(m_record, Fields());
    }

private:
    Tarvex::Data::CDisplacementPolyline m_record;
};

} // namespace Pellar

namespace Tarvex
{

class DlgGridSelection : public wxDialog
{
public:
    DlgGridSelection(const Tarvex::Data::SinkelGroundelData* model, wxWindow* parent = nullptr);
    // The chosen grid's 0-based index in the model (-1 for "All").
    int GetGrid() const;
    bool IsAllSelected() const;
    wxChoice* List() const { return m_list; }

private:
    // The number beside each text lets a row stand for something other than its own position, as
    // "All" needs: its -1 is no row's position.
    std::vector<std::pair<std::string, int>> m_entries;
    wxChoice* m_list = nullptr;
};

} // namespace Tarvex
