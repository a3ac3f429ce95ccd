#pragma once
// The process-wide table of GL functions fetched by name at the first paint, and the rules of
// filling a table from a context's capabilities and a lookup, with no window system: the GL
// view fills it through render/ui/GLEntryPoints.h, lumora-render through its offscreen context.
//
// Entries are null when the context does not really provide them, whatever the window
// system's lookup answered. Callers that need an optional entry test the matching
// capability flag (or the pointer) and skip the feature when it is missing.

#include <GL/gl.h>
#include <GL/glext.h>

#include <iosfwd>

#include "render/core/GLCapabilities.h"

// The 93 functions OpenGL 2.0 added to OpenGL 1.5, in the order they are fetched.
#define LUMORA_GL20_ENTRY_POINTS(X)                                  \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)             \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                       \
    X(PFNGLCREATESHADERPROC, glCreateShader)                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                       \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                         \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)   \
    X(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib)                   \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                 \
    X(PFNGLGETATTACHEDSHADERSPROC, glGetAttachedShaders)             \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)               \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                           \
    X(PFNGLGETSHADERSOURCEPROC, glGetShaderSource)                   \
    X(PFNGLGETUNIFORMFVPROC, glGetUniformfv)                         \
    X(PFNGLGETUNIFORMIVPROC, glGetUniformiv)                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)             \
    X(PFNGLGETVERTEXATTRIBDVPROC, glGetVertexAttribdv)               \
    X(PFNGLGETVERTEXATTRIBFVPROC, glGetVertexAttribfv)               \
    X(PFNGLGETVERTEXATTRIBIVPROC, glGetVertexAttribiv)               \
    X(PFNGLGETVERTEXATTRIBPOINTERVPROC, glGetVertexAttribPointerv)   \
    X(PFNGLISPROGRAMPROC, glIsProgram)                               \
    X(PFNGLISSHADERPROC, glIsShader)                                 \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                         \
    X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate)           \
    X(PFNGLSTENCILMASKSEPARATEPROC, glStencilMaskSeparate)           \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)               \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                               \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv)                             \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                               \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv)                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                               \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv)                             \
    X(PFNGLUNIFORM2IPROC, glUniform2i)                               \
    X(PFNGLUNIFORM2IVPROC, glUniform2iv)                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                               \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                             \
    X(PFNGLUNIFORM3IPROC, glUniform3i)                               \
    X(PFNGLUNIFORM3IVPROC, glUniform3iv)                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                               \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                             \
    X(PFNGLUNIFORM4IPROC, glUniform4i)                               \
    X(PFNGLUNIFORM4IVPROC, glUniform4iv)                             \
    X(PFNGLUNIFORMMATRIX2FVPROC, glUniformMatrix2fv)                 \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                 \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                             \
    X(PFNGLVALIDATEPROGRAMPROC, glValidateProgram)                   \
    X(PFNGLVERTEXATTRIB1DPROC, glVertexAttrib1d)                     \
    X(PFNGLVERTEXATTRIB1DVPROC, glVertexAttrib1dv)                   \
    X(PFNGLVERTEXATTRIB1FPROC, glVertexAttrib1f)                     \
    X(PFNGLVERTEXATTRIB1FVPROC, glVertexAttrib1fv)                   \
    X(PFNGLVERTEXATTRIB1SPROC, glVertexAttrib1s)                     \
    X(PFNGLVERTEXATTRIB1SVPROC, glVertexAttrib1sv)                   \
    X(PFNGLVERTEXATTRIB2DPROC, glVertexAttrib2d)                     \
    X(PFNGLVERTEXATTRIB2DVPROC, glVertexAttrib2dv)                   \
    X(PFNGLVERTEXATTRIB2FPROC, glVertexAttrib2f)                     \
    X(PFNGLVERTEXATTRIB2FVPROC, glVertexAttrib2fv)                   \
    X(PFNGLVERTEXATTRIB2SPROC, glVertexAttrib2s)                     \
    X(PFNGLVERTEXATTRIB2SVPROC, glVertexAttrib2sv)                   \
    X(PFNGLVERTEXATTRIB3DPROC, glVertexAttrib3d)                     \
    X(PFNGLVERTEXATTRIB3DVPROC, glVertexAttrib3dv)                   \
    X(PFNGLVERTEXATTRIB3FPROC, glVertexAttrib3f)                     \
    X(PFNGLVERTEXATTRIB3FVPROC, glVertexAttrib3fv)                   \
    X(PFNGLVERTEXATTRIB3SPROC, glVertexAttrib3s)                     \
    X(PFNGLVERTEXATTRIB3SVPROC, glVertexAttrib3sv)                   \
    X(PFNGLVERTEXATTRIB4BVPROC, glVertexAttrib4bv)                   \
    X(PFNGLVERTEXATTRIB4DPROC, glVertexAttrib4d)                     \
    X(PFNGLVERTEXATTRIB4DVPROC, glVertexAttrib4dv)                   \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                     \
    X(PFNGLVERTEXATTRIB4FVPROC, glVertexAttrib4fv)                   \
    X(PFNGLVERTEXATTRIB4IVPROC, glVertexAttrib4iv)                   \
    X(PFNGLVERTEXATTRIB4NBVPROC, glVertexAttrib4Nbv)                 \
    X(PFNGLVERTEXATTRIB4NIVPROC, glVertexAttrib4Niv)                 \
    X(PFNGLVERTEXATTRIB4NSVPROC, glVertexAttrib4Nsv)                 \
    X(PFNGLVERTEXATTRIB4NUBPROC, glVertexAttrib4Nub)                 \
    X(PFNGLVERTEXATTRIB4NUBVPROC, glVertexAttrib4Nubv)               \
    X(PFNGLVERTEXATTRIB4NUIVPROC, glVertexAttrib4Nuiv)               \
    X(PFNGLVERTEXATTRIB4NUSVPROC, glVertexAttrib4Nusv)               \
    X(PFNGLVERTEXATTRIB4SPROC, glVertexAttrib4s)                     \
    X(PFNGLVERTEXATTRIB4SVPROC, glVertexAttrib4sv)                   \
    X(PFNGLVERTEXATTRIB4UBVPROC, glVertexAttrib4ubv)                 \
    X(PFNGLVERTEXATTRIB4UIVPROC, glVertexAttrib4uiv)                 \
    X(PFNGLVERTEXATTRIB4USVPROC, glVertexAttrib4usv)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)

