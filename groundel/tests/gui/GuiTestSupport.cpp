/*
 * Gives the window tests their paths and opens tables through the menu commands, so a test meets a
 * view as a user would.
 */
#include "GuiTestSupport.h"

#include "TestPaths.h"

#include "groundel/app/CommandIds.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/tables/gui/TableGridView.h"

namespace GroundelGuiTest
{

std::filesystem::path ScreenshotDir()
{
    return GROUNDEL_SCREENSHOT_DIR;
}

std::string ExampleModel(const std::string& file)
{
    return (std::filesystem::path(GROUNDEL_EXAMPLES_DIR) / file).string();
}

// Null if, after 600 ms of events, the slot of that class holds no table view.
Groundel::Tables::CTableGridView* OpenTableByCommand(const CProgramSession& session, int command,
                                                     const char* viewClass)
{
    session.Command(Groundel::Cmd::WxId(command));
    PumpEvents({}, 600);
    return dynamic_cast<Groundel::Tables::CTableGridView*>(
        session.Doc()->Views().FindSlot(Groundel::SlotOfView(viewClass)));
}

} // namespace GroundelGuiTest
