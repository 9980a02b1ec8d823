// Camera maths against hand calculations.

#include "pellar/tv3d/Camera.h"

#include "FakeGl.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tv3D;

namespace
{
// The fake GL is declared first so that it is constructed before the camera and destroyed after
// it.
struct CameraTest : ::testing::Test
{
    Testing::FakeGl gl;
    Camera cam{"default"};
};
} // namespace

TEST_F(CameraTest, StartsPerspectiveAtTheFixedMatrix)
{
    // The start offset of (-2, -2, 2) from the target has length sqrt(12), about 3.464. Zoom is
    // the square root of that distance, about 1.861.
    EXPECT_NEAR(cam.zoom, std::sqrt(std::sqrt(12.0f)), 1e-6);
    EXPECT_EQ(cam.width, 640.0f);
    // The angle is pi/8, half of a 45 degree field of view. The depth terms below match near 0.01
    // and far 500: 500.01 / 499.99 = 1.00004.
    const float t = std::tan(0.3926991f);
    EXPECT_FLOAT_EQ(cam.projection[0][0], 1.0f / (640.0f / 480.0f * t));
    EXPECT_FLOAT_EQ(cam.projection[1][1], 1.0f / t);
    EXPECT_FLOAT_EQ(cam.projection[2][2], -1.00004f);
    EXPECT_FLOAT_EQ(cam.projection[2][3], -1.0f);
    EXPECT_FLOAT_EQ(cam.projection[3][2], -0.0200004f);
    EXPECT_FLOAT_EQ(cam.projection[3][3], 0.0f);

    // One bad dimension rejects the whole call, so the valid height of 600 is not taken either.
    cam.SetViewport(-1, 600);
    EXPECT_EQ(cam.width, 640.0f);
    EXPECT_EQ(cam.height, 480.0f);

    // With no distance between eye and target, zoom falls back to 1 instead of the root of zero.
    cam.eye = cam.target;
    EXPECT_EQ(cam.Update(), 0.0f);
    EXPECT_EQ(cam.zoom, 1.0f);
}

TEST_F(CameraTest, ViewportCoversTheDevicePixelsOfAHighDensityDisplay)
{
    cam.SetViewport(300, 200);
    EXPECT_EQ(gl.viewport, (std::pair<int, int>{300, 200}));
    const glm::mat4 projection = cam.projection;
    cam.pixelRatio = 2.0f;
    cam.SetViewport(300, 200);
    EXPECT_EQ(gl.viewport, (std::pair<int, int>{600, 400}));
    EXPECT_EQ(cam.width, 300.0f) << "window pixels, as the mouse gives them";
    EXPECT_EQ(cam.projection, projection);
    // The device size follows the ratio at once, without another SetViewport: 300 * 1.5 = 450.
    cam.pixelRatio = 1.5f;
    EXPECT_EQ(cam.DeviceWidth(), 450);
    EXPECT_EQ(cam.DeviceHeight(), 300);
}

TEST_F(CameraTest, ZoomStepsStopAtTheFloorWithoutMoving)
{
    // A step of -0.25 takes a quarter off: 0.3 becomes 0.225, below the floor of 0.25, so zoom is
    // clamped and Navigate returns false.
    cam.zoom = 0.3f;
    const glm::vec3 eye = cam.eye;
    // Clears viewStale first, so that the check below shows that Navigate did not set it.
    cam.GetViewMatrix();
    EXPECT_FALSE(cam.Navigate(0, 0, -0.25f, 0));
    EXPECT_EQ(cam.zoom, 0.25f);
    EXPECT_EQ(cam.eye, eye);
    EXPECT_FALSE(cam.viewStale);

    // Zoom was set by hand and no longer matches the unmoved eye; Update derives it from the
    // distance again. The step of 0.5 then scales zoom by 1.5 and the distance by 1.5 squared,
    // 2.25.
    cam.Update();
    const float distance = glm::distance(cam.eye, cam.target);
    EXPECT_TRUE(cam.Navigate(0, 0, 0.5f, 0));
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), distance * 2.25f, 1e-4);
}

