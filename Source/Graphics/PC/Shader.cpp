/*
 * Builds a GL program from two source texts and feeds it vertex arrays, a matrix and texture
 * units, or feeds the fixed-function pipeline when the build has failed. Compile builds at once;
 * CompileOnFirstUse stores its arguments until Use or another first question triggers the build. A
 * draw calls Use first, because uniforms go to the current program, then sets transform and units,
 * and places the vertex arrays around the draw itself. m_program is -1 while there is no program.
 */
#include "Graphics/PC/Shader.h"

#include <cstdint>
#include <cstring>

#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// Desktop GL has no precision words; GL ES needs them.
constexpr const char* kPrelude = "#ifndef GL_ES          \n"
                                 "#  define lowp         \n"
                                 "#  define mediump      \n"
                                 "#  define highp        \n"
                                 "#endif                 \n";

// Length of a leading "#version" line, which must stay ahead of the prelude; 0 without one.
GLint VersionLineLength(const char* source)
{
    // sizeof counts the closing zero as well, hence the minus one in the comparison.
    constexpr char kDirective[] = "#version";
    if (std::strncmp(source, kDirective, sizeof(kDirective) - 1) != 0)
        return 0;
    // The newline belongs to the line: "#version 130" followed by a newline gives 13. Without a
    // newline the whole text counts.
    const char* end = std::strchr(source, '\n');
    return static_cast<GLint>(end != nullptr ? end + 1 - source : std::strlen(source));
}

// With a vertex buffer bound, vertices is null and GL takes the offset itself as the pointer;
// adding to a null pointer is undefined, so the address is formed as an integer.
const void* AttributePointer(const void* vertices, int offset)
{
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(vertices) + static_cast<uintptr_t>(offset));
}

// Hands the GL three strings: the version line, the prelude and the rest. The first points at the
// whole source but is cut by its length, which is 0 when there is no version line; -1 means the
// string runs to its closing zero.
GLuint CompileStage(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    const GLint versionLength = VersionLineLength(source);
    const char* strings[3] = {source, kPrelude, source + versionLength};
    const GLint lengths[3] = {versionLength, -1, -1};
    glShaderSource(shader, 3, strings, lengths);
    glCompileShader(shader);
    return shader;
}

bool StageCompiled(GLuint shader)
{
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

// The message is a format string and must hold exactly one %s for the GL's text, which is cut to
// fit the buffer.
void LogStageErrors(GLuint shader, const char* message)
{
    char text[4096] = {};
    glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
    Log(LOG_INFO, message, text);
}

} // namespace

Shader::Shader(const char* name) : ShaderBase(name)
{
}

Shader::~Shader() = default;

bool Shader::Compile(const VertexAttribute* attributes, const Sources& sources)
{
    // The list is kept even when the program fails: the fixed path draws from it.
    Forget();
    if (!CopyAttributes(attributes))
        return false;
    // Without a context the attribute offsets are already usable, but there is no program.
    if (!HasGLContext)
        return false;
    if (!BuildProgram(sources))
    {
        Log(LOG_INFO, "Shader program \"%s\" is unusable; its quads are drawn without it\n", GetName());
        return false;
    }
    // Locations are known only once the program has linked.
    LookUpLocations();
    return ShaderBase::Compile(attributes, sources);
}

// The list and the source texts are kept as pointers, not copied, so they must outlive the first
// use. Any earlier program is forgotten, not deleted.
void Shader::CompileOnFirstUse(const VertexAttribute* attributes, const Sources& sources)
{
    Forget();
    // The attribute list is there at once: callers read offsets before the first draw.
    if (!CopyAttributes(attributes))
        return;
    m_pendingAttributes = attributes;
    m_pendingSources = sources;
    m_pending = true;
}

// Asking whether a program is usable is its first use; every shader object is itself
// mutable, so the cast only lets the const question build it.
void Shader::CompileIfPending() const
{
    if (!m_pending)
        return;
    Shader* self = const_cast<Shader*>(this);
    // Cleared before the build, so a program that fails is tried once and not at every draw.
    // Compile calls Forget, which leaves the stored list and sources alone; that matters because
    // the sources are passed by reference.
    self->m_pending = false;
    self->Compile(m_pendingAttributes, m_pendingSources);
}

// m_program is set only after a successful link; each failing path deletes what it created and
// leaves it at -1.
bool Shader::BuildProgram(const Sources& sources)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, sources.Vertex);
    if (!StageCompiled(vertex))
    {
        LogStageErrors(vertex, "Failed to compile vertex shader. Errors - \n%s\n");
        glDeleteShader(vertex);
        return false;
    }
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, sources.Fragment);
    if (!StageCompiled(fragment))
    {
        LogStageErrors(fragment, "Failed to compile fragment shader. Errors - \n%s\n");
        glDeleteShader(fragment);
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The GL keeps attached shaders alive until their program goes, so they can be given up here
    // whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
    {
        char text[4096] = {};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        Log(LOG_INFO, "Failed to link shader program. Errors - \n%s\n", text);
        glDeleteProgram(program);
        return false;
    }
    m_program = static_cast<int>(program);
    return true;
}

void Shader::LookUpLocations()
{
    const GLuint program = static_cast<GLuint>(m_program);
    for (int i = 0; i < m_attributeCount; ++i)
        m_locations[i] = glGetAttribLocation(program, m_attributes[i].Name.c_str());
    m_transformLocation = glGetUniformLocation(program, "Transform");
    m_texture0Location = glGetUniformLocation(program, "Texture0");
    m_texture1Location = glGetUniformLocation(program, "Texture1");
    // A newly linked program holds none of the values sent to the last one. If these flags stayed
    // set, the matrix and units would be skipped as unchanged.
    m_transformUploaded = false;
    m_unitsSet = false;
}

