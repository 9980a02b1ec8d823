// One toolkit start for every window test of this program.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>

namespace
{
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("GDK_BACKEND", "x11", 0); // GLX is what the views' OpenGL needs
        static int argc = 1;
        static char name[] = "vistane_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);
} // namespace