TEST_F(CameraTest, OrbitKeepsTheDistanceAndPanKeepsTheDirection)
{
    const float distance = glm::distance(cam.eye, cam.target);
    for (int i = 0; i < 10; ++i)
    {
        cam.Navigate(13.0f, -7.0f, 0.0f, 0);
        EXPECT_NEAR(glm::distance(cam.eye, cam.target), cam.zoom * cam.zoom, 1e-4);
    }
    // The tolerance is wider than inside the loop because ten steps add up their rounding.
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), distance, 1e-3);
    EXPECT_EQ(cam.target, glm::vec3(0.0f));

    const glm::vec3 direction = glm::normalize(cam.target - cam.eye);
    cam.Navigate(50.0f, 20.0f, 0.0f, 1);
    EXPECT_NEAR(glm::distance(glm::normalize(cam.target - cam.eye), direction), 0.0f, 1e-5);
    EXPECT_GT(glm::length(cam.target), 0.01f);

    // A yaw of pi/2 about +Z from (-2, -2, 2) looking at the origin.
    Camera turn("turn");
    // Orbiting turns one radian per 100 pixels. A quarter turn maps (x, y) to (-y, x), so (-2, -2)
    // becomes (2, -2).
    turn.Navigate(100.0f * 1.5707964f, 0.0f, 0.0f, 0);
    EXPECT_NEAR(turn.eye.x, 2.0f, 1e-4);
    EXPECT_NEAR(turn.eye.y, -2.0f, 1e-4);
    EXPECT_NEAR(turn.eye.z, 2.0f, 1e-4);
}

TEST_F(CameraTest, PlanModePansAndMapsTheScreen)
{
    cam.SetOrtho2D(800, 400);
    cam.eye = {5, 5, 10};
    cam.target = {5, 5, 0};
    cam.Update();
    const glm::vec3 eye = cam.eye, target = cam.target;
    for (const int mode : {0, 1})
    {
        // Both modes start from the same place, so the differences below measure a single step.
        cam.eye = eye;
        cam.target = target;
        cam.Navigate(40.0f, 20.0f, 0.0f, mode);
        // World units per pixel: the 800 pixels span twice the zoom, so a zoom of 4 gives 0.01 and
        // 40 pixels move 0.4. Y changes sign because screen rows count downwards.
        const float k = 2.0f * cam.zoom / 800.0f;
        EXPECT_FLOAT_EQ(cam.eye.x - eye.x, 40.0f * k);
        EXPECT_FLOAT_EQ(cam.target.y - target.y, -20.0f * k);
        EXPECT_EQ(cam.eye.z, 10.0f);
        EXPECT_EQ(cam.target.z, 0.0f);
    }
    const glm::vec2 centre = cam.ScreenToWorld2D(400, 200);
    EXPECT_FLOAT_EQ(centre.x, cam.target.x);
    EXPECT_FLOAT_EQ(centre.y, cam.target.y);
    const glm::vec2 corner = cam.ScreenToWorld2D(0, 0);
    EXPECT_FLOAT_EQ(corner.x, cam.target.x - cam.zoom);
    // Half the height is zoom * 400 / 800, and the screen's top edge has the larger world y.
    EXPECT_FLOAT_EQ(corner.y, cam.target.y + cam.zoom * 0.5f);
}

TEST_F(CameraTest, OrthographicExtentFollowsTheZoom)
{
    cam.SetOrtho(400, 400);
    cam.zoom = 8.0f;
    // Zoom is written directly here, so the flag must be set by hand for GetViewMatrix to rebuild
    // the projection.
    cam.viewStale = true;
    cam.GetViewMatrix();
    const float wide = 1.0f / cam.projection[0][0];
    cam.zoom = 4.0f;
    cam.viewStale = true;
    cam.GetViewMatrix();
    EXPECT_FLOAT_EQ(1.0f / cam.projection[0][0], wide / 2.0f);
    EXPECT_FLOAT_EQ(wide, 8.0f);
    // These depth terms match a near plane at -10 and a far plane at 50000, so geometry up to 10
    // units behind the eye is still drawn.
    EXPECT_FLOAT_EQ(cam.projection[2][2], -2.0f / 50010.0f);
    EXPECT_FLOAT_EQ(cam.projection[3][2], -49990.0f / 50010.0f);
}

TEST_F(CameraTest, FitSphereFramesTheSphere)
{
    // The eye's position gives the viewing direction; FitSphere then sets the distance, here 15
    // for a radius of 5.
    cam.eye = {10, 0, 1};
    cam.FitSphere({10, 0, 0}, 5.0f);
    EXPECT_EQ(cam.target, glm::vec3(10, 0, 0));
    EXPECT_NEAR(glm::distance(cam.eye, cam.target), 15.0f, 1e-4);
    cam.SetOrtho(-1, -1);
    cam.FitSphere({10, 0, 0}, 3.0f);
    EXPECT_FLOAT_EQ(cam.zoom, 2.0f);
}
