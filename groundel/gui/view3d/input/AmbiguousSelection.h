#pragma once

// The small modal list that asks which of several entities under the pointer was meant.

#include "groundel/core/view3d/Picking.h"

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <vector>

class GroundelData;
class wxListBox;

class CAmbiguousSelection : public wxDialog
{
public:
    static constexpr int kTemplate = 395;
    static constexpr int kIdList = 1206;

    CAmbiguousSelection(wxWindow* parent, const GroundelData* model,
                        const std::vector<Groundel::View3D::SelectedEntity>* hits);
    int Chosen() const { return m_chosen; }
    wxListBox* List() const { return m_list; }
    bool TransferDataFromWindow() override;

    // Runs the dialog on the hits: the chosen position, nothing on Cancel. Tests may answer
    // in its place.
    static std::optional<int> Choose(wxWindow* parent, const GroundelData& model,
                                     const std::vector<Groundel::View3D::SelectedEntity>& hits);
    using Answer = std::function<std::optional<int>(const std::vector<Groundel::View3D::SelectedEntity>&)>;
    static Answer& ScriptedAnswer();

private:
    const std::vector<Groundel::View3D::SelectedEntity>* m_hits;
    const GroundelData* m_model;
    int m_chosen = 0;
    wxListBox* m_list = nullptr;
};
