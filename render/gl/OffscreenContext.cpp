/*
 * Makes an OpenGL context current without a window, and gives it a framebuffer to draw into and
 * read back. Create tries the EGL surfaceless platform, then the default EGL display, then a GLX
 * pbuffer on the X display; setting LUMORA_RENDER_CONTEXT to glx goes straight to GLX. Each failed
 * EGL attempt is released before the next, so the EGL members only ever describe one display.
 * Lookup hands back the proc-address function of whichever API made the context, for loading g_gl,
 * which OffscreenFramebuffer then needs.
 */
#include "render/gl/OffscreenContext.h"

#include <EGL/eglext.h>
#include <GL/glx.h>

#include <cstdlib>
#include <cstring>

#include "render/core/GLEntryPointTable.h"

namespace {

// A strstr hit counts only when spaces or the string's ends bound it. Searching for A_b in "X_A_b
// A_b" rejects the first hit (preceded by '_') and accepts the second. A null list gives false.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

}  // namespace

OffscreenContext::~OffscreenContext()
{
    ReleaseEgl();
    // Only CreateGlx sets m_x, and it does so even when it fails later, so any partial GLX state
    // is unbound and destroyed here before the display is closed.
    if (auto* x = static_cast<Display*>(m_x)) {
        glXMakeContextCurrent(x, None, None, nullptr);
        if (m_glxContext)
            glXDestroyContext(x, static_cast<GLXContext>(m_glxContext));
        if (m_pbuffer)
            glXDestroyPbuffer(x, m_pbuffer);
        XCloseDisplay(x);
    }
}

void OffscreenContext::ReleaseEgl()
{
    // Returns at once when no display is held. Otherwise it unbinds, destroys the context and
    // surface, terminates the display, and resets all three members so the next attempt starts
    // empty.
    if (m_display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE)
        eglDestroySurface(m_display, m_surface);
    eglTerminate(m_display);
    m_display = EGL_NO_DISPLAY;
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
}

GLProcLookup OffscreenContext::Lookup() const
{
    // A set X display means the GLX path ran, since the EGL attempts never set m_x.
    if (m_x)
        return
            [](const char* name) -> void (*)() { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    return [](const char* name) -> void (*)() { return eglGetProcAddress(name); };
}

bool OffscreenContext::Create(std::string& why)
{
    const char* forced = std::getenv("LUMORA_RENDER_CONTEXT");
    if (!(forced && std::strcmp(forced, "glx") == 0)) {
        // The surfaceless platform needs no X server, no Wayland compositor and no device
        // node; the default display is tried only where it is missing.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            const EGLDisplay display =
                eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // CreateOn can store a display and context before failing, so ReleaseEgl runs on every
            // failure path before the next attempt.
            if (display != EGL_NO_DISPLAY && CreateOn(display, true, why))
                return true;
            ReleaseEgl();
        }
        const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display != EGL_NO_DISPLAY && CreateOn(display, false, why))
            return true;
        ReleaseEgl();
    }
    std::string glxWhy;
    if (CreateGlx(glxWhy))
        return true;
    // With glx forced and no X server, the message reads "EGL skipped (LUMORA_RENDER_CONTEXT=glx);
    // no X display for GLX". Unforced, it joins the last EGL reason (or "no EGL display" when
    // neither display opened) with the GLX reason.
    if (forced && std::strcmp(forced, "glx") == 0)
        why = "EGL skipped (LUMORA_RENDER_CONTEXT=glx)";
    why = (why.empty() ? std::string("no EGL display") : why) + "; " + glxWhy;
    return false;
}

