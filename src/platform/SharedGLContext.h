#pragma once
// A second OpenGL context that shares textures, buffers and sync objects
// with the current window's context, for a worker thread of its own (such
// as reading frames back while the frame loop draws the next ones). Created
// on the thread whose context is current, which stays current there; bound
// and released on the worker thread; destroyed once released.

#include <string>

namespace democore {

class SharedGLContext {
public:
    SharedGLContext() = default;
    ~SharedGLContext();

    SharedGLContext(const SharedGLContext&) = delete;
    SharedGLContext& operator=(const SharedGLContext&) = delete;

    // False, with a one-line reason, when no context is current or the
    // driver refuses a shared one.
    bool create(std::string& error);
    bool exists() const { return context != nullptr; }

    // On the worker thread: makes the context current there (false with a
    // reason), and leaves it again before the thread ends.
    bool bindToThisThread(std::string& error);
    void releaseFromThisThread();

private:
    void* window = nullptr;   // SDL_Window of the context that was current
    void* context = nullptr;  // SDL_GLContext
};

}  // namespace democore
