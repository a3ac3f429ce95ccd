#pragma once
// The workbench's one GL program, built from the three stage texts, and the uniforms every
// user shader may declare:
//   int lightNumber (1), int textureMode (1 while 2-D texturing is on), sampler2D
//   textureImage0 (unit 0), sampler2D textureImage1 (unit 1), float parameter0, parameter1;
// and the time, frame, date, resolution and mouse uniforms of FrameUniforms.h.
//
// A fragment text in the gallery convention (GalleryShader.h) is compiled inside its prologue,
// as GLSL ES 3.00 where the driver has it, with a vertex stage of ours that covers the view in
// place of the vertex and geometry texts; its log names the text's own lines. Its channels
// read units 2 to 5 (6 for the keyboard), which the caller binds.
//
// Build hands the whole build (every failing stage's log, then the link log) as one text to
// the owner's report function: the GL view shows it in the error window (and a link failure of
// a build the user asked for in a modal box captioned "!!"), a program without a window prints
// it. No window code here, so both draw with the same program code.

#include <GL/gl.h>

#include <functional>
#include <vector>

#include <wx/string.h>

#include "render/core/BuildReport.h"
#include "render/core/FrameUniforms.h"

// What a pass's four inputs are this frame: the unit each channel's sampler reads, and the
// size of what is bound there (width, height, 1; zeros for nothing).
struct ChannelUniforms {
    GLint units[4] = {2, 3, 4, 5};
    GLfloat resolution[4][3] = {};
    GLfloat time[4] = {};
};

// Where a program's channel uniforms are; -1 for those it does not use.
struct ChannelLocations {
    GLint iChannel[4] = {-1, -1, -1, -1};
    GLint uTex[4] = {-1, -1, -1, -1};
    GLint uTexResolution[4] = {-1, -1, -1, -1};
    GLint iChannelResolution = -1;
    GLint iChannelTime = -1;
};

enum ShaderStage { kVertexStage = 0, kGeometryStage = 1, kFragmentStage = 2, kStageCount = 3 };

class ShaderProgram {
public:
    // What one build came to: the error window's text, whether any stage or the link failed,
    // and whether the user should be told of a failed link in a box, and what that box says.
    struct Outcome {
        wxString text;
        bool failed = false;
        bool askLinkBox = false;
        wxString linkBoxText;
    };
    using ReportFunction = std::function<void(const Outcome&)>;

    // Reads the three stage files; makes no GL call. report receives every build's outcome.
    ShaderProgram(ReportFunction report, const wxString& vertexPath, const wxString& geometryPath,
                  const wxString& fragmentPath);

    void SetSources(const wxString& vertex, const wxString& geometry, const wxString& fragment);
    const wxString& Source(int stage) const;
    void SetSource(int stage, const wxString& text);

    // How a build came about. A live build (made while the user types) never opens a box,
    // and one that fails leaves the last program that linked in place, so the view keeps
    // drawing with it.
    enum class BuildKind { Manual, Live };
    // Replaces m_program by a program built from the current texts; an empty or blank text
    // leaves its stage out. Precondition: the owner's context is current and the entry points are
    // loaded.
    void Build(BuildKind kind = BuildKind::Manual);
    // Sets every uniform the current program declares. Precondition: m_program is current.
    void ApplyUniforms() const;

    // Sets the current program's frame uniforms. Precondition: m_program is current.
    void ApplyFrameUniforms(const FrameInputs& inputs) const;
    // The current program's frame uniforms: whether the picture moves with time or the pointer.
    const FrameUniformMatch& FrameUniforms() const { return m_frameUniforms; }

    // A text put in front of a gallery fragment text (a project's Common pass), and the name
    // its fragment stage goes by in the build report ("Fragment Shader", or a buffer pass's).
    void SetCommon(const wxString& text) { m_common = text; }
    void SetFragmentName(const wxString& name) { m_fragmentName = name; }
    // The program in place was built from a gallery text: with our own vertex stage, drawing
    // the whole view whatever object is chosen, and without the editors' vertex and geometry.
    bool DrawsWholeView() const { return m_drawsWholeView; }
    // Points the channel samplers (iChannel0-3 and u_tex0-3) at their units and sets their
    // sizes. Precondition: m_program is current.
    void ApplyChannels(const ChannelUniforms& channels) const;

    bool Linked() const { return m_linked; }
    // Whether the program in place was built with a geometry stage, which takes triangles.
    bool HasGeometryStage() const { return m_hasGeometryStage; }
    // A frame drew points or lines without the program, as its geometry stage takes
    // triangles: the owner is given the last build's report again with a warning that says
    // so, once a build.
    void NotePointsAndLinesDrawnWithout();

    ReportFunction m_report;
    GLuint m_program = 0;
    wxString m_vertexSource;
    wxString m_geometrySource;
    wxString m_fragmentSource;
    int m_lightNumber = 1;
    float m_parameter0 = 0.0f;
    float m_parameter1 = 0.0f;

private:
    enum Uniform {
        kLightNumber,
        kTextureMode,
        kTextureImage0,
        kTextureImage1,
        kParameter0,
        kParameter1,
        kUniformCount
    };

    GLuint CompileStage(int stage, BuildReport& report) const;
    GLuint CompileShader(GLenum type, const wxString& source) const;
    GLuint CompileGalleryStages(GLuint (&shaders)[kStageCount], BuildReport& report) const;
    void ReportLink(GLuint program, bool linked, BuildReport& report, BuildKind kind);
    void LookUpUniforms();
    std::vector<ActiveUniform> ActiveUniforms(GLuint program) const;

    GLint m_locations[kUniformCount] = {-1, -1, -1, -1, -1, -1};
    ChannelLocations m_channelLocations;
    wxString m_common;
    wxString m_fragmentName = "Fragment Shader";
    bool m_drawsWholeView = false;
    bool m_linked = false;
    bool m_hasGeometryStage = false;
    FrameUniformMatch m_frameUniforms;
    // The last build's report and whether it failed, for the warning a frame adds later.
    BuildReport m_lastReport;
    bool m_lastFailed = false;
    bool m_pointsAndLinesNoted = false;
};
