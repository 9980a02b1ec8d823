#pragma once

// Every command of the main window once: its id, label, tips, icon, keys, help topic, kind,
// owner and the rule that enables and checks it. The ribbon, the menus, the key bindings, the
// classic tool bars, the update passes and the dispatch all read this table, so a command's
// behaviour is written in one row. Kept free of the toolkit so it is checked without a display.

#include "groundel/core/commands/CommandRules.h"
#include "groundel/core/ids/Commands.h"

#include <array>
#include <optional>
#include <vector>

namespace Groundel
{

// ---- keys
enum EKeyModifier
{
    kKeyPlain = 0,
    kKeyCtrl = 1,
    kKeyShift = 2,
};
enum ESpecialKey
{
    kKeyInsert = 0x10000,
    kKeyDelete,
    kKeyF1,
    kKeyF6,
    kKeyNumpad1, // ... to kKeyNumpad1 + 8
};
struct SKey
{
    int modifiers = kKeyPlain;
    int key = 0; // an upper-case letter, or an ESpecialKey; 0 for none
};

// How a command shows on the ribbon, in menus and on tool bars.
enum class ECommandKind
{
    kButton,
    kToggle, // carries a check mark that its rule, or its view, sets
    kRadio,  // one of a set, the current one marked
    kGroup,  // drops down a menu (of other rows, or of choices of its own)
};

// Who does the work. The frame dispatches its own and the application's commands; the others
// go to the view in front, and the document's to the active document when no view takes them.
enum class ECommandOwner
{
    kFrameOwns,
    kViewOwns,
    kDocumentOwns,
    kApplicationOwns,
};

// How the command shows while no model is open.
enum class EWithoutModel
{
    kDefaultWithoutModel, // the toolkit's default: a command with a handler shows enabled
    kOffWithoutModel,     // disabled: the command works on a model
    kRuleWithoutModel,    // its rule decides (explorers, tool bars, looks)
};

// The state a command shows; the id lets one rule serve a set (the looks).
using FCommandRule = SCommandState (*)(int id, const SFrameFacts& facts);

struct SCommand
{
    int id = 0;
    // The text the ribbon, menus and tool bars show; "&" marks the access key a menu underlines
    // ("Save &As"), buttons show it without (FrameLayout.h: PlainText).
    const char* label = "";
    ECommandKind kind = ECommandKind::kButton;
    ECommandOwner owner = ECommandOwner::kFrameOwns;
    EWithoutModel withoutModel = EWithoutModel::kDefaultWithoutModel;
    FCommandRule rule = nullptr; // none: the framework's default (or the owning view's handler)
    int helpTopic = 0;           // the help book's topic of the window the command opens, 0 none
    const char* icon = "";       // the toolkit's stock picture, "" for the drawn initials
    const char* tip = "";        // tool tip of a drop-down group
    const char* prompt = "";     // "status line\ntool tip", or a status line that is its own tip
    std::array<SKey, 2> keys{};
};

const std::vector<SCommand>& CommandTable();
// The row of a command id, or null.
const SCommand* FindCommand(int id);
// The row whose wx id (WxId) is `wxId`, or null; no two rows share one.
const SCommand* FindCommandByWxId(int wxId);
// Whether the command's ribbon element, menu item and tool carry a check or radio mark.
bool ShowsCheckMark(int id);

// What the view in front tells the main frame's ribbon: the context page it wants shown
// (Cmd::kView3DContext, Cmd::kView2DContext, or 0 for none) and the font scale (percent) its
// Quick Font list ticks, when the view has one.
class IRibbonClient
{
public:
    virtual int RibbonContext() const = 0;
    virtual std::optional<int> RibbonFontPercent() const { return std::nullopt; }

protected:
    ~IRibbonClient() = default;
};

} // namespace Groundel
