// Shaders under a real context: positional pairing, the count mismatch,
// compiler logs, the uniform and attribute setters' lines, unbinding, reload
// and the unused list.

#include "RenderTestSupport.h"

#include "render/RenderStatistics.h"
#include "render/ShaderManager.h"

using namespace democore;
using rendertest::LogCapture;
using rendertest::TempDir;

namespace {

// The colour is multiplied by weight so that the attribute stays active after linking and
// setAttrib1f("weight") can find it; an attribute that is declared but never read may be dropped
// by the linker. The well-formed pairs written by these tests share this source, so two programs
// differ only in their fragment half.
const char* const kVertex = "#version 110\n"
                            "attribute float weight;\n"
                            "void main() { gl_FrontColor = gl_Color * weight; gl_Position = ftransform(); }\n";

// Each fragment shader uses one uniform named after its file, so the uniform
// a program knows tells which fragment file it was built from.
std::string fragmentUsing(const std::string& uniform)
{
    // The named uniform feeds gl_FragColor and so survives linking, while unused_here is declared
    // but never read, which gives the setter test a name the program does not know. For "from_a"
    // the built program accepts from_a and refuses from_c.
    return "#version 110\nuniform float " + uniform +
           ";\nuniform float unused_here;\n"
           "void main() { gl_FragColor = vec4(" +
           uniform + "); }\n";
}

// The manager outlives a single test, so it is emptied here; otherwise shaders left by an earlier
// test would be included in getShaderCount(). Callers run it after the window check, when a
// context is current.
ShaderManager& freshManager()
{
    ShaderManager& shaders = getShaderManager();
    shaders.clear();
    return shaders;
}

}  // namespace

// Vertex files a, b and fragment files a, c pair up by order: a.vs with a.fs, b.vs with c.fs. The
// shader takes the vertex file's name, and readme.txt counts towards neither side, or the counts
// would not match.
TEST(ShaderManagerGL, PairsFilesByPositionWhateverTheirNames)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("a.vs", kVertex);
    dir.write("b.vs", kVertex);
    dir.write("a.fs", fragmentUsing("from_a"));
    dir.write("c.fs", fragmentUsing("from_c"));
    dir.write("readme.txt", "not a shader");
    ShaderManager& shaders = freshManager();

    // The capture begins after the manager was emptied, so only lines logged from here on are
    // judged.
    LogCapture log;
    shaders.loadShaders(dir.dir());
    EXPECT_EQ(shaders.getShaderCount(), 2);
    EXPECT_TRUE(log.contains("     loadShaders()\n"));
    EXPECT_TRUE(log.contains("     -------------\n"));
    EXPECT_TRUE(log.contains("     shader #0: a\n"));
    EXPECT_TRUE(log.contains("     shader #1: b\n"));

    Shader* b = shaders.getShader("b");
    ASSERT_NE(b, nullptr);
    b->bind();
    // Accepting from_c and refusing from_a proves that b was built from c.fs, the second fragment
    // file.
    EXPECT_TRUE(b->setUniform1f("from_c", 0.5f));
    EXPECT_FALSE(b->setUniform1f("from_a", 0.5f));
    shaders.unbindShader();
}

TEST(ShaderManagerGL, CountMismatchLoadsNothing)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("one.vs", kVertex);
    dir.write("two.vs", kVertex);
    dir.write("one.fs", fragmentUsing("x"));
    ShaderManager& shaders = freshManager();

    LogCapture log;
    // The capture must end before the first expectation, because gtest prints failures to standard
    // output and they would be swallowed.
    testing::internal::CaptureStdout();
    shaders.loadShaders(dir.dir());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shaders.getShaderCount(), 0);
    EXPECT_TRUE(log.contains("     Error! Vertex and fragment shader counts do not match!\n"));
    EXPECT_TRUE(log.contains("         2 vertex and 1 fragment shaders\n"));
    // The heading must be absent too, so the counts have to be compared before it is logged.
    EXPECT_FALSE(log.contains("loadShaders()"));
    // The file names go to standard output, not to the log.
    EXPECT_NE(printed.find("   vertex shader filename: two.vs\n"), std::string::npos);
    EXPECT_NE(printed.find("   fragment shader filename: one.fs\n"), std::string::npos);
    EXPECT_FALSE(log.contains("filename"));
}

