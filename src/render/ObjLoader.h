#pragma once
// Wavefront OBJ reading: "v", "vn", "vt" and "f" lines; other statements are
// passed over. Parsing works on text in memory; loadObj only reads the file
// first. A face of n corners becomes n - 2 triangles fanned from its first
// corner; negative indices count back from the last element read. A face
// whose indices fall outside the file's lists is skipped with a log line.

#include <memory>
#include <string>

namespace democore {

class Mesh;

// Parses OBJ text into a mesh of unshared vertices, scaled to radius 1 and
// centred on its mean. No vertex buffer is built (no GL needed).
std::unique_ptr<Mesh> parseObj(const std::string& name, const std::string& text);

// Reads and parses the file and builds its vertex buffer; null when the file
// cannot be read.
std::unique_ptr<Mesh> loadObj(const std::string& path);

}  // namespace democore
