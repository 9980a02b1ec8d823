// An imported drawing seen where the user looks for it: the 3D view of the twin-tunnels sample,
// whose stored settings hide background data, after Import DXF; pictures under <build>/screenshots.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{
// Imports a small DXF drawing into a document, opens the 3D view and counts pixels near one grey
// in its snapshots to tell whether the background data is drawn. The class installs itself as the
// dialog factory for as long as it lives, so the import gets a zero shift without a user, and its
// destructor puts the former factory back. It must therefore exist before the import command runs.
// The test takes one snapshot after the import and one with background data switched off, and
// saves both as pictures.
class CNoTranslation : public Groundel::Tables::IRecordDialogFactory
{
public:
    CNoTranslation() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CNoTranslation() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool EditTranslate(Groundel::Dialogs::CTranslateLogic& d, const std::string&) override
    {
        d.Values() = {0, 0, 0};
        return true;
    }
    void ShowBackgroundEntity(int, const Tarvex::Data::CDXFData&, const Tarvex::Data::CUnit&, int) override {}

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};

// Pixels of the drawing's grey (205 on every channel, give or take the blending).
int GreyPixels(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Each comparison adds 1 or 0, and all three channels must lie within 199 to 211:
            // (205, 200, 211) counts, (205, 205, 212) does not.
            n += std::abs(r - 205) <= 6 && std::abs(g - 205) <= 6 && std::abs(b - 205) <= 6;
        }
    return n;
}

// Hands the image back so that a snapshot can be saved and counted in one expression.
wxImage Save(wxImage image, const char* name)
{
    // SaveFile needs a registered PNG handler; the check keeps a second call from adding another.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    fs::create_directories(GROUNDEL_SCREENSHOT_DIR);
    image.SaveFile((fs::path(GROUNDEL_SCREENSHOT_DIR) / name).string(), wxBITMAP_TYPE_PNG);
    return image;
}
} // namespace

TEST(BackgroundDrawingWindow, AnImportedDrawingIsDrawnIn3D)
{
    GroundelGuiTest::CProgramSession session("background-drawing",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    // A kerb line across the tunnels and a long polyline beside them.
    const fs::path drawing = session.Home() / "kerbs.dxf";
    {
        // The inner block destroys the stream, so the text is flushed and the file closed before
        // the import reads it.
        std::ofstream out(drawing);
        // Group codes 10, 20, 30 hold a line's start and 11, 21, 31 its end. The two lines cross
        // at (100, 0, 100).
        out << "0\nSECTION\n2\nENTITIES\n"
               "0\nLINE\n8\nKerbs\n10\n20.0\n20\n-60.0\n30\n100.0\n11\n180.0\n21\n60.0\n31\n100.0\n"
               "0\nLINE\n8\nKerbs\n10\n20.0\n20\n60.0\n30\n100.0\n11\n180.0\n21\n-60.0\n31\n100.0\n"
               "0\nENDSEC\n0\nEOF\n";
    }
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CNoTranslation dialogs;
    // Queued before the command, which takes its file name from the scripted prompts.
    prompts.QueuePath(drawing.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    PumpEvents({}, 400);
    ASSERT_EQ(doc->Data().GetDXFData().NumTotalData(), 2);

    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = nullptr;
    // Stays null if no 3D view opened; with several, the last one in the list is used.
    for (Tarvex::TvWin::ITarvexView* v : doc->Views().Views())
        if (auto* g = dynamic_cast<C3DGraphics*>(v))
            view = g;
    ASSERT_NE(view, nullptr);
    const wxImage in3d = Save(view->Snapshot(900, 600), "background-drawing-3d.png");
    EXPECT_GT(GreyPixels(in3d), 200);

    // The switch the user turns it off with still holds.
    doc->Data().GetGraphicSettings().SetBackgroundData(0);
    doc->SendHint(200030);
    PumpEvents({}, 300);
    // Exactly zero also shows that nothing else in the scene falls in the grey band, so the
    // earlier count came from the drawing.
    EXPECT_EQ(GreyPixels(Save(view->Snapshot(900, 600), "background-drawing-3d-off.png")), 0);
}
