#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tv3D
{

class Camera;
class Mesh;
class Shader;

// The GL context a renderer's objects were made in. Every GL object (mesh buffers, textures)
// keeps this and makes the context current before it is freed, because the program's other GL
// views may hold their own context current between frames. Once the owning view has gone
// (alive false), the objects were freed with the GL context and skip GL.
struct GlTarget
{
    std::function<bool()> makeCurrent; // empty: the context is always current (no window)
    bool alive = true;

    bool Activate() const { return alive && (!makeCurrent || makeCurrent()); }
};

struct PickEntry
{
    std::shared_ptr<Mesh> mesh;
    int sub = 0;
};

// The per-window rendering state: shader registry, cameras, transform and selection stacks,
// the GL state caches and the pick registry.
class Context
{
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void CreateShaders();
    template <class S>
    void RegisterShader();
    // Throws Tv3D::Error "Unknown shader" for a name that is not registered.
    std::shared_ptr<Shader> GetShader(const char* name) const;

    void BindVertexArray(unsigned id);
    static void DrawMesh(const std::shared_ptr<Context>& self, const std::shared_ptr<Mesh>& mesh, bool pick);

    void PushCamera(std::shared_ptr<Camera> cam);
    void PopCamera();
    void PushTransform(const glm::mat4& m);
    void PopTransform();
    void PushSelected(bool s);
    void PopSelected();

    unsigned AddPickable(std::shared_ptr<Mesh> mesh, int sub);
    void RegisterMesh(const std::shared_ptr<Mesh>& mesh);
    // Drops the mesh's entry, so a mesh rebuilt often does not pile up; its id is not reused.
    void UnregisterMesh(const std::shared_ptr<Mesh>& mesh);
    PickEntry FindPickable(unsigned id) const;
    std::size_t PickableCount() const { return pickRegistry.size(); }

    // Makes the GL context of this renderer current (true when it is).
    bool MakeCurrent() const { return target->Activate(); }

    std::shared_ptr<GlTarget> target = std::make_shared<GlTarget>();
    std::shared_ptr<Shader> currentShader;
    std::shared_ptr<Shader> defaultShader;
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::shared_ptr<Camera> camera;
    std::list<std::shared_ptr<Camera>> cameraStack;
    std::map<std::uint32_t, PickEntry> pickRegistry;
    bool blendCache = false;
    bool cullCache = false;
    unsigned boundVertexArray = 0xFFFFFFFFu;
    std::vector<glm::mat4> transformStack;
    std::vector<bool> selectionStack;
    glm::mat4 currentTransform{1.0f};
    bool anySelected = false;

private:
    std::uint32_t m_nextPickId = 1;
};

} // namespace Tv3D

#include "pellar/tv3d/Shader.h"

template <class S>
void Tv3D::Context::RegisterShader()
{
    auto shader = std::make_shared<S>();
    shaders[shader->GetName()] = shader;
}
