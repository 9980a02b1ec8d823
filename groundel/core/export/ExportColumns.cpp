/*
 * Links each selectable CSV column to a flag in an export choice record and moves those flags to
 * and from check trees. Each column pairs a text id with a getter and a setter, and the column
 * tables serve all three steps: populating a tree, loading ticks from the choices, and storing
 * ticks back. Tree items carry no reference to their column, so load and store find it by
 * comparing displayed text; the texts must therefore be the same as when the tree was populated.
 * Buildings use a flat tree, utilities one group for each of three records. A shared pointer gives
 * access to the current set of choices.
 */
#include "groundel/core/export/ExportColumns.h"

#include "groundel/core/export/ExportTexts.h"

namespace Groundel::Export
{

namespace
{

// Not owned here and null until SetColumnChoices is called. Whoever sets it must keep the record
// alive for as long as the pointer is in place.
SExportColumnChoices* g_choices = nullptr;

template <class Choice, auto Get, auto Set> SColumn<Choice> Flag(unsigned id)
{
    // The member functions are template arguments, so the lambdas capture nothing and one pair is
    // made for each flag at compile time. Getter and setter must name the same flag, or a tick
    // would be loaded from one and stored to another.
    return {id, [](const Choice& c) { return (c.*Get)(); }, [](Choice& c, bool b) { (c.*Set)(b); }};
}

// The transect flags are read from a copy and written back whole.
template <class Choice, auto Get, auto Set> SColumn<Choice> Transect(unsigned id)
{
    return {id, [](const Choice& c) { return (c.GetTransectInfo().*Get)(); },
            [](Choice& c, bool b)
            {
                CExportTransectInfo transect = c.GetTransectInfo();
                (transect.*Set)(b);
                // The setter above changed a local copy; this call makes it reach the choice. The
                // other transect flags go back as they were read, so ticking the start X leaves
                // the end Z alone.
                c.SetTransectInfo(transect);
            }};
}

using T = CExportTransectInfo;

// The leaves every utility group starts with; "Strains" has no iteration number.
template <class C> std::vector<SColumn<C>> Identification(bool iteration)
{
    // The order here is the order of the leaves in the tree. With the iteration number there are
    // 14 common columns, without it 13.
    std::vector<SColumn<C>> columns = {
        Flag<C, &C::GetName, &C::SetName>(272),         Flag<C, &C::GetPolyline, &C::SetPolyline>(274),
        Transect<C, &T::GetNo, &T::SetNo>(275),         Transect<C, &T::GetStartX, &T::SetStartX>(278),
        Transect<C, &T::GetStartY, &T::SetStartY>(279), Transect<C, &T::GetStartZ, &T::SetStartZ>(287),
        Transect<C, &T::GetEndX, &T::SetEndX>(291),     Transect<C, &T::GetEndY, &T::SetEndY>(294),
        Transect<C, &T::GetEndZ, &T::SetEndZ>(295),
    };
    // Decided at compile time: for a type without GetIterationNo the branch is dropped, where a
    // plain if would not compile. The iteration argument can still leave the column out for a type
    // that has it.
    if constexpr (requires(const C& c) { c.GetIterationNo(); })
    {
        if (iteration)
        {
            // Added between the transect columns and the location, which is why the last four
            // columns are pushed separately instead of standing in the list above.
            columns.push_back(Flag<C, &C::GetIterationNo, &C::SetIterationNo>(395));
        }
    }
    columns.push_back(Flag<C, &C::GetLocation, &C::SetLocation>(303));
    columns.push_back(Flag<C, &C::GetX, &C::SetX>(305));
    columns.push_back(Flag<C, &C::GetY, &C::SetY>(311));
    columns.push_back(Flag<C, &C::GetZ, &C::SetZ>(312));
    return columns;
}

template <class Choice>
const SColumn<Choice>* FirstMatch(const std::string& text, const std::vector<SColumn<Choice>>& columns)
{
    for (const SColumn<Choice>& column : columns)
    {
        // The first column in table order wins if two share a text. The result points into the
        // given vector, which must outlive it; the tables passed by the utility functions are
        // function statics, so they do.
        if (ExportText(column.textId) == text)
        {
            return &column;
        }
    }
    // Null tells the caller that the item belongs to no column; LoadGroup and StoreGroup then pass
    // over it.
    return nullptr;
}

template <class Choice>
void InsertGroup(const InsertItem& insert, unsigned groupId, const std::vector<SColumn<Choice>>& columns)
{
    // The group goes in first because the item returned for it is the parent of every leaf that
    // follows.
    const Item group = insert(Pellar::CTreeState::kNone, ExportText(groupId));
    for (const SColumn<Choice>& column : columns)
    {
        insert(group, ExportText(column.textId));
    }
}

} // namespace

void SExportColumnChoices::RestoreFromRegistry()
{
    building.RestoreFromRegistry();
    disps.RestoreFromRegistry();
    pullouts.RestoreFromRegistry();
    strains.RestoreFromRegistry();
}

SExportColumnChoices* ColumnChoices()
{
    return g_choices;
}

SExportColumnChoices* SetColumnChoices(SExportColumnChoices* choices)
{
    // The old pointer is handed back so that a caller can install its own record for a while and
    // then put the former one back.
    SExportColumnChoices* previous = g_choices;
    g_choices = choices;
    return previous;
}

const std::vector<SColumn<CBDAExportItems>>& BuildingColumns()
{
    using C = CBDAExportItems;
    // Built once, on the first call, and shared from then on. The 22 entries stand in display
    // order; the ids look up texts and need not ascend, as 31619 followed by 227 shows. The
    // transect entries go through Transect because their flags sit in a nested record.
    static const std::vector<SColumn<C>> columns = {
        Flag<C, &C::GetName, &C::SetName>(31185),
        Flag<C, &C::GetPolyline, &C::SetPolyline>(31187),
        Flag<C, &C::GetLH, &C::SetLH>(31203),
        Transect<C, &T::GetNo, &T::SetNo>(31189),
        Transect<C, &T::GetStartX, &T::SetStartX>(31616),
        Transect<C, &T::GetStartY, &T::SetStartY>(31617),
        Transect<C, &T::GetStartZ, &T::SetStartZ>(31618),
        Transect<C, &T::GetEndX, &T::SetEndX>(31619),
        Transect<C, &T::GetEndY, &T::SetEndY>(227),
        Transect<C, &T::GetEndZ, &T::SetEndZ>(231),
        Flag<C, &C::GetVertOffset, &C::SetVertOffset>(31201),
        Flag<C, &C::GetSegment, &C::SetSegment>(31637),
        Flag<C, &C::GetSegmentStart, &C::SetSegmentStart>(232),
        Flag<C, &C::GetSegmentLength, &C::SetSegmentLength>(240),
        Flag<C, &C::GetCurvature, &C::SetCurvature>(245),
        Flag<C, &C::GetDeflectionRatio, &C::SetDeflnRatio>(246),
        Flag<C, &C::GetAvgHorzStrain, &C::SetAvgHorizStrain>(248),
        Flag<C, &C::GetMaxTensileStrain, &C::SetMaxTensileStrain>(251),
        Flag<C, &C::GetGradHorzDispCurve, &C::SetGradHorzDispCurve>(253),
        Flag<C, &C::GetGradVertDispCurve, &C::SetGradVertDispCurve>(267),
        Flag<C, &C::GetMinRadCurv, &C::SetMinRadCurv>(269),
        Flag<C, &C::GetDamageCat, &C::SetDamageCat>(271),
    };
    return columns;
}

const std::vector<SColumn<CUDAExportCSVDisps>>& DisplacementColumns()
{
    using C = CUDAExportCSVDisps;
    // The lambda runs once, when the static is first initialised, because the table is joined from
    // two parts and a plain initialiser list could not append to the common columns.
    static const std::vector<SColumn<C>> columns = []
    {
        std::vector<SColumn<C>> all = Identification<C>(true);
        // Five directions (X, Y, Z, horizontal, perpendicular) repeat for N, N minus and N plus,
        // giving 15 columns after the common ones. The ids are not in sequence: 419 and 420 stand
        // between 318 and 319, so each must stay with its own flag.
        all.insert(all.end(), {
                                  Flag<C, &C::GetDispXN, &C::SetDispXN>(313),
                                  Flag<C, &C::GetDispYN, &C::SetDispYN>(314),
                                  Flag<C, &C::GetDispZN, &C::SetDispZN>(315),
                                  Flag<C, &C::GetDispHorizN, &C::SetDispHorizN>(316),
                                  Flag<C, &C::GetDispPerpN, &C::SetDispPerpN>(317),
                                  Flag<C, &C::GetDispXNminus, &C::SetDispXNminus>(318),
                                  Flag<C, &C::GetDispYNminus, &C::SetDispYNminus>(419),
                                  Flag<C, &C::GetDispZNminus, &C::SetDispZNminus>(420),
                                  Flag<C, &C::GetDispHorizNminus, &C::SetDispHorizNminus>(319),
                                  Flag<C, &C::GetDispPerpNminus, &C::SetDispPerpNminus>(327),
                                  Flag<C, &C::GetDispXNplus, &C::SetDispXNplus>(328),
                                  Flag<C, &C::GetDispYNplus, &C::SetDispYNplus>(329),
                                  Flag<C, &C::GetDispZNplus, &C::SetDispZNplus>(330),
                                  Flag<C, &C::GetDispHorizNplus, &C::SetDispHorizNplus>(331),
                                  Flag<C, &C::GetDispPerpNplus, &C::SetDispPerpNplus>(332),
                              });
        return all;
    }();
    return columns;
}

const std::vector<SColumn<CUDAExportCSVPR>>& PulloutRotationColumns()
{
    using C = CUDAExportCSVPR;
    static const std::vector<SColumn<C>> columns = []
    {
        std::vector<SColumn<C>> all = Identification<C>(true);
        // Left values come first, then right, then those without a side, with each unfactored
        // column before its factored one. The checks, rotations and the sag or hog column close
        // the list of 21.
        all.insert(all.end(), {
                                  Flag<C, &C::GetAxialUnfactLeft, &C::SetAxialUnfactLeft>(336),
                                  Flag<C, &C::GetAxialFactLeft, &C::SetAxialFactLeft>(337),
                                  Flag<C, &C::GetFlexuralUnfactLeft, &C::SetFlexuralUnfactLeft>(338),
                                  Flag<C, &C::GetFlexuralFactLeft, &C::SetFlexuralFactLeft>(339),
                                  Flag<C, &C::GetAxialUnfactRight, &C::SetAxialUnfactRight>(341),
                                  Flag<C, &C::GetAxialFactRight, &C::SetAxialFactRight>(342),
                                  Flag<C, &C::GetFlexuralUnfactRight, &C::SetFlexuralUnfactRight>(343),
                                  Flag<C, &C::GetFlexuralFactRight, &C::SetFlexuralFactRight>(344),
                                  Flag<C, &C::GetAxialUnfact, &C::SetAxialUnfact>(345),
                                  Flag<C, &C::GetAxialFact, &C::SetAxialFact>(346),
                                  Flag<C, &C::GetFlexuralUnfact, &C::SetFlexuralUnfact>(347),
                                  Flag<C, &C::GetFlexuralFact, &C::SetFlexuralFact>(348),
                                  Flag<C, &C::GetTotalUnfact, &C::SetTotalUnfact>(362),
                                  Flag<C, &C::GetTotalFact, &C::SetTotalFact>(364),
                                  Flag<C, &C::GetPOThreshCheck, &C::SetPOThreshCheck>(385),
                                  Flag<C, &C::GetPOLimitCheck, &C::SetPOLimitCheck>(386),
                                  Flag<C, &C::GetRotationUnfact, &C::SetRotationUnfact>(387),
                                  Flag<C, &C::GetRotationFact, &C::SetRotationFact>(389),
                                  Flag<C, &C::GetRotationThresh, &C::SetRotationThresh>(390),
                                  Flag<C, &C::GetRotationLimit, &C::SetRotationLimit>(392),
                                  Flag<C, &C::GetVerticalSagHog, &C::SetVerticalSagHog>(394),
                              });
        return all;
    }();
    return columns;
}

const std::vector<SColumn<CUDAExportCSVStrains>>& StrainColumns()
{
    using C = CUDAExportCSVStrains;
    static const std::vector<SColumn<C>> columns = []
    {
        // False leaves out the iteration number, so this table has 13 common columns followed by
        // 16 strain columns, 29 in all.
        std::vector<SColumn<C>> all = Identification<C>(false);
        all.insert(all.end(), {
                                  Flag<C, &C::GetAxialUnfact, &C::SetAxialUnfact>(402),
                                  Flag<C, &C::GetAxialFact, &C::SetAxialFact>(403),
                                  Flag<C, &C::GetTensionUnfact, &C::SetTensionUnfact>(404),
                                  Flag<C, &C::GetTensionFact, &C::SetTensionFact>(405),
                                  Flag<C, &C::GetCompressionUnFact, &C::SetCompressionUnFact>(406),
                                  Flag<C, &C::GetCompressionFact, &C::SetCompressionFact>(407),
                                  Flag<C, &C::GetTotalTensionUnfact, &C::SetTotalTensionUnfact>(408),
                                  Flag<C, &C::GetTotalTensionFact, &C::SetTotalTensionFact>(409),
                                  Flag<C, &C::GetTotalTensionCheck, &C::SetTotalTensionCheck>(410),
                                  Flag<C, &C::GetTotalCompressionUnfact, &C::SetTotalCompressionUnfact>(411),
                                  Flag<C, &C::GetTotalCompressionFact, &C::SetTotalCompressionFact>(412),
                                  Flag<C, &C::GetTotalCompressionCheck, &C::SetTotalCompressionCheck>(413),
                                  Flag<C, &C::GetRAD, &C::SetRAD>(414),
                                  Flag<C, &C::GetRADThreshCheck, &C::SetRADThreshCheck>(415),
                                  Flag<C, &C::GetRADLimitCheck, &C::SetRADLimitCheck>(416),
                                  Flag<C, &C::GetPeakFlexTensStrain, &C::SetPeakFlexTensStrain>(417),
                              });
        return all;
    }();
    return columns;
}

void PopulateBuildingTree(const InsertItem& insert)
{
    for (const auto& column : BuildingColumns())
    {
        // Each column becomes a root item, with no group above it. LoadBuildingTree and
        // StoreBuildingTree rely on this, as they look at roots and skip those that have children.
        insert(Pellar::CTreeState::kNone, ExportText(column.textId));
    }
}

void LoadBuildingTree(Pellar::CTreeState& tree, const CBDAExportItems& choice)
{
    for (Item item : tree.GetRoots())
    {
        if (tree.HasChildren(item))
        {
            continue;
        }
        for (const auto& column : BuildingColumns())
        {
            // The loop has no early exit, so an item is ticked if any column with its text is on.
            if (ExportText(column.textId) == tree.GetText(item) && column.get(choice))
            {
                // Ticks are set and not cleared here: a column that is off leaves its item as it
                // was. The tree should therefore start unticked, or old ticks would survive the
                // load.
                tree.SetCheck(item, true);
            }
        }
    }
}

void StoreBuildingTree(const Pellar::CTreeState& tree, CBDAExportItems& choice)
{
    for (Item item : tree.GetRoots())
    {
        if (tree.HasChildren(item))
        {
            continue;
        }
        for (const auto& column : BuildingColumns())
        {
            if (ExportText(column.textId) == tree.GetText(item))
            {
                // Unlike the load, this writes both states, so unticking an item turns its flag
                // off. Flags whose text matches no childless root keep their former value.
                column.set(choice, tree.GetCheck(item));
            }
        }
    }
}

void PopulateUtilityTree(const InsertItem& insert)
{
    // The group ids used here are the ones LoadUtilityTree and StoreUtilityTree compare against,
    // so a group added here needs a branch in both.
    InsertGroup(insert, kDisplacementsGroup, DisplacementColumns());
    InsertGroup(insert, kPulloutsGroup, PulloutRotationColumns());
    InsertGroup(insert, kStrainsGroup, StrainColumns());
}

template <class Choice>
void LoadGroup(Pellar::CTreeState& tree, Item group, const Choice& choice,
               const std::vector<SColumn<Choice>>& columns)
{
    for (Item child : tree.GetChildren(group))
    {
        if (tree.HasChildren(child))
        {
            continue;
        }
        // The search covers the columns of this group alone, so the same text, such as a name or a
        // coordinate, can stand under all three groups and still reach the right record.
        const SColumn<Choice>* column = FirstMatch(tree.GetText(child), columns);
        if (column && column->get(choice))
        {
            tree.SetCheck(child, true);
            // One chosen leaf is enough to tick the group: with flags off, on, off the second leaf
            // and the group are ticked. If no leaf is chosen, the group's check stays as it was.
            tree.SetCheck(group, true);
        }
    }
}

template <class Choice>
void StoreGroup(const Pellar::CTreeState& tree, Item group, Choice& choice,
                const std::vector<SColumn<Choice>>& columns)
{
    for (Item child : tree.GetChildren(group))
    {
        if (tree.HasChildren(child))
        {
            continue;
        }
        if (const SColumn<Choice>* column = FirstMatch(tree.GetText(child), columns))
        {
            // The leaves alone decide what is stored; the group's own check is not read. A flag
            // without a matching leaf is left alone, so the record is updated in place and not
            // reset.
            column->set(choice, tree.GetCheck(child));
        }
    }
}

void LoadUtilityTree(Pellar::CTreeState& tree, const SExportColumnChoices& choices)
{
    for (Item group : tree.GetRoots())
    {
        // Groups are recognised by their text and not by their position, so their order in the
        // tree does not matter and a root with some other text is passed over.
        const std::string& text = tree.GetText(group);
        if (text == ExportText(kDisplacementsGroup))
        {
            LoadGroup(tree, group, choices.disps, DisplacementColumns());
        }
        if (text == ExportText(kPulloutsGroup))
        {
            LoadGroup(tree, group, choices.pullouts, PulloutRotationColumns());
        }
        if (text == ExportText(kStrainsGroup))
        {
            LoadGroup(tree, group, choices.strains, StrainColumns());
        }
    }
}

void StoreUtilityTree(const Pellar::CTreeState& tree, SExportColumnChoices& choices)
{
    for (Item group : tree.GetRoots())
    {
        const std::string& text = tree.GetText(group);
        if (text == ExportText(kDisplacementsGroup))
        {
            // The text picks both the record and its column table, and the two must belong
            // together. A group missing from the tree leaves its record unchanged.
            StoreGroup(tree, group, choices.disps, DisplacementColumns());
        }
        if (text == ExportText(kPulloutsGroup))
        {
            StoreGroup(tree, group, choices.pullouts, PulloutRotationColumns());
        }
        if (text == ExportText(kStrainsGroup))
        {
            StoreGroup(tree, group, choices.strains, StrainColumns());
        }
    }
}

// The template bodies stand in this source file, so code elsewhere can link only to the versions
// instantiated here. A further utility record would need its own LoadGroup and StoreGroup lines;
// buildings need none, having their own functions.
template void LoadGroup(Pellar::CTreeState&, Item, const CUDAExportCSVDisps&,
                        const std::vector<SColumn<CUDAExportCSVDisps>>&);
template void LoadGroup(Pellar::CTreeState&, Item, const CUDAExportCSVPR&,
                        const std::vector<SColumn<CUDAExportCSVPR>>&);
template void LoadGroup(Pellar::CTreeState&, Item, const CUDAExportCSVStrains&,
                        const std::vector<SColumn<CUDAExportCSVStrains>>&);
template void StoreGroup(const Pellar::CTreeState&, Item, CUDAExportCSVDisps&,
                         const std::vector<SColumn<CUDAExportCSVDisps>>&);
template void StoreGroup(const Pellar::CTreeState&, Item, CUDAExportCSVPR&,
                         const std::vector<SColumn<CUDAExportCSVPR>>&);
template void StoreGroup(const Pellar::CTreeState&, Item, CUDAExportCSVStrains&,
                         const std::vector<SColumn<CUDAExportCSVStrains>>&);

} // namespace Groundel::Export
