#pragma once

// The displacement tree: which displacement points, lines, polylines, grids and imported sets
// of a model are shown ("Displacement Entities") and labelled ("Labels"). It never changes the
// model: its owner reads the maps after a store.

#include "pellar/gui/controls/GeoTrCtrl.h"
#include "pellar/core/controls/MirroredTree.h"

#include <map>
#include <vector>

namespace Tarvex::Data
{
class SinkelGroundelData;
}

class CDispTreeCtrl : public CGeoTrCtrl
{
public:
    CDispTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    void SetData(const Tarvex::Data::SinkelGroundelData* model) { m_model = model; }
    // The tree's groups from the model (texts and flags); public for the owner's tests.
    static std::vector<Pellar::SMirrorGroup> Groups(const Tarvex::Data::SinkelGroundelData& model);

    void PopulateTree() override; // build
    void InsertItems() override;  // load
    void ApplySettings() override; // store
    void StoreShownGrids();

    const std::map<int, bool>& PointsShown() const { return m_shown[0]; }
    const std::map<int, bool>& LinesShown() const { return m_shown[1]; }
    const std::map<int, bool>& PolylinesShown() const { return m_shown[2]; }
    const std::map<int, bool>& GridsShown() const { return m_shown[3]; }
    const std::map<int, bool>& PointsLabelled() const { return m_labelled[0]; }
    const std::map<int, bool>& LinesLabelled() const { return m_labelled[1]; }
    const std::map<int, bool>& PolylinesLabelled() const { return m_labelled[2]; }
    const std::map<int, bool>& GridsLabelled() const { return m_labelled[3]; }
    bool ImportedShown() const { return m_importedShown; }
    bool ImportedLabelled() const { return m_importedLabelled; }

    const Pellar::CMirroredTree& TreeModel() const { return m_tree; }
    const Tarvex::Data::SinkelGroundelData* GetData() const { return m_model; }

private:
    void OnSelChanged(wxTreeEvent& event);

    const Tarvex::Data::SinkelGroundelData* m_model = nullptr;
    Pellar::CMirroredTree m_tree{"Displacement Entities", "Labels"};
    std::map<int, bool> m_shown[4], m_labelled[4];
    bool m_importedShown = false, m_importedLabelled = false;
};

bool IsPointsGroupChecked(const CDispTreeCtrl& tree);
bool IsLinesGroupChecked(const CDispTreeCtrl& tree);
bool IsGridsGroupChecked(const CDispTreeCtrl& tree);
bool IsImportedGroupChecked(const CDispTreeCtrl& tree);
bool IsCheckedGridWithResults(const CDispTreeCtrl& tree, int stage);
void StoreShownGrids(CDispTreeCtrl& tree);
