#pragma once
// Static OpenGL buffer objects for a triangle list: positions, texture
// coordinates and normals in three flat arrays, drawn with one glDrawArrays.

#include <vector>

namespace democore {

class VertexBuffer {
public:
    VertexBuffer() = default;
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Uploads the arrays (3, 2 and 3 floats per vertex). Counts that do not
    // match each other leave the buffer empty and return false.
    bool create(const std::vector<float>& positions, const std::vector<float>& texCoords,
                const std::vector<float>& normals, bool hasTexCoords);
    // Draws the triangles; a buffer without data logs a line and draws nothing.
    void draw() const;
    // Deletes the GL buffers (safe to call twice).
    void release();

    bool hasData() const { return m_hasData; }
    bool hasTexCoords() const { return m_hasTexCoords; }
    bool hasNormals() const { return m_hasNormals; }
    int getVertexCount() const { return m_vertexCount; }

private:
    static constexpr unsigned int kNoBuffer = static_cast<unsigned int>(-1);

    bool m_hasData = false;
    bool m_hasTexCoords = false;
    bool m_hasNormals = false;
    int m_vertexCount = 0;
    unsigned int m_positionBuffer = kNoBuffer;
    unsigned int m_texCoordBuffer = kNoBuffer;
    unsigned int m_normalBuffer = kNoBuffer;
};

}  // namespace democore
