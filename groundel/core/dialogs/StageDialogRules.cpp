/*
 * Checks the entries of the stage and stage-property dialogs, and turns a stored stage property
 * into editable fields and back. The constructor copies the record, fills the fields and remembers
 * which stage was chosen at the start; Record later builds a fresh property from the edited
 * fields. Call Check before Record, which parses the texts without testing whether they are valid.
 * The logic object holds the units by reference, so they must outlive it.
 */
#include "groundel/core/dialogs/StageDialogRules.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/BasicList.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

namespace Groundel::Dialogs
{

namespace
{

// Parses into a throwaway list, so only the success of the parse counts and nothing is kept.
bool ReadsAsList(const std::string& text)
{
    Tarvex::Data::CBasicList list;
    return list.SetString(text, 0);
}

std::string InvalidList(const std::string& caption)
{
    return "'" + caption + "' contains an invalid list.\n\n" + kListForm;
}

std::string BlankEntry(const std::string& caption)
{
    return "A blank entry is not acceptable for '" + caption + "'.";
}

} // namespace

std::optional<SCheckFailure> CheckStageDialog(const SStageDialogData& data)
{
    if (data.name.empty())
    {
        return SCheckFailure{BlankEntry("Name"), kIdStageName};
    }
    const struct
    {
        const std::string& text;
        const char* caption;
        int id;
    } lists[] = {{data.tunnels, "Tunnels", kIdStageTunnels},
                 {data.polygonal, "Polygonal Excavations", kIdStagePolygonal},
                 {data.circular, "Circular Excavations", kIdStageCircular},
                 {data.importedSets, "Imported Displacement Sets", kIdStageImportedSets}};
    // Stops at the first bad list, so the order of the table decides which message and control the
    // user gets when several are wrong.
    for (const auto& l : lists)
    {
        if (!ReadsAsList(l.text))
        {
            return SCheckFailure{InvalidList(l.caption), l.id};
        }
    }
    return std::nullopt;
}

CStagePropertyDialogLogic::CStagePropertyDialogLogic(int n, const GroundelData& model, const Tarvex::Data::CUnit& units)
    : m_units(units)
{
    // Numbers are 1-based; outside the range m_property stays default constructed, which is how a
    // new property opens.
    if (n >= 1 && n <= model.NumStageProperties())
    {
        m_property = model.GetStageProperty(n);
    }
    ref = fmt::sprintf("%i", n);
    m_stageEntries = StageEntriesOf(model);
    const int stage = m_property.GetStage();
    // A single entry is chosen whatever stage is stored. Otherwise a stage outside the list leaves
    // stagePosition at -1, as stage 7 does among five entries.
    if (m_stageEntries.size() == 1)
    {
        stagePosition = 0;
    }
    else if (stage >= 1 && stage <= static_cast<int>(m_stageEntries.size()))
    {
        stagePosition = stage - 1;
    }
    // Record needs this to tell a stage that could not be shown at opening from a choice cleared
    // later.
    m_startPosition = stagePosition;
    elementType = m_property.GetElementType();
    tunnelProperty = m_property.GetTunnelProperty();
    excavationProperty = m_property.GetExcavationProperty();
    refs = m_property.GetRefs().String();
    m_property.GetValuesAsString(values, units);
}

std::vector<std::string> CStagePropertyDialogLogic::StageEntriesOf(const GroundelData& model)
{
    std::vector<std::string> entries;
    for (int k = 1; k <= model.NumStages(false, false); ++k)
    {
        std::string text;
        model.GetStageDescription(text, k, false, false);
        entries.push_back(text);
    }
    // Keeps the list from being empty; the constructor then selects position 0 and Record stores
    // stage 1.
    if (entries.empty())
    {
        entries.emplace_back("1");
    }
    return entries;
}

std::vector<std::string> CStagePropertyDialogLogic::ElementTypeEntries()
{
    std::vector<std::string> entries;
    for (unsigned id : CStageProperty::ELEMENT_TYPE_STRING_IDS)
    {
        entries.push_back(ServeString(id));
    }
    return entries;
}

std::vector<std::string> CStagePropertyDialogLogic::TunnelPropertyEntries()
{
    return {ServeString(CStageProperty::TUNNEL_PROPERTY_STRING_IDS[0])};
}

std::vector<std::string> CStagePropertyDialogLogic::ExcavationPropertyEntries()
{
    return {ServeString(CStageProperty::EXCAVATION_PROPERTY_STRING_IDS[0])};
}

std::string CStagePropertyDialogLogic::UnitLabel() const
{
    // A scratch property derives the dimension from the current choices, not from the stored
    // record, so the label reflects unsaved edits.
    CStageProperty p;
    p.SetElementType(static_cast<CStageProperty::EElementType>(elementType));
    p.SetTunnelProperty(static_cast<CStageProperty::ETunnelProperty>(tunnelProperty));
    p.SetExcavationProperty(static_cast<CStageProperty::EExcavationProperty>(excavationProperty));
    const int dimension = p.GetDimension();
    return dimension == Tarvex::dimNone ? std::string() : m_units.Label(dimension, false, false);
}

std::optional<SCheckFailure> CStagePropertyDialogLogic::Check() const
{
    if (refs.empty())
    {
        return SCheckFailure{BlankEntry("Element Refs."), kIdPropertyRefs};
    }
    if (!ReadsAsList(refs))
    {
        return SCheckFailure{InvalidList("Ref(s)"), kNoFocusMove};
    }
    if (values.empty())
    {
        return SCheckFailure{BlankEntry("Value(s)"), kIdPropertyValues};
    }
    if (!CStageProperty::CheckValuesAsString(values))
    {
        return SCheckFailure{kValuesForm, kIdPropertyValues};
    }
    return std::nullopt;
}

CStageProperty CStagePropertyDialogLogic::Record() const
{
    CStageProperty p;
    // Position 2 is stored as stage 3. With no position, a stored stage 7 that five entries could
    // not show is carried over; a choice cleared after opening leaves the new property's default
    // stage.
    if (stagePosition >= 0)
    {
        p.SetStage(stagePosition + 1);
    }
    else if (m_startPosition < 0)
    {
        p.SetStage(m_property.GetStage());
    }
    p.SetElementType(static_cast<CStageProperty::EElementType>(elementType));
    p.SetTunnelProperty(static_cast<CStageProperty::ETunnelProperty>(tunnelProperty));
    p.SetExcavationProperty(static_cast<CStageProperty::EExcavationProperty>(excavationProperty));
    p.SetRefs(Tarvex::Data::CBasicList(refs, 0));
    p.SetValuesAsString(values, m_units);
    return p;
}

} // namespace Groundel::Dialogs
