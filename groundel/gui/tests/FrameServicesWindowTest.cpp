// The windows below the application reach it and its main frame only through their small
// interface: the running program answers it with its own preferences, documents and frame.

#include "groundel/core/program/AppServices.h"
#include "groundel/testsupport/GuiTestSupport.h"

#include <wx/statusbr.h>

#include <gtest/gtest.h>

TEST(FrameServicesWindow, AnswersTheWindowsBelowIt)
{
    GroundelGuiTest::CProgramSession program("frameservices");
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    CGroundelApp& app = wxGetApp();

    Groundel::IApplication* application = Groundel::Application();
    ASSERT_EQ(application, static_cast<Groundel::IApplication*>(&app));
    EXPECT_EQ(&application->Preferences(), &app.Preferences());
    EXPECT_EQ(&application->DefaultUnits(), &app.DefaultUnits());
    EXPECT_EQ(application->DocManager(), app.DocManager());
    EXPECT_FALSE(application->AutomationRun());

    Groundel::IMainWindow* window = Groundel::MainWindow();
    ASSERT_EQ(window, static_cast<Groundel::IMainWindow*>(&frame));
    EXPECT_EQ(window->ActiveDocument(), frame.ActiveDocument());

    // The status text goes to the frame's first field and comes back from it.
    window->ShowStatus("Contouring 3 of 7");
    ASSERT_NE(frame.GetStatusBar(), nullptr);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(0), "Contouring 3 of 7");
    EXPECT_EQ(window->StatusShown(), "Contouring 3 of 7");

    window->ShowContextCategory(33480, true);
    EXPECT_TRUE(frame.ContextCategoryShown(33480));
    window->ShowContextCategory(33480, false);
    EXPECT_FALSE(frame.ContextCategoryShown(33480));
}
