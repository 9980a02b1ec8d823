// The input cursors' pictures as the window loads them: every id the view sets has a picture
// that decodes to 32x32 with a clear background, and its hot spot is on what is drawn.

#include "groundel/core/view3d/InputCursors.h"
#include "groundel/core/view3d/InputModes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Groundel::View3D;

namespace
{

struct SDecoded
{
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
    int Alpha(int x, int y) const { return rgba.get()[(y * width + x) * 4 + 3]; }
};

SDecoded Decode(std::span<const unsigned char> png)
{
    SDecoded d;
    int channels = 0;
    d.rgba.reset(stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.width, &d.height, &channels, 4));
    return d;
}

} // namespace

TEST(InputCursors, EveryCursorOfTheViewHasAPictureWithItsHotSpotOnTheDrawing)
{
    // The 3D view's input cursors and the plan view's annotate cursor (217).
    const std::set<int> used{217, 332, 333, 334, 335, 336, 337, 338, 385, 445, 31107, 31129, 31141, 33306};
    std::set<int> listed;
    std::set<std::string_view> files;
    for (const SInputCursor& c : InputCursors())
    {
        SCOPED_TRACE(c.file);
        listed.insert(c.id);
        files.insert(c.file);
        EXPECT_EQ(FindInputCursor(c.id), &c);
        const SDecoded picture = Decode(CursorPicture(c.file));
        ASSERT_NE(picture.rgba, nullptr) << stbi_failure_reason();
        EXPECT_EQ(picture.width, kCursorSize);
        EXPECT_EQ(picture.height, kCursorSize);
        ASSERT_TRUE(c.hotX >= 0 && c.hotX < picture.width && c.hotY >= 0 && c.hotY < picture.height);
        // The point that clicks is drawn, so the user sees where it is.
        EXPECT_EQ(picture.Alpha(c.hotX, c.hotY), 255);
        // A clear background: corners away from the drawing show the scene through.
        EXPECT_EQ(picture.Alpha(kCursorSize - 1, 0), 0);
    }
    EXPECT_EQ(listed, used);
    EXPECT_EQ(files.size(), listed.size()) << "two cursors share a picture";
    EXPECT_EQ(FindInputCursor(0), nullptr);
    EXPECT_TRUE(CursorPicture("no-such-cursor.png").empty());
}

TEST(InputCursors, ThePointerShowsTheModeAndAVertexItCanMove)
{
    struct SCase
    {
        int element, mode;
        bool vertex;
        int id;
    };
    const SCase cases[] = {
        {kElementSelecting, kModeTunnel, true, 445},
        {kElementNone, kModeRotate, false, 338},
        {kElementNone, kModeTunnel, false, 0},
        {kElementEntering, kModeTunnel, false, 332},
        {kElementEntering, kModeTunnel, true, 31107},
        {kElementEntering, kModeGenericBuilding, false, 385},
        {kElementEntering, kModeSpecificUtility, false, 31129},
        {kElementEntering, kModeRailTrack, false, 33306},
        {kElementEntering, kModeDisplacementPolyline, false, 0},
    };
    for (const SCase& k : cases)
    {
        EXPECT_EQ(InputCursorId(k.element, k.mode, k.vertex), k.id) << k.element << " " << k.mode << " " << k.vertex;
    }
    // Every mode's cursor has its picture.
    for (int mode = kModeRotate; mode <= kModeRailTrack; ++mode)
    {
        if (const int id = InputCursorId(kElementEntering, mode, false))
        {
            EXPECT_NE(FindInputCursor(id), nullptr) << mode;
        }
    }
}