// The nine extension-group functions, in the order they are fetched.
#define LUMORA_EXTENSION_ENTRY_POINTS(X)               \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)         \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB)         \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB)   \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB)         \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB)         \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB)           \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB)       \
    X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements) \
    X(PFNGLPROGRAMPARAMETERIEXTPROC, glProgramParameteriEXT)

// Framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object, under the same names; or
// GL_EXT_framebuffer_object with EXT names): drawing without a window.
#define LUMORA_FRAMEBUFFER_ENTRY_POINTS(X)                         \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)

// Sampler objects (OpenGL 3.3 or GL_ARB_sampler_objects, under the same names): how a
// texture unit reads, whatever texture is bound to it, so one image can be read two ways.
#define LUMORA_SAMPLER_ENTRY_POINTS(X)           \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers)       \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers) \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)       \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)

struct GLEntryPoints {
#define LUMORA_DECLARE_ENTRY(type, name) type name = nullptr;
    LUMORA_GL20_ENTRY_POINTS(LUMORA_DECLARE_ENTRY)
    LUMORA_EXTENSION_ENTRY_POINTS(LUMORA_DECLARE_ENTRY)
    LUMORA_FRAMEBUFFER_ENTRY_POINTS(LUMORA_DECLARE_ENTRY)
    LUMORA_SAMPLER_ENTRY_POINTS(LUMORA_DECLARE_ENTRY)
#undef LUMORA_DECLARE_ENTRY

    // Shader objects of type GL_GEOMETRY_SHADER_EXT (0x8DD9, the same value as the core
    // GL_GEOMETRY_SHADER) can be created: OpenGL 3.2, or a geometry-shader extension.
    bool geometryShaders = false;
    // GL_PIXEL_UNPACK_BUFFER can be bound with the buffer entries above.
    bool pixelUnpackBuffers = false;
    // Every framebuffer entry above was obtained.
    bool framebuffers = false;
    // Every sampler entry above was obtained.
    bool samplers = false;
    // Textures of 32-bit floats can be made and drawn into (OpenGL 3.0, or the float texture
    // extension): the buffer passes' targets.
    bool floatTargets = false;
    // Shaders in GLSL ES 3.00 compile: OpenGL 4.3, or GL_ARB_ES3_compatibility.
    bool es3Shaders = false;
};

extern GLEntryPoints g_gl;
// Set once both groups have been fetched; the GL view owns the decision to load.
extern bool g_glEntryPointsLoaded;

using GLProcLookup = void (*(*)(const char* name))();

// Fetches the GL 2.0 group into table. An entry counts as obtained only when the context is
// OpenGL 2.0 or later and lookup answers its name. Writes "Could not obtain all of entry
// points." to err and returns false when any of the 93 is missing.
bool LoadGL20EntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table, std::ostream& err);
// Fetches the extension group into table, each entry from the core name or the extension
// that provides it, and sets the capability flags. Reports nothing.
void LoadExtensionEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table);

// Fetches the framebuffer group into table and sets its flag: a program that draws without a
// window, and the buffer passes, need it. Reports nothing.
void LoadFramebufferEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table);

// Fetches the sampler group and sets samplers, floatTargets and es3Shaders: what the passes of a
// gallery shader need beside the framebuffer group. Reports nothing.
void LoadPassEntryPoints(const GLCapabilities& caps, GLProcLookup lookup, GLEntryPoints& table);
