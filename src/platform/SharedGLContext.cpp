// A shared OpenGL context for a worker thread, on SDL2: created from the
// window's current context with object sharing on, then the window's
// context is made current again on the creating thread.

#include "platform/SharedGLContext.h"

#include <SDL.h>

namespace democore {

SharedGLContext::~SharedGLContext()
{
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool SharedGLContext::create(std::string& error)
{
    SDL_Window* current = SDL_GL_GetCurrentWindow();
    SDL_GLContext owner = SDL_GL_GetCurrentContext();
    if (!current || !owner) {
        error = "no OpenGL context is current";
        return false;
    }
    // The other attributes (profile, version) are still the window's.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(current);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating a context makes it current: the window's goes back.
    SDL_GL_MakeCurrent(current, owner);
    if (!shared) {
        error = std::string("the driver gave no shared context: ") + SDL_GetError();
        return false;
    }
    window = current;
    context = shared;
    return true;
}

bool SharedGLContext::bindToThisThread(std::string& error)
{
    if (!context) {
        error = "the shared context was not created";
        return false;
    }
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) != 0) {
        error = std::string("the shared context cannot be made current: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SharedGLContext::releaseFromThisThread()
{
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), nullptr);
    // SDL keeps the thread's current context in thread-local data of its
    // own, which it frees by itself only for threads it started.
    SDL_TLSCleanup();
}

}  // namespace democore
