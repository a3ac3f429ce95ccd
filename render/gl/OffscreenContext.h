#pragma once
// A GL context with no window and no display server: EGL on Mesa's surfaceless platform, or
// on the default display with a small pbuffer where that platform is missing; where EGL gives
// no desktop OpenGL at all, GLX with a pbuffer on the display DISPLAY names. It asks for
// desktop OpenGL with no profile, which gives the compatibility profile, so the fixed-function
// state the default shaders read is there. Frames go into a framebuffer object (see
// OffscreenFramebuffer), never into the context's own surface.

#include <EGL/egl.h>

#include <string>

#include "render/core/GLEntryPointTable.h"

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates the context and makes it current on this thread; false with the reason in why.
    // LUMORA_RENDER_CONTEXT=glx skips EGL, so the fallback can be tried where EGL works.
    bool Create(std::string& why);
    // The by-name lookup of the way the context was made, which may answer any name: the
    // entry-point table decides.
    GLProcLookup Lookup() const;

private:
    bool CreateOn(EGLDisplay display, bool surfaceless, std::string& why);
    bool CreateGlx(std::string& why);
    void ReleaseEgl();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    // GLX's, kept opaque here: Xlib's macros (None, Status, ...) must not reach the files
    // that include this one.
    void* m_x = nullptr;           // Display*
    void* m_glxContext = nullptr;  // GLXContext
    unsigned long m_pbuffer = 0;   // GLXPbuffer
};

// A colour and a depth-and-stencil renderbuffer of one size, bound for drawing and reading
// while it lives. Precondition: the framebuffer entry points are loaded (g_gl.framebuffers).
class OffscreenFramebuffer {
public:
    OffscreenFramebuffer(int width, int height);
    ~OffscreenFramebuffer();
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    bool Complete() const { return m_complete; }
    // The pixels as RGB rows from the top, width * height * 3 bytes.
    std::string ReadRgbTopDown() const;

private:
    int m_width, m_height;
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {0, 0};
    bool m_complete = false;
};
