#pragma once

#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/MeshContainer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class wxGLContext;
class wxImage;
class wxWindow;

namespace Tv3D
{

class Camera;
class Mesh;
class ViewCanvas;

enum class MouseButton : int
{
    None = 0,
    Left = 1,
    Middle = 2,
    Right = 3,
};

// An OpenGL 4.0 compatibility viewport on a wxGLCanvas, placed in any window. It owns the
// rendering context and the scene, turns drags and the wheel into camera steps (after offering
// every event to its owner's callbacks), draws the navigator overlay, picks and frames.
// A frame is drawn on the canvas's paint event, when something calls Render, and on a timer
// while the owner says the scene animates.
class View
{
public:
    using MouseButtonCallback = std::function<bool(View*, void*, MouseButton, double, double)>;
    using CursorCallback = std::function<bool(View*, void*, double, double)>;
    using RenderCallback = std::function<void(View*, void*, int, std::intptr_t)>;
    // Key presses and releases (wx key codes); returning true consumes the key.
    using KeyCallback = std::function<bool(View*, void*, int, bool)>;

    View();
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Makes the canvas as a child of parent (whose top-level window must be shown, so that the
    // GL context can be made current). False when no GL canvas or context could be made;
    // throws Tv3D::Error when GLEW or the shaders fail.
    bool Create(int width, int height, wxWindow* parent);
    // The canvas, for sizers and layout; null before Create and after the canvas has gone.
    wxWindow* GetWindow() const;

    void SetCallbacks(MouseButtonCallback mouseButton, CursorCallback cursor, RenderCallback render, void* userData);
    void SetKeyCallback(KeyCallback key) { m_keyCallback = std::move(key); }
    void SetAnimating(bool animating);

    void AddMesh(std::shared_ptr<Mesh> mesh);
    void RemoveMesh(const std::shared_ptr<Mesh>& mesh);
    void SetPosition(int x, int y, int width, int height, bool redraw);
    void Render();
    void Draw(bool pick);
    void SortIfNeeded(bool force);
    std::shared_ptr<Mesh> Pick(int x, int y);
    PickEntry PickEntryAt(int x, int y);
    void FitView(glm::vec3& direction);
    // Draws one frame as Render does and returns it as an image instead of presenting it.
    wxImage CaptureImage();

    // Input in window pixels from the top-left corner, as the canvas's events deliver it.
    void OnMouseButton(MouseButton button, double x, double y);
    void OnCursorPos(double x, double y);
    void OnScroll(double xOffset, double yOffset, double x, double y);
    void OnWindowSize(int width, int height);
    bool OnKey(int keyCode, bool down);

    bool twoD = false; // plan view; set before Create
    glm::vec3 backgroundColour{0.8f, 0.8f, 0.8f};
    std::set<std::shared_ptr<Mesh>> selection;
    bool showNavigator = false;
    MeshContainer scene;
    MeshContainer overlay;
    std::shared_ptr<Camera> navigatorCamera;
    std::shared_ptr<Context> context;

private:
    friend class ViewCanvas;

    void InitWindow(int width, int height, wxWindow* parent);
    void DrawFrame();
    void ReleaseGl();
    void CanvasGone();
    bool MakeCurrent() const;
    void SyncPixelRatio();

    ViewCanvas* m_canvas = nullptr;
    wxGLContext* m_glContext = nullptr;
    MouseButton m_dragButton = MouseButton::None;
    glm::dvec2 m_lastDrag;
    glm::dvec2 m_cursor{0.0, 0.0};
    MouseButtonCallback m_mouseButtonCallback;
    CursorCallback m_cursorCallback;
    RenderCallback m_renderCallback;
    KeyCallback m_keyCallback;
    void* m_userData = nullptr;
    std::int64_t m_lastSortTime = 0;
    std::uint32_t m_framesSinceSort = 0;
    bool m_sceneDirty = true;
};

} // namespace Tv3D
