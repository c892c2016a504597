// Shader: one GLSL program made of a vertex and a fragment shader through the
// ARB shader-object entry points. Building reports whether both compiled and
// the program linked, and keeps the compilers' logs; what to do with a
// broken program is the manager's choice.

#include "render/Shader.h"

#include <GL/glew.h>

#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/RenderStatistics.h"
#include "render/ShaderManager.h"

namespace democore {

namespace {

// Logs a shader's or program's information log under the header when it is
// not empty, and returns it.
std::string logInfo(GLuint handle, bool isProgram, const char* header)
{
    // A log longer than the buffer is cut by GL to 4095 characters plus the terminator, so the
    // text kept for a very noisy compile can end in mid-sentence.
    char buffer[4096];
    GLsizei length = 0;
    if (isProgram) {
        // The log queries are valid only for an object of the matching kind. A handle of 0, as
        // left by a failed create call, is neither a program nor a shader, so it gives an empty
        // string here instead of raising a GL error.
        if (glIsProgram(handle) != GL_TRUE) {
            return {};
        }
        glGetProgramInfoLog(handle, sizeof(buffer), &length, buffer);
    } else {
        if (glIsShader(handle) != GL_TRUE) {
            return {};
        }
        glGetShaderInfoLog(handle, sizeof(buffer), &length, buffer);
    }
    // GL's length leaves out the terminating null, so an empty log reports 0 and not even the
    // header is printed.
    if (length <= 0) {
        return {};
    }
    std::string text(buffer, static_cast<size_t>(length));
    logLine(header);
    logLine(text);
    return text;
}

// Compile or link status of a shader object or program.
bool objectStatus(GLhandleARB object, GLenum which)
{
    // Starting from GL_FALSE matters: a query that fails writes nothing, and the object then
    // counts as not compiled or not linked.
    GLint status = GL_FALSE;
    glGetObjectParameterivARB(object, which, &status);
    return status == GL_TRUE;
}

// Hands over the source and starts the compile, but reports no result; build reads the log and the
// status afterwards. Each check runs before the call that follows it, so an error pending at
// labelSource stems from creating the object and one at labelCompile from setting the source.
void compile(GLhandleARB shader, const std::string& source, const char* labelSource, const char* labelCompile)
{
    DemoSystem& system = getDemoSystem();
    system.checkGLError(labelSource);
    const GLcharARB* text = source.c_str();
    // The null length array tells GL that the string ends at its first null character. GL copies
    // the text during the call, so the source need not outlive it.
    glShaderSourceARB(shader, 1, &text, nullptr);
    system.checkGLError(labelCompile);
    glCompileShaderARB(shader);
}

}  // namespace

// Goes through every step even after one has failed, so that a single call gathers the logs of
// both stages and of the link. It needs a current GL context. The three handles are overwritten,
// so a shader that is built again must go through release() first or its old objects stay
// allocated.
bool Shader::build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource)
{
    name_ = name;
    used_ = false;
    DemoSystem& system = getDemoSystem();

    // This check comes before the first GL call here, so an error left by earlier drawing is met
    // under this label and is not blamed on creating the vertex shader.
    system.checkGLError("vertex1");
    vertexShader_ = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    compile(vertexShader_, vertexSource, "vertex2", "vertex3");
    system.checkGLError("vertex4");
    vertexLog_ = logInfo(vertexShader_, false, "output from vertex shader:");
    // The status decides, not the log: a driver may write warnings for a shader that compiled, or
    // nothing at all for one that did not.
    const bool vertexCompiled = objectStatus(vertexShader_, GL_OBJECT_COMPILE_STATUS_ARB);

    system.checkGLError("fragment1");
    fragmentShader_ = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    compile(fragmentShader_, fragmentSource, "fragment2", "fragment3");
    system.checkGLError("fragment4");
    fragmentLog_ = logInfo(fragmentShader_, false, "output from fragment shader:");
    const bool fragmentCompiled = objectStatus(fragmentShader_, GL_OBJECT_COMPILE_STATUS_ARB);

    system.checkGLError("program1");
    program_ = glCreateProgramObjectARB();
    system.checkGLError("program2");
    // Attaching a shader that did not compile is allowed; the link below then fails and its log is
    // kept as well.
    glAttachObjectARB(program_, vertexShader_);
    system.checkGLError("program3");
    glAttachObjectARB(program_, fragmentShader_);
    system.checkGLError("program4");
    glLinkProgramARB(program_);
    // Link errors would otherwise leave no trace at all.
    programLog_ = logInfo(program_, true, "output from shader program:");
    const bool linked = objectStatus(program_, GL_OBJECT_LINK_STATUS_ARB);
    system.checkGLError("program5");
    // Linking does not make the program current, so the setters warn until bind() is called.
    bound_ = false;
    // These flags tell the two stages apart. When both compile but do not fit together, for
    // instance through mismatched varyings, both flags stay false and only the return value and
    // programLog_ show the failure.
    vertexFailed_ = !vertexCompiled;
    fragmentFailed_ = !fragmentCompiled;
    return vertexCompiled && fragmentCompiled && linked;
}

