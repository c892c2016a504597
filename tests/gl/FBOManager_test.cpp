// Render targets: which framebuffer a target binds to, viewports, shared
// framebuffers, the lookup and status lines, and the exit on a driver without
// framebuffer objects.

#include "RenderTestSupport.h"

#include <GL/glew.h>

#include "render/FBOManager.h"

using namespace democore;
using rendertest::LogCapture;

namespace {

// Returns 0 when drawing goes to the window itself, which the tests use to tell that no render
// target is bound.
GLint currentFramebuffer()
{
    GLint id = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &id);
    return id;
}

std::array<GLint, 4> currentViewport()
{
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

// Declares blank targets the way the script's rendertarget blocks do and uploads them.
void declareTargets(std::initializer_list<std::tuple<const char*, int, int>> targets)
{
    TextureManager& textures = getTextureManager();
    for (const auto& [name, width, height] : targets) {
        textures.addImage(name, createImage(width, height));
    }
    // Uploading comes last because a target can be bound only once its picture has a texture; the
    // lookup test below shows the bind failing without one.
    textures.uploadTextures();
}

}  // namespace

TEST(FBOManagerGL, TargetsBindToTheFramebufferOfTheirSize)
{
    VELLA_REQUIRE_WINDOW();
    declareTargets({{"rt2048", 2048, 2048},
                    {"rt512", 512, 512},
                    {"rt256", 256, 256},
                    {"rt32", 32, 32},
                    {"rt512x256", 512, 256},
                    {"rt100", 100, 100}});
    TextureManager& textures = getTextureManager();
    const FBOManager& fbos = *textures.getFBOManager();

    struct Case {
        const char* name;
        int size;  // 0: no framebuffer fits
    };
    // The last two fit nothing for different reasons: 512 x 256 is not square although 512 alone
    // has a framebuffer, and 100 x 100 is square but of a size that has none.
    const Case cases[] = {{"rt2048", 2048}, {"rt512", 512},   {"rt256", 256},
                          {"rt32", 32},     {"rt512x256", 0}, {"rt100", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the check for an empty log sees the lines of this bind
        // alone.
        LogCapture log;
        textures.bindTextureFBO(c.name);
        if (c.size > 0) {
            EXPECT_EQ(currentFramebuffer(), static_cast<GLint>(fbos.getFramebuffer(c.size)));
            EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{0, 0, c.size, c.size}));
            EXPECT_EQ(log.text(), "");
        } else {
            // A refused bind leaves the window as the drawing target, so what follows lands there.
            EXPECT_EQ(currentFramebuffer(), 0);
            EXPECT_TRUE(log.contains(std::string("Trying to bind texture ") + c.name +
                                     " to a FBO but there is no suitable FBO available!\n"));
        }
        textures.unbindFBO();
        EXPECT_EQ(currentFramebuffer(), 0);
        // Unbinding has to restore the viewport too, as a successful bind shrank or grew it to the
        // target's size.
        EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight}));
    }

    // Bound only as a render target, never sampled: listed as unused.
    LogCapture dump;
    textures.dumpUnusedImages();
    EXPECT_TRUE(dump.contains("  unused texture: rt512\n"));
}

