/*
 * Exercises the path from OBJ text to a drawable mesh: parseObj reads the lists and faces, turns
 * each polygon into triangles with three vertices of their own, and centres and scales the result.
 * The source lists keep the file's values and 1-based indices, while vertices and triangles hold
 * the built mesh, so tests look at one or the other depending on the step they check. Later tests
 * cover the generated cube and the manager that loads a folder of meshes and hands them out by
 * name.
 */
#include "render/ObjLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScopedGlobals.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Mesh.h"
#include "render/MeshManager.h"

namespace fs = std::filesystem;
using namespace democore;

namespace {

// Four corners of a unit square in the z = 0 plane, two texture coordinates
// and three normals: enough for every corner form.
const char* kHeader = "# test square\n"
                      "v 0 0 0\n"
                      "v 1 0 0\n"
                      "v 1 1 0\n"
                      "v 0 1 0\n"
                      "vt 0.25 0.5\n"
                      "vt 0.75 1\n"
                      "vn 0 0 1\n"
                      "vn 0 1 0\n"
                      "vn 1 0 0\n";

// parse puts kHeader before the given text, so a test body lists faces alone and may refer to
// positions 1 to 4, texture coordinates 1 to 2 and normals 1 to 3.
class ObjTest : public ::testing::Test {
protected:
    void SetUp() override { redirectLog(&log); }
    // The log must be detached here, before the stream member it points to is destroyed.
    void TearDown() override { redirectLog(nullptr); }
    std::unique_ptr<Mesh> parse(const std::string& body) { return parseObj("test.obj", kHeader + body); }
    std::ostringstream log;
};

}  // namespace

