/*
 * Supplies the renderer's GL functions, either through GLEW or through an object set by SetGl.
 * Gl() chooses on each call, so a reference kept from before a SetGl goes on using the earlier
 * object. GlewApi holds no state of its own: each method makes one GL call on the context current
 * in the calling thread, and GLEW must have been initialised for the newer functions. Apart from a
 * few fixed arguments and casts, values pass through unchanged.
 */
#include "pellar/tv3d/Gl.h"

#include <GL/glew.h>

namespace Tv3D
{
namespace
{
class GlewApi final : public GlApi
{
public:
    unsigned GetError() override { return glGetError(); }
    const char* GetString(unsigned name) override
    {
        // GL returns unsigned bytes, and null on an error, which passes through to the caller.
        return reinterpret_cast<const char*>(glGetString(name));
    }
    void Viewport(int x, int y, int w, int h) override { glViewport(x, y, w, h); }
    void Enable(unsigned cap) override { glEnable(cap); }
    void Disable(unsigned cap) override { glDisable(cap); }
    void LineWidth(float width) override { glLineWidth(width); }
    void PointSize(float size) override { glPointSize(size); }
    void DepthFunc(unsigned func) override { glDepthFunc(func); }
    void CullFace(unsigned mode) override { glCullFace(mode); }
    void BlendFunc(unsigned src, unsigned dst) override { glBlendFunc(src, dst); }
    void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void Clear(unsigned mask) override { glClear(mask); }
    void Scissor(int x, int y, int w, int h) override { glScissor(x, y, w, h); }
    void ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* data) override
    {
        // data must have room for w * h pixels in the given format, and row padding counts: 3 RGB
        // byte pixels fill 9 bytes, but rows start 12 bytes apart at GL's default pack alignment
        // of 4.
        glReadPixels(x, y, w, h, format, type, data);
    }
    void Hint(unsigned target, unsigned mode) override { glHint(target, mode); }

    void GenVertexArrays(int n, unsigned* ids) override { glGenVertexArrays(n, ids); }
    void DeleteVertexArrays(int n, const unsigned* ids) override { glDeleteVertexArrays(n, ids); }
    void BindVertexArray(unsigned id) override { glBindVertexArray(id); }
    void GenBuffers(int n, unsigned* ids) override { glGenBuffers(n, ids); }
    void DeleteBuffers(int n, const unsigned* ids) override { glDeleteBuffers(n, ids); }
    void BindBuffer(unsigned target, unsigned id) override { glBindBuffer(target, id); }
    void BufferData(unsigned target, std::ptrdiff_t size, const void* data, unsigned usage) override
    {
        // Null data reserves size bytes with undefined contents.
        glBufferData(target, size, data, usage);
    }
    void EnableVertexAttribArray(unsigned index) override { glEnableVertexAttribArray(index); }
    void VertexAttribPointer(unsigned index, int size, unsigned type, bool normalized, int stride,
                             const void* pointer) override
    {
        // With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into it and not an
        // address.
        glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    }
    void DrawArrays(unsigned mode, int first, int count) override { glDrawArrays(mode, first, count); }

    unsigned CreateShader(unsigned type) override { return glCreateShader(type); }
    // One string with no length given, so source must end in a null character.
    void ShaderSource(unsigned shader, const char* source) override { glShaderSource(shader, 1, &source, nullptr); }
    void CompileShader(unsigned shader) override { glCompileShader(shader); }
    int GetShaderi(unsigned shader, unsigned name) override
    {
        // Zero stays the answer when GL reports an error and writes nothing, so a failed status
        // query reads as a failed build.
        GLint value = 0;
        glGetShaderiv(shader, name, &value);
        return value;
    }
    bool IsShader(unsigned shader) override { return glIsShader(shader) == GL_TRUE; }
    int GetShaderInfoLog(unsigned shader, int size, char* log) override
    {
        // GL's count leaves out the terminating null, and at most size - 1 characters are written
        // before it.
        GLsizei written = 0;
        glGetShaderInfoLog(shader, size, &written, log);
        return written;
    }
    unsigned CreateProgram() override { return glCreateProgram(); }
    void AttachShader(unsigned program, unsigned shader) override { glAttachShader(program, shader); }
    void LinkProgram(unsigned program) override { glLinkProgram(program); }
    int GetAttribLocation(unsigned program, const char* name) override { return glGetAttribLocation(program, name); }
    int GetUniformLocation(unsigned program, const char* name) override
    {
        return glGetUniformLocation(program, name);
    }
    void UseProgram(unsigned program) override { glUseProgram(program); }
    void UniformMatrix4fv(int location, const float* value) override
    {
        // GL_FALSE means the 16 floats run column by column, as glm stores a matrix.
        glUniformMatrix4fv(location, 1, GL_FALSE, value);
    }
    void Uniform4fv(int location, const float* value) override { glUniform4fv(location, 1, value); }
    void Uniform1i(int location, int value) override { glUniform1i(location, value); }

    void GenTextures(int n, unsigned* ids) override { glGenTextures(n, ids); }
    void DeleteTextures(int n, const unsigned* ids) override { glDeleteTextures(n, ids); }
    void BindTexture(unsigned target, unsigned id) override { glBindTexture(target, id); }
    void ActiveTexture(unsigned unit) override { glActiveTexture(unit); }
    void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, unsigned format, unsigned type,
                    const void* data) override
    {
        // The fixed 0 is the border argument, which modern GL requires to be 0.
        glTexImage2D(target, level, internalFormat, w, h, 0, format, type, data);
    }
    void GenerateMipmap(unsigned target) override { glGenerateMipmap(target); }
    void TexParameteri(unsigned target, unsigned name, int value) override { glTexParameteri(target, name, value); }
    void TexParameterf(unsigned target, unsigned name, float value) override
    {
        glTexParameterf(target, name, value);
    }
};

GlewApi& Glew()
{
    // Made on first use, so Gl() works during static initialisation too.
    static GlewApi api;
    return api;
}

// Whoever calls SetGl must keep the object alive until another is installed or SetGl(nullptr) is
// called.
GlApi* installed = nullptr;
} // namespace

GlApi& Gl()
{
    return installed ? *installed : Glew();
}

void SetGl(GlApi* api)
{
    installed = api;
}

} // namespace Tv3D
