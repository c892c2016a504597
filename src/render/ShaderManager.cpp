// ShaderManager: finds the .vs/.fs pairs of the shader directory, builds each
// pair into a Shader and keeps them by name; unbinding, reload and the list of
// shaders that were never used.

#include "render/ShaderManager.h"
#include "base/ProcessWide.h"

#include <GL/glew.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace democore {

// Shader sources are read in pairs, compiled into Shader objects and held in a map that owns them,
// while getShader and current_ hand out plain pointers into that map. loadShaders does the
// building for the first load and for reloads, and fills errors_ with the messages of pairs that
// failed. A Shader's destructor deletes no OpenGL objects, so release() has to be called before a
// shader is dropped or replaced. Building, releasing and unbinding all need a current OpenGL
// context.
ShaderManager::ShaderManager() = default;

ShaderManager::~ShaderManager() = default;

ShaderManager& getShaderManager()
{
    return processWide<ShaderManager>();
}

bool ShaderManager::readShaderSource(const std::string& path, std::string& text)
{
    // Upper and lower case in the file name are ignored for the lookup, while the log line shows
    // the path as it was asked for.
    if (!readFileBytes(resolvePathIgnoringCase(path), text)) {
        logLine("Cannot open shader source file " + path);
        text.clear();
        return false;
    }
    return true;
}

// Each pair is handled on its own, so one bad shader does not stop the rest. A pair with an
// unreadable file leaves both its map entry and its errors as they were. A pair that fails its
// first build is still stored, so getShader returns a non-null pointer for it and getErrors holds
// the reason.
void ShaderManager::loadShaders(const std::string& directory)
{
    // Both listings come sorted by name, so pairs line up when every vertex
    // file has a fragment file of the same name. Only names ending exactly in
    // .vs / .fs count: editor backups and swap files would shift the pairing.
    std::vector<std::string> vertexFiles;
    std::vector<std::string> fragmentFiles;
    listDirectory(directory + "*.vs", vertexFiles, false);
    listDirectory(directory + "*.fs", fragmentFiles, false);

    // Equal counts are the condition for pairing by index. With three .vs and two .fs files, the
    // loop below would read past the end of fragmentFiles.
    if (vertexFiles.size() != fragmentFiles.size()) {
        logLine("Error! Vertex and fragment shader counts do not match!");
        logLine("    " + std::to_string(vertexFiles.size()) + " vertex and " + std::to_string(fragmentFiles.size()) +
                " fragment shaders");
        for (const std::string& name : vertexFiles) {
            std::cout << "   vertex shader filename: " << name << "\n";
        }
        for (const std::string& name : fragmentFiles) {
            std::cout << "   fragment shader filename: " << name << "\n";
        }
        std::cout.flush();
        return;
    }

    logLine("");
    logLine("loadShaders()");
    logLine("-------------");
    for (size_t i = 0; i < vertexFiles.size(); ++i) {
        const std::string& vertexFile = vertexFiles[i];
        // Cuts the three characters of ".vs": "glow.vs" has seven characters, so the first four
        // give the name "glow".
        const std::string name = vertexFile.substr(0, vertexFile.size() - 3);
        logLine("shader #" + std::to_string(i) + ": " + name);

        std::string vertexSource;
        std::string fragmentSource;
        const bool vertexRead = readShaderSource(directory + vertexFile, vertexSource);
        const bool fragmentRead = readShaderSource(directory + fragmentFiles[i], fragmentSource);
        if (vertexRead && fragmentRead) {
            auto shader = std::make_unique<Shader>();
            const bool built = shader->build(name, vertexSource, fragmentSource);
            // Looked up before anything is stored, so the iterator tells a reload of a known name
            // from a first load.
            auto existing = shaders_.find(name);
            if (built) {
                errors_.erase(name);
            } else {
                errors_[name] = describeFailure(*shader, vertexFile, fragmentFiles[i]);
                for (const std::string& line : errors_[name]) {
                    logLine("shader error: " + line);
                }
            }
            if (!built && existing != shaders_.end()) {
                // The program in use stays until the sources build again.
                logLine("shader " + name + " failed to build, keeping the last good version");
                // The failed shader goes out of scope at the continue, so the OpenGL objects it
                // made are deleted here. The map entry and current_ are left alone.
                shader->release();
                continue;
            }
            if (existing != shaders_.end()) {
                // current_ does not own its shader and would dangle once the map entry is
                // overwritten below.
                if (current_ == existing->second.get()) {
                    current_ = nullptr;
                }
                existing->second->release();
            }
            // Destroys the previous Shader of this name, so pointers obtained earlier from
            // getShader are invalid after a successful rebuild and must be fetched again.
            shaders_[name] = std::move(shader);
        } else {
            logLine("can't load " + name + ", not compiled, will not work, sky will fall etc");
        }
    }
    logLine("");
}

