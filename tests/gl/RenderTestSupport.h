#pragma once
// Shared pieces of the render module's OpenGL tests: one window with its
// context per process (1280 x 720, no multisampling, so read-backs need no
// resolve), the framebuffer pool, log capture and pixel read-back.

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/Log.h"
#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "render/TextureManager.h"

namespace rendertest {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// Opens the window through the system services once; true when a context is current.
inline bool ensureWindow()
{
    static int state = 0;  // 0 not tried, 1 open, -1 failed
    if (state == 0) {
        democore::GLWindow::setErrorBoxesEnabled(false);
        democore::DisplayMode mode;
        mode.width = kWindowWidth;
        mode.height = kWindowHeight;
        mode.bitsPerPixel = 32;
        democore::ConfigDialog dialog(1920, 1080, {mode});
        democore::ConfigPreset preset;
        preset.noDialog = true;
        preset.fullscreen = 0;
        preset.width = kWindowWidth;
        preset.height = kWindowHeight;
        preset.samples = 0;
        preset.sound = false;
        dialog.runWithPreset(preset);
        democore::DemoSystem& system = democore::getDemoSystem();
        system.init();
        state = system.initGraphics(dialog) ? 1 : -1;
    }
    return state == 1;
}

// The window plus the framebuffer pool of the texture manager.
inline bool ensureFramebuffers()
{
    if (!ensureWindow()) {
        return false;
    }
    democore::TextureManager& textures = democore::getTextureManager();
    if (textures.getFBOManager() == nullptr) {
        textures.initFBOManager();
    }
    return true;
}

// Collects log lines in memory while alive.
class LogCapture {
public:
    LogCapture() { democore::redirectLog(&stream_); }
    ~LogCapture() { democore::redirectLog(nullptr); }
    std::string text() const { return stream_.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    int count(const std::string& part) const
    {
        const std::string all = text();
        int n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

private:
    std::ostringstream stream_;
};

// A fresh directory under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vella_render_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The directory with a trailing slash, as the loaders take it.
    std::string dir() const { return path_.string() + "/"; }
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    void copyFrom(const std::string& source, const std::string& name) const
    {
        std::filesystem::copy_file(source, path_ / name);
    }

private:
    std::filesystem::path path_;
};

// One pixel of the bound read framebuffer, origin bottom left.
inline std::array<int, 4> readPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace rendertest

// Fails the test at once when no window could be opened.
#define VELLA_REQUIRE_WINDOW() ASSERT_TRUE(rendertest::ensureFramebuffers()) << "no OpenGL window could be opened"