// Both targets are 64 x 64, so the second bind reuses the first one's framebuffer and swaps the
// attached texture. Clearing to green would wipe out the red picture if the swap did not happen.
TEST(FBOManagerGL, TargetsOfOneSizeShareAFramebufferAndKeepTheirPictures)
{
    VELLA_REQUIRE_WINDOW();
    declareTargets({{"red64", 64, 64}, {"green64", 64, 64}});
    TextureManager& textures = getTextureManager();

    textures.bindTextureFBO("red64");
    const GLint first = currentFramebuffer();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reads from the bound framebuffer, so this sees the target and not the window.
    EXPECT_EQ(rendertest::readPixel(10, 10), (std::array<int, 4>{255, 0, 0, 255}));
    textures.bindTextureFBO("green64");
    EXPECT_EQ(currentFramebuffer(), first);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    textures.unbindFBO();
    // The clear colour outlives the test, so it goes back to black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    // Each texture kept what was drawn while it was attached.
    std::vector<unsigned char> pixels(64 * 64 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.getTexture("red64")->id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    glBindTexture(GL_TEXTURE_2D, textures.getTexture("green64")->id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
}

TEST(FBOManagerGL, FailedLookupsAndIncompleteFramebuffersAreLogged)
{
    VELLA_REQUIRE_WINDOW();
    TextureManager& textures = getTextureManager();
    textures.addImage("notuploaded", createImage(64, 64));
    TextureParameters noUpload;
    // The picture stays registered but gets no texture, which sets up the second of the two lookup
    // failures: an unknown name misses the image, this one misses the texture.
    noUpload.upload = false;
    textures.setTextureParameters("notuploaded", noUpload);
    textures.uploadTextures();

    LogCapture log;
    textures.bindTextureFBO("nosuchtarget");
    textures.bindTextureFBO("notuploaded");
    EXPECT_TRUE(log.contains("TextureManager::bindTextureFBO - can't find image nosuchtarget\n"));
    EXPECT_TRUE(log.contains("TextureManager::bindTextureFBO - can't find texture notuploaded\n"));
    EXPECT_EQ(currentFramebuffer(), 0);

    // A depth texture cannot be a colour buffer: the bind reports the status
    // with its place and goes on.
    FBOManager& fbos = *textures.getFBOManager();
    // Attaching texture 0 means detaching in OpenGL and would give another status than the one
    // expected below, so the test stops here without a depth texture.
    ASSERT_NE(fbos.getDepthTexture(), 0u);
    fbos.bindTextureFBO512(fbos.getDepthTexture());
    EXPECT_TRUE(log.contains("     GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - bindTextureFBO512\n")) << log.text();
    fbos.unbindFBO();
    // Drains the errors the bad attachment may have raised, so that they do not show up in a later
    // test's glGetError.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Needs no window, as statusMessage only maps a number to text. Each message ends in " - " so that
// the caller's name can follow, as in the bindTextureFBO512 line above; the last case is an
// unknown status and takes the fallback text.
TEST(FBOManagerGL, StatusMessagesNameTheStatus)
{
    const std::pair<GLenum, const char*> cases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT - "},
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "GL_FRAMEBUFFER_UNSUPPORTED_EXT - "},
        {0x1234, "Something really fucked in FBO initialization - "},
    };
    for (const auto& [status, message] : cases) {
        EXPECT_EQ(FBOManager::statusMessage(status), message);
    }
}

// The driver's answer is replaced by a callback, so every outcome can be played through without a
// window.
TEST(FBOManagerGL, DepthFormatsAreTriedFrom24To32To16)
{
    struct Case {
        int acceptedFrom;  // index into 24, 32, 16 of the first accepted format; 3: none
        unsigned int expected;
        int tries;
    };
    const Case cases[] = {
        {0, GL_DEPTH_COMPONENT24, 1}, {1, GL_DEPTH_COMPONENT32, 2}, {2, GL_DEPTH_COMPONENT16, 3}, {3, 0, 3}};
    for (const Case& c : cases) {
        std::vector<unsigned int> offered;
        LogCapture log;
        const unsigned int picked = FBOManager::pickDepthFormat([&](unsigned int format) {
            offered.push_back(format);
            // The index of the current offer is size - 1. With acceptedFrom 1 the first offer
            // gives 0 >= 1 and is refused, the second gives 1 >= 1 and is taken: 32 bits after two
            // tries. With 3 no offer is taken and the result is 0.
            return static_cast<int>(offered.size()) - 1 >= c.acceptedFrom;
        });
        EXPECT_EQ(picked, c.expected);
        // Stops the test on a wrong count, since offered[0] below must not be read from an empty
        // list.
        ASSERT_EQ(static_cast<int>(offered.size()), c.tries);
        EXPECT_EQ(offered[0], static_cast<unsigned int>(GL_DEPTH_COMPONENT24));
        // Compares two truths, so the warning must appear when nothing was accepted and must be
        // absent otherwise.
        EXPECT_EQ(log.contains("Cannot find suitable depth texture format! Shit will probably now hit the fan...\n"),
                  c.expected == 0);
    }
}

// Without framebuffer-object entry points (here: no context and no GLEW at
// all) construction logs the unsupported line and ends the process with 0.
TEST(FBOManagerDeathTest, MissingFramebufferSupportExitsWithZero)
{
    // The threadsafe style starts the test program anew for the child, so it does not inherit a
    // window or context opened by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is matched against the child's stderr, which is why the log is sent there
    // before the manager is built. The constructor itself must end the process; if it returned,
    // the check would fail.
    EXPECT_EXIT(
        {
            redirectLog(&std::cerr);
            FBOManager manager;
        },
        ::testing::ExitedWithCode(0), "GL_FRAMEBUFFER_UNSUPPORTED_EXT!\nYour graphics card does not support");
}
