// Static vertex buffer objects: one buffer each for positions, texture
// coordinates and normals, drawn as a flat triangle list.

#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/Log.h"

namespace democore {

namespace {

// Copies three vertex arrays into OpenGL buffers and draws them later as one triangle list. create
// checks the array sizes and calls uploadArray once per array; draw points the fixed-function
// client arrays at the resulting buffers, and release deletes them. kNoBuffer marks a buffer that
// does not exist, while m_hasData is what draw tests. Uploading, drawing and deleting existing
// buffers need a current OpenGL context.
unsigned int uploadArray(const std::vector<float>& data)
{
    GLuint buffer = 0;
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return buffer;
}

}  // namespace

VertexBuffer::~VertexBuffer()
{
    release();
}

// The old buffers go first, so a rejected call also leaves nothing to draw. Nine position floats
// give three vertices and need six texture coordinates and nine normals; ten give 10 / 3 = 3, and
// 3 * 3 != 10 rejects them.
bool VertexBuffer::create(const std::vector<float>& positions, const std::vector<float>& texCoords,
                          const std::vector<float>& normals, bool hasTexCoords)
{
    release();
    m_hasTexCoords = hasTexCoords;
    const size_t vertexCount = positions.size() / 3;
    if (vertexCount == 0 || positions.size() != vertexCount * 3 || texCoords.size() != vertexCount * 2 ||
        normals.size() != vertexCount * 3) {
        logLine("    VertexBuffer::create() - array sizes do not match, buffer left empty");
        return false;
    }
    m_positionBuffer = uploadArray(positions);
    m_texCoordBuffer = uploadArray(texCoords);
    m_normalBuffer = uploadArray(normals);
    m_vertexCount = static_cast<int>(vertexCount);
    m_hasData = true;
    m_hasNormals = true;
    return true;
}

void VertexBuffer::draw() const
{
    if (!m_hasData) {
        logLine("trying to render a VBO that has no vertices");
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_positionBuffer);
    // With a buffer bound, the null pointer means byte offset 0 in it. The call records the
    // current binding, so each bind must come before its pointer call.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);

    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_texCoordBuffer);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);

    if (m_hasNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_normalBuffer);
        glNormalPointer(GL_FLOAT, 0, nullptr);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, m_vertexCount);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Unbind so later client-memory arrays are not read as buffer offsets.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void VertexBuffer::release()
{
    // Returning here keeps an object that never held buffers from making GL calls, even in its
    // destructor.
    if (m_positionBuffer == kNoBuffer && m_texCoordBuffer == kNoBuffer && m_normalBuffer == kNoBuffer) {
        return;
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    for (unsigned int* buffer : {&m_positionBuffer, &m_texCoordBuffer, &m_normalBuffer}) {
        if (*buffer != kNoBuffer) {
            GLuint name = *buffer;
            glDeleteBuffersARB(1, &name);
            *buffer = kNoBuffer;
        }
    }
    m_hasData = false;
    m_vertexCount = 0;
}

}  // namespace democore
