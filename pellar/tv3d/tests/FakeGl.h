/*
 * Replaces the GL layer while an instance lives, so that drawing code can run and be inspected
 * without a driver. Code under test reaches it through Gl(); some calls are appended to a text
 * log, others leave their last value or a list of ids in public fields, and the rest do nothing.
 * Shader sources gathered by ShaderSource and AttachShader decide which locations a program
 * reports. Tests prepare failures and read-back data through the fields beforehand and examine the
 * log and the fields afterwards.
 */
#pragma once

// A recording stand-in for OpenGL: names come from counters, attribute and uniform locations
// from the program's GLSL text (a name the sources do not declare is -1, as a real link gives).

#include "pellar/tv3d/Gl.h"

#include <GL/glew.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tv3D::Testing
{

class FakeGl : public GlApi
{
public:
    // Remembers the implementation in force before taking its place, and the destructor puts it
    // back. Instances can therefore nest, as long as the last one made is the first destroyed.
    FakeGl() : m_previous(&Gl()) { SetGl(this); }
    ~FakeGl() override { SetGl(m_previous); }

    // Compares whole entries: a call logged as "Enable 3042" is not counted by "Enable".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    void Forget() { calls.clear(); }

    // Only methods that push here are seen. Generating or filling buffers, for example, leaves no
    // entry, so an empty log does not rule those out.
    std::vector<std::string> calls;
    std::pair<int, int> viewport{0, 0}; // the last one set
    std::deque<unsigned> pendingErrors;
    bool compileFails = false;
    // Keyed by location alone, not by program, so a value stays readable after another program is
    // used.
    std::map<int, std::vector<float>> uniforms; // location -> last value
    float lineWidth = 1.0f;
    std::map<unsigned, bool> enabled;
    // These lists grow until the fake is destroyed; Forget() clears just the call log.
    std::vector<unsigned> deletedBuffers, deletedArrays, deletedTextures;
    // Size in bytes of the last upload to a buffer. Names rise as they are generated, so the last
    // key is the newest buffer that was filled.
    std::map<unsigned, std::ptrdiff_t> bufferBytes;
    unsigned char pixel[4] = {0, 0, 0, 0};

    unsigned GetError() override
    {
        if (pendingErrors.empty())
            return 0;
        const unsigned e = pendingErrors.front();
        pendingErrors.pop_front();
        return e;
    }
    const char* GetString(unsigned) override { return "4.00"; }
    void Viewport(int, int, int w, int h) override
    {
        calls.push_back("Viewport");
        viewport = {w, h};
    }
    void Enable(unsigned cap) override { calls.push_back("Enable " + std::to_string(cap)); enabled[cap] = true; }
    void Disable(unsigned cap) override { calls.push_back("Disable " + std::to_string(cap)); enabled[cap] = false; }
    void LineWidth(float width) override { calls.push_back("LineWidth"); lineWidth = width; }
    void PointSize(float) override {}
    void DepthFunc(unsigned) override {}
    void CullFace(unsigned) override {}
    void BlendFunc(unsigned, unsigned) override {}
    void ClearColor(float, float, float, float) override {}
    void Clear(unsigned) override {}
    void Scissor(int, int, int, int) override {}
    void ReadPixels(int, int, int, int, unsigned, unsigned, void* data) override
    {
        // Writes four bytes whatever region is asked for, which is enough for one RGBA pixel.
        std::copy(pixel, pixel + 4, static_cast<unsigned char*>(data));
    }
    void Hint(unsigned, unsigned) override {}

    void GenVertexArrays(int n, unsigned* ids) override { Generate(n, ids); }
    void DeleteVertexArrays(int n, const unsigned* ids) override { deletedArrays.insert(deletedArrays.end(), ids, ids + n); }
    void BindVertexArray(unsigned) override { calls.push_back("BindVertexArray"); }
    void GenBuffers(int n, unsigned* ids) override { Generate(n, ids); }
    void DeleteBuffers(int n, const unsigned* ids) override { deletedBuffers.insert(deletedBuffers.end(), ids, ids + n); }
    // The target is ignored and there is a single binding, so BufferData applies to whichever
    // buffer was bound last.
    void BindBuffer(unsigned, unsigned id) override { m_boundBuffer = id; }
    void BufferData(unsigned, std::ptrdiff_t size, const void*, unsigned) override { bufferBytes[m_boundBuffer] = size; }
    void EnableVertexAttribArray(unsigned) override {}
    void VertexAttribPointer(unsigned, int, unsigned, bool, int, const void*) override {}
    void DrawArrays(unsigned, int, int count) override { calls.push_back("DrawArrays " + std::to_string(count)); }

    unsigned CreateShader(unsigned) override { return Next(); }
    void ShaderSource(unsigned shader, const char* source) override { m_sources[shader] = source; }
    void CompileShader(unsigned) override {}
    int GetShaderi(unsigned, unsigned name) override
    {
        if (name == GL_COMPILE_STATUS)
            return compileFails ? 0 : 1;
        // Any name other than the compile status gets 12, which has room for the eight characters
        // of the log text and its terminator.
        return 12;
    }
    // A name counts as a shader once it has an entry in the source map; CreateShader alone does
    // not add one.
    bool IsShader(unsigned shader) override { return m_sources.count(shader) != 0; }
    int GetShaderInfoLog(unsigned, int size, char* log) override
    {
        const std::string text = "0:3: bad";
        // Cuts the text to leave room for the terminator: a size of 4 yields "0:3" and returns 3.
        const int n = std::min(size - 1, static_cast<int>(text.size()));
        std::copy_n(text.data(), n, log);
        log[n] = '\0';
        return n;
    }
    unsigned CreateProgram() override
    {
        calls.push_back("CreateProgram");
        return Next();
    }
    // Joins the texts of the attached shaders, so the source has to be set before attaching.
    // Locations are then looked up in the joined text.
    void AttachShader(unsigned program, unsigned shader) override { m_programText[program] += m_sources[shader]; }
    void LinkProgram(unsigned) override {}
    int GetAttribLocation(unsigned program, const char* name) override { return Locate(program, name); }
    int GetUniformLocation(unsigned program, const char* name) override { return Locate(program, name); }
    void UseProgram(unsigned) override { calls.push_back("UseProgram"); }
    void UniformMatrix4fv(int location, const float* value) override { uniforms[location].assign(value, value + 16); }
    void Uniform4fv(int location, const float* value) override { uniforms[location].assign(value, value + 4); }
    void Uniform1i(int location, int value) override { uniforms[location] = {static_cast<float>(value)}; }

    void GenTextures(int n, unsigned* ids) override { Generate(n, ids); }
    void DeleteTextures(int n, const unsigned* ids) override { deletedTextures.insert(deletedTextures.end(), ids, ids + n); }
    void BindTexture(unsigned, unsigned) override { calls.push_back("BindTexture"); }
    void ActiveTexture(unsigned) override {}
    void TexImage2D(unsigned, int, int internalFormat, int, int, unsigned, unsigned, const void*) override
    {
        calls.push_back("TexImage2D " + std::to_string(internalFormat));
    }
    void GenerateMipmap(unsigned) override { calls.push_back("GenerateMipmap"); }
    void TexParameteri(unsigned, unsigned, int) override {}
    void TexParameterf(unsigned, unsigned name, float value) override
    {
        if (name == GL_TEXTURE_MAX_ANISOTROPY_EXT)
            anisotropy = value;
    }
    float anisotropy = 0.0f;

private:
    // One counter serves every kind of object. It starts above 100, so a generated name is never 0
    // and a buffer never shares its number with a program or a texture.
    unsigned Next() { return ++m_next; }
    void Generate(int n, unsigned* ids)
    {
        for (int i = 0; i < n; ++i)
            ids[i] = Next();
    }
    // The location is the name's index in the table, the same for all programs: "v_position" is 0,
    // "color" 7, "tex" 8.
    int Locate(unsigned program, const char* name)
    {
        static const char* const names[] = {"v_position", "v_color", "v_normal", "v_uv", "model",
                                            "view",       "projection", "color", "tex"};
        const std::string& text = m_programText[program];
        // Looks for a space, the name and a semicolon, as in "uniform vec4 color;". The space
        // keeps "color" from matching inside "v_color;". This is a plain text search, not a parse
        // of GLSL.
        if (text.find(std::string(" ") + name + ";") == std::string::npos)
            return -1;
        // The bound has to equal the number of entries in the table above.
        for (int i = 0; i < 9; ++i)
            if (std::string(names[i]) == name)
                return i;
        return -1;
    }

    GlApi* m_previous;
    unsigned m_next = 100;
    unsigned m_boundBuffer = 0;
    std::map<unsigned, std::string> m_sources;
    std::map<unsigned, std::string> m_programText;
};

} // namespace Tv3D::Testing
