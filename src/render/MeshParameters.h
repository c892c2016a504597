#pragma once
// Per-mesh options from the script's mesh blocks. The manager keeps them by
// name; nothing reads them back yet, they are stored so the script round-trips.

#include <string>

namespace democore {

struct MeshParameters {
    bool useVBO = true;
    bool autoTexture = false;
    bool useFaceNormals = false;
    bool calculateNormals = false;
    bool retain = false;
    std::string texture;
};

}  // namespace democore
