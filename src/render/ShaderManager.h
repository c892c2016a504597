#pragma once
// The process-wide registry of GLSL programs, loaded from pairs of .vs and
// .fs files and addressed by name. Developer mode reloads it (clear, then
// loadShaders) so shader sources can be edited while the production runs.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Shader.h"

namespace democore {

class ShaderManager {
public:
    ShaderManager();
    ~ShaderManager();

    // Builds every pair of the directory. The sorted lists of .vs and .fs
    // files are paired by position, whatever their names; the pair is named
    // after the vertex file without ".vs". When the counts differ nothing is
    // loaded.
    void loadShaders(const std::string& directory = "data/shaders/");

    // Builds every pair again. A pair that no longer compiles or links keeps
    // the program that was in use; its errors stay in getErrors() until the
    // pair builds again.
    void reloadShaders(const std::string& directory = "data/shaders/");

    // Compiler and linker messages of the pairs that failed their last build,
    // by shader name, as "file:line: message" lines.
    const std::map<std::string, std::vector<std::string>>& getErrors() const { return errors_; }

    // An information log as "file:line: message" lines (Mesa's "0:12(5): "
    // prefix becomes "file:12: "); other lines get "file: " in front.
    static std::vector<std::string> describeCompileLog(const std::string& file, const std::string& log);

    // The shader, or null after logging "Cannot find shader <name>!".
    Shader* getShader(const std::string& name);

    // Stops using the current program (logs when none is bound).
    void unbindShader();

    // Deletes every shader's OpenGL objects and empties the registry. The
    // current shader is forgotten too, so a later unbind cannot touch a
    // deleted shader.
    void clear();

    // Logs the shaders that were never bound.
    void dumpUnusedShaders();

    Shader* getCurrentShader() { return current_; }
    int getShaderCount() const { return static_cast<int>(shaders_.size()); }

    // The whole file as NUL-free text; logs "Cannot open shader source file
    // <path>" and returns false when it cannot be read.
    static bool readShaderSource(const std::string& path, std::string& text);

private:
    friend class Shader;

    static std::vector<std::string> describeFailure(const Shader& shader, const std::string& vertexFile,
                                                    const std::string& fragmentFile);

    std::map<std::string, std::unique_ptr<Shader>> shaders_;
    Shader* current_ = nullptr;
    std::map<std::string, std::vector<std::string>> errors_;
};

// The single shader manager, created on first use.
ShaderManager& getShaderManager();

}  // namespace democore
