#pragma once

#include <glm/glm.hpp>

#include <string>

namespace Tv3D
{

// Eye, target and zoom, turned into a right-handed look-at with +Z up and a perspective or
// orthographic projection. Projection and viewport calls need a current GL context (they set
// the GL viewport).
class Camera
{
public:
    enum Projection
    {
        Perspective = 0,
        Ortho = 1,
        Ortho2D = 2, // plan: pan only
    };

    explicit Camera(std::string cameraName);
    virtual float Update();

    void ApplyViewport();
    void SetViewport(float w, float h);
    void SetOrtho(float w, float h);
    void SetOrtho2D(float w, float h);
    const glm::mat4& GetViewMatrix();
    bool Navigate(float dx, float dy, float zoomDelta, int mode);
    void FitSphere(const glm::vec3& centre, float radius);
    void Translate(float dx, float dy);
    glm::vec3 ScreenDeltaToOrtho(float dx, float dy) const;
    glm::vec2 ScreenToWorld2D(float x, float y) const;

    // Read (and eye and target set) directly by the view and its owners; call Update after.
    std::string name;
    bool viewStale = true;
    int projectionMode = Perspective;
    glm::vec3 eye{-2.0f, -2.0f, 2.0f};
    glm::vec3 target{0.0f, 0.0f, 0.0f};
    float zoom = 1.0f;
    glm::mat4 projection{1.0f};
    float width = 640.0f;
    float height = 480.0f;
    // Width and height are in window pixels, as mouse positions are; a high-density display
    // has this many device pixels to each, and the GL viewport covers them all.
    float pixelRatio = 1.0f;
    int DeviceWidth() const;
    int DeviceHeight() const;

private:
    glm::mat4 m_view{0.0f};
};

} // namespace Tv3D
