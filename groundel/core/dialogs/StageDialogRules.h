#pragma once

// What the stage and stage-property dialogs do apart from their windows: the texts they show,
// which property list and unit they show for an element type, and the checks of their OK.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/dialogs/RecordChecks.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundelcal/sources/StageProperty.h"

#include <optional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// The list-form message that follows every invalid-list message.
inline constexpr const char* kListForm = "Lists must take the form: \"1 11 12 to 72\"; \"all\"; or \"none\".";
inline constexpr const char* kValuesForm =
    "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\"";

// Control ids; those from 0x8000 go without their top bit, as the commands do.
// The stage dialog:
inline constexpr int kIdStageRef = 31657;
inline constexpr int kIdStageName = 31656;
inline constexpr int kIdStageTunnels = 1068;
inline constexpr int kIdStagePolygonal = 1069;
inline constexpr int kIdStageCircular = 1070;
inline constexpr int kIdStageImportedSets = 1071;
// Control ids of the stage-property dialog.
inline constexpr int kIdPropertyRef = Cmd::WxId(33343);
inline constexpr int kIdPropertyStage = 1077;
inline constexpr int kIdPropertyElementType = 1079;
inline constexpr int kIdPropertyRefs = Cmd::WxId(33344);
inline constexpr int kIdPropertyTunnel = 1076;
inline constexpr int kIdPropertyExcavation = 1078;
inline constexpr int kIdPropertyValues = Cmd::WxId(49882);
inline constexpr int kIdPropertyUnit = Cmd::WxId(33345);
// A failure that leaves the focus where it is.
inline constexpr int kNoFocusMove = -1;

// The first failing check of the stage dialog's OK.
std::optional<SCheckFailure> CheckStageDialog(const SStageDialogData& data);

class CStagePropertyDialogLogic
{
public:
    // Stage property n of the model, or a default one when n is past the last.
    CStagePropertyDialogLogic(int n, const GroundelData& model, const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string refs;
    std::string values;
    int stagePosition = -1; // 0-based; -1: no entry chosen
    int elementType = 0;
    int tunnelProperty = 0;
    int excavationProperty = 0;

    const std::vector<std::string>& StageEntries() const { return m_stageEntries; }
    // Entry k names stage index k, the smoothed runs included; "1" alone without stages.
    static std::vector<std::string> StageEntriesOf(const GroundelData& model);
    static std::vector<std::string> ElementTypeEntries();
    static std::vector<std::string> TunnelPropertyEntries();
    static std::vector<std::string> ExcavationPropertyEntries();
    bool TunnelPropertyShown() const { return elementType == CStageProperty::TUNNEL; }
    bool ExcavationPropertyShown() const { return !TunnelPropertyShown(); }
    // The unit after the values: the property's dimension's unit, blank for none.
    std::string UnitLabel() const;

    // The first failing check of OK (focus kNoFocusMove when it stays).
    std::optional<SCheckFailure> Check() const;
    // The record the wizard stores. A stage left unchosen keeps a stored stage that the list
    // could not show; otherwise it is -1.
    CStageProperty Record() const;

private:
    const Tarvex::Data::CUnit& m_units;
    CStageProperty m_property;
    int m_startPosition = -1;
    std::vector<std::string> m_stageEntries;
};

} // namespace Groundel::Dialogs
