#pragma once
// Triangle mesh: vertices and indexed triangles, drawn from a static vertex
// buffer or in immediate mode (wireframe, or when no buffer was built). Meshes
// come from OBJ files (ObjLoader.h) or are generated (createCube).

#include <memory>
#include <string>
#include <vector>

#include "math/Color3.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"

namespace democore {

class VertexBuffer;

struct Vertex {
    Color3 color{1.0f, 1.0f, 1.0f};
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

struct Triangle {
    int a = 0;
    int b = 0;
    int c = 0;
    Vector3 normal;
};

// One face as read from an OBJ file: 1-based indices, 0 where none was given.
struct ObjFace {
    std::vector<int> positions;
    std::vector<int> texCoords;
    std::vector<int> normals;
};

// Bits of Mesh::draw.
enum MeshDrawFlags {
    MESH_TEXTURED = 1,
    MESH_WIREFRAME = 2,
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Counts one "meshes drawn". With a vertex buffer and no wireframe bit the
    // buffer is drawn; otherwise immediate mode (textured bit: send u, v).
    void draw(int flags = 0);
    // Builds the vertex buffer from the triangles (needs a GL context).
    void createVertexBuffer();
    void releaseVertexBuffer();
    bool hasVertexBuffer() const { return m_vertexBuffer != nullptr; }
    const VertexBuffer* getVertexBuffer() const { return m_vertexBuffer.get(); }

    // Multiplies every vertex position by the matrix (normals untouched).
    void transform(const Matrix3& matrix);
    // Scales positions so the farthest vertex from the origin is at radius r.
    void fitToUnitRadius(float radius);
    // Subtracts the mean vertex position from every position.
    void centerOnMean();

    std::string name = "unnamed mesh";
    std::vector<Vector3> sourcePositions;
    std::vector<Vector3> sourceTexCoords;  // u, v in x, y
    std::vector<Vector3> sourceNormals;
    std::vector<ObjFace> sourceFaces;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    bool hasTexCoords = false;

private:
    std::unique_ptr<VertexBuffer> m_vertexBuffer;
};

// The smooth eight-corner cube "kuutio", corners (+-1, +-1, +-1) transformed
// by the matrix, vertex normals averaged from the faces. No vertex buffer.
std::unique_ptr<Mesh> createCube(const Matrix4& matrix);

}  // namespace democore
