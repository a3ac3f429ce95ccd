/*
 * Holds the vertex, geometry and fragment texts of a GLSL program and turns them into a linked GL
 * program on Build. Build compiles each present stage, attaches the shaders, sets geometry
 * parameters when the extension exists, links, and posts the outcome to the owner window. It then
 * caches uniform locations through LookUpUniforms. ApplyUniforms pushes values to those cached
 * locations, so it relies on the last Build.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include <wx/msgdlg.h>

#include "app/CommandIds.h"
#include "app/PostCommand.h"
#include "render/GLEntryPoints.h"
#include "render/ShaderText.h"

namespace {

struct StageInfo {
    GLenum type;
    const char* name;
};

constexpr StageInfo kStages[kStageCount] = {
    {GL_VERTEX_SHADER, "Vertex Shader"},
    {GL_GEOMETRY_SHADER_EXT, "Geometry Shader"},
    {GL_FRAGMENT_SHADER, "Fragment Shader"},
};

// The order must follow the uniform index constants, such as kLightNumber, because LookUpUniforms
// stores the location of name i in slot i.
constexpr const char* kUniformNames[] = {"lightNumber", "textureMode", "textureImage0",
                                         "textureImage1", "parameter0", "parameter1"};

}  // namespace

ShaderProgram::ShaderProgram(wxWindow* owner, const wxString& vertexPath, const wxString& geometryPath,
                             const wxString& fragmentPath)
    : m_owner(owner),
      m_vertexSource(ReadShaderFile(vertexPath)),
      m_geometrySource(ReadShaderFile(geometryPath)),
      m_fragmentSource(ReadShaderFile(fragmentPath))
{
}

void ShaderProgram::SetSources(const wxString& vertex, const wxString& geometry, const wxString& fragment)
{
    m_vertexSource = vertex;
    m_geometrySource = geometry;
    m_fragmentSource = fragment;
}

// Any stage number other than vertex or geometry yields the fragment text.
const wxString& ShaderProgram::Source(int stage) const
{
    switch (stage) {
    case kVertexStage: return m_vertexSource;
    case kGeometryStage: return m_geometrySource;
    default: return m_fragmentSource;
    }
}

void ShaderProgram::SetSource(int stage, const wxString& text)
{
    switch (stage) {
    case kVertexStage: m_vertexSource = text; break;
    case kGeometryStage: m_geometrySource = text; break;
    case kFragmentStage: m_fragmentSource = text; break;
    default: break;
    }
}

void ShaderProgram::ReportCompileError(int stage, GLuint shader) const
{
    // The reported length counts the terminating null, so the log arrives as a null-terminated
    // string that wxString reads up to that null.
    GLint length = 0;
    g_gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    wxString log;
    if (length > 0) {
        std::vector<char> bytes(length);
        g_gl.glGetShaderInfoLog(shader, length, nullptr, bytes.data());
        log = wxString(bytes.data(), *wxConvCurrent);
    }
    // stage indexes kStages directly, so it must lie between 0 and kStageCount - 1; the message
    // reads, for example, "Compile error in Fragment Shader" and then the driver's log.
    PostCommand(m_owner, ID_ERROR_TEXT, wxString("Compile error in ") + kStages[stage].name + "\n" + log);
}

// Creates and compiles one present stage; 0 when the stage is absent or cannot exist here.
GLuint ShaderProgram::CompileStage(int stage, bool& failed) const
{
    const wxString& text = Source(stage);
    if (StageIsAbsent(text))
        return 0;
    // The missing geometry stage counts as a failure, so Build withholds the success text, yet the
    // other stages still compile and link without it.
    if (stage == kGeometryStage && !g_gl.geometryShaders) {
        failed = true;
        PostCommand(m_owner, ID_ERROR_TEXT,
                    wxString("Compile error in ") + kStages[stage].name + "\n" +
                        "This OpenGL driver has no geometry shaders; the stage was left out.");
        return 0;
    }
    const GLuint shader = g_gl.glCreateShader(kStages[stage].type);
    const wxCharBuffer bytes = ShaderSourceBytes(text);
    const GLchar* source = bytes.data();
    g_gl.glShaderSource(shader, 1, &source, nullptr);
    g_gl.glCompileShader(shader);
    GLint compiled = 0;
    g_gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A shader that failed to compile still returns its name; Build attaches it, and the link then
    // fails on it as well.
    if (!compiled) {
        failed = true;
        ReportCompileError(stage, shader);
    }
    return shader;
}

void ShaderProgram::Build()
{
    if (!g_gl.glCreateProgram) {
        // Without OpenGL 2.0 there is nothing to build; the view keeps the fixed pipeline.
        PostCommand(m_owner, ID_ERROR_TEXT, "Shaders need OpenGL 2.0, which this driver does not offer.");
        return;
    }
    // The previous program is deleted first, so each Build owns at most one GL program.
    if (m_program != 0) {
        g_gl.glDeleteProgram(m_program);
        m_program = 0;
    }

    bool compileFailed = false;
    GLuint shaders[kStageCount] = {};
    for (int stage = 0; stage < kStageCount; ++stage)
        shaders[stage] = CompileStage(stage, compileFailed);

    m_program = g_gl.glCreateProgram();
    for (GLuint shader : shaders) {
        if (shader)
            g_gl.glAttachShader(m_program, shader);
    }
    // These calls run only when the extension entry point exists: the geometry stage takes
    // triangles and emits triangle strips of at most six vertices.
    if (g_gl.glProgramParameteriEXT) {
        g_gl.glProgramParameteriEXT(m_program, GL_GEOMETRY_INPUT_TYPE_EXT, GL_TRIANGLES);
        g_gl.glProgramParameteriEXT(m_program, GL_GEOMETRY_OUTPUT_TYPE_EXT, GL_TRIANGLE_STRIP);
        g_gl.glProgramParameteriEXT(m_program, GL_GEOMETRY_VERTICES_OUT_EXT, 6);
    }
    g_gl.glLinkProgram(m_program);
    GLint linked = 0;
    g_gl.glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    m_linked = linked != 0;

    // A link can succeed with compileFailed set when only the geometry stage was left out; the
    // success text is then withheld so that stage's message stays shown.
    if (m_linked) {
        if (!compileFailed)
            PostCommand(m_owner, ID_ERROR_TEXT, "Error would be shown here.");
    } else {
        wxMessageDialog dialog(m_owner, wxString("Linking error in ") + "Link" + "\n", "!!", wxOK);
        dialog.ShowModal();
    }
    // The program keeps the attached shaders alive; GL frees them once the program that holds them
    // is deleted.
    for (GLuint shader : shaders) {
        if (shader)
            g_gl.glDeleteShader(shader);
    }
    LookUpUniforms();
}

void ShaderProgram::LookUpUniforms()
{
    // An unlinked program has no active uniforms; asking GL would only raise an error.
    for (int i = 0; i < kUniformCount; ++i)
        m_locations[i] = -1;
    if (!m_linked)
        return;
    // The program is left unbound afterwards, so it must be bound again before ApplyUniforms.
    g_gl.glUseProgram(m_program);
    for (int i = 0; i < kUniformCount; ++i)
        m_locations[i] = g_gl.glGetUniformLocation(m_program, kUniformNames[i]);
    g_gl.glUseProgram(0);
}

// glUniform writes to the program currently in use, so call this while m_program is bound; a
// location of -1 belongs to no active uniform and is skipped.
void ShaderProgram::ApplyUniforms() const
{
    // textureMode follows the fixed-pipeline GL_TEXTURE_2D switch at call time: 1 when enabled, 0
    // otherwise.
    if (m_locations[kTextureMode] != -1)
        g_gl.glUniform1i(m_locations[kTextureMode], glIsEnabled(GL_TEXTURE_2D) ? 1 : 0);
    if (m_locations[kLightNumber] != -1)
        g_gl.glUniform1i(m_locations[kLightNumber], m_lightNumber);
    if (m_locations[kTextureImage0] != -1)
        g_gl.glUniform1i(m_locations[kTextureImage0], 0);
    if (m_locations[kTextureImage1] != -1)
        g_gl.glUniform1i(m_locations[kTextureImage1], 1);
    if (m_locations[kParameter0] != -1)
        g_gl.glUniform1f(m_locations[kParameter0], m_parameter0);
    if (m_locations[kParameter1] != -1)
        g_gl.glUniform1f(m_locations[kParameter1], m_parameter1);
}
