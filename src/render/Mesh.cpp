// Triangle mesh: drawing (vertex buffer or immediate mode), CPU transforms,
// and the generated smooth cube.

#include "render/Mesh.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/Log.h"
#include "render/RenderStatistics.h"
#include "render/VertexBuffer.h"

namespace democore {

// Draws triangle meshes, adjusts their vertex positions on the CPU and generates a cube. The
// public vertex and triangle lists are the source data; createVertexBuffer() expands them into a
// separate copy that draw() prefers when it exists. Transforms, fitting and centring change only
// the lists, so they belong before createVertexBuffer(), or the buffer has to be built again.
Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::draw(int flags)
{
    getRenderStatistics().meshesDrawn++;
    const bool textured = (flags & MESH_TEXTURED) != 0;
    const bool wireframe = (flags & MESH_WIREFRAME) != 0;
    // Wireframe goes through immediate mode even when a buffer exists. On the buffer path the
    // textured flag is not consulted; hasTexCoords was handed over when the buffer was built.
    if (m_vertexBuffer && !wireframe) {
        m_vertexBuffer->draw();
        return;
    }
    glEnable(GL_DEPTH_TEST);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    const int vertexCount = static_cast<int>(vertices.size());
    glBegin(GL_TRIANGLES);
    for (const Triangle& triangle : triangles) {
        for (int index : {triangle.a, triangle.b, triangle.c}) {
            if (index < 0 || index >= vertexCount) {
                continue;
            }
            const Vertex& vertex = vertices[index];
            if (textured) {
                glTexCoord2f(vertex.u, vertex.v);
            }
            glNormal3f(vertex.normal.x, vertex.normal.y, vertex.normal.z);
            glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
        }
    }
    glEnd();
    // Polygon mode is global OpenGL state, so without this reset whatever is drawn next would come
    // out as lines too.
    if (wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void Mesh::createVertexBuffer()
{
    // Without a GL context and GLEW (command-line tools and tests) there are
    // no buffer objects; the mesh then draws in immediate mode.
    if (!glGenBuffersARB || !glBindBufferARB || !glBufferDataARB) {
        m_vertexBuffer.reset();
        return;
    }
    m_vertexBuffer = std::make_unique<VertexBuffer>();
    // The buffer object is already set at this point, so hasVertexBuffer() returns true even for a
    // mesh without triangles.
    if (triangles.empty()) {
        logLine("    Trying to create a VBO with no data for mesh " + name + "!");
        return;
    }
    const int vertexCount = static_cast<int>(vertices.size());
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<float> normals;
    // Corners are written out without sharing: a triangle takes 3 x 3 position floats and 3 x 2
    // texture floats. The cube's 12 triangles give 108 positions and 72 texture coordinates,
    // although it has only 8 vertices.
    positions.reserve(triangles.size() * 9);
    texCoords.reserve(triangles.size() * 6);
    normals.reserve(triangles.size() * 9);
    for (const Triangle& triangle : triangles) {
        for (int index : {triangle.a, triangle.b, triangle.c}) {
            // Triangles are built from this mesh's own vertex list, but an
            // effect may edit either list: never index outside it.
            const Vertex vertex = (index >= 0 && index < vertexCount) ? vertices[index] : Vertex();
            positions.insert(positions.end(), {vertex.position.x, vertex.position.y, vertex.position.z});
            texCoords.insert(texCoords.end(), {vertex.u, vertex.v});
            normals.insert(normals.end(), {vertex.normal.x, vertex.normal.y, vertex.normal.z});
        }
    }
    m_vertexBuffer->create(positions, texCoords, normals, hasTexCoords);
}

void Mesh::releaseVertexBuffer()
{
    m_vertexBuffer.reset();
}

void Mesh::transform(const Matrix3& matrix)
{
    for (Vertex& vertex : vertices) {
        vertex.position *= matrix;
    }
}

void Mesh::fitToUnitRadius(float radius)
{
    float largest = 0.0f;
    for (const Vertex& vertex : vertices) {
        const float distance = vertex.position.length();
        if (distance > largest) {
            largest = distance;
        }
    }
    // An empty mesh or one with every vertex at the origin has nothing to scale.
    if (largest <= 0.0f) {
        return;
    }
    // With the farthest vertex at distance 4 and a radius of 1 the scale is 0.25. One factor for
    // all axes keeps the proportions.
    const float scale = radius / largest;
    transform(Matrix3::diagonal(scale, scale, scale));
}

void Mesh::centerOnMean()
{
    if (vertices.empty()) {
        return;
    }
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (const Vertex& vertex : vertices) {
        sum += vertex.position;
    }
    // The mean is taken over list entries, not distinct points: an OBJ corner used by four
    // triangles is stored four times and pulls the centre four times as hard. The early return
    // above avoids dividing by zero.
    const Vector3 mean = sum * (1.0f / static_cast<float>(vertices.size()));
    for (Vertex& vertex : vertices) {
        vertex.position -= mean;
    }
}

std::unique_ptr<Mesh> createCube(const Matrix4& matrix)
{
    static const float corners[8][3] = {
        {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1},
    };
    static const int faces[12][3] = {
        {2, 1, 0}, {0, 3, 2}, {4, 5, 6}, {6, 7, 4}, {5, 1, 2}, {2, 6, 5},
        {7, 3, 0}, {0, 4, 7}, {6, 2, 3}, {3, 7, 6}, {1, 5, 4}, {4, 0, 1},
    };
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "kuutio";
    mesh->vertices.resize(8);
    for (int i = 0; i < 8; ++i) {
        Vector3 position(corners[i][0], corners[i][1], corners[i][2]);
        position *= matrix;
        mesh->vertices[i].position = position;
    }
    std::vector<Vector3> normalSums(8, Vector3(0.0f, 0.0f, 0.0f));
    for (const auto& face : faces) {
        Triangle triangle;
        triangle.a = face[0];
        triangle.b = face[1];
        triangle.c = face[2];
        const Vector3& a = mesh->vertices[triangle.a].position;
        const Vector3& b = mesh->vertices[triangle.b].position;
        const Vector3& c = mesh->vertices[triangle.c].position;
        // The operand order matches the winding of the faces table, so normals point outwards. For
        // face {2, 1, 0} untransformed, (-2, 0, 0) x (-2, 0, -2) gives (0, -4, 0), which is
        // straight down for the bottom side.
        triangle.normal = (c - b).cross(c - a).normalized();
        for (int index : face) {
            normalSums[index] += triangle.normal;
        }
        mesh->triangles.push_back(triangle);
    }
    // Each triangle counts equally, so a side that meets the corner with both its triangles weighs
    // double. Corner 0 of an untransformed cube sums to (-2, -2, -1), which normalizes to (-2/3,
    // -2/3, -1/3).
    for (int i = 0; i < 8; ++i) {
        mesh->vertices[i].normal = normalSums[i].normalized();
    }
    return mesh;
}

}  // namespace democore
