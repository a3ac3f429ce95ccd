// lumora-render: one frame of a shader program, drawn as the GL view draws it (the same
// program code, the same frame renderer, the same start camera and material), into a
// framebuffer object of an offscreen context, written as a PNG. No window, no display.

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>

#include "model/core/ModelReport.h"
#include "model/gl/Material.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/gl/TextureImage.h"
#include "render/core/FrameUniforms.h"
#include "render/core/Framing.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/RenderOptions.h"
#include "render/core/ShaderText.h"
#include "render/gl/BuiltInShapes.h"
#include "render/gl/FrameRenderer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/ShaderProgram.h"
#include "render/images/MaterialSource.h"

namespace {

constexpr int kBuildFailed = 1;
constexpr int kUsageError = 2;
constexpr double kFramePeriod = 1.0 / 60;

void Fail(const wxString& message)
{
    std::fprintf(stderr, "lumora-render: %s\n", static_cast<const char*>(message.utf8_str()));
}

// The folder holding the data the window works with (the default shaders, the white image
// of materials without one): the working folder where it has them, as the window finds them;
// else beside the program (the build folder's parent holds them too), else the installed
// data, ../share/lumora beside it. Empty where the working folder will do.
wxString DataFolder()
{
    const auto holdsData = [](const wxString& folder) {
        return wxFileExists(folder + "/GL/GouraudBasic.vert") && wxFileExists(folder + "/" + kWhiteTexturePath);
    };
    if (holdsData("."))
        return {};
    const wxString program = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    for (const wxString& folder : {program, program + "/..", program + "/../share/lumora"}) {
        if (holdsData(folder))
            return folder;
    }
    return {};
}

// Files named on the command line are named from where the user stands; the program then works
// in its data folder, as the window does.
void MoveToDataFolder(RenderOptions& options)
{
    const wxString data = DataFolder();
    if (data.empty())
        return;
    const auto absolute = [](wxString& path) {
        if (!path.empty())
            path = wxFileName(path).GetAbsolutePath();
    };
    for (wxString& path : options.stagePaths)
        absolute(path);
    for (wxString& path : options.texturePaths)
        absolute(path);
    absolute(options.modelPath);
    absolute(options.outputPath);
    if (!wxSetWorkingDirectory(data))
        Fail("cannot work in " + data);
}

// The texts of the three stages; false (with the reason told) when a named file cannot be read.
bool ReadStages(const RenderOptions& options, wxString (&texts)[3])
{
    wxString paths[3] = {options.stagePaths[0], options.stagePaths[1], options.stagePaths[2]};
    const bool fromDefault = options.DefaultShaders();
    if (fromDefault)
        ScriptStagePaths("GL/GouraudBasic", paths);
    for (int stage = 0; stage < 3; ++stage) {
        if (paths[stage].empty())
            continue;
        // A script without one of its stages leaves it out, as the window does.
        if ((options.fromScript || fromDefault) && !wxFileExists(paths[stage]))
            continue;
        DecodedText decoded;
        if (!ReadStageFile(paths[stage], decoded) || decoded.encoding.empty()) {
            Fail("cannot read " + paths[stage]);
            return false;
        }
        texts[stage] = decoded.text;
        // Read, as the window opens it, and told where, as the window's status bar does.
        if (decoded.controlLine > 0)
            std::fprintf(stderr, "lumora-render: %s holds a control character on line %d\n",
                         static_cast<const char*>(paths[stage].utf8_str()), decoded.controlLine);
    }
    return true;
}

bool LoadEntryPoints(GLProcLookup lookup)
{
    const GLCapabilities caps = ParseGLCapabilities(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                                    reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    const bool gl20 = LoadGL20EntryPoints(caps, lookup, g_gl, std::cerr);
    LoadExtensionEntryPoints(caps, lookup, g_gl);
    LoadFramebufferEntryPoints(caps, lookup, g_gl);
    LoadPassEntryPoints(caps, lookup, g_gl);
    g_glEntryPointsLoaded = true;
    return gl20 && g_gl.framebuffers;
}

// The frame the view draws of a fresh window with the shader tool on: the start camera of
// the object (or of the model, framed for this size), the editor's start material.
FrameDescription StartFrame(const RenderOptions& options, const PovObjectMesh_cls& model)
{
    const UpAxis up = UpAxisOf(model.ShownRead().kind);
    const Bounds bounds = model.HasModel() ? TurnedBounds(BoundsOf(model.m_mesh.positions), up) : Bounds{};
    const StartView start =
        bounds.Empty() ? BuiltInStart() : FrameBounds(bounds, double(options.width) / options.height);
    const bool textured = !options.texturePaths[0].empty() || !options.texturePaths[1].empty();
    const FrameMaterial material = {{kStartMaterialColours[0], kStartMaterialColours[1], kStartMaterialColours[2]},
                                    {options.parameters[0], options.parameters[1]}};
    FrameInputs inputs;
    inputs.width = options.width;
    inputs.height = options.height;
    inputs.pointer = options.Pointer();
    return DescribeFrame(options.width, options.height, start.view, start, {options.objectKind, 0, true, textured, up},
                         material, inputs);
}

bool WritePng(const std::string& rgb, int width, int height, const wxString& path)
{
    wxImage image(width, height, false);
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Everything GL of one run, in the current context; the objects go before the context does.
int Render(const RenderOptions& options, const wxString (&texts)[3], GLProcLookup lookup)
{
    if (!LoadEntryPoints(lookup)) {
        Fail("this OpenGL driver lacks shaders or framebuffer objects");
        return kBuildFailed;
    }
    BuildShapeLists();
    FrameRenderer renderer;
    renderer.Init();
    OffscreenFramebuffer target(options.width, options.height);
    if (!target.Complete()) {
        Fail(wxString::Format("cannot draw %d x %d pixels here", options.width, options.height));
        return kBuildFailed;
    }

    ShaderProgram::Outcome built;
    ShaderProgram program([&built](const ShaderProgram::Outcome& outcome) { built = outcome; }, "", "", "");
    program.SetSources(texts[0], texts[1], texts[2]);
    program.Build();
    if (built.failed) {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(built.text.utf8_str()));
        return kBuildFailed;
    }
    // What the window's build report adds to a program that builds; frames may add more.
    wxArrayString warned;
    const auto tellWarnings = [&built, &warned] {
        for (const wxString& line : wxSplit(built.text, '\n')) {
            if (line.StartsWith("Warning: ") && warned.Index(line) == wxNOT_FOUND) {
                std::fprintf(stderr, "lumora-render: %s\n", static_cast<const char*>(line.utf8_str()));
                warned.Add(line);
            }
        }
    };
    tellWarnings();

    TextureImage textures[2] = {TextureImage(GL_REPEAT), TextureImage(GL_CLAMP_TO_EDGE)};
    for (int slot = 0; slot < 2; ++slot) {
        if (!options.texturePaths[slot].empty() && !textures[slot].Load(true, options.texturePaths[slot])) {
            Fail("cannot read the image " + options.texturePaths[slot]);
            return kBuildFailed;
        }
    }
    PovObjectMesh_cls model;
    if (!options.modelPath.empty()) {
        const ModelProblem problem = model.LoadModel(options.modelPath);
        if (problem != ModelProblem::None) {
            Fail(ModelNotOpenedText(options.modelPath, problem, model.LastRead()));
            return kBuildFailed;
        }
    }

    FrameDescription frame = StartFrame(options, model);
    AnimationClock clock;
    for (int i = 0; i < options.frames; ++i) {
        clock.Tick(i * kFramePeriod);
        frame.frameInputs.time = options.time + clock.Time();
        frame.frameInputs.delta = clock.Delta();
        frame.frameInputs.frame = clock.Frame();
        const wxDateTime now = wxDateTime::UNow();
        DateOf(now.GetYear(), static_cast<int>(now.GetMonth()), now.GetDay(), now.GetHour(), now.GetMinute(),
               now.GetSecond() + now.GetMillisecond() / 1000.0, frame.frameInputs.date);
        renderer.Draw(frame, {&program, {&textures[0], &textures[1]}, &model});
    }
    tellWarnings();
    const std::string rgb = target.ReadRgbTopDown();
    model.Clear();
    renderer.Release();
    if (!WritePng(rgb, options.width, options.height, options.outputPath)) {
        Fail("cannot write " + options.outputPath);
        return kBuildFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Stage files are read in the user's encoding, as the window reads them.
    std::setlocale(LC_CTYPE, "");
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        Fail("cannot start wxWidgets");
        return kBuildFailed;
    }
    const RenderCommand command = ParseRenderArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == RenderCommand::Action::Help) {
        std::fputs(RenderUsage(), stdout);
        return 0;
    }
    if (command.action == RenderCommand::Action::Refuse) {
        Fail(command.error);
        std::fputs("Try lumora-render --help.\n", stderr);
        return kUsageError;
    }
    RenderOptions options = command.options;
    MoveToDataFolder(options);
    wxString texts[3];
    if (!ReadStages(options, texts))
        return kBuildFailed;
    // Texture slots read what the window reads; the frame is written as PNG.
    wxInitAllImageHandlers();
    OffscreenContext context;
    std::string why;
    if (!context.Create(why)) {
        Fail("no offscreen OpenGL context: " + wxString(why));
        return kBuildFailed;
    }
    return Render(options, texts, context.Lookup());
}
