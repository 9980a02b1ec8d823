/*
 * Keeps an eye and a target point and turns them into view and projection matrices, with z as up.
 * One number, zoom, links the parts: its square is the eye's distance when navigating, and it is
 * half the visible width in the orthographic modes. Changes to the position mark the view as
 * stale, and GetViewMatrix rebuilds it on the next request, together with the orthographic
 * projection. SetViewport also sets the GL viewport, so a GL context must be current even in the
 * constructor.
 */
#include "pellar/tv3d/Camera.h"

#include "pellar/tv3d/Gl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Tv3D
{

Camera::Camera(std::string cameraName) : name(std::move(cameraName))
{
    SetViewport(-1.0f, -1.0f);
    zoom = std::sqrt(glm::distance(eye, target));
    if (zoom < 0.25f)
        zoom = 1.0f;
    viewStale = true;
}

// Returns the root as measured, while the stored zoom becomes 1 if that root is below 0.25.
float Camera::Update()
{
    const float root = std::sqrt(glm::distance(eye, target));
    zoom = root < 0.25f ? 1.0f : root;
    viewStale = true;
    return root;
}

void Camera::ApplyViewport()
{
    Gl().Viewport(0, 0, DeviceWidth(), DeviceHeight());
    viewStale = true;
}

int Camera::DeviceWidth() const
{
    return static_cast<int>(std::lround(width * pixelRatio));
}

int Camera::DeviceHeight() const
{
    return static_cast<int>(std::lround(height * pixelRatio));
}

void Camera::SetViewport(float w, float h)
{
    // -1 for either side keeps the present size and just rebuilds the projection.
    if (w != -1.0f && h != -1.0f)
    {
        width = w;
        height = h;
    }
    if (projectionMode == Perspective)
    {
        // The tangent of 22.5 degrees, half of a 45 degree field of view.
        const float t = std::tan(0.3926991f);
        const float aspect = width / height;
        glm::mat4 p(0.0f);
        p[0][0] = 1.0f / (aspect * t);
        p[1][1] = 1.0f / t;
        p[2][2] = -1.00004f;
        p[2][3] = -1.0f;
        p[3][2] = -0.0200004f;
        projection = p;
    }
    else if (projectionMode == Ortho || projectionMode == Ortho2D)
    {
        const float top = zoom * height / width;
        projection = glm::orthoRH_NO(-zoom, zoom, -top, top, -10.0f, 50000.0f);
    }
    ApplyViewport();
}

void Camera::SetOrtho(float w, float h)
{
    projectionMode = Ortho;
    SetViewport(w, h);
}

void Camera::SetOrtho2D(float w, float h)
{
    projectionMode = Ortho2D;
    SetViewport(w, h);
}

const glm::mat4& Camera::GetViewMatrix()
{
    if (viewStale)
    {
        m_view = glm::lookAtRH(eye, target, glm::vec3(0.0f, 0.0f, 1.0f));
        if (projectionMode != Perspective)
            SetViewport(width, height); // the orthographic extent follows the zoom
        // Must come last, because SetViewport marks the view as stale again through ApplyViewport.
        viewStale = false;
    }
    return m_view;
}

bool Camera::Navigate(float dx, float dy, float zoomDelta, int mode)
{
    float yaw = 0.0f;
    float pitch = 0.0f;
    if (mode == 0)
    {
        yaw = dx / 100.0f;
        pitch = dy / 100.0f;
    }
    else if (mode == 1)
    {
        yaw = -dx / 1000.0f;
        pitch = -dy / 1000.0f;
    }
    const float zoomed = zoom + zoom * zoomDelta;
    if (zoomed < 0.25f)
    {
        // At the limit the zoom is held at 0.25 and the eye and target stay put.
        zoom = 0.25f;
        return false;
    }
    zoom = zoomed;
    if (projectionMode == Ortho2D)
    {
        const float k = 2.0f * zoom / width;
        eye.x += dx * k;
        target.x += dx * k;
        eye.y += -dy * k;
        target.y += -dy * k;
        viewStale = true;
        return true;
    }
    const glm::vec3 n = glm::normalize(target - eye);
    const float sp = std::sin(pitch / 2.0f);
    // The pitch axis (n.y, -n.x, 0) is level and square to the view. It is shorter than 1 when
    // looking up or down, so the product is normalised below.
    const glm::quat q1(std::cos(pitch / 2.0f), n.y * sp, -n.x * sp, 0.0f);
    const glm::quat q2(std::cos(yaw / 2.0f), 0.0f, 0.0f, std::sin(yaw / 2.0f));
    glm::quat q = q1 * q2;
    const float length = glm::length(q);
    q = length > 0.0f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 u(q.x, q.y, q.z);
    const glm::vec3 c1 = glm::cross(u, n);
    const glm::vec3 c2 = glm::cross(u, c1);
    const glm::vec3 rotated = n + 2.0f * (q.w * c1 + c2);
    const glm::vec3 offset = rotated * (zoom * zoom);
    if (mode == 0)
    {
        eye = target - offset;
    }
    else
    {
        const glm::vec3 newTarget = eye + offset;
        eye += newTarget - target;
        target = newTarget;
    }
    viewStale = true;
    return true;
}

void Camera::FitSphere(const glm::vec3& centre, float radius)
{
    target = centre;
    Update();
    eye = centre + (eye - centre) * 3.0f * radius;
    Update();
    if (projectionMode == Ortho || projectionMode == Ortho2D)
        zoom = radius / 1.5f;
    viewStale = true;
}

void Camera::Translate(float dx, float dy)
{
    eye.x += dx;
    target.x += dx;
    eye.y += dy;
    target.y += dy;
    viewStale = true;
}

glm::vec3 Camera::ScreenDeltaToOrtho(float dx, float dy) const
{
    const float k = 2.0f * zoom / width;
    return {dx * k, -dy * k, 0.0f};
}

glm::vec2 Camera::ScreenToWorld2D(float x, float y) const
{
    const float s = 2.0f * zoom;
    // The screen's centre gives the target and x = width gives target.x + zoom. Screen y grows
    // downwards, hence the minus.
    return {target.x + s * (x / width - 0.5f), target.y - s * (height / width) * (y / height - 0.5f)};
}

} // namespace Tv3D