// Drops the program id without a GL call, so it also works when there is no context.
void Shader::Forget()
{
    m_pending = false;
    m_program = -1;
    m_ready = false;
}

void Shader::Delete()
{
    m_pending = false;
    if (IsLinked() && HasGLContext)
        glDeleteProgram(static_cast<GLuint>(m_program));
    m_program = -1;
    ShaderBase::Delete();
}

void Shader::Use()
{
    if (!HasGLContext)
        return;
    // Must come before IsLinked is asked, or the first draw would miss the program. Program 0
    // selects the fixed pipeline, which EnableAttributes then feeds.
    CompileIfPending();
    glUseProgram(IsLinked() ? static_cast<GLuint>(m_program) : 0);
}

void Shader::EnableAttributes(const void* vertices, uint32_t, uint32_t stride)
{
    if (!HasGLContext)
        return;
    if (!IsLinked())
    {
        EnableFixedPathArrays(vertices, stride);
        return;
    }
    for (int i = 0; i < m_attributeCount; ++i)
    {
        // The GL reports -1 for a name the program lacks or does not use; such data is stepped
        // over.
        if (m_locations[i] < 0)
            continue;
        const GLuint location = static_cast<GLuint>(m_locations[i]);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, m_attributes[i].Components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              AttributePointer(vertices, m_attributes[i].Offset));
    }
}

// Moves from one draw's arrays to the next by switching only what differs. The caller keeps
// enabledLocations between calls: with 0, 1 and 2 enabled and 0, 1 and 3 wanted, only 2 is
// disabled and 3 enabled. Unlike EnableAttributes, it tests neither context nor link, so the
// program must already be built.
void Shader::PointAttributes(const void* vertices, uint32_t stride, uint32_t& enabledLocations) const
{
    uint32_t wanted = 0;
    for (int i = 0; i < m_attributeCount; ++i)
    {
        if (m_locations[i] < 0)
            continue;
        const GLuint location = static_cast<GLuint>(m_locations[i]);
        // Shifting a 32-bit value by 32 or more is undefined, so the mask covers locations 0 to
        // 31.
        if (location < 32)
            wanted |= 1u << location;
        else
            glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, m_attributes[i].Components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              AttributePointer(vertices, m_attributes[i].Offset));
    }
    for (uint32_t location = 0; location < 32; ++location)
    {
        const uint32_t bit = 1u << location;
        if ((enabledLocations & bit) != 0 && (wanted & bit) == 0)
            glDisableVertexAttribArray(location);
        else if ((enabledLocations & bit) == 0 && (wanted & bit) != 0)
            glEnableVertexAttribArray(location);
    }
    enabledLocations = wanted;
}

// Takes the same branch as EnableAttributes, so the program must not be built or deleted between
// the two calls.
void Shader::DisableAttributes(const void*, uint32_t, uint32_t)
{
    if (!HasGLContext)
        return;
    if (!IsLinked())
    {
        DisableFixedPathArrays();
        return;
    }
    for (int i = 0; i < m_attributeCount; ++i)
    {
        if (m_locations[i] >= 0)
            glDisableVertexAttribArray(static_cast<GLuint>(m_locations[i]));
    }
}

// Finds the three standard arrays by type in the copied list; a negative offset means the list has
// no such entry.
void Shader::EnableFixedPathArrays(const void* vertices, uint32_t stride)
{
    const int position = FindAttributeOffset(ATTRIBUTE_POSITION);
    const int colour = FindAttributeOffset(ATTRIBUTE_COLOR);
    const int texCoord = FindAttributeOffset(ATTRIBUTE_TEXCOORD);
    const GLsizei step = static_cast<GLsizei>(stride);
    if (position >= 0)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, step, AttributePointer(vertices, position));
    }
    if (colour >= 0)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, step, AttributePointer(vertices, colour));
    }
    else
    {
        // The current colour persists in the GL, so without this an image lacking colours would
        // take on an earlier tint.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (texCoord >= 0)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, step, AttributePointer(vertices, texCoord));
        // The fixed pipeline samples a texture only while this is enabled; programs ignore it.
        glEnable(GL_TEXTURE_2D);
    }
}

// Turns off all three arrays whatever was enabled, as disabling an inactive one has no effect.
void Shader::DisableFixedPathArrays()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

// A uniform changed per draw costs the software driver a state revalidation, so an
// unchanged matrix is not sent again.
void Shader::SetTransform(const float* matrix)
{
    if (m_transformLocation < 0 || !HasGLContext)
        return;
    // Compares bytes, not numbers: 0.0 against -0.0 merely causes one more upload.
    if (m_transformUploaded && std::memcmp(m_uploadedTransform, matrix, sizeof(m_uploadedTransform)) == 0)
        return;
    // The matrix is sent untransposed, so its 16 floats must be in column order.
    glUniformMatrix4fv(m_transformLocation, 1, GL_FALSE, matrix);
    std::memcpy(m_uploadedTransform, matrix, sizeof(m_uploadedTransform));
    m_transformUploaded = true;
}

// Sampler units are stored in the program, so sending them once after each link is enough. The
// program must be current at that moment.
void Shader::SetTextureUnits(bool)
{
    if (!IsLinked() || !HasGLContext || m_unitsSet)
        return;
    if (m_texture1Location >= 0)
        glUniform1i(m_texture1Location, 1);
    if (m_texture0Location >= 0)
        glUniform1i(m_texture0Location, 0);
    m_unitsSet = true;
}

} // namespace ZIRK::Graphics
