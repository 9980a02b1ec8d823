/*
 * Wraps one GLSL program and declares its concrete variants. Each variant supplies a name and its
 * own Build, and BuildFrom is the protected helper that takes both stage sources and a draw rank.
 * Use and SetCamera act on the program as a whole, while PreDraw, Render and PostDraw take the
 * mesh being drawn.
 */
#pragma once

#include <memory>

namespace Tv3D
{

class Camera;
class Context;
class Mesh;

// One GLSL program, built lazily at its first use, and the per-mesh part of drawing.
class Shader
{
public:
    Shader() = default;
    virtual ~Shader() = default;
    // A copy would hold the same GL ids, leaving two objects for one GL program. Deleting the copy
    // also rules out an implicit move.
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    virtual const char* GetName() const = 0;
    virtual bool Build();
    virtual void PreDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick);
    virtual void PostDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh);

    unsigned CompileStage(const char* source, const char* label, unsigned type);
    bool Link();
    void PrintInfoLog(unsigned stage);
    void Use();
    void SetCamera(const std::shared_ptr<Camera>& camera);
    void Render(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick);

    // Zero is a valid GL location and a failed lookup gives -1, so a 0 here does not tell whether
    // the program has been built.
    int positionLocation = 0;
    int colourLocation = 0;
    int normalLocation = 0;
    int uvLocation = 0;
    int modelLocation = 0;
    int viewLocation = 0;
    int projectionLocation = 0;
    int colourUniform = 0;
    int texLocation = 0;
    // GL never hands out 0 as a shader or program name, so 0 means none created yet.
    unsigned vertexStage = 0;
    unsigned fragmentStage = 0;
    unsigned program = 0;
    int rank = 0; // draw-order weight, set when built

protected:
    bool BuildFrom(const char* vertexSource, const char* fragmentSource, int drawRank);
};

class LitShader final : public Shader
{
public:
    const char* GetName() const override { return "lit"; }
    bool Build() override;
};

class FlatShader final : public Shader
{
public:
    const char* GetName() const override { return "flat"; }
    bool Build() override;
};

class PickShader final : public Shader
{
public:
    const char* GetName() const override { return "pick"; }
    bool Build() override;
};

class FlatTexturedShader final : public Shader
{
public:
    const char* GetName() const override { return "flattex"; }
    bool Build() override;
};

class Flat3dTexturedShader final : public Shader
{
public:
    const char* GetName() const override { return "flat3dtex"; }
    bool Build() override;
    void PreDraw(std::shared_ptr<Context> context, std::shared_ptr<Mesh> mesh, bool pick) override;
};

class BillboardShader final : public Shader
{
public:
    const char* GetName() const override { return "billboard"; }
    bool Build() override;
};

class Contour2dShader final : public Shader
{
public:
    const char* GetName() const override { return "contour2d"; }
    bool Build() override;
};

} // namespace Tv3D
