#include "GuiTestSupport.h"

#include "TestPaths.h"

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

} // namespace GroundelGuiTest
