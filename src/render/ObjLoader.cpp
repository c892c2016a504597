// Wavefront OBJ reader. The text is parsed in memory into source lists and
// faces; every index is checked against those lists before it is used, so a
// broken file loses faces (with a log line), never reads out of bounds.

#include "render/ObjLoader.h"

#include <sstream>
#include <vector>

#include "base/Log.h"
#include "render/Mesh.h"
#include "base/FileUtils.h"

namespace democore {

namespace {

// Skipped faces are logged one by one up to this many, then summed up.
constexpr int kMaxSkipLines = 10;

template <typename T>
void readNumber(const std::string& token, T& value) {
    std::istringstream stream(token);
    T parsed{};
    if (stream >> parsed) {
        value = parsed;
    }
}

// x, y, z from tokens 1..3, divided by w (token 4 when the line has exactly
// five tokens). Missing or unreadable tokens keep their starting values.
Vector3 readPoint(const std::vector<std::string>& tokens) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    if (tokens.size() > 1) readNumber(tokens[1], x);
    if (tokens.size() > 2) readNumber(tokens[2], y);
    if (tokens.size() > 3) readNumber(tokens[3], z);
    if (tokens.size() == 5) readNumber(tokens[4], w);
    if (w == 0.0f) {
        w = 1.0f;  // a zero weight would make the point infinite
    }
    return Vector3(x / w, y / w, z / w);
}

int readIndex(const std::string& text) {
    int value = 0;
    readNumber(text, value);
    return value;
}

// "p", "p/t", "p/t/n" or "p//n". With "p/t" the texture index is used as the
// normal index as well; normalFromTexture records that case.
void readCorner(const std::string& token, int& p, int& t, int& n, bool& normalFromTexture) {
    p = t = n = 0;
    normalFromTexture = false;
    const size_t slash = token.find('/');
    p = readIndex(token.substr(0, slash));
    if (slash == std::string::npos) {
        return;
    }
    const std::string rest = token.substr(slash + 1);
    const size_t second = rest.find('/');
    if (second == std::string::npos) {
        t = n = readIndex(rest);
        normalFromTexture = true;
    } else {
        t = readIndex(rest.substr(0, second));
        n = readIndex(rest.substr(second + 1));
    }
}

bool inList(int index, size_t size) {
    return index >= 1 && static_cast<size_t>(index) <= size;
}

}  // namespace

std::unique_ptr<Mesh> parseObj(const std::string& name, const std::string& text) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    logLine("Parsing mesh " + name);

    // Per face: did the "p/t" form supply the normal index (see readCorner)?
    std::vector<bool> normalFromTexture;
    std::vector<std::string> tokens;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        tokens.clear();
        splitWords(line, tokens);
        if (tokens.empty() || tokens[0][0] == '#') {
            continue;
        }
        const std::string& keyword = tokens[0];
        if (keyword == "v") {
            mesh->sourcePositions.push_back(readPoint(tokens));
        } else if (keyword == "vn") {
            mesh->sourceNormals.push_back(readPoint(tokens));
        } else if (keyword == "vt") {
            float u = 0.0f;
            float v = 0.0f;
            if (tokens.size() > 1) readNumber(tokens[1], u);
            if (tokens.size() > 2) readNumber(tokens[2], v);
            mesh->sourceTexCoords.push_back(Vector3(u, v, 0.0f));
        } else if (keyword == "f") {
            ObjFace face;
            bool fromTexture = false;
            for (size_t i = 1; i < tokens.size(); ++i) {
                int p = 0;
                int t = 0;
                int n = 0;
                readCorner(tokens[i], p, t, n, fromTexture);
                face.positions.push_back(p);
                face.texCoords.push_back(t);
                face.normals.push_back(n);
            }
            mesh->sourceFaces.push_back(std::move(face));
            normalFromTexture.push_back(fromTexture);
        }
    }

    // Unshared vertices: three per face, from the first three corners only.
    mesh->vertices.clear();
    mesh->triangles.clear();
    mesh->vertices.reserve(mesh->sourceFaces.size() * 3);
    mesh->triangles.reserve(mesh->sourceFaces.size());
    const size_t positionCount = mesh->sourcePositions.size();
    const size_t texCoordCount = mesh->sourceTexCoords.size();
    const size_t normalCount = mesh->sourceNormals.size();
    int skipped = 0;
    for (size_t k = 0; k < mesh->sourceFaces.size(); ++k) {
        const ObjFace& face = mesh->sourceFaces[k];
        if (face.positions.size() < 3) {
            continue;
        }
        bool valid = true;
        int normals[3];
        for (int corner = 0; corner < 3; ++corner) {
            const int t = face.texCoords[corner];
            int n = face.normals[corner];
            // A normal index borrowed from "p/t" that has no normal behind it
            // means "no normal", not a broken face.
            if (normalFromTexture[k] && !inList(n, normalCount)) {
                n = 0;
            }
            normals[corner] = n;
            if (!inList(face.positions[corner], positionCount) || (t != 0 && !inList(t, texCoordCount)) ||
                (n != 0 && !inList(n, normalCount))) {
                valid = false;
            }
        }
        if (!valid) {
            if (skipped < kMaxSkipLines) {
                logLine("  face " + std::to_string(k + 1) + " of mesh " + name +
                        " refers to a vertex that does not exist, skipped");
            }
            ++skipped;
            continue;
        }
        const int first = static_cast<int>(mesh->vertices.size());
        for (int corner = 0; corner < 3; ++corner) {
            Vertex vertex;
            vertex.position = mesh->sourcePositions[face.positions[corner] - 1];
            if (normals[corner] > 0) {
                vertex.normal = mesh->sourceNormals[normals[corner] - 1];
            }
            const int t = face.texCoords[corner];
            if (t > 0) {
                vertex.u = mesh->sourceTexCoords[t - 1].x;
                vertex.v = mesh->sourceTexCoords[t - 1].y;
                mesh->hasTexCoords = true;
            }
            mesh->vertices.push_back(vertex);
        }
        Triangle triangle;
        triangle.a = first;
        triangle.b = first + 1;
        triangle.c = first + 2;
        mesh->triangles.push_back(triangle);
    }
    if (skipped > kMaxSkipLines) {
        logLine("  " + std::to_string(skipped) + " faces of mesh " + name + " skipped in all");
    }

    logLine("  mesh contains " + std::to_string(mesh->vertices.size()) + " vertices and " +
            std::to_string(mesh->triangles.size()) + " triangles");
    mesh->fitToUnitRadius(1.0f);
    mesh->centerOnMean();
    return mesh;
}

std::unique_ptr<Mesh> loadObj(const std::string& path) {
    std::string text;
    if (!readFileBytes(resolvePathIgnoringCase(path), text)) {
        logLine("Could not open file " + path + "for reading");
        return nullptr;
    }
    std::unique_ptr<Mesh> mesh = parseObj(path, text);
    mesh->createVertexBuffer();
    return mesh;
}

}  // namespace democore
