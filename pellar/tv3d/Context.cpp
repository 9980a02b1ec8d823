/*
 * Holds what one renderer shares between draws: shaders by name, the active camera, nested
 * transforms and selection flags, and the ids that lead from a picked pixel back to a mesh.
 * CreateShaders must run before the first DrawMesh, which falls back on shaders registered there.
 * DrawMesh chooses a shader, switches to it only on a change and hands the mesh over; the push and
 * pop pairs alter the state around such draws.
 */
#include "pellar/tv3d/Context.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Gl.h"
#include "pellar/tv3d/Mesh.h"
#include "pellar/tv3d/Shader.h"

#include <algorithm>

namespace Tv3D
{

Context::Context() : camera(std::make_shared<Camera>("default"))
{
}

Context::~Context()
{
    // The meshes' GL objects go with the registry; their context is still the current one here.
    selectionStack.clear();
    transformStack.clear();
    pickRegistry.clear();
    cameraStack.clear();
    camera.reset();
    shaders.clear();
    defaultShader.reset();
    currentShader.reset();
}

void Context::CreateShaders()
{
    RegisterShader<LitShader>();
    RegisterShader<FlatShader>();
    RegisterShader<FlatTexturedShader>();
    RegisterShader<Flat3dTexturedShader>();
    RegisterShader<BillboardShader>();
    RegisterShader<PickShader>();
    RegisterShader<Contour2dShader>();
    defaultShader = GetShader("lit");
    // currentShader stays empty here, so the first DrawMesh still sees a change and sets the
    // camera.
    defaultShader->Use(); // a GL that cannot run the shaders fails while the view is made
}

std::shared_ptr<Shader> Context::GetShader(const char* name) const
{
    const auto found = shaders.find(name);
    if (found == shaders.end())
        throw Error("Unknown shader");
    return found->second;
}

void Context::BindVertexArray(unsigned id)
{
    // The cache starts at 0xFFFFFFFF, so a first bind of 0 still reaches GL. A bind made past this
    // method would leave the cache stale.
    if (id != boundVertexArray)
    {
        Gl().BindVertexArray(id);
        boundVertexArray = id;
    }
}

void Context::DrawMesh(const std::shared_ptr<Context>& self, const std::shared_ptr<Mesh>& mesh, bool pick)
{
    const int pass = pick ? 1 : 0;
    std::shared_ptr<Shader> shader;
    if (mesh->HasShader(pass))
        shader = mesh->GetShader(pass);
    else if (pick)
        shader = self->GetShader("pick");
    else
        shader = self->defaultShader;
    if (shader != self->currentShader)
    {
        self->currentShader = shader;
        shader->Use();
        shader->SetCamera(self->camera);
    }
    shader->Render(self, mesh, pick);
}

void Context::PushCamera(std::shared_ptr<Camera> cam)
{
    cameraStack.push_back(camera);
    camera = std::move(cam);
    camera->ApplyViewport();
    // DrawMesh sets the camera only when the shader changes, so the shader already in use must be
    // told here.
    if (currentShader)
        currentShader->SetCamera(camera);
}

void Context::PopCamera()
{
    if (cameraStack.empty())
        return;
    camera = cameraStack.back();
    cameraStack.pop_back();
    camera->ApplyViewport();
    if (currentShader)
        currentShader->SetCamera(camera);
}

void Context::PushTransform(const glm::mat4& m)
{
    currentTransform = currentTransform * m;
    transformStack.push_back(m);
}

void Context::PopTransform()
{
    if (!transformStack.empty())
        transformStack.pop_back();
    // Rebuilt from the stack rather than by an inverse, so no rounding error builds up: after A,
    // B, C a pop gives A * B.
    currentTransform = glm::mat4(1.0f);
    for (const glm::mat4& m : transformStack)
        currentTransform = currentTransform * m;
}

void Context::PushSelected(bool s)
{
    selectionStack.push_back(s);
    if (s)
        anySelected = true;
}

void Context::PopSelected()
{
    if (!selectionStack.empty())
        selectionStack.pop_back();
    // An outer true still counts: push true, push false, pop leaves anySelected true.
    anySelected = std::find(selectionStack.begin(), selectionStack.end(), true) != selectionStack.end();
}

unsigned Context::AddPickable(std::shared_ptr<Mesh> mesh, int sub)
{
    // Id 0 is what the cleared pick buffer reads back: it always means "nothing".
    if (pickRegistry.empty())
        pickRegistry[0] = PickEntry{};
    const std::uint32_t id = m_nextPickId++;
    pickRegistry[id] = PickEntry{std::move(mesh), sub};
    return id;
}

void Context::RegisterMesh(const std::shared_ptr<Mesh>& mesh)
{
    mesh->SetPickId(AddPickable(mesh, 0));
}

void Context::UnregisterMesh(const std::shared_ptr<Mesh>& mesh)
{
    // A mesh may hold several ids, one for each sub, so the walk goes on after a match. Entry 0
    // has a null mesh and must stay.
    for (auto it = pickRegistry.begin(); it != pickRegistry.end();)
        it = it->first != 0 && it->second.mesh == mesh ? pickRegistry.erase(it) : std::next(it);
}

PickEntry Context::FindPickable(unsigned id) const
{
    const auto found = pickRegistry.find(id);
    return found == pickRegistry.end() ? PickEntry{} : found->second;
}

} // namespace Tv3D
