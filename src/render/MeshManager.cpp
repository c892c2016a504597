// Registry of meshes, materials and per-mesh script options by name, and the
// start-up scan of the mesh directory.

#include "render/MeshManager.h"
#include "base/ProcessWide.h"

#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Mesh.h"
#include "render/ObjLoader.h"

namespace democore {

// Keeps meshes, materials and script options in three independent maps keyed by name, and fills
// the mesh map from a directory of files. The manager owns what it stores and the getters hand out
// plain pointers into it, so callers must not delete them or hold them past clear().
MeshManager::MeshManager() = default;
MeshManager::~MeshManager() = default;

void MeshManager::loadMeshes(const std::string& directory)
{
    std::vector<std::string> names;
    listDirectory(directory, names, true);
    for (const std::string& name : names) {
        // The length check keeps size() - 3 from wrapping around on very short names. The dot is
        // not part of the comparison.
        const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : std::string();
        if (extension == "obj") {
            m_meshes[name] = loadObj(directory + name);
        } else if (extension == "msh") {
            m_meshes[name] = nullptr;  // a format without a reader: the name is known, the mesh is not
        } else {
            logLine("non-mesh or material file " + name + " found in graphics directory!");
        }
    }
}

// Loads into a local first, so the stored mesh is replaced only after a successful read. The
// replacement destroys the old Mesh, and pointers obtained earlier from getMesh() must be fetched
// again.
bool MeshManager::reloadMesh(const std::string& directory, const std::string& name)
{
    std::unique_ptr<Mesh> mesh = loadObj(directory + name);
    if (!mesh) {
        logLine("mesh " + name + " could not be read again, keeping the old one");
        return false;
    }
    m_meshes[name] = std::move(mesh);
    return true;
}

Mesh* MeshManager::getMesh(const std::string& name)
{
    auto found = m_meshes.find(name);
    // A name stored with a null mesh, such as a .msh file, is reported just like an unknown one.
    if (found == m_meshes.end() || !found->second) {
        logLine("Cannot find mesh " + name + "!");
        return nullptr;
    }
    return found->second.get();
}

Material* MeshManager::getMaterial(const std::string& name)
{
    auto found = m_materials.find(name);
    if (found == m_materials.end()) {
        logLine("Cannot find material " + name + "!");
        return nullptr;
    }
    // Map entries stay in place when others are added, and addMaterial() assigns over an existing
    // entry, so this pointer remains valid until clear() and sees the replaced values.
    return &found->second;
}

const MeshParameters* MeshManager::getMeshParameters(const std::string& name) const
{
    auto found = m_parameters.find(name);
    return found == m_parameters.end() ? nullptr : &found->second;
}

void MeshManager::addMaterial(const std::string& name, const Material& material)
{
    m_materials[name] = material;
}

void MeshManager::setMeshParameters(const std::string& name, const MeshParameters& parameters)
{
    m_parameters[name] = parameters;
}

void MeshManager::addMesh(const std::string& name, std::unique_ptr<Mesh> mesh)
{
    m_meshes[name] = std::move(mesh);
}

void MeshManager::clear()
{
    m_parameters.clear();
    m_meshes.clear();
    m_materials.clear();
}

MeshManager& getMeshManager()
{
    return processWide<MeshManager>();
}

}  // namespace democore