TEST_F(ObjTest, CornerFormsGiveTheDesignedIndices)
{
    // One face for each way to write a corner: p/t, p//n, p/t/n and the bare p.
    auto mesh = parse("f 1/2 2/1 3/2\nf 1//3 2//3 3//3\nf 1/1/2 2/2/2 3/1/1\nf 4 3 2\n");
    ASSERT_EQ(mesh->sourceFaces.size(), 4u);
    // "p/t" uses t as the normal index too.
    EXPECT_EQ(mesh->sourceFaces[0].texCoords, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(mesh->sourceFaces[0].normals, (std::vector<int>{2, 1, 2}));
    // "p//n": no texture coordinates.
    EXPECT_EQ(mesh->sourceFaces[1].texCoords, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(mesh->sourceFaces[1].normals, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(mesh->sourceFaces[2].normals, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(mesh->sourceFaces[3].positions, (std::vector<int>{4, 3, 2}));
    // Index 0 means that nothing was given; it cannot clash with a real entry, as the file counts
    // from 1.
    EXPECT_EQ(mesh->sourceFaces[3].normals, (std::vector<int>{0, 0, 0}));

    ASSERT_EQ(mesh->triangles.size(), 4u);
    // Corners are not shared between triangles: four triangles have 12 vertices, and triangle 1
    // owns numbers 3 to 5.
    ASSERT_EQ(mesh->vertices.size(), 12u);
    EXPECT_EQ(mesh->triangles[1].a, 3);
    EXPECT_EQ(mesh->triangles[1].c, 5);
    EXPECT_TRUE(mesh->hasTexCoords);
    // The first corner is 1/2, so it takes the second vt line (0.75, 1) and, through the borrowed
    // index, the second vn line (0, 1, 0).
    EXPECT_FLOAT_EQ(mesh->vertices[0].u, 0.75f);
    EXPECT_FLOAT_EQ(mesh->vertices[0].v, 1.0f);
    EXPECT_EQ(mesh->vertices[0].normal, Vector3(0, 1, 0));
    EXPECT_EQ(mesh->vertices[3].normal, Vector3(1, 0, 0));
    // Vertex 9 starts the fourth face, which names no normals; it gets a zero vector instead of a
    // computed one.
    EXPECT_EQ(mesh->vertices[9].normal, Vector3(0, 0, 0));
    EXPECT_NE(log.str().find("Parsing mesh test.obj"), std::string::npos);
    EXPECT_NE(log.str().find("  mesh contains 12 vertices and 4 triangles"), std::string::npos);
}

TEST_F(ObjTest, PolygonIsFannedFromItsFirstCorner)
{
    auto mesh = parse("f 1 2 3 4\n");
    ASSERT_EQ(mesh->triangles.size(), 2u);
    ASSERT_EQ(mesh->vertices.size(), 6u);
    // Triangles (1, 2, 3) and (1, 3, 4) of the square: both start at corner 1,
    // the second ends at corner 4, opposite corner 2 across the diagonal.
    EXPECT_EQ(mesh->vertices[0].position, mesh->vertices[3].position);
    EXPECT_EQ(mesh->vertices[2].position, mesh->vertices[4].position);
    // Compares sides instead of coordinates, because loading moves and scales the positions. In
    // the original square the diagonal is (1, 1, 0), and its cross products with corner 2 and
    // corner 4 have z = -1 and z = +1, so their product is negative.
    const Vector3 diagonal = mesh->vertices[2].position - mesh->vertices[0].position;
    const Vector3 toSecond = mesh->vertices[1].position - mesh->vertices[0].position;
    const Vector3 toFourth = mesh->vertices[5].position - mesh->vertices[0].position;
    EXPECT_LT(diagonal.cross(toSecond).z * diagonal.cross(toFourth).z, 0.0f);
}

// Quads, a pentagon and a triangle written with negative indices, the
// statements exporters add, and all corner forms.
TEST_F(ObjTest, ExportedFileWithPolygonsAndNegativeIndices)
{
    std::string text;
    ASSERT_TRUE(readFileBytes(std::string(VELLA_TEST_DATA) + "/render/polygons.obj", text));
    auto mesh = parseObj("polygons.obj", text);
    // Two quads (2 + 2), a pentagon (3) and a triangle (1).
    EXPECT_EQ(mesh->triangles.size(), 8u);
    EXPECT_EQ(mesh->vertices.size(), 24u);
    ASSERT_EQ(mesh->sourceFaces.size(), 4u);
    // Negative indices from the file appear here already resolved to positive ones, so later steps
    // need not know about them.
    EXPECT_EQ(mesh->sourceFaces[1].positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(mesh->sourceFaces[1].normals, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(mesh->sourceFaces[3].positions, (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(mesh->hasTexCoords);
    // Only the parse and the summary: no line for the passed-over statements.
    const std::string logged = log.str();
    EXPECT_EQ(logged.find("skipped"), std::string::npos);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;
}

TEST_F(ObjTest, HomogeneousPositionIsDividedByW)
{
    auto mesh = parseObj("w.obj", "v 2 4 6 2\nvn 0 0 4 2\nv 1 1 1 0\n");
    // The text has no faces, so no vertices are built and the checks read the source lists, which
    // hold the divided values before any centring: (2, 4, 6) / 2 = (1, 2, 3).
    ASSERT_EQ(mesh->sourcePositions.size(), 2u);
    EXPECT_EQ(mesh->sourcePositions[0], Vector3(1, 2, 3));
    // Normals with a fourth number are divided as well: (0, 0, 4) / 2.
    EXPECT_EQ(mesh->sourceNormals[0], Vector3(0, 0, 2));
    // A zero weight would give an infinite point: it counts as 1.
    EXPECT_EQ(mesh->sourcePositions[1], Vector3(1, 1, 1));
}

TEST_F(ObjTest, LoadedMeshIsCentredAndWithinUnitRadius)
{
    // Corners 1 and 3 belong to both faces and so count twice in the mean that becomes the centre;
    // the sum below runs over the built vertices for that reason.
    auto mesh = parseObj("off.obj", "v 10 10 10\nv 12 10 10\nv 10 14 10\nv 10 10 18\nf 1 2 3\nf 1 3 4\n");
    Vector3 sum(0, 0, 0);
    float largest = 0.0f;
    for (const Vertex& vertex : mesh->vertices) {
        sum += vertex.position;
        largest = std::max(largest, vertex.position.length());
    }
    EXPECT_NEAR(sum.length() / mesh->vertices.size(), 0.0f, 1e-5f);
    // Guards against a mesh collapsed to a point, which would pass the other two checks.
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 1.0f);
}

TEST_F(ObjTest, FacesWithIndicesOutsideTheListsAreSkipped)
{
    struct Case {
        const char* face;
        bool kept;
    };
    // A negative index counts back from the end of its list: with four positions -1 is the fourth
    // and -4 the first, so -5 falls outside. With three normals, -2 is the second.
    const Case cases[] = {
        {"f 1 2 3", true},
        {"f 0 2 3", false},        // positions are 1-based
        {"f -1 -2 -3", true},      // the last three positions
        {"f -5 2 3", false},       // reaches back before the first position
        {"f 1 2 5", false},        // only four positions
        {"f 1/3 2/1 3/1", false},  // only two texture coordinates
        {"f 1//4 2//1 3//1", false},
        {"f 1/1/-2 2/1/1 3/1/1", true},
        {"f 1/-3 2/1 3/1", false},
        {"f 1 2 3 9", false},          // a fourth corner counts as much as the first three
        {"f 99999999999 2 3", false},  // does not fit an int
        {"f 1 2", false},              // fewer than three corners
        {"f x y z", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the message of an earlier face would satisfy the check for a
        // later one.
        log.str("");
        auto mesh = parse(std::string(c.face) + "\n");
        EXPECT_EQ(mesh->triangles.size(), c.kept ? 1u : 0u) << c.face;
        EXPECT_EQ(mesh->vertices.size(), mesh->triangles.size() * 3) << c.face;
        // A face with too few corners is dropped too, but its indices are valid, so the message
        // about a vertex that does not exist is not expected for it.
        if (!c.kept && std::string(c.face) != "f 1 2") {
            EXPECT_NE(log.str().find("refers to a vertex that does not exist"), std::string::npos) << c.face;
        }
    }
}

TEST_F(ObjTest, TextureIndexWithoutNormalsKeepsTheFace)
{
    // A file with texture coordinates but no normals, written "p/t": the
    // borrowed normal index has no normal behind it and means "no normal".
    auto mesh = parseObj("vt.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(mesh->triangles.size(), 1u);
    // A borrowed index without a normal behind it is forgiven, whereas an explicit one such as
    // 1//4 in the table above drops the face.
    EXPECT_EQ(mesh->vertices[2].normal, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(mesh->vertices[1].u, 1.0f);
}

TEST_F(ObjTest, BrokenTextGivesAnEmptyOrPartialMesh)
{
    // Besides empty and cut-off statements, the texts hold numbers that are no use as coordinates:
    // letters, nan and 1e40, which is too large for a float. The face 1 1 1 has no extent at all.
    const char* texts[] = {
        "",
        "\n\n\r\n",
        "v\nvn\nvt\nf\n",
        "v a b c\nv 1 nan\nf 1 1 1\n",
        "v 1e40 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n",
        "f / // /// 1/ /1\n",
        "usemtl x\nmtllib y\ns off\no z\ng w\nf 1/2/3/4 1 1\n",
    };
    for (const char* text : texts) {
        auto mesh = parseObj("broken.obj", text);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertices.size(), mesh->triangles.size() * 3);
        for (const Vertex& vertex : mesh->vertices) {
            // One infinite or NaN coordinate would spread to the whole mesh through the centring,
            // so each vertex is checked.
            EXPECT_TRUE(std::isfinite(vertex.position.length())) << text;
        }
    }
}

TEST(CubeTest, CornerNormalAveragesItsFaces)
{
    auto cube = createCube(Matrix4());
    EXPECT_EQ(cube->name, "kuutio");
    ASSERT_EQ(cube->vertices.size(), 8u);
    ASSERT_EQ(cube->triangles.size(), 12u);
    // The cube comes without a vertex buffer, so it can be built where there is no GL context.
    EXPECT_FALSE(cube->hasVertexBuffer());
    EXPECT_EQ(cube->vertices[6].position, Vector3(1, 1, 1));
    // The expected normal is (1, 2, 2) divided by its length 3. This fits one triangle of the x
    // side and two each of the y and z sides meeting at corner (1, 1, 1).
    EXPECT_NEAR(cube->vertices[6].normal.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(cube->vertices[6].normal.y, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(cube->vertices[6].normal.z, 2.0f / 3.0f, 1e-6f);
    for (const Triangle& triangle : cube->triangles) {
        // Every face normal points away from the centre.
        const Vector3 centre = (cube->vertices[triangle.a].position + cube->vertices[triangle.b].position +
                                cube->vertices[triangle.c].position) *
                               (1.0f / 3.0f);
        // The cube is centred on the origin, so the triangle's centre doubles as the outward
        // direction.
        EXPECT_GT(triangle.normal.dot(centre), 0.0f);
    }
    auto scaled = createCube(Matrix4::scale(2, 3, 4));
    EXPECT_EQ(scaled->vertices[0].position, Vector3(-2, -3, -4));
}

TEST(MeshManagerTest, LoadsTheDirectoryAndReportsMisses)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    const fs::path dir = fs::temp_directory_path() / ("vella_meshes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Stored with capitals but fetched below as tri.obj, which shows that loading lowercases the
    // name.
    std::ofstream(dir / "Tri.OBJ") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::ofstream(dir / "old.msh") << "";
    std::ofstream(dir / "notes.txt") << "";

    MeshManager manager;
    manager.loadMeshes(dir.string() + "/");
    // The folder can go before the lookups, since loadMeshes has read the files into memory by
    // then.
    fs::remove_all(dir);

    // Loading builds a vertex buffer, which needs GL; without a context the
    // mesh is still there and usable.
    Mesh* mesh = manager.getMesh("tri.obj");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangles.size(), 1u);
    EXPECT_NE(log.str().find("non-mesh or material file notes.txt found in graphics directory!"), std::string::npos);

    log.str("");
    // The .msh file was in the folder but gives no mesh; asking for it returns null like an
    // unknown name.
    EXPECT_EQ(manager.getMesh("old.msh"), nullptr);
    EXPECT_EQ(manager.getMesh("nothing"), nullptr);
    EXPECT_EQ(manager.getMaterial("shiny"), nullptr);
    EXPECT_NE(log.str().find("Cannot find mesh nothing!"), std::string::npos);
    EXPECT_NE(log.str().find("Cannot find material shiny!"), std::string::npos);

    Material material;
    material.shininess = 20.0f;
    manager.addMaterial("shiny", material);
    material.shininess = 30.0f;
    // Adding a name again replaces the material, so the later shininess of 30 is the one found.
    manager.addMaterial("shiny", material);
    ASSERT_NE(manager.getMaterial("shiny"), nullptr);
    EXPECT_FLOAT_EQ(manager.getMaterial("shiny")->shininess, 30.0f);
    EXPECT_EQ(manager.getMaterial("shiny")->diffuse, Color4(1, 1, 1, 1));
}

TEST(MeshManagerTest, ShippedMeshLoads)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    MeshManager manager;
    manager.loadMeshes(std::string(VELLA_SOURCE_DIR) + "/data/meshes/");
    Mesh* gem = manager.getMesh("timantti.obj");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->triangles.size(), 8u);
    EXPECT_TRUE(gem->hasTexCoords);
    // Checks that no face of the shipped file was dropped; the triangle count alone would not say
    // why it differs.
    EXPECT_EQ(log.str().find("skipped"), std::string::npos);
}
