/*
 * Connects the shared loaders to GLX and the current context. Each entry point reads that
 * context's version and extension strings, then fills g_gl by looking names up through
 * glXGetProcAddressARB.
 */
#include "render/ui/GLEntryPoints.h"

#include <GL/glx.h>

#include <iostream>

#include "render/core/GLEntryPointTable.h"

namespace {

void (*WindowSystemLookup(const char* name))()
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

GLCapabilities CurrentCapabilities()
{
    return ParseGLCapabilities(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                               reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

}  // namespace

bool LoadGL20EntryPoints()
{
    return LoadGL20EntryPoints(CurrentCapabilities(), WindowSystemLookup, g_gl, std::cerr);
}

void LoadExtensionEntryPoints()
{
    LoadExtensionEntryPoints(CurrentCapabilities(), WindowSystemLookup, g_gl);
}

// Reads the capabilities once, then fills the framebuffer group before the pass group.
void LoadPassEntryPoints()
{
    const GLCapabilities caps = CurrentCapabilities();
    LoadFramebufferEntryPoints(caps, WindowSystemLookup, g_gl);
    LoadPassEntryPoints(caps, WindowSystemLookup, g_gl);
}
