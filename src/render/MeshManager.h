#pragma once
// Process-wide registry of meshes (loaded from data/meshes/), materials and
// per-mesh script options, all by name. A failed lookup logs one line and
// gives null.

#include <map>
#include <memory>
#include <string>

#include "render/Material.h"
#include "render/MeshParameters.h"

namespace democore {

class Mesh;

class MeshManager {
public:
    MeshManager();
    ~MeshManager();

    // Loads every .obj file of the directory (default "data/meshes/") under its
    // lowercased file name; an unreadable file is stored as null. ".msh" names
    // are stored without a mesh; other files are logged and skipped.
    void loadMeshes(const std::string& directory = "data/meshes/");

    // The mesh, or null with "Cannot find mesh <name>!" in the log.
    Mesh* getMesh(const std::string& name);
    // Reads one OBJ file of the directory again; a file that no longer loads
    // keeps the old mesh (logged).
    bool reloadMesh(const std::string& directory, const std::string& name);
    // The material, or null with "Cannot find material <name>!" in the log.
    Material* getMaterial(const std::string& name);
    // The stored options, or null (no log line) when the script gave none.
    const MeshParameters* getMeshParameters(const std::string& name) const;

    // Store for the script loader, replacing an entry of the same name.
    void addMaterial(const std::string& name, const Material& material);
    void setMeshParameters(const std::string& name, const MeshParameters& parameters);
    void addMesh(const std::string& name, std::unique_ptr<Mesh> mesh);

    // Forgets meshes, materials and options.
    void clear();

private:
    std::map<std::string, MeshParameters> m_parameters;
    std::map<std::string, std::unique_ptr<Mesh>> m_meshes;
    std::map<std::string, Material> m_materials;
};

MeshManager& getMeshManager();

}  // namespace democore
