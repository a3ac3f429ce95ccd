/*
 * Compiles, links and reports on one GL program made from vertex, geometry and fragment texts,
 * then sets its uniforms. Build either compiles a gallery fragment text wrapped with Lumora's
 * vertex stage, or compiles each present stage as written. It then links, matches the frame
 * uniforms the program declares and sends one outcome to m_report, and the build kind decides
 * whether the new program is kept. LookUpUniforms caches locations after each kept build, so
 * ApplyUniforms, ApplyChannels and ApplyFrameUniforms set only uniforms the program has; those
 * three need the program current.
 */
#include "render/gl/ShaderProgram.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "render/core/BuildReport.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/GalleryShader.h"
#include "render/core/ShaderText.h"

namespace {

struct StageInfo {
    GLenum type;
    const char* name;
};

// Read by stage index, giving each stage its GL type and the name used in messages.
constexpr StageInfo kStages[kStageCount] = {
    {GL_VERTEX_SHADER, "Vertex Shader"},
    {GL_GEOMETRY_SHADER_EXT, "Geometry Shader"},
    {GL_FRAGMENT_SHADER, "Fragment Shader"},
};

// LookUpUniforms looks these up in this order and stores each location in m_locations at the same
// position.
constexpr const char* kUniformNames[] = {"lightNumber",   "textureMode", "textureImage0",
                                         "textureImage1", "parameter0",  "parameter1"};

}  // namespace

// Each stage's text is read from its file here; nothing is compiled until Build.
ShaderProgram::ShaderProgram(ReportFunction report, const wxString& vertexPath, const wxString& geometryPath,
                             const wxString& fragmentPath)
    : m_report(std::move(report)),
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

const wxString& ShaderProgram::Source(int stage) const
{
    switch (stage) {
    case kVertexStage: return m_vertexSource;
    case kGeometryStage: return m_geometrySource;
    // Any index other than vertex or geometry returns the fragment text.
    default: return m_fragmentSource;
    }
}

void ShaderProgram::SetSource(int stage, const wxString& text)
{
    switch (stage) {
    case kVertexStage: m_vertexSource = text; break;
    case kGeometryStage: m_geometrySource = text; break;
    case kFragmentStage: m_fragmentSource = text; break;
    // An unknown stage index is ignored.
    default: break;
    }
}

namespace {

// A shader's or a program's info log as text; empty when the driver has none.
template <typename GetLength, typename GetLog>
wxString InfoLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return wxString();
    // The reported length includes the terminating NUL, so the vector holds the whole log.
    std::vector<char> bytes(length);
    getLog(object, length, nullptr, bytes.data());
    return wxString(bytes.data(), *wxConvCurrent);
}

}  // namespace

// Returns the shader without checking it; the caller reads the compile status and the log.
GLuint ShaderProgram::CompileShader(GLenum type, const wxString& text) const
{
    const GLuint shader = g_gl.glCreateShader(type);
    const wxCharBuffer bytes = ShaderSourceBytes(text);
    const GLchar* source = bytes.data();
    g_gl.glShaderSource(shader, 1, &source, nullptr);
    g_gl.glCompileShader(shader);
    return shader;
}

