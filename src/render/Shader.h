#pragma once
// One GLSL program built from a vertex and a fragment shader (ARB shader
// objects). Uniforms and attributes are set by name; every setter looks the
// location up again, logs a missing name and returns false for it.

#include <string>

namespace democore {

class Shader {
public:
    Shader() = default;
    ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles both sources and links the program, checking for OpenGL errors
    // before every step and logging the compilers' information logs. True
    // when both compiled and the program linked.
    bool build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // Deletes the OpenGL objects.
    void release();

    // Makes this the current program and counts it in the render statistics.
    void bind();

    bool setUniform1f(const std::string& name, float v0);
    bool setUniform2f(const std::string& name, float v0, float v1);
    bool setUniform3f(const std::string& name, float v0, float v1, float v2);
    bool setUniform4f(const std::string& name, float v0, float v1, float v2, float v3);
    bool setUniform1i(const std::string& name, int v0);
    bool setUniform2i(const std::string& name, int v0, int v1);
    bool setUniform3i(const std::string& name, int v0, int v1, int v2);
    bool setUniform4i(const std::string& name, int v0, int v1, int v2, int v3);
    bool setUniform1fv(const std::string& name, int count, const float* values);
    bool setUniform2fv(const std::string& name, int count, const float* values);
    bool setUniform3fv(const std::string& name, int count, const float* values);
    bool setUniform4fv(const std::string& name, int count, const float* values);
    bool setUniform1iv(const std::string& name, int count, const int* values);
    bool setUniform2iv(const std::string& name, int count, const int* values);
    bool setUniform3iv(const std::string& name, int count, const int* values);
    bool setUniform4iv(const std::string& name, int count, const int* values);
    bool setUniformMatrix2fv(const std::string& name, int count, bool transpose, const float* values);
    bool setUniformMatrix3fv(const std::string& name, int count, bool transpose, const float* values);
    bool setUniformMatrix4fv(const std::string& name, int count, bool transpose, const float* values);
    bool setAttrib1f(const std::string& name, float v0);
    bool setAttrib2f(const std::string& name, float v0, float v1);
    bool setAttrib3f(const std::string& name, float v0, float v1, float v2);
    bool setAttrib4f(const std::string& name, float v0, float v1, float v2, float v3);

    const std::string& getName() const { return name_; }
    bool isBound() const { return bound_; }
    bool isUsed() const { return used_; }
    unsigned int getProgram() const { return program_; }
    // The information logs of the last build (empty when the step said nothing).
    const std::string& getVertexLog() const { return vertexLog_; }
    const std::string& getFragmentLog() const { return fragmentLog_; }
    const std::string& getProgramLog() const { return programLog_; }
    bool vertexFailed() const { return vertexFailed_; }
    bool fragmentFailed() const { return fragmentFailed_; }

private:
    friend class ShaderManager;

    // Location of a uniform (or attribute), -1 with its log line when missing;
    // warns first when the shader is not bound.
    int uniformLocation(const std::string& name);
    int attribLocation(const std::string& name);
    void warnIfNotBound();

    bool bound_ = false;
    bool used_ = false;
    std::string name_;
    unsigned int vertexShader_ = 0;
    unsigned int fragmentShader_ = 0;
    unsigned int program_ = 0;
    std::string vertexLog_;
    std::string fragmentLog_;
    std::string programLog_;
    bool vertexFailed_ = false;
    bool fragmentFailed_ = false;
};

}  // namespace democore
