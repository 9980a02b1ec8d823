#include "groundel/core/dialogs/ExcavationEditFlow.h"

#include <fmt/printf.h>

namespace Groundel::Dialogs
{

SExcavationControls ExcavationControls(bool empty, bool single, bool surfaceOnly, bool applyChecked)
{
    SExcavationControls c;
    // A dialog opened on one excavation (drawn in a view, say) edits that one alone.
    c.add = !single;
    c.copy = c.remove = c.names = !empty && !single;
    c.rename = c.values = !empty;
    c.applyToLevel = surfaceOnly;
    c.level = surfaceOnly && applyChecked;
    return c;
}

void ShowNameExists(const std::string& name)
{
    Tarvex::TvWin::MessageBox(fmt::sprintf(kNameExists, name), Tarvex::TvWin::kOk);
}

} // namespace Groundel::Dialogs