TEST(ShaderManagerGL, BrokenSourceIsStoredWithTheCompilerOutput)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    // The semicolon after ftransform() is left out on purpose, so the vertex half fails to compile
    // while the fragment half is well formed.
    dir.write("broken.vs", "#version 110\nvoid main() { gl_Position = ftransform() }\n");
    dir.write("broken.fs", fragmentUsing("x"));
    ShaderManager& shaders = freshManager();

    LogCapture log;
    shaders.loadShaders(dir.dir());
    EXPECT_NE(shaders.getShader("broken"), nullptr);
    const std::string text = log.text();
    // The position of the heading is kept so that the search for "error" starts there and cannot
    // match an earlier line.
    const size_t header = text.find("     output from vertex shader:\n");
    ASSERT_NE(header, std::string::npos) << text;
    // The compiler's own text follows on the next line.
    EXPECT_NE(text.find("error", header), std::string::npos);
}

TEST(ShaderManagerGL, UnreadableSourcesAndPendingErrorsAreLogged)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("good.vs", kVertex);
    dir.write("good.fs", fragmentUsing("x"));
    dir.write("lost.vs", kVertex);
    // Listed like a file, but there is nothing to read behind it.
    std::filesystem::create_symlink(dir.dir() + "nowhere", dir.dir() + "lost.fs");
    ShaderManager& shaders = freshManager();

    LogCapture log;
    glEnable(0xFFFF);  // leaves GL_INVALID_ENUM pending for the first build step
    shaders.loadShaders(dir.dir());
    EXPECT_TRUE(log.contains("OpenGL error! vertex1 : GL_INVALID_ENUM")) << log.text();
    EXPECT_NE(shaders.getShader("good"), nullptr);
    // Both directory listings hold two names, so pairing goes ahead; the pair with the unreadable
    // half is then dropped and only good is counted.
    EXPECT_EQ(shaders.getShaderCount(), 1);
    EXPECT_TRUE(log.contains("Cannot open shader source file " + dir.dir() + "lost.fs\n"));
    EXPECT_TRUE(log.contains("can't load lost, not compiled, will not work, sky will fall etc\n"));
    // glGetError clears the flag it returns, so the one pending error is reported at the first
    // check and must not turn up again at later build steps.
    EXPECT_EQ(log.count("OpenGL error!"), 1);
}

TEST(ShaderManagerGL, SettersReportMissingNamesAndUnboundShaders)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("s.vs", kVertex);
    dir.write("s.fs", fragmentUsing("level"));
    ShaderManager& shaders = freshManager();
    shaders.loadShaders(dir.dir());
    Shader* shader = shaders.getShader("s");
    ASSERT_NE(shader, nullptr);

    {
        // Not bound: a warning, and the value is set all the same.
        LogCapture log;
        EXPECT_TRUE(shader->setUniform1f("level", 1.0f));
        EXPECT_TRUE(log.contains("trying to set uniforms or vertex attributes but shader s is not bound\n"));
    }

    // Earlier binds in this process would otherwise be part of the count, and the exact 1 below
    // would depend on test order.
    resetRenderStatistics();
    shader->bind();
    EXPECT_EQ(getRenderStatistics().shadersBound, 1);
    EXPECT_TRUE(shader->isUsed());
    EXPECT_EQ(shaders.getCurrentShader(), shader);

    // This capture starts only after the one in the block above has ended, since the destructor of
    // a LogCapture resets the redirection. It also keeps the earlier "is not bound" warning out of
    // this text, which the check further down relies on.
    LogCapture log;
    EXPECT_TRUE(shader->setUniform1f("level", 0.25f));
    GLfloat value = 0.0f;
    // Reading the value back from the program shows that 0.25 really replaced the 1.0 set while
    // the shader was unbound.
    glGetUniformfv(shader->getProgram(), glGetUniformLocation(shader->getProgram(), "level"), &value);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Declared but optimised away: every call logs and fails.
    EXPECT_FALSE(shader->setUniform1f("unused_here", 1.0f));
    EXPECT_FALSE(shader->setUniform1f("unused_here", 1.0f));
    EXPECT_EQ(log.count("Cannot find uniform variable unused_here in shader s\n"), 2);
    EXPECT_TRUE(shader->setAttrib1f("weight", 1.0f));
    EXPECT_FALSE(shader->setAttrib1f("nothing", 1.0f));
    EXPECT_TRUE(log.contains("Cannot find attrib nothing in shader s\n"));
    EXPECT_FALSE(log.contains("is not bound"));

    EXPECT_EQ(shaders.getShader("missing"), nullptr);
    EXPECT_TRUE(log.contains("     Cannot find shader missing!\n"));

    // The second unbind in a row finds nothing bound.
    shaders.unbindShader();
    EXPECT_FALSE(shader->isBound());
    EXPECT_FALSE(log.contains("none are bound"));
    shaders.unbindShader();
    EXPECT_EQ(log.count("trying to unbind a shader when none are bound!\n"), 1);
    // Starting at -1 means that a 0 can only have come from OpenGL.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

