// The GL state a frame leaves behind, read in the GL view's context before and after frames
// of every kind: what FrameRenderer.h says a frame leaves changed, and nothing else.

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "app/ui/FrameMain_cls.h"
#include "model/core/MeshModel.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/gl/TextureImage.h"
#include "render/core/GLEntryPointTable.h"
#include "render/gl/FrameRenderer.h"
#include "render/gl/ShaderProgram.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"
#include "support/TempFolder.h"

namespace {

// The vertex stage copies texture coordinate set 0 and uses ftransform, so the program draws
// through the same projection and model-view stacks the fixed pipeline uses, and any matrix a
// frame leaves behind shows in the state read after it.
const char* const kVertex = "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
// Both samplers and both parameters feed the output colour, so the linker keeps all four uniforms
// active; an unused uniform may be dropped, and then glGetUniformLocation returns -1 and the check
// on the parameters fails.
const char* const kFragment =
    "uniform sampler2D textureImage0;\n"
    "uniform sampler2D textureImage1;\n"
    "uniform float parameter0;\n"
    "uniform float parameter1;\n"
    "void main() {\n"
    "    vec4 t = texture2D(textureImage0, gl_TexCoord[0].st) + texture2D(textureImage1, gl_TexCoord[0].st);\n"
    "    gl_FragColor = vec4(t.rgb * parameter0, parameter1);\n"
    "}\n";

// One named piece of state, as text, so a difference names what differs.
using StateEntry = std::pair<std::string, std::string>;

// Joins the first count values with single spaces and no trailing space, so {7, 11, 123, 45} gives
// "7 11 123 45".
std::string Ints(const GLint* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::to_string(values[i]);
    return text;
}

// Four slots because GL_VIEWPORT writes four values; every other name queried here writes one, and
// only that one is printed. The zeros make a query that writes nothing read as "0".
std::string Integer(GLenum name)
{
    GLint values[4] = {0, 0, 0, 0};
    glGetIntegerv(name, values);
    return Ints(values, name == GL_VIEWPORT ? 4 : 1);
}

// Prints all sixteen entries in GL's column-major order with six significant digits, each followed
// by a space. Before and after are compared as text, so only a difference that shows at that
// precision counts.
std::string Matrix(GLenum name)
{
    GLdouble m[16];
    glGetDoublev(name, m);
    std::string text;
    for (double value : m) {
        char number[32];
        std::snprintf(number, sizeof number, "%.6g ", value);
        text += number;
    }
    return text;
}

// The state a frame touches, and the stack depths a push without its pop would change.
std::vector<StateEntry> ReadState()
{
    // Entries are compared index by index with an expected list built from an earlier read, so the
    // order must stay the same on every call; the cull entries are then found by their names, so
    // those names must match the ones the test looks up.
    std::vector<StateEntry> state;
    const auto enabled = [&](const char* name, GLenum cap) {
        state.emplace_back(name, glIsEnabled(cap) ? "on" : "off");
    };
    enabled("lighting", GL_LIGHTING);
    enabled("light 0", GL_LIGHT0);
    enabled("depth test", GL_DEPTH_TEST);
    enabled("blend", GL_BLEND);
    enabled("colour material", GL_COLOR_MATERIAL);
    enabled("cull face", GL_CULL_FACE);
    state.emplace_back("cull face mode", Integer(GL_CULL_FACE_MODE));
    // The active unit is read before the loop switches units, because the loop's own
    // glActiveTexture calls would otherwise overwrite it; it is stored as an index, so GL_TEXTURE1
    // reads as "1".
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    state.emplace_back("active texture unit", std::to_string(active - GL_TEXTURE0));
    for (int unit = 0; unit < 2; ++unit) {
        g_gl.glActiveTexture(GL_TEXTURE0 + unit);
        const std::string prefix = "unit " + std::to_string(unit) + " ";
        // 2-D texturing and the binding are per unit, which is why each unit is made active before
        // they are queried.
        state.emplace_back(prefix + "2-D texturing", glIsEnabled(GL_TEXTURE_2D) ? "on" : "off");
        state.emplace_back(prefix + "bound texture", Integer(GL_TEXTURE_BINDING_2D));
    }
    // Puts the caller's unit back so that reading the state leaves it as found and the frame
    // starts from the caller's unit, not from unit 1.
    g_gl.glActiveTexture(static_cast<GLenum>(active));
    state.emplace_back("current program", Integer(GL_CURRENT_PROGRAM));
    state.emplace_back("matrix mode", Integer(GL_MATRIX_MODE));
    state.emplace_back("projection matrix", Matrix(GL_PROJECTION_MATRIX));
    state.emplace_back("model-view matrix", Matrix(GL_MODELVIEW_MATRIX));
    // A frame that pushes a matrix or attribute group without popping it shows here as a deeper
    // stack, even when the values on top look the same.
    state.emplace_back("projection stack depth", Integer(GL_PROJECTION_STACK_DEPTH));
    state.emplace_back("model-view stack depth", Integer(GL_MODELVIEW_STACK_DEPTH));
    state.emplace_back("attribute stack depth", Integer(GL_ATTRIB_STACK_DEPTH));
    state.emplace_back("client attribute stack depth", Integer(GL_CLIENT_ATTRIB_STACK_DEPTH));
    state.emplace_back("viewport", Integer(GL_VIEWPORT));
    state.emplace_back("array buffer", Integer(GL_ARRAY_BUFFER_BINDING));
    state.emplace_back("element array buffer", Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    enabled("vertex array", GL_VERTEX_ARRAY);
    enabled("normal array", GL_NORMAL_ARRAY);
    enabled("texture coordinate array", GL_TEXTURE_COORD_ARRAY);
    enabled("colour array", GL_COLOR_ARRAY);
    return state;
}

// Gives each test a current GL context whose own state is saved in SetUp and restored in TearDown,
// along with three programs, a loaded texture image, an empty one, a model and caller-owned
// textures and buffers that stand in for what some other drawing left bound.
class FrameState : public testing::Test {
protected:
    void SetUp() override
    {
        MainGLCanvas_cls* view = TestFrame()->glView;
        // The view's context exists only once the event loop has run far enough, so events are
        // pumped until it reports ready.
        ASSERT_TRUE(PumpUntil([view] { return view->IsGLReady(); }));
        ASSERT_TRUE(view->MakeCurrent());
        // ReadState, SetCallerState and TearDown call these through g_gl, so a missing entry point
        // stops the test here.
        ASSERT_TRUE(g_gl.glUseProgram && g_gl.glActiveTexture && g_gl.glBindBufferARB);
        // The view's own state is put back when the test ends, whatever the frames do.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // Set only after all four pushes, so if an earlier ASSERT ends SetUp, TearDown does not
        // pop what was never pushed.
        m_pushed = true;
        m_renderer.Init();

        // The linked program gives the frame real uniforms to write; the second program is made
        // current by SetCallerState, so a frame that leaves its own program current shows as a
        // change; the broken one must fail to link for the unlinked-program case to mean anything.
        m_program.SetSources(kVertex, "", kFragment);
        m_program.Build();
        ASSERT_TRUE(m_program.Linked());
        m_otherProgram.SetSources(kVertex, "", "void main() { gl_FragColor = vec4(1.0); }\n");
        m_otherProgram.Build();
        ASSERT_TRUE(m_otherProgram.Linked());
        m_brokenProgram.SetSources(kVertex, "", "void main() { not GLSL }\n");
        m_brokenProgram.Build();
        ASSERT_FALSE(m_brokenProgram.Linked());

        // A 2x2 PNG of one colour is written into the temporary folder; it fills slot 0 and is
        // also the texture file of the model's second material.
        wxImage image(2, 2);
        image.SetRGB(wxRect(0, 0, 2, 2), 200, 40, 90);
        m_imagePath = m_folder.Path("slot.png");
        ASSERT_TRUE(image.SaveFile(m_imagePath, wxBITMAP_TYPE_PNG));
        ASSERT_TRUE(m_slotImage.Load(true, m_imagePath));

        // Two 1x1 textures that SetCallerState binds on units 0 and 1, so a frame that binds its
        // own texture and does not rebind the caller's changes the "bound texture" entries.
        glGenTextures(2, m_callerTextures);
        for (GLuint texture : m_callerTextures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            static const GLubyte kTexel[4] = {10, 20, 30, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexel);
        }
        // Bound as the caller's array and element buffers, so a model drawn from its own buffers
        // must put these bindings back.
        g_gl.glGenBuffersARB(2, m_callerBuffers);
        ClearModel();
    }
    void TearDown() override
    {
        // The model and renderer are released before the caller's objects are deleted and while
        // the context is still current.
        m_model.Clear();
        m_renderer.Release();
        // The names stay zero if SetUp stopped before creating them, and then nothing is deleted.
        if (m_callerBuffers[0] != 0)
            g_gl.glDeleteBuffersARB(2, m_callerBuffers);
        if (m_callerTextures[0] != 0)
            glDeleteTextures(2, m_callerTextures);
        if (g_gl.glUseProgram)
            g_gl.glUseProgram(0);
        if (m_pushed) {
            // Pops in the reverse order of SetUp's pushes, which puts back the view's matrices and
            // attributes whatever the frames left.
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glPopClientAttrib();
            glPopAttrib();
        }
    }

    // What a caller might have set for its own drawing, nothing like the context's defaults
    // nor like what a frame sets; left in the given matrix mode.
    void SetCallerState(GLenum matrixMode)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_CULL_FACE);
        // GL_FRONT_AND_BACK is neither of the modes a frame sets, so cull mode 1 (GL_BACK) and
        // cull mode 2 (GL_FRONT) both show as a change.
        glCullFace(GL_FRONT_AND_BACK);
        // Unit 0 has a texture bound but texturing off, unit 1 has texturing on: a frame that
        // restores the right values to the wrong unit shows up as a difference.
        g_gl.glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_callerTextures[0]);
        glDisable(GL_TEXTURE_2D);
        // Unit 1 is left active, so the frame starts with unit 1 active and must put it back.
        g_gl.glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_callerTextures[1]);
        glEnable(GL_TEXTURE_2D);
        g_gl.glUseProgram(m_otherProgram.m_program);
        // Both matrices are set away from identity, so a frame that loads its own matrices without
        // pushing and popping them is caught; the matrix mode is chosen last so it is the mode the
        // frame finds.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.25, -0.5, -3);
        glRotated(30, 0, 1, 0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 3, -1, 4, 0.5, 20);
        glMatrixMode(matrixMode);
        // An odd offset and size, unlike the frame's 96 by 64.
        glViewport(7, 11, 123, 45);
        g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_callerBuffers[0]);
        g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_callerBuffers[1]);
        // Vertex and colour arrays on, normal and texture coordinate arrays off, the opposite of
        // what a model with normals and texture coordinates would enable for itself.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void ClearModel() { m_model.Clear(); }
    // Two triangles with normals and texture coordinates; the second under a material whose
    // map is an image, so the model binds textures of its own.
    void LoadModel(bool batched, bool materialMap)
    {
        m_model.Clear();
        m_model.SetBatchedDraw(batched);
        // A square of four corners at z = 0, indexed as two triangles: 0,1,2 and 0,2,3.
        m_model.m_mesh.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        m_model.m_mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        m_model.m_mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
        m_model.m_mesh.positionIndices = {0, 1, 2, 0, 2, 3};
        if (materialMap) {
            // Only material 1 has a texture path; material 0 is left at its defaults.
            m_model.m_materials.resize(2);
            m_model.m_materials[1].texturePath = m_imagePath;
            m_model.m_mesh.commands = {3, kMaterialSwitch, 1, 3};
        } else {
            // Without a material switch, both triangles are drawn under the default material.
            m_model.m_mesh.commands = {3, 3};
        }
        m_model.m_fileName = "state.obj";
        m_model.GeometryChanged();
    }

    FrameRenderer m_renderer;
    // Built with a callback that ignores every outcome and with empty sources; SetUp gives each
    // one its real shaders before building it.
    ShaderProgram m_program{[](const ShaderProgram::Outcome&) {}, "", "", ""};
    ShaderProgram m_otherProgram{[](const ShaderProgram::Outcome&) {}, "", "", ""};
    ShaderProgram m_brokenProgram{[](const ShaderProgram::Outcome&) {}, "", "", ""};
    TextureImage m_slotImage{GL_REPEAT};
    // Never loaded, so it stands for an empty slot; slot 1 of every frame uses it.
    TextureImage m_emptySlot;
    PovObjectMesh_cls m_model;
    // Zero means not created yet, which TearDown checks before deleting.
    GLuint m_callerTextures[2] = {0, 0};
    GLuint m_callerBuffers[2] = {0, 0};
    bool m_pushed = false;
    TempFolder m_folder{"frame-state"};
    wxString m_imagePath;
};