// A shader deleted while attached is only marked, and goes away once the program does, so deleting
// the stages first is fine. GL ignores handles of 0, which makes a second call harmless.
void Shader::release()
{
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    glDeleteProgram(program_);
    vertexShader_ = fragmentShader_ = program_ = 0;
}

// Counts each call, even when this program is already the current one, so shadersBound is the
// number of binds and not of distinct shaders. The flags and the manager's current_ are set along
// with the GL state; calling glUseProgramObjectARB elsewhere would leave them out of step.
void Shader::bind()
{
    ++getRenderStatistics().shadersBound;
    used_ = true;
    bound_ = true;
    getShaderManager().current_ = this;
    glUseProgramObjectARB(program_);
}

// Only logs; the caller carries on. The uniform calls write to whichever program is current in GL,
// while the location comes from this one, so bind() has to come before the setters.
void Shader::warnIfNotBound()
{
    if (!bound_) {
        logLine("trying to set uniforms or vertex attributes but shader " + name_ + " is not bound");
    }
}

// Asks GL anew on each call and caches nothing, so a missing name set in a per-frame pass is
// reported every time. A uniform that is declared but has no effect on the result may be removed
// by the GLSL compiler, and then counts as missing too.
int Shader::uniformLocation(const std::string& name)
{
    warnIfNotBound();
    // For a program that did not link, GL raises an error and returns -1, so every uniform setter
    // on it returns false.
    const GLint location = glGetUniformLocationARB(program_, name.c_str());
    if (location == -1) {
        logLine("Cannot find uniform variable " + name + " in shader " + name_);
    }
    return location;
}

// Works as uniformLocation does, including the -1 for unused names. The values set through it
// differ, though: a generic attribute's current value belongs to the GL context, not to the
// program, and stays in place when another shader is bound.
int Shader::attribLocation(const std::string& name)
{
    warnIfNotBound();
    const GLint location = glGetAttribLocationARB(program_, name.c_str());
    if (location == -1) {
        logLine("Cannot find attrib " + name + " in shader " + name_);
    }
    return location;
}

// Each setter: look the name up (logging a miss), then hand the values over.
#define VELLA_UNIFORM_SETTER(signature, call)                                                                          \
    bool Shader::signature                                                                                             \
    {                                                                                                                  \
        const GLint location = uniformLocation(name);                                                                  \
        if (location == -1) {                                                                                          \
            return false;                                                                                              \
        }                                                                                                              \
        call;                                                                                                          \
        return true;                                                                                                   \
    }

