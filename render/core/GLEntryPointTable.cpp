#include "render/core/GLEntryPointTable.h"

#include <iostream>

// The table and the rules of filling it, without the window system: tests drive them with a
// lookup of their own and no context.

GLEntryPoints g_gl;
bool g_glEntryPointsLoaded = false;

namespace {

template <typename Fn>
void Fetch(Fn& slot, GLProcLookup lookup, bool provided, const char* name)
{
    slot = provided ? reinterpret_cast<Fn>(lookup(name)) : nullptr;
}

// An entry that a core version or an extension with a suffixed name may provide.
template <typename Fn>
void FetchEither(Fn& slot, GLProcLookup lookup, bool core, const char* coreName, bool extension,
                 const char* extensionName)
{
    if (core)
        Fetch(slot, lookup, true, coreName);
    else
        Fetch(slot, lookup, extension, extensionName);
}

}  // namespace

bool LoadGL20EntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table, std::ostream& err)
{
    const bool gl20 = caps.AtLeast(2, 0);
    bool complete = true;
#define LUMORA_FETCH_GL20(type, name)       \
    Fetch(table.name, lookup, gl20, #name); \
    complete = complete && table.name != nullptr;
    LUMORA_GL20_ENTRY_POINTS(LUMORA_FETCH_GL20)
#undef LUMORA_FETCH_GL20
    if (!complete)
        err << "Could not obtain all of entry points." << std::endl;
    return complete;
}

void LoadExtensionEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table)
{
    FetchEither(table.glActiveTexture, lookup, caps.AtLeast(1, 3), "glActiveTexture", caps.Has("GL_ARB_multitexture"),
                "glActiveTextureARB");

    // The ARB names exist only with the extension; OpenGL 1.5 has the same functions
    // under core names with identical signatures.
    const bool arbBuffers = caps.Has("GL_ARB_vertex_buffer_object");
    const bool coreBuffers = !arbBuffers && caps.AtLeast(1, 5);
    FetchEither(table.glGenBuffersARB, lookup, coreBuffers, "glGenBuffers", arbBuffers, "glGenBuffersARB");
    FetchEither(table.glDeleteBuffersARB, lookup, coreBuffers, "glDeleteBuffers", arbBuffers, "glDeleteBuffersARB");
    FetchEither(table.glBindBufferARB, lookup, coreBuffers, "glBindBuffer", arbBuffers, "glBindBufferARB");
    FetchEither(table.glBufferDataARB, lookup, coreBuffers, "glBufferData", arbBuffers, "glBufferDataARB");
    FetchEither(table.glMapBufferARB, lookup, coreBuffers, "glMapBuffer", arbBuffers, "glMapBufferARB");
    FetchEither(table.glUnmapBufferARB, lookup, coreBuffers, "glUnmapBuffer", arbBuffers, "glUnmapBufferARB");
    table.pixelUnpackBuffers =
        (arbBuffers || coreBuffers) &&
        (caps.AtLeast(2, 1) || caps.Has("GL_ARB_pixel_buffer_object") || caps.Has("GL_EXT_pixel_buffer_object"));

    FetchEither(table.glDrawRangeElements, lookup, caps.AtLeast(1, 2), "glDrawRangeElements",
                caps.Has("GL_EXT_draw_range_elements"), "glDrawRangeElementsEXT");

    // The program parameters that fix the geometry stage's primitive types belong to the
    // geometry-shader extensions only; core 3.2 geometry shaders declare them with layout
    // qualifiers instead, so without an extension the entry stays null and is skipped.
    FetchEither(table.glProgramParameteriEXT, lookup, caps.Has("GL_EXT_geometry_shader4"), "glProgramParameteriEXT",
                caps.Has("GL_ARB_geometry_shader4"), "glProgramParameteriARB");
    table.geometryShaders =
        caps.AtLeast(3, 2) || caps.Has("GL_EXT_geometry_shader4") || caps.Has("GL_ARB_geometry_shader4");
}

void LoadFramebufferEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table)
{
    const bool core = caps.AtLeast(3, 0) || caps.Has("GL_ARB_framebuffer_object");
    const bool ext = caps.Has("GL_EXT_framebuffer_object");
    bool complete = true;
    // The EXT names are the core names with the suffix; the enums have the same values.
#define LUMORA_FETCH_FRAMEBUFFER(type, name)                        \
    FetchEither(table.name, lookup, core, #name, ext, #name "EXT"); \
    complete = complete && table.name != nullptr;
    LUMORA_FRAMEBUFFER_ENTRY_POINTS(LUMORA_FETCH_FRAMEBUFFER)
#undef LUMORA_FETCH_FRAMEBUFFER
    table.framebuffers = complete;
}

void LoadPassEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table)
{
    const bool samplers = caps.AtLeast(3, 3) || caps.Has("GL_ARB_sampler_objects");
    bool complete = samplers;
#define LUMORA_FETCH_SAMPLER(type, name)        \
    Fetch(table.name, lookup, samplers, #name); \
    complete = complete && table.name != nullptr;
    LUMORA_SAMPLER_ENTRY_POINTS(LUMORA_FETCH_SAMPLER)
#undef LUMORA_FETCH_SAMPLER
    table.samplers = complete;
    table.floatTargets = caps.AtLeast(3, 0) || caps.Has("GL_ARB_texture_float");
    table.es3Shaders = caps.AtLeast(4, 3) || caps.Has("GL_ARB_ES3_compatibility");
}