// A gallery text's fragment stage, wrapped, and our vertex stage in its language; the
// editors' vertex and geometry texts are left out. Returns the fragment shader.
GLuint ShaderProgram::CompileGalleryStages(GLuint (&shaders)[kStageCount], BuildReport& report) const
{
    // The wrap is told whether ES 3 shaders are available and is given the Common text to put in
    // front.
    const GallerySource wrapped = WrapGalleryShader(m_fragmentSource, {g_gl.es3Shaders, m_common});
    shaders[kFragmentStage] = CompileShader(GL_FRAGMENT_SHADER, wrapped.source);
    GLint compiled = 0;
    g_gl.glGetShaderiv(shaders[kFragmentStage], GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // The log is split between Common and the pass's own text, so each error is reported under
        // the right name.
        const SplitLog log =
            SplitLogByText(wrapped, InfoLog(shaders[kFragmentStage], g_gl.glGetShaderiv, g_gl.glGetShaderInfoLog));
        if (!log.common.empty())
            report.compileErrors.push_back(CompileErrorMessage("Common", log.common));
        // The pass's entry is also added when neither part has lines, so a failed compile always
        // leaves a message. An empty log, for example, gives one message under the pass's name.
        if (!log.text.empty() || log.common.empty())
            report.compileErrors.push_back(CompileErrorMessage(m_fragmentName, log.text));
    }
    // Ours: a failure here is Lumora's, and the link says so.
    shaders[kVertexStage] = CompileShader(GL_VERTEX_SHADER, GalleryVertexStage(wrapped));
    // Any vertex or geometry text is left out for a gallery text, and a warning says so.
    if (!StageIsAbsent(m_vertexSource) || !StageIsAbsent(m_geometrySource))
        report.warnings.push_back(kGalleryTextLeavesStagesOut);
    if (wrapped.versionLines == 1 && !wrapped.es)
        report.warnings.push_back(kGalleryTextWithoutEs);
    return shaders[kFragmentStage];
}

// Creates and compiles one present stage; 0 when the stage is absent or cannot exist here.
GLuint ShaderProgram::CompileStage(int stage, BuildReport& report) const
{
    const wxString& text = Source(stage);
    if (StageIsAbsent(text))
        return 0;
    // Without geometry shader support the stage is reported as an error and skipped, and the other
    // stages still link.
    if (stage == kGeometryStage && !g_gl.geometryShaders) {
        report.compileErrors.push_back(CompileErrorMessage(
            kStages[stage].name, "This OpenGL driver has no geometry shaders; the stage was left out."));
        return 0;
    }
    const GLuint shader = g_gl.glCreateShader(kStages[stage].type);
    // The fragment text is wrapped here as well; the other stages compile exactly as written.
    const GallerySource compiledText = stage == kFragmentStage ? WrapGalleryShader(text) : GallerySource{text};
    const wxCharBuffer bytes = ShaderSourceBytes(compiledText.source);
    const GLchar* source = bytes.data();
    g_gl.glShaderSource(shader, 1, &source, nullptr);
    g_gl.glCompileShader(shader);
    GLint compiled = 0;
    g_gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        const wxString log =
            MapLogToUserLines(compiledText, InfoLog(shader, g_gl.glGetShaderiv, g_gl.glGetShaderInfoLog));
        report.compileErrors.push_back(CompileErrorMessage(kStages[stage].name, log));
    }
    // A shader that failed to compile is still returned and attached, so the link fails and its
    // log is reported.
    return shader;
}