// Each value maps to one call in the test's switch: None clears the model, and the other three
// load it with the batched and material-map flags shown there.
enum class Model { None, Batched, PerCorner, WithMaterialMap };
enum class Program { None, Linked, Unlinked };

struct FrameCase {
    const char* name;
    int objectKind;
    Program program;
    bool textureOn;
    bool slotImages;  // slot 0 holds an image; otherwise both slots are empty
    Model model;
    // 0 leaves culling off, 1 culls back faces and 2 culls front faces, as the expected state
    // below is built.
    int cullMode;
};

TEST_F(FrameState, FrameLeavesOnlyCullingAndUniformsChanged)
{
    // The cases mix every object kind, a missing, linked or unlinked program, textures on or off,
    // full or empty slots, each way of drawing a model, and all three cull modes, so every path a
    // frame can take is checked for leaked state.
    const FrameCase cases[] = {
        {"sphere, fixed pipeline, no textures", kSphereObject, Program::None, false, false, Model::None, 0},
        {"sphere, fixed pipeline, textures", kSphereObject, Program::None, true, true, Model::None, 1},
        {"cube, program, textures", kCubeObject, Program::Linked, true, true, Model::None, 1},
        {"cube, program, empty slots", kCubeObject, Program::Linked, true, false, Model::None, 2},
        {"plane, program, textures off", kPlaneObject, Program::Linked, false, true, Model::None, 0},
        {"plane, program that did not link", kPlaneObject, Program::Unlinked, true, true, Model::None, 2},
        {"screen quad, program, textures", kScreenObject, Program::Linked, true, true, Model::None, 0},
        {"screen quad, fixed pipeline", kScreenObject, Program::None, false, false, Model::None, 1},
        {"model from buffers, program, textures", kSphereObject, Program::Linked, true, true, Model::Batched, 1},
        {"model from buffers, fixed pipeline", kCubeObject, Program::None, false, false, Model::Batched, 0},
        {"model corner by corner, program", kSphereObject, Program::Linked, true, false, Model::PerCorner, 2},
        {"model with a material map, fixed pipeline", kSphereObject, Program::None, true, true, Model::WithMaterialMap,
         0},
        {"model with a material map, program", kPlaneObject, Program::Linked, true, true, Model::WithMaterialMap, 1},
    };
    // Steps of 1/16 are exact in float: the cases get 0.0625, 0.125 and so on up to 0.8125, and 1
    // minus each is exact too, which lets the uniforms be compared with EXPECT_EQ instead of a
    // tolerance.
    float parameter = 0;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Other values each frame, so the uniforms read after it are the ones it wrote.
        parameter += 0.0625f;
        switch (c.model) {
        case Model::None: ClearModel(); break;
        case Model::Batched: LoadModel(true, false); break;
        case Model::PerCorner: LoadModel(false, false); break;
        case Model::WithMaterialMap: LoadModel(true, true); break;
        }
        FrameDescription frame;
        frame.width = 96;
        frame.height = 64;
        frame.objectKind = c.objectKind;
        frame.cullMode = c.cullMode;
        frame.useShader = c.program != Program::None;
        frame.textureOn = c.textureOn;
        frame.ambient = wxColour(60, 20, 10);
        frame.diffuse = wxColour(20, 60, 120);
        frame.specular = wxColour(90, 90, 90);
        frame.parameter0 = parameter;
        frame.parameter1 = 1 - parameter;
        ShaderProgram& program = c.program == Program::Unlinked ? m_brokenProgram : m_program;
        const TextureImage& slot0 = c.slotImages ? m_slotImage : m_emptySlot;

        // Every other frame from each matrix mode: the frame must keep to its own stacks.
        SetCallerState((&c - cases) % 2 == 1 ? GL_MODELVIEW : GL_PROJECTION);
        // Clears any error left by SetCallerState or by the previous case, so the check after the
        // draw blames only the frame.
        while (glGetError() != GL_NO_ERROR) {
        }
        const std::vector<StateEntry> before = ReadState();
        // Slot 1 is always the empty image; only slot 0 changes between cases.
        m_renderer.Draw(frame, {&program, {&slot0, &m_emptySlot}, &m_model});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<StateEntry> after = ReadState();

        // Left as the frame set it, on purpose.
        std::vector<StateEntry> expected = before;
        for (StateEntry& entry : expected) {
            if (entry.first == "cull face")
                entry.second = c.cullMode != 0 ? "on" : "off";
            // With culling off the mode is not touched and keeps the caller's GL_FRONT_AND_BACK;
            // otherwise it is written as Integer would print it, a single number.
            if (entry.first == "cull face mode" && c.cullMode != 0)
                entry.second = std::to_string(c.cullMode == 1 ? GL_BACK : GL_FRONT);
        }
        // Checked first so the loop below never indexes past the end of either list.
        ASSERT_EQ(after.size(), expected.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].second, expected[i].second) << after[i].first;

        // The frame's uniforms stay in the program it drew with.
        if (c.program == Program::Linked) {
            for (const auto& [name, value] :
                 {std::pair{"parameter0", frame.parameter0}, std::pair{"parameter1", frame.parameter1}}) {
                // glGetUniformfv reads from the named program whether or not it is current, so the
                // frame is not required to leave its program bound.
                const GLint location = g_gl.glGetUniformLocation(m_program.m_program, name);
                ASSERT_GE(location, 0) << name;
                // Starts at -1, a value no case writes, so a read that stores nothing fails the
                // comparison.
                GLfloat uniform = -1;
                g_gl.glGetUniformfv(m_program.m_program, location, &uniform);
                EXPECT_EQ(uniform, value) << name;
            }
        }
    }
}

}  // namespace