// The call argument uses `location`, which the macro body declares, and each signature must name
// its first parameter `name`. True means that the name was found, not that GL accepted the value:
// a setter of the wrong type for the uniform still returns true. In the array forms count is in
// elements, not floats: setUniform2fv with count 3 reads 6 floats, and setUniformMatrix4fv with
// count 1 reads 16. Samplers are set with setUniform1i, whose value is the texture unit's index,
// such as 1 for GL_TEXTURE1.
VELLA_UNIFORM_SETTER(setUniform1f(const std::string& name, float v0), glUniform1fARB(location, v0))
VELLA_UNIFORM_SETTER(setUniform2f(const std::string& name, float v0, float v1), glUniform2fARB(location, v0, v1))
VELLA_UNIFORM_SETTER(setUniform3f(const std::string& name, float v0, float v1, float v2),
                     glUniform3fARB(location, v0, v1, v2))
VELLA_UNIFORM_SETTER(setUniform4f(const std::string& name, float v0, float v1, float v2, float v3),
                     glUniform4fARB(location, v0, v1, v2, v3))
VELLA_UNIFORM_SETTER(setUniform1i(const std::string& name, int v0), glUniform1i(location, v0))
VELLA_UNIFORM_SETTER(setUniform2i(const std::string& name, int v0, int v1), glUniform2i(location, v0, v1))
VELLA_UNIFORM_SETTER(setUniform3i(const std::string& name, int v0, int v1, int v2), glUniform3i(location, v0, v1, v2))
VELLA_UNIFORM_SETTER(setUniform4i(const std::string& name, int v0, int v1, int v2, int v3),
                     glUniform4i(location, v0, v1, v2, v3))
VELLA_UNIFORM_SETTER(setUniform1fv(const std::string& name, int count, const float* values),
                     glUniform1fv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform2fv(const std::string& name, int count, const float* values),
                     glUniform2fv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform3fv(const std::string& name, int count, const float* values),
                     glUniform3fv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform4fv(const std::string& name, int count, const float* values),
                     glUniform4fv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform1iv(const std::string& name, int count, const int* values),
                     glUniform1iv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform2iv(const std::string& name, int count, const int* values),
                     glUniform2iv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform3iv(const std::string& name, int count, const int* values),
                     glUniform3iv(location, count, values))
VELLA_UNIFORM_SETTER(setUniform4iv(const std::string& name, int count, const int* values),
                     glUniform4iv(location, count, values))
VELLA_UNIFORM_SETTER(setUniformMatrix2fv(const std::string& name, int count, bool transpose, const float* values),
                     glUniformMatrix2fv(location, count, transpose ? GL_TRUE : GL_FALSE, values))
VELLA_UNIFORM_SETTER(setUniformMatrix3fv(const std::string& name, int count, bool transpose, const float* values),
                     glUniformMatrix3fv(location, count, transpose ? GL_TRUE : GL_FALSE, values))
VELLA_UNIFORM_SETTER(setUniformMatrix4fv(const std::string& name, int count, bool transpose, const float* values),
                     glUniformMatrix4fv(location, count, transpose ? GL_TRUE : GL_FALSE, values))

#undef VELLA_UNIFORM_SETTER

#define VELLA_ATTRIB_SETTER(signature, call)                                                                           \
    bool Shader::signature                                                                                             \
    {                                                                                                                  \
        const GLint location = attribLocation(name);                                                                   \
        if (location == -1) {                                                                                          \
            return false;                                                                                              \
        }                                                                                                              \
        call;                                                                                                          \
        return true;                                                                                                   \
    }

VELLA_ATTRIB_SETTER(setAttrib1f(const std::string& name, float v0), glVertexAttrib1f(location, v0))
VELLA_ATTRIB_SETTER(setAttrib2f(const std::string& name, float v0, float v1), glVertexAttrib2f(location, v0, v1))
VELLA_ATTRIB_SETTER(setAttrib3f(const std::string& name, float v0, float v1, float v2),
                    glVertexAttrib3f(location, v0, v1, v2))
VELLA_ATTRIB_SETTER(setAttrib4f(const std::string& name, float v0, float v1, float v2, float v3),
                    glVertexAttrib4f(location, v0, v1, v2, v3))

#undef VELLA_ATTRIB_SETTER

}  // namespace democore
