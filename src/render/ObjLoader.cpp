// Wavefront OBJ reader. The text is parsed in memory into source lists and
// faces, which are then fanned into triangles; every index is checked against
// those lists before it is used, so a broken file loses faces (with a log
// line), never reads out of bounds.

#include "render/ObjLoader.h"

#include <sstream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Mesh.h"

namespace democore {

namespace {

// Larger mesh files are not read: parsed, a byte of a face line can become
// a hundred bytes of faces and vertices, and 8 MiB holds half a million
// triangles, far more than a scene draws.
constexpr size_t MaxObjFileBytes = 8 * 1024 * 1024;

// Skipped faces are logged one by one up to this many, then summed up.
constexpr int kMaxSkipLines = 10;

template <typename T>
void readNumber(const std::string& token, T& value)
{
    std::istringstream stream(token);
    T parsed{};
    if (stream >> parsed) {
        value = parsed;
    }
}

// x, y, z from tokens 1..3, divided by w (token 4 when the line has exactly
// five tokens). Missing or unreadable tokens keep their starting values.
Vector3 readPoint(const std::vector<std::string>& tokens)
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    if (tokens.size() > 1)
        readNumber(tokens[1], x);
    if (tokens.size() > 2)
        readNumber(tokens[2], y);
    if (tokens.size() > 3)
        readNumber(tokens[3], z);
    if (tokens.size() == 5)
        readNumber(tokens[4], w);
    if (w == 0.0f) {
        w = 1.0f;  // a zero weight would make the point infinite
    }
    return Vector3(x / w, y / w, z / w);
}

// A 1-based index as written; a negative one counts back from the last of
// the `count` elements read so far (-1 is the last). An index that reaches
// back before the first element becomes -1, which no list holds.
int readIndex(const std::string& text, size_t count)
{
    int value = 0;
    readNumber(text, value);
    if (value >= 0) {
        return value;
    }
    const long long resolved = static_cast<long long>(count) + value + 1;
    return resolved >= 1 ? static_cast<int>(resolved) : -1;
}

// How many positions, texture coordinates and normals have been read.
struct ListSizes {
    size_t positions;
    size_t texCoords;
    size_t normals;
};

ListSizes listSizes(const Mesh& mesh)
{
    return {mesh.sourcePositions.size(), mesh.sourceTexCoords.size(), mesh.sourceNormals.size()};
}

// "p", "p/t", "p/t/n" or "p//n". With "p/t" the texture index is used as the
// normal index as well; normalFromTexture records that case.
void readCorner(const std::string& token, const ListSizes& sizes, int& p, int& t, int& n, bool& normalFromTexture)
{
    p = t = n = 0;
    normalFromTexture = false;
    const size_t slash = token.find('/');
    p = readIndex(token.substr(0, slash), sizes.positions);
    if (slash == std::string::npos) {
        return;
    }
    const std::string rest = token.substr(slash + 1);
    const size_t second = rest.find('/');
    if (second == std::string::npos) {
        t = n = readIndex(rest, sizes.texCoords);
        normalFromTexture = true;
    } else {
        t = readIndex(rest.substr(0, second), sizes.texCoords);
        n = readIndex(rest.substr(second + 1), sizes.normals);
    }
}

bool inList(int index, size_t size)
{
    return index >= 1 && static_cast<size_t>(index) <= size;
}

Vector3 readTexCoord(const std::vector<std::string>& tokens)
{
    float u = 0.0f;
    float v = 0.0f;
    if (tokens.size() > 1)
        readNumber(tokens[1], u);
    if (tokens.size() > 2)
        readNumber(tokens[2], v);
    return Vector3(u, v, 0.0f);
}

// A face line's corners, indices resolved against the lists read so far.
ObjFace readFace(const std::vector<std::string>& tokens, const ListSizes& sizes, bool& normalFromTexture)
{
    ObjFace face;
    for (size_t i = 1; i < tokens.size(); ++i) {
        int p = 0;
        int t = 0;
        int n = 0;
        readCorner(tokens[i], sizes, p, t, n, normalFromTexture);
        face.positions.push_back(p);
        face.texCoords.push_back(t);
        face.normals.push_back(n);
    }
    return face;
}

// Reads the source lists and faces. Comments, empty lines and every other
// statement (objects, groups, smoothing, materials, lines, points) are
// passed over without a word. Per face, normalFromTexture tells whether the
// "p/t" form supplied its normal indices.
void readStatements(Mesh& mesh, const std::string& text, std::vector<bool>& normalFromTexture)
{
    std::vector<std::string> tokens;
    for (const std::string& line : splitLines(text)) {
        tokens.clear();
        splitWords(line, tokens);
        if (tokens.empty()) {
            continue;
        }
        const std::string& keyword = tokens[0];
        if (keyword == "v") {
            mesh.sourcePositions.push_back(readPoint(tokens));
        } else if (keyword == "vn") {
            mesh.sourceNormals.push_back(readPoint(tokens));
        } else if (keyword == "vt") {
            mesh.sourceTexCoords.push_back(readTexCoord(tokens));
        } else if (keyword == "f") {
            bool fromTexture = false;
            mesh.sourceFaces.push_back(readFace(tokens, listSizes(mesh), fromTexture));
            normalFromTexture.push_back(fromTexture);
        }
    }
}

// True when every corner of the face names existing elements. A normal index
// borrowed from "p/t" with no normal behind it means "no normal" and is
// cleared rather than breaking the face.
bool checkFace(ObjFace& face, bool normalFromTexture, const ListSizes& sizes)
{
    for (size_t corner = 0; corner < face.positions.size(); ++corner) {
        int& n = face.normals[corner];
        if (normalFromTexture && !inList(n, sizes.normals)) {
            n = 0;
        }
        const int t = face.texCoords[corner];
        if (!inList(face.positions[corner], sizes.positions) || (t != 0 && !inList(t, sizes.texCoords)) ||
            (n != 0 && !inList(n, sizes.normals))) {
            return false;
        }
    }
    return true;
}

Vertex cornerVertex(Mesh& mesh, const ObjFace& face, size_t corner)
{
    Vertex vertex;
    vertex.position = mesh.sourcePositions[face.positions[corner] - 1];
    const int n = face.normals[corner];
    if (n > 0) {
        vertex.normal = mesh.sourceNormals[n - 1];
    }
    const int t = face.texCoords[corner];
    if (t > 0) {
        vertex.u = mesh.sourceTexCoords[t - 1].x;
        vertex.v = mesh.sourceTexCoords[t - 1].y;
        mesh.hasTexCoords = true;
    }
    return vertex;
}

// A face of n corners becomes n - 2 triangles fanned out from its first
// corner, each with three vertices of its own.
void appendFan(Mesh& mesh, const ObjFace& face)
{
    for (size_t corner = 1; corner + 1 < face.positions.size(); ++corner) {
        const int first = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back(cornerVertex(mesh, face, 0));
        mesh.vertices.push_back(cornerVertex(mesh, face, corner));
        mesh.vertices.push_back(cornerVertex(mesh, face, corner + 1));
        Triangle triangle;
        triangle.a = first;
        triangle.b = first + 1;
        triangle.c = first + 2;
        mesh.triangles.push_back(triangle);
    }
}

size_t countTriangles(const std::vector<ObjFace>& faces)
{
    size_t count = 0;
    for (const ObjFace& face : faces) {
        count += face.positions.size() >= 3 ? face.positions.size() - 2 : 0;
    }
    return count;
}

// Unshared vertices and triangles from the faces; faces of fewer than three
// corners are passed over, faces with a missing element are skipped with a
// log line (one per face up to a limit, then a total).
void buildTriangles(Mesh& mesh, std::vector<bool>& normalFromTexture)
{
    mesh.vertices.clear();
    mesh.triangles.clear();
    const size_t triangles = countTriangles(mesh.sourceFaces);
    mesh.vertices.reserve(triangles * 3);
    mesh.triangles.reserve(triangles);
    const ListSizes sizes = listSizes(mesh);
    int skipped = 0;
    for (size_t k = 0; k < mesh.sourceFaces.size(); ++k) {
        ObjFace& face = mesh.sourceFaces[k];
        if (face.positions.size() < 3) {
            continue;
        }
        if (!checkFace(face, normalFromTexture[k], sizes)) {
            if (skipped < kMaxSkipLines) {
                logLine("  face " + std::to_string(k + 1) + " of mesh " + mesh.name +
                        " refers to a vertex that does not exist, skipped");
            }
            ++skipped;
            continue;
        }
        appendFan(mesh, face);
    }
    if (skipped > kMaxSkipLines) {
        logLine("  " + std::to_string(skipped) + " faces of mesh " + mesh.name + " skipped in all");
    }
}

}  // namespace

std::unique_ptr<Mesh> parseObj(const std::string& name, const std::string& text)
{
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    logLine("Parsing mesh " + name);
    std::vector<bool> normalFromTexture;
    readStatements(*mesh, text, normalFromTexture);
    buildTriangles(*mesh, normalFromTexture);
    logLine("  mesh contains " + std::to_string(mesh->vertices.size()) + " vertices and " +
            std::to_string(mesh->triangles.size()) + " triangles");
    mesh->fitToUnitRadius(1.0f);
    mesh->centerOnMean();
    return mesh;
}

std::unique_ptr<Mesh> loadObj(const std::string& path)
{
    std::string text;
    if (!readFileBytesWithin(resolvePathIgnoringCase(path), MaxObjFileBytes, text)) {
        logLine("Could not open file " + path + "for reading");
        return nullptr;
    }
    std::unique_ptr<Mesh> mesh = parseObj(path, text);
    mesh->createVertexBuffer();
    return mesh;
}

}  // namespace democore
