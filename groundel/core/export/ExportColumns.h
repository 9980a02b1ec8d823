#pragma once

// The column choices of the generic-building and generic-utility CSV files as check trees:
// which leaf shows which flag, how the marks are loaded from the choices and stored back.
// A leaf is known by its text alone (loaded by string id); the flags live in the choice
// objects, which the trees read and write in place.

#include "groundelcal/export/ExportItemsCSV.h"
#include "groundelcal/export/UDAExportItems.h"
#include "pellar/core/controls/TreeState.h"

#include <functional>
#include <string>
#include <vector>

namespace Groundel::Export
{

// The four column choices that the program keeps from start-up to exit.
struct SExportColumnChoices
{
    CBDAExportItems building;
    CUDAExportCSVDisps disps;
    CUDAExportCSVPR pullouts;
    CUDAExportCSVStrains strains;

    void RestoreFromRegistry();
};

// The choices in use (the program's), or null before the program installs them. Returns the
// previous ones.
SExportColumnChoices* ColumnChoices();
SExportColumnChoices* SetColumnChoices(SExportColumnChoices* choices);

// One leaf: its text id and the flag it shows.
template <class Choice> struct SColumn
{
    unsigned textId;
    bool (*get)(const Choice&);
    void (*set)(Choice&, bool);
};

const std::vector<SColumn<CBDAExportItems>>& BuildingColumns();
const std::vector<SColumn<CUDAExportCSVDisps>>& DisplacementColumns();
const std::vector<SColumn<CUDAExportCSVPR>>& PulloutRotationColumns();
const std::vector<SColumn<CUDAExportCSVStrains>>& StrainColumns();

// Group text ids of the utility tree.
inline constexpr unsigned kDisplacementsGroup = 333;
inline constexpr unsigned kPulloutsGroup = 334;
inline constexpr unsigned kStrainsGroup = 335;

using Item = Pellar::CTreeState::Item;
// Inserts a text under a parent (kNone: at the top) after its last child.
using InsertItem = std::function<Item(Item parent, const std::string& text)>;

// The generic-building tree: 22 leaves at the top, no groups.
void PopulateBuildingTree(const InsertItem& insert);
// Checks each leaf whose flag is set; clears nothing.
void LoadBuildingTree(Pellar::CTreeState& tree, const CBDAExportItems& choice);
// Each leaf's mark into its flag; flags without a leaf keep their value.
void StoreBuildingTree(const Pellar::CTreeState& tree, CBDAExportItems& choice);

// The generic-utility tree: the groups "Displacements", "Pullouts and Rotations", "Strains",
// each with its leaves.
void PopulateUtilityTree(const InsertItem& insert);
void LoadUtilityTree(Pellar::CTreeState& tree, const SExportColumnChoices& choices);
void StoreUtilityTree(const Pellar::CTreeState& tree, SExportColumnChoices& choices);

// One group's leaves: a checked flag checks its leaf and the group; storing writes each
// leaf's mark into the group's own choice. Children with children of their own and texts
// that name no column are left alone.
template <class Choice>
void LoadGroup(Pellar::CTreeState& tree, Item group, const Choice& choice,
               const std::vector<SColumn<Choice>>& columns);
template <class Choice>
void StoreGroup(const Pellar::CTreeState& tree, Item group, Choice& choice,
                const std::vector<SColumn<Choice>>& columns);

} // namespace Groundel::Export