void ShaderProgram::Build(BuildKind kind)
{
    if (!g_gl.glCreateProgram) {
        // Without OpenGL 2.0 there is nothing to build; the view keeps the fixed pipeline.
        m_report({"Shaders need OpenGL 2.0, which this driver does not offer.", true, false, {}});
        return;
    }
    // A build the user asked for replaces the program whatever comes of it; a paint during
    // the link box's modal loop then draws without one.
    if (kind == BuildKind::Manual && m_program != 0) {
        g_gl.glDeleteProgram(m_program);
        m_program = 0;
        m_linked = false;
    }

    BuildReport report;
    GLuint shaders[kStageCount] = {};
    const bool gallery = IsGalleryShader(m_fragmentSource);
    if (gallery) {
        CompileGalleryStages(shaders, report);
    } else {
        for (int stage = 0; stage < kStageCount; ++stage)
            shaders[stage] = CompileStage(stage, report);
    }

    // Stages that have no shader (name 0) are not attached.
    const GLuint program = g_gl.glCreateProgram();
    for (GLuint shader : shaders) {
        if (shader)
            g_gl.glAttachShader(program, shader);
    }
    // A gallery program's vertex stage reads its corner from attribute 0, which DrawWholeView
    // feeds through glVertex2f.
    if (gallery)
        g_gl.glBindAttribLocation(program, 0, "lumoraCorner");
    // Set on every program whenever the extension's entry point exists, even with no geometry
    // stage: triangles in, strips of up to 6 vertices out.
    if (g_gl.glProgramParameteriEXT) {
        g_gl.glProgramParameteriEXT(program, GL_GEOMETRY_INPUT_TYPE_EXT, GL_TRIANGLES);
        g_gl.glProgramParameteriEXT(program, GL_GEOMETRY_OUTPUT_TYPE_EXT, GL_TRIANGLE_STRIP);
        g_gl.glProgramParameteriEXT(program, GL_GEOMETRY_VERTICES_OUT_EXT, 6);
    }
    g_gl.glLinkProgram(program);
    GLint linkStatus = 0;
    g_gl.glGetProgramiv(program, GL_LINK_STATUS, &linkStatus);
    const bool linked = linkStatus != 0;
    // Only a linked program has active uniforms to match.
    FrameUniformMatch frameUniforms;
    if (linked) {
        frameUniforms = MatchFrameUniforms(ActiveUniforms(program));
        report.warnings.insert(report.warnings.end(), frameUniforms.warnings.begin(), frameUniforms.warnings.end());
    }
    ReportLink(program, linked, report, kind);
    // The shaders are deleted once the link is done; shaders attached to a program stay alive
    // until the program is deleted.
    for (GLuint shader : shaders) {
        if (shader)
            g_gl.glDeleteShader(shader);
    }
    // A live build that fails to link keeps the previous program drawing. A failed manual build,
    // whose old program was deleted above, keeps the unlinked program, so Linked reports false.
    if (kind == BuildKind::Live && !linked) {
        g_gl.glDeleteProgram(program);
        return;
    }
    if (m_program != 0)
        g_gl.glDeleteProgram(m_program);
    m_program = program;
    m_linked = linked;
    m_hasGeometryStage = shaders[kGeometryStage] != 0;
    m_drawsWholeView = gallery;
    m_frameUniforms = std::move(frameUniforms);
    // Must come after m_linked is set, because it returns early for an unlinked program.
    LookUpUniforms();
}

void ShaderProgram::ReportLink(GLuint program, bool linked, BuildReport& report, BuildKind kind)
{
    report.linked = linked;
    if (!report.linked)
        report.linkLog = InfoLog(program, g_gl.glGetProgramiv, g_gl.glGetProgramInfoLog);
    m_lastReport = report;
    // A build with compile errors counts as failed even when it links; a geometry stage left out
    // for lack of support is one such case.
    m_lastFailed = !report.linked || !report.compileErrors.empty();
    m_pointsAndLinesNoted = false;
    // The link box is requested only when a manual build fails to link.
    m_report({report.Text(), m_lastFailed, !report.linked && kind == BuildKind::Manual, report.LinkBoxText()});
}

void ShaderProgram::NotePointsAndLinesDrawnWithout()
{
    // The warning is added once per build, because ReportLink resets the flag.
    if (m_pointsAndLinesNoted)
        return;
    m_pointsAndLinesNoted = true;
    m_lastReport.warnings.push_back(kPointsAndLinesWithoutProgram);
    // Sends the last report again with the warning added, keeping its failure state and never
    // asking for the link box.
    m_report({m_lastReport.Text(), m_lastFailed, false, {}});
}

void ShaderProgram::LookUpUniforms()
{
    // An unlinked program has no active uniforms; asking GL would only raise an error.
    for (int i = 0; i < kUniformCount; ++i)
        m_locations[i] = -1;
    m_channelLocations = {};
    if (!m_linked)
        return;
    // Leaves program 0 current at the end, so callers must bind their program again before
    // drawing.
    g_gl.glUseProgram(m_program);
    for (int i = 0; i < kUniformCount; ++i)
        m_locations[i] = g_gl.glGetUniformLocation(m_program, kUniformNames[i]);
    ChannelLocations& c = m_channelLocations;
    for (int i = 0; i < 4; ++i) {
        // Both naming schemes are looked up. Whichever names the program lacks stay -1 and are
        // skipped when the channels are applied.
        c.iChannel[i] = g_gl.glGetUniformLocation(m_program, ("iChannel" + std::to_string(i)).c_str());
        c.uTex[i] = g_gl.glGetUniformLocation(m_program, ("u_tex" + std::to_string(i)).c_str());
        c.uTexResolution[i] =
            g_gl.glGetUniformLocation(m_program, ("u_tex" + std::to_string(i) + "Resolution").c_str());
    }
    c.iChannelResolution = g_gl.glGetUniformLocation(m_program, "iChannelResolution");
    c.iChannelTime = g_gl.glGetUniformLocation(m_program, "iChannelTime");
    g_gl.glUseProgram(0);
}

