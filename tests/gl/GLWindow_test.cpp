// The window under a virtual X server: context creation, the multisample
// fallback and its log lines, fullscreen, and events reaching the key tables.

#include "platform/GLWindow.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/Log.h"

namespace {

using democore::GLWindow;

// Whether the display grants a window with this many samples, asked the way
// GLWindow asks (the same attributes), so the expected fallback lines follow
// from the display the test runs on.
bool displayGrants(int samples)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_GL_ResetAttributes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return window != nullptr;
}

class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLWindow::setErrorBoxesEnabled(false);
        democore::redirectLog(&log_);
    }
    void TearDown() override { democore::redirectLog(nullptr); }

    bool logHas(const std::string& text) const { return log_.str().find(text) != std::string::npos; }

    std::ostringstream log_;
};

TEST_F(GLWindowTest, MultisampleRequestsFallBackWithTheirLogLines)
{
    struct Case {
        int samples;
        bool fallbackLine;  // "fallback to two samples"
        bool noFsaaLine;    // "could not initialize FSAA"
        bool multisampled;
    };
    // What the display grants decides the lines: Xvfb, for one, offers at
    // most 4 samples, so 16 falls back to two there.
    const bool grants2 = displayGrants(2);
    const bool grants4 = displayGrants(4);
    const bool grants16 = displayGrants(16);
    const Case cases[] = {
        {0, false, false, false},
        {2, false, !grants2, grants2},
        {4, !grants4 && grants2, !grants4 && !grants2, grants4 || grants2},
        {16, !grants16 && grants2, !grants16 && !grants2, grants16 || grants2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        log_.str("");
        GLWindow window;
        ASSERT_TRUE(window.createWindow(640, 480, 32, false, false, c.samples, 0)) << log_.str();
        EXPECT_TRUE(logHas("creating window 640x480x32 fsaa = " + std::to_string(c.samples)));
        EXPECT_EQ(c.fallbackLine, logHas("fallback to two samples"));
        EXPECT_EQ(c.noFsaaLine, logHas("could not initialize FSAA"));
        EXPECT_EQ(c.multisampled, window.getSamples() > 0);
        EXPECT_EQ(640, window.getWidth());
        EXPECT_EQ(480, window.getHeight());

        // A compatibility context with a depth and a stencil buffer.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_NE(nullptr, version);
        GLint depth = 0;
        GLint stencil = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        EXPECT_GE(depth, 24);
        EXPECT_GE(stencil, 8);

        // Fixed-function drawing reaches the back buffer.
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.samples == 0) {
            unsigned char pixel[4] = {};
            glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_EQ(0, pixel[0]);
            EXPECT_EQ(255, pixel[1]);
        }
        window.swapBuffers();
        EXPECT_TRUE(window.kill());
        EXPECT_FALSE(window.exists());
    }
}

TEST_F(GLWindowTest, FullscreenTakesTheScreenAndRestores)
{
    GLWindow window;
    int resized = 0;
    window.setResizeHandler([&](int, int) { ++resized; });
    ASSERT_TRUE(window.createWindow(1920, 1080, 32, true, false, 0, 0));
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_EQ(1920, window.getWidth());
    EXPECT_EQ(1080, window.getHeight());
    EXPECT_GE(resized, 1);
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
    EXPECT_TRUE(window.kill());
}

TEST_F(GLWindowTest, CloseRequestBecomesQuitAndKeysReachTheTables)
{
    GLWindow window;
    ASSERT_TRUE(window.createWindow(320, 240, 32, false, true, 0, 0));
    // Drain what creation queued.
    for (int i = 0; i < 100 && SDL_PollEvent(nullptr); ++i) {
        window.processOneMessage();
    }

    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&key);
    EXPECT_FALSE(window.processOneMessage());
    EXPECT_TRUE(window.wasKeyPressed(democore::vk::Escape));
    EXPECT_TRUE(window.isKeyHeld(democore::vk::Escape));
    EXPECT_FALSE(window.processOneMessage());  // nothing queued: pressed is gone, held stays
    EXPECT_FALSE(window.wasKeyPressed(democore::vk::Escape));
    EXPECT_TRUE(window.isKeyHeld(democore::vk::Escape));

    // A run of mouse movements is one message (the last position); the key
    // behind it is the next one.
    for (int x = 10; x <= 30; x += 10) {
        SDL_Event motion;
        SDL_zero(motion);
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = x + 1;
        SDL_PushEvent(&motion);
    }
    SDL_Event tab;
    SDL_zero(tab);
    tab.type = SDL_KEYDOWN;
    tab.key.keysym.sym = SDLK_TAB;
    tab.key.keysym.scancode = SDL_SCANCODE_TAB;
    SDL_PushEvent(&tab);
    window.processOneMessage();
    EXPECT_EQ(30.0f, window.getMouseX());
    EXPECT_EQ(31.0f, window.getMouseY());
    EXPECT_FALSE(window.wasKeyPressed(democore::vk::Tab));
    window.processOneMessage();
    EXPECT_TRUE(window.wasKeyPressed(democore::vk::Tab));

    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    bool quit = false;
    for (int i = 0; i < 10 && !quit; ++i) {
        quit = window.processOneMessage();
    }
    EXPECT_TRUE(quit);
    window.kill();
}

// A second window closed while the first stays open must not leave the
// thread without a context: drawing into the first goes on.
TEST_F(GLWindowTest, ClosingASecondWindowKeepsTheFirstContextCurrent)
{
    GLWindow first;
    ASSERT_TRUE(first.createWindow(320, 240, 32, false, false, 0, 0));
    const SDL_GLContext firstContext = SDL_GL_GetCurrentContext();
    ASSERT_NE(nullptr, firstContext);
    {
        GLWindow second;
        ASSERT_TRUE(second.createWindow(200, 100, 32, false, false, 0, 0));
        EXPECT_NE(firstContext, SDL_GL_GetCurrentContext());
    }
    EXPECT_EQ(firstContext, SDL_GL_GetCurrentContext());
    EXPECT_NE(nullptr, glGetString(GL_VERSION));

    // Closing a window whose context is not current leaves the current one alone.
    GLWindow third;
    ASSERT_TRUE(third.createWindow(200, 100, 32, false, false, 0, 0));
    const SDL_GLContext thirdContext = SDL_GL_GetCurrentContext();
    first.kill();
    EXPECT_EQ(thirdContext, SDL_GL_GetCurrentContext());
    third.kill();
    EXPECT_NE(thirdContext, SDL_GL_GetCurrentContext());
}

}  // namespace
