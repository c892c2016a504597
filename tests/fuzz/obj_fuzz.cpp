// Fuzz target: the OBJ mesh parser, from memory, through the same function
// the directory loader calls (only the vertex buffer, which needs OpenGL, is
// left out). Every triangle it builds must index its own vertex list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "render/Mesh.h"
#include "render/ObjLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    std::unique_ptr<democore::Mesh> mesh = democore::parseObj("fuzz.obj", vellafuzz::asText(data, size));
    const int count = static_cast<int>(mesh->vertices.size());
    for (const democore::Triangle& triangle : mesh->triangles) {
        for (int index : {triangle.a, triangle.b, triangle.c}) {
            if (index < 0 || index >= count) {
                std::abort();
            }
        }
    }
    return 0;
}