TEST(ShaderManagerGL, ReloadReplacesEverythingAndTheUnusedListNamesTheRest)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("first.vs", kVertex);
    dir.write("first.fs", fragmentUsing("a"));
    dir.write("second.vs", kVertex);
    dir.write("second.fs", fragmentUsing("b"));
    ShaderManager& shaders = freshManager();
    shaders.loadShaders(dir.dir());
    shaders.getShader("first")->bind();

    // Reload while a shader is bound: nothing may point at the deleted one.
    shaders.clear();
    EXPECT_EQ(shaders.getCurrentShader(), nullptr);
    // With both halves of the pair gone the counts still match; removing just one would make the
    // load fail as a mismatch.
    std::filesystem::remove(dir.dir() + "second.vs");
    std::filesystem::remove(dir.dir() + "second.fs");
    shaders.loadShaders(dir.dir());
    EXPECT_EQ(shaders.getShaderCount(), 1);

    LogCapture log;
    shaders.dumpUnusedShaders();
    EXPECT_TRUE(log.contains("     ShaderManager::dumpUnusedShaders()\n"));
    EXPECT_TRUE(log.contains("     -------------------\n"));
    // The shader named first was bound before the reload, yet it is listed: the use belonged to
    // the deleted object, and the new one has not been bound.
    EXPECT_TRUE(log.contains("       unused shader: first\n"));
    EXPECT_FALSE(log.contains("second"));
}

// The production's own post-processing pairs all build cleanly.
TEST(ShaderManagerGL, ProductionShadersCompileWithoutMessages)
{
    VELLA_REQUIRE_WINDOW();
    ShaderManager& shaders = freshManager();
    LogCapture log;
    shaders.loadShaders(std::string(VELLA_SOURCE_DIR) + "/data/shaders/");
    for (const char* name : {"postprocess_exp", "postprocess_blurx", "postprocess_blury", "postprocess_glowcombine",
                             "postprocess_blurcombine", "postprocess_invert"}) {
        EXPECT_NE(shaders.getShader(name), nullptr) << name;
    }
    // The log covers the whole directory, so a pair outside the six names above can fail this as
    // well.
    EXPECT_FALSE(log.contains("output from")) << log.text();
    EXPECT_FALSE(log.contains("OpenGL error")) << log.text();
}

// A pair that stops compiling keeps the program in use; its errors name the
// file and line until the pair builds again.
TEST(ShaderManagerGL, ABrokenReloadKeepsTheLastGoodProgramAndItsErrorsNameFileAndLine)
{
    VELLA_REQUIRE_WINDOW();
    TempDir dir;
    dir.write("live.vs", kVertex);
    dir.write("live.fs", fragmentUsing("a"));
    ShaderManager& shaders = freshManager();
    shaders.loadShaders(dir.dir());
    Shader* good = shaders.getShader("live");
    ASSERT_NE(good, nullptr);
    const unsigned int program = good->getProgram();
    EXPECT_TRUE(shaders.getErrors().empty());

    // The stray plus sign sits on the third line of the source, which is where the 3 in the
    // expected messages comes from.
    dir.write("live.fs", "#version 110\nvoid main() {\n    gl_FragColor = vec4(1.0) +;\n}\n");
    LogCapture log;
    shaders.reloadShaders(dir.dir());
    EXPECT_EQ(shaders.getShader("live"), good);
    EXPECT_EQ(good->getProgram(), program);
    ASSERT_EQ(shaders.getErrors().count("live"), 1u);
    const std::string first = shaders.getErrors().at("live").front();
    // A result of 0 from rfind with start 0 means the message begins with this text; the wording
    // after it is left to the driver.
    EXPECT_EQ(first.rfind("live.fs:3: error", 0), 0u) << first;
    EXPECT_TRUE(log.contains("shader live failed to build, keeping the last good version"));
    EXPECT_TRUE(log.contains("shader error: live.fs:3: error"));

    dir.write("live.fs", fragmentUsing("b"));
    shaders.reloadShaders(dir.dir());
    EXPECT_TRUE(shaders.getErrors().empty());
    // The shader is looked up again instead of using the earlier pointer, since a successful
    // reload may have replaced the object.
    ASSERT_NE(shaders.getShader("live"), nullptr);
    EXPECT_NE(shaders.getShader("live")->getProgram(), 0u);
    shaders.clear();
}

// This needs no window, as describeCompileLog is static and works on text alone.
TEST(ShaderManager, CompileLogsBecomeFileAndLineMessages)
{
    const auto lines = ShaderManager::describeCompileLog(
        "glow.fs", "0:12(5): error: syntax error, unexpected ';'\n\n0:14(1): warning: unused\nlinker says no\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "glow.fs:12: error: syntax error, unexpected ';'");
    EXPECT_EQ(lines[1], "glow.fs:14: warning: unused");
    EXPECT_EQ(lines[2], "glow.fs: linker says no");
}