void ShaderProgram::ApplyChannels(const ChannelUniforms& channels) const
{
    const ChannelLocations& c = m_channelLocations;
    for (int i = 0; i < 4; ++i) {
        if (c.iChannel[i] != -1)
            g_gl.glUniform1i(c.iChannel[i], channels.units[i]);
        if (c.uTex[i] != -1)
            g_gl.glUniform1i(c.uTex[i], channels.units[i]);
        // The Book of Shaders sizes its images as vec2; iChannelResolution's entries are vec3.
        if (c.uTexResolution[i] != -1)
            g_gl.glUniform2fv(c.uTexResolution[i], 1, channels.resolution[i]);
    }
    // One call sets all four vec3 entries from the resolution rows, which lie next to each other
    // in memory.
    if (c.iChannelResolution != -1)
        g_gl.glUniform3fv(c.iChannelResolution, 4, &channels.resolution[0][0]);
    if (c.iChannelTime != -1)
        g_gl.glUniform1fv(c.iChannelTime, 4, channels.time);
}

void ShaderProgram::ApplyUniforms() const
{
    if (m_locations[kTextureMode] != -1)
        g_gl.glUniform1i(m_locations[kTextureMode], glIsEnabled(GL_TEXTURE_2D) ? 1 : 0);
    if (m_locations[kLightNumber] != -1)
        g_gl.glUniform1i(m_locations[kLightNumber], m_lightNumber);
    // The two image uniforms read units 0 and 1, which are the texture slots' units.
    if (m_locations[kTextureImage0] != -1)
        g_gl.glUniform1i(m_locations[kTextureImage0], 0);
    if (m_locations[kTextureImage1] != -1)
        g_gl.glUniform1i(m_locations[kTextureImage1], 1);
    if (m_locations[kParameter0] != -1)
        g_gl.glUniform1f(m_locations[kParameter0], m_parameter0);
    if (m_locations[kParameter1] != -1)
        g_gl.glUniform1f(m_locations[kParameter1], m_parameter1);
}

std::vector<ActiveUniform> ShaderProgram::ActiveUniforms(GLuint program) const
{
    std::vector<ActiveUniform> uniforms;
    GLint count = 0, longest = 0;
    g_gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    g_gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // At least one byte, so data() is valid when the program reports a maximum length of zero.
    std::vector<GLchar> name(std::max(longest, 1));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        g_gl.glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size,
                                &type, name.data());
        // The length returned by GL excludes the NUL.
        ActiveUniform uniform{std::string(name.data(), static_cast<size_t>(length)), type, -1};
        uniform.location = g_gl.glGetUniformLocation(program, uniform.name.c_str());
        uniforms.push_back(std::move(uniform));
    }
    return uniforms;
}

void ShaderProgram::ApplyFrameUniforms(const FrameInputs& inputs) const
{
    // Only the bindings matched at the last kept build are set. A binding of any other type sets
    // nothing.
    for (const FrameUniformBinding& binding : m_frameUniforms.bindings) {
        const FrameUniformValue value = ValueOf(binding.quantity, inputs);
        switch (binding.type) {
        case GL_INT: g_gl.glUniform1i(binding.location, value.i); break;
        case GL_FLOAT: g_gl.glUniform1fv(binding.location, 1, value.f); break;
        case GL_FLOAT_VEC2: g_gl.glUniform2fv(binding.location, 1, value.f); break;
        case GL_FLOAT_VEC3: g_gl.glUniform3fv(binding.location, 1, value.f); break;
        case GL_FLOAT_VEC4: g_gl.glUniform4fv(binding.location, 1, value.f); break;
        default: break;
        }
    }
}