// The older way, for a machine whose EGL gives no desktop OpenGL: a pbuffer on the X display
// named by DISPLAY.
bool OffscreenContext::CreateGlx(std::string& why)
{
    Display* const x = XOpenDisplay(nullptr);
    // Stored before the check, like m_pbuffer and m_glxContext below, so the destructor releases
    // whatever was made before a failure.
    m_x = x;
    if (!x) {
        why = "no X display for GLX";
        return false;
    }
    static const int kConfig[] = {GLX_DRAWABLE_TYPE,
                                  GLX_PBUFFER_BIT,
                                  GLX_RENDER_TYPE,
                                  GLX_RGBA_BIT,
                                  GLX_RED_SIZE,
                                  8,
                                  GLX_GREEN_SIZE,
                                  8,
                                  GLX_BLUE_SIZE,
                                  8,
                                  None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(x, DefaultScreen(x), kConfig, &count);
    if (!configs || count < 1) {
        if (configs)
            XFree(configs);
        why = "GLX has no configuration for a pbuffer";
        return false;
    }
    // XFree frees only the array; the config handle copied out of it stays usable.
    const GLXFBConfig config = configs[0];
    XFree(configs);
    static const int kPbuffer[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    m_pbuffer = glXCreatePbuffer(x, config, kPbuffer);
    // The final True asks for direct rendering, and no context is shared.
    const GLXContext context = glXCreateNewContext(x, config, GLX_RGBA_TYPE, nullptr, True);
    m_glxContext = context;
    if (!m_pbuffer || !context || !glXMakeContextCurrent(x, m_pbuffer, m_pbuffer, context)) {
        why = "GLX could not make a pbuffer context current";
        return false;
    }
    return true;
}

bool OffscreenContext::CreateOn(EGLDisplay display, bool surfaceless, std::string& why)
{
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        why = "EGL could not be initialised";
        return false;
    }
    // Stored as soon as initialised, so ReleaseEgl terminates the display after any later failure.
    m_display = display;
    // Desktop OpenGL, not OpenGL ES: the program uses the fixed-function built-ins.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "EGL offers no desktop OpenGL";
        return false;
    }
    static const EGLint kConfig[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, kConfig, &config, 1, &count) || count < 1) {
        why = "EGL has no configuration for desktop OpenGL";
        return false;
    }
    // No version and no profile asked: the compatibility profile at the driver's best version.
    static const EGLint kContext[] = {EGL_NONE};
    m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContext);
    if (m_context == EGL_NO_CONTEXT) {
        why = "EGL could not create an OpenGL context";
        return false;
    }
    // A 1x1 pbuffer is made unless both the surfaceless platform and EGL_KHR_surfaceless_context
    // are present. In that case m_surface stays EGL_NO_SURFACE and the context is made current
    // with no surface, so drawing needs OffscreenFramebuffer.
    if (!surfaceless || !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        static const EGLint kPbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        m_surface = eglCreatePbufferSurface(display, config, kPbuffer);
        if (m_surface == EGL_NO_SURFACE) {
            why = "EGL could not create a pbuffer";
            return false;
        }
    }
    if (!eglMakeCurrent(display, m_surface, m_surface, m_context)) {
        why = "EGL could not make the context current";
        return false;
    }
    return true;
}

OffscreenFramebuffer::OffscreenFramebuffer(int width, int height) : m_width(width), m_height(height)
{
    // Needs a current context and g_gl's framebuffer entry points. Renderbuffer 0 holds RGBA8
    // colour; renderbuffer 1 holds a combined depth-stencil, attached below at both the depth and
    // stencil points.
    g_gl.glGenRenderbuffers(2, m_renderbuffers);
    g_gl.glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
    g_gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Depth and stencil as the window's visual has them.
    g_gl.glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
    g_gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    g_gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    g_gl.glGenFramebuffers(1, &m_framebuffer);
    // Left bound, so drawing after construction goes into this framebuffer.
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g_gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
    g_gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
    g_gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
    // The names are held even when the driver rejects the combination, so the destructor deletes
    // them either way.
    m_complete = g_gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OffscreenFramebuffer::~OffscreenFramebuffer()
{
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.glDeleteFramebuffers(1, &m_framebuffer);
    g_gl.glDeleteRenderbuffers(2, m_renderbuffers);
}

std::string OffscreenFramebuffer::ReadRgbTopDown() const
{
    // Pack alignment 1 keeps rows unpadded: width 5 gives 15-byte rows, where the default
    // alignment of 4 would pad them to 16.
    const size_t row = size_t(m_width) * 3;
    std::string bottomUp(row * m_height, '\0'), topDown(row * m_height, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // glReadPixels returns the bottom row first, so row y is taken from row height - 1 - y. With
    // height 4, row 0 comes from row 3.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(&topDown[row * y], &bottomUp[row * (m_height - 1 - y)], row);
    return topDown;
}