// The registry keeps ownership; the pointer lasts until the shader is rebuilt or clear() runs.
Shader* ShaderManager::getShader(const std::string& name)
{
    auto found = shaders_.find(name);
    if (found == shaders_.end()) {
        logLine("Cannot find shader " + name + "!");
        return nullptr;
    }
    return found->second.get();
}

void ShaderManager::unbindShader()
{
    if (current_ != nullptr) {
        current_->bound_ = false;
        current_ = nullptr;
    } else {
        logLine("trying to unbind a shader when none are bound!");
    }
    // Issued even when no shader was recorded as current, so OpenGL ends up without a program in
    // both cases.
    glUseProgramObjectARB(0);
}

// The current shader's bound flag is cleared first because that object survives when its rebuild
// fails, and it would otherwise go on reporting itself as bound.
void ShaderManager::reloadShaders(const std::string& directory)
{
    if (current_ != nullptr) {
        current_->bound_ = false;
        current_ = nullptr;
    }
    loadShaders(directory);
}

void ShaderManager::clear()
{
    for (auto& entry : shaders_) {
        entry.second->release();
    }
    shaders_.clear();
    errors_.clear();
    current_ = nullptr;
}

std::vector<std::string> ShaderManager::describeCompileLog(const std::string& file, const std::string& log)
{
    std::vector<std::string> lines;
    for (std::string line : splitLines(log)) {
        // Strips carriage returns, spaces and NULs from the end, so a line made up only of these
        // counts as empty and is skipped.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\0')) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // "0:12(5): error: ..." is string 0, line 12, column 5.
        int source = 0;
        int lineNumber = 0;
        int column = 0;
        int consumed = 0;
        // %n is not counted in sscanf's result, so 3 means that the three numbers were read, and
        // consumed stays 0 if the "):" after them is missing. For "0:12(5): error: x" in glow.vs,
        // consumed is 9 and the result is "glow.vs:12: error: x".
        if (std::sscanf(line.c_str(), "%d:%d(%d): %n", &source, &lineNumber, &column, &consumed) == 3 && consumed > 0) {
            lines.push_back(file + ":" + std::to_string(lineNumber) + ": " +
                            line.substr(static_cast<size_t>(consumed)));
        } else {
            lines.push_back(file + ": " + line);
        }
    }
    return lines;
}

std::vector<std::string> ShaderManager::describeFailure(const Shader& shader, const std::string& vertexFile,
                                                        const std::string& fragmentFile)
{
    std::vector<std::string> lines;
    auto append = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    if (shader.vertexFailed()) {
        append(describeCompileLog(vertexFile, shader.getVertexLog()));
    }
    if (shader.fragmentFailed()) {
        append(describeCompileLog(fragmentFile, shader.getFragmentLog()));
    }
    // The program log is used only when both compilations passed, which leaves linking as the step
    // that failed.
    if (!shader.vertexFailed() && !shader.fragmentFailed()) {
        append(describeCompileLog(shader.getName() + " (link)", shader.getProgramLog()));
    }
    // Guarantees at least one line for a failed build, even when the driver returned an empty log.
    if (lines.empty()) {
        lines.push_back(shader.getName() + ": failed to build");
    }
    return lines;
}

void ShaderManager::dumpUnusedShaders()
{
    logLine("");
    logLine("ShaderManager::dumpUnusedShaders()");
    logLine("-------------------");
    for (const auto& [name, shader] : shaders_) {
        // The flag belongs to the Shader object, so a shader replaced by a reload starts again as
        // unused.
        if (!shader->isUsed()) {
            logLine("  unused shader: " + name);
        }
    }
    logLine("");
}

}  // namespace democore
