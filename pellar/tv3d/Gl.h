/*
 * Declares the interface through which the renderer reaches OpenGL, in plain C++ types so that
 * this header pulls in no GL header. Callers fetch the object with Gl() and use it as they would
 * GL itself; enums and object names travel as unsigned. The usual GL rules hold for the GLEW
 * version: a context must be current first, and errors are read back later through GetError.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The OpenGL calls of the renderer, behind one seam: the real one forwards to GLEW, a test
// installs a recording fake and runs the renderer's logic with no display.
namespace Tv3D
{

class GlApi
{
public:
    // Lets an implementation be deleted through a GlApi pointer; SetGl itself never deletes one.
    virtual ~GlApi() = default;

    // Reading an error clears it; 0 means none is pending.
    virtual unsigned GetError() = 0;
    virtual const char* GetString(unsigned name) = 0;
    virtual void Viewport(int x, int y, int w, int h) = 0;
    virtual void Enable(unsigned cap) = 0;
    virtual void Disable(unsigned cap) = 0;
    virtual void LineWidth(float width) = 0;
    virtual void PointSize(float size) = 0;
    virtual void DepthFunc(unsigned func) = 0;
    virtual void CullFace(unsigned mode) = 0;
    virtual void BlendFunc(unsigned src, unsigned dst) = 0;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear(unsigned mask) = 0;
    virtual void Scissor(int x, int y, int w, int h) = 0;
    virtual void ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* data) = 0;
    virtual void Hint(unsigned target, unsigned mode) = 0;

    virtual void GenVertexArrays(int n, unsigned* ids) = 0;
    virtual void DeleteVertexArrays(int n, const unsigned* ids) = 0;
    virtual void BindVertexArray(unsigned id) = 0;
    virtual void GenBuffers(int n, unsigned* ids) = 0;
    virtual void DeleteBuffers(int n, const unsigned* ids) = 0;
    virtual void BindBuffer(unsigned target, unsigned id) = 0;
    virtual void BufferData(unsigned target, std::ptrdiff_t size, const void* data, unsigned usage) = 0;
    virtual void EnableVertexAttribArray(unsigned index) = 0;
    // size counts components (1 to 4) while stride counts bytes: tightly packed vec3 floats use
    // size 3 and stride 12, or 0.
    virtual void VertexAttribPointer(unsigned index, int size, unsigned type, bool normalized, int stride,
                                     const void* pointer) = 0;
    virtual void DrawArrays(unsigned mode, int first, int count) = 0;

    virtual unsigned CreateShader(unsigned type) = 0;
    virtual void ShaderSource(unsigned shader, const char* source) = 0;
    virtual void CompileShader(unsigned shader) = 0;
    virtual int GetShaderi(unsigned shader, unsigned name) = 0;
    virtual bool IsShader(unsigned shader) = 0;
    virtual int GetShaderInfoLog(unsigned shader, int size, char* log) = 0;
    virtual unsigned CreateProgram() = 0;
    virtual void AttachShader(unsigned program, unsigned shader) = 0;
    virtual void LinkProgram(unsigned program) = 0;
    virtual int GetAttribLocation(unsigned program, const char* name) = 0;
    // Gives -1 for a name that is not an active uniform; the Uniform calls ignore location -1.
    virtual int GetUniformLocation(unsigned program, const char* name) = 0;
    virtual void UseProgram(unsigned program) = 0;
    // Writes to the program last passed to UseProgram, as the other Uniform calls do.
    virtual void UniformMatrix4fv(int location, const float* value) = 0;
    virtual void Uniform4fv(int location, const float* value) = 0;
    virtual void Uniform1i(int location, int value) = 0;

    virtual void GenTextures(int n, unsigned* ids) = 0;
    // GL skips 0 and names it does not know, and deleting a bound texture leaves 0 bound in its
    // place.
    virtual void DeleteTextures(int n, const unsigned* ids) = 0;
    virtual void BindTexture(unsigned target, unsigned id) = 0;
    // unit is GL_TEXTURE0 + n, while a sampler uniform set by Uniform1i takes n alone.
    virtual void ActiveTexture(unsigned unit) = 0;
    virtual void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, unsigned format,
                            unsigned type, const void* data) = 0;
    virtual void GenerateMipmap(unsigned target) = 0;
    virtual void TexParameteri(unsigned target, unsigned name, int value) = 0;
    virtual void TexParameterf(unsigned target, unsigned name, float value) = 0;
};

// The seam in use: the GLEW one unless a test has installed another.
GlApi& Gl();
// Installs api (not owned) as the seam; nullptr restores the GLEW one.
void SetGl(GlApi* api);

} // namespace Tv3D
