// lumora-render: one frame of a shader program, drawn as the GL view draws it (the same
// program code, the same frame renderer, the same start camera and material, the same buffer
// passes), into a framebuffer object of an offscreen context, written as a PNG. No window, no
// display.

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "model/core/ModelReport.h"
#include "model/gl/Material.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/gl/TextureImage.h"
#include "render/core/FrameUniforms.h"
#include "render/core/Framing.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/GalleryImport.h"
#include "render/core/PassProject.h"
#include "render/core/ProjectFile.h"
#include "render/core/RenderOptions.h"
#include "render/core/ShaderText.h"
#include "render/gl/BuiltInShapes.h"
#include "render/gl/FrameRenderer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/PassRenderer.h"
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

// What one run draws: the three stage texts (the fragment stage is the Image pass's text), and
// the passes beyond them with what every pass's channels read.
struct Script {
    wxString stages[3];
    PassProject project;
    wxString folder;  // the project's image paths are relative to it
    std::array<wxString, kBufferPassCount> buffers;
    wxString common;
    // The images named on the command line, which must be read; a project's may be missing.
    bool imagesRequired = false;
};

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
    for (wxString& path : options.channelPaths)
        absolute(path);
    absolute(options.scriptPath);
    absolute(options.modelPath);
    absolute(options.outputPath);
    if (!wxSetWorkingDirectory(data))
        Fail("cannot work in " + data);
}

// A stage or pass file's text, read as the window opens it; false (with the reason told) when
// it cannot be read.
bool ReadText(const wxString& path, wxString& text)
{
    DecodedText decoded;
    if (!ReadStageFile(path, decoded) || decoded.encoding.empty()) {
        Fail("cannot read " + path);
        return false;
    }
    text = decoded.text;
    // Read, as the window opens it, and told where, as the window's status bar does.
    if (decoded.controlLine > 0)
        std::fprintf(stderr, "lumora-render: %s holds a control character on line %d\n",
                     static_cast<const char*>(path.utf8_str()), decoded.controlLine);
    return true;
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
        if (!ReadText(paths[stage], texts[stage]))
            return false;
    }
    return true;
}

// A project's or an export's bytes, refused unread past limit: the file is the user's.
bool ReadBoundedFile(const wxString& path, size_t limit, std::string& bytes)
{
    const std::filesystem::path file(path.fn_str().data());
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(file, error);
    const auto size = regular ? std::filesystem::file_size(file, error) : 0;
    if (!regular || error) {
        Fail("cannot read " + path);
        return false;
    }
    if (size > limit) {
        Fail(wxString::Format("%s is larger than %lu MB", path, static_cast<unsigned long>(limit >> 20)));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(size, '\0');
    if (!in.read(bytes.data(), std::streamsize(size))) {
        Fail("cannot read " + path);
        return false;
    }
    return true;
}

// What a refused file is told with: its path, then where in it, as the reader says.
void FailRefused(const wxString& path, const std::string& why)
{
    Fail(path + ": " + wxString::FromUTF8(why));
}

// Path as a project names it (relative, "/" between names, checked by the reader to stay in
// the project's folder) made whole.
wxString InFolder(const wxString& folder, const std::string& path)
{
    wxFileName file(wxString::FromUTF8(path));
    file.MakeAbsolute(folder);
    return file.GetFullPath();
}

// A project file: its stage files and the files of its passes, relative to its folder.
bool ReadProject(const wxString& path, Script& script)
{
    std::string bytes;
    if (!ReadBoundedFile(path, kMaxProjectFileBytes, bytes))
        return false;
    const ProjectReadResult read = ReadProjectFile(bytes);
    if (!read.ok) {
        FailRefused(path, read.error);
        return false;
    }
    script.folder = wxFileName(path).GetPath();
    script.project = read.file.project;
    for (int stage = 0; stage < 3; ++stage) {
        const std::string& stagePath = read.file.stages[stage];
        if (!stagePath.empty() && !ReadText(InFolder(script.folder, stagePath), script.stages[stage]))
            return false;
    }
    for (const Pass& pass : script.project.passes) {
        if (pass.kind == PassKind::Image)
            continue;
        const int buffer = BufferIndex(pass.kind);
        wxString& text = buffer < 0 ? script.common : script.buffers[buffer];
        if (!ReadText(InFolder(script.folder, pass.file), text)) {
            Fail(wxString::Format("the project's %s pass cannot be read", PassName(pass.kind)));
            return false;
        }
    }
    return true;
}

// A gallery export: its passes carry their code; its images are looked for beside it.
bool ReadGalleryExport(const wxString& path, Script& script)
{
    std::string bytes;
    if (!ReadBoundedFile(path, kMaxGalleryFileBytes, bytes))
        return false;
    const GalleryImport imported = ImportGalleryShader(bytes);
    if (!imported.ok) {
        FailRefused(path, imported.error);
        return false;
    }
    for (const std::string& note : imported.notes)
        Fail(wxString::FromUTF8(note));
    script.folder = wxFileName(path).GetPath();
    script.project = imported.project;
    for (const Pass& pass : script.project.passes) {
        const wxString code = wxString::FromUTF8(pass.code);
        if (pass.kind == PassKind::Image)
            script.stages[kFragmentStage] = code;
        else if (pass.kind == PassKind::Common)
            script.common = code;
        else
            script.buffers[BufferIndex(pass.kind)] = code;
    }
    return true;
}

// The images given with --channel, as the Image pass's inputs, read as the gallery reads
// its textures.
PassProject ChannelProject(const RenderOptions& options)
{
    PassProject project;
    Pass& image = project.passes.front();
    for (int c = 0; c < kChannelCount; ++c) {
        if (options.channelPaths[c].empty())
            continue;
        ChannelInput& input = image.channels[c];
        input.source = ChannelSource::ImageFile;
        input.imagePath = std::string(options.channelPaths[c].utf8_str());
        input.filter = ChannelFilter::Mipmap;
        input.wrap = ChannelWrap::Repeat;
        input.flipY = true;
    }
    return project;
}

bool ReadScript(const RenderOptions& options, Script& script)
{
    switch (options.scriptKind) {
    case ScriptKind::Project: return ReadProject(options.scriptPath, script);
    case ScriptKind::GalleryExport: return ReadGalleryExport(options.scriptPath, script);
    case ScriptKind::Stages: break;
    }
    script.project = ChannelProject(options);
    script.imagesRequired = true;
    return ReadStages(options, script.stages);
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

// Every pass's build as the window makes it: the buffers A to D (where the passes run here),
// then the Image pass's program with Common in front. False, with the report of every pass
// that failed on standard error, in that order, when any did.
bool BuildPasses(const Script& script, PassRenderer& passes, ShaderProgram& program,
                 std::vector<ShaderProgram::Outcome>& bufferBuilds, const ShaderProgram::Outcome& imageBuild)
{
    if (passes.Ready())
        passes.Build(script.buffers, script.common, ShaderProgram::BuildKind::Manual,
                     [&bufferBuilds](const ShaderProgram::Outcome& outcome) { bufferBuilds.push_back(outcome); });
    program.SetCommon(script.common);
    program.SetSources(script.stages[0], script.stages[1], script.stages[2]);
    program.Build();
    wxString report;
    std::vector<const ShaderProgram::Outcome*> all;
    for (const ShaderProgram::Outcome& outcome : bufferBuilds)
        all.push_back(&outcome);
    all.push_back(&imageBuild);
    for (const ShaderProgram::Outcome* outcome : all) {
        if (outcome->failed)
            report += (report.empty() ? "" : "\n") + outcome->text;
    }
    if (report.empty())
        return true;
    std::fprintf(stderr, "%s\n", static_cast<const char*>(report.utf8_str()));
    return false;
}

// The warnings of builds that succeeded, each told once: the window's build report has them.
class Warnings {
public:
    void Tell(const wxString& buildText)
    {
        for (const wxString& line : wxSplit(buildText, '\n')) {
            if (line.StartsWith("Warning: ") && m_told.Index(line) == wxNOT_FOUND) {
                Fail(line);
                m_told.Add(line);
            }
        }
    }

private:
    wxArrayString m_told;
};

// The project's images onto the passes' channels. A project's or an export's image that
// cannot be read is told and reads nothing, as in the window; one given on the command line
// fails the run, as a texture slot's does.
bool SetPassInputs(const RenderOptions& options, const Script& script, PassRenderer& passes,
                   const TextureImage* const slots[2])
{
    const std::vector<wxString> notes = passes.SetInputs(script.project, script.folder);
    if (!script.imagesRequired) {
        for (const wxString& note : notes)
            Fail(note);
        return true;
    }
    const ChannelSet channels = passes.ImageChannels(slots);
    for (int c = 0; c < kChannelCount; ++c) {
        if (!options.channelPaths[c].empty() && channels.inputs[c].texture == 0) {
            Fail("cannot read the image " + options.channelPaths[c]);
            return false;
        }
    }
    return true;
}

// Everything GL of one run, in the current context; the objects go before the context does.
int Render(const RenderOptions& options, const Script& script, GLProcLookup lookup)
{
    if (!LoadEntryPoints(lookup)) {
        Fail("this OpenGL driver lacks shaders or framebuffer objects");
        return kBuildFailed;
    }
    // A plain script is drawn without the passes where the driver cannot run them, as the
    // window draws it; anything more needs them.
    if (!PassRenderer::Supported() && !script.project.IsPlainScript()) {
        Fail("this OpenGL driver cannot run buffer passes or channel inputs (float targets, sampler objects)");
        return kBuildFailed;
    }
    BuildShapeLists();
    FrameRenderer renderer;
    renderer.Init();
    PassRenderer passes;
    if (PassRenderer::Supported())
        passes.Init();
    OffscreenFramebuffer target(options.width, options.height);
    if (!target.Complete()) {
        Fail(wxString::Format("cannot draw %d x %d pixels here", options.width, options.height));
        return kBuildFailed;
    }

    ShaderProgram::Outcome built;
    ShaderProgram program([&built](const ShaderProgram::Outcome& outcome) { built = outcome; }, "", "", "");
    std::vector<ShaderProgram::Outcome> bufferBuilds;
    if (!BuildPasses(script, passes, program, bufferBuilds, built))
        return kBuildFailed;
    Warnings warnings;
    for (const ShaderProgram::Outcome& outcome : bufferBuilds)
        warnings.Tell(outcome.text);
    warnings.Tell(built.text);

    TextureImage textures[2] = {TextureImage(GL_REPEAT), TextureImage(GL_CLAMP_TO_EDGE)};
    for (int slot = 0; slot < 2; ++slot) {
        if (!options.texturePaths[slot].empty() && !textures[slot].Load(true, options.texturePaths[slot])) {
            Fail("cannot read the image " + options.texturePaths[slot]);
            return kBuildFailed;
        }
    }
    const TextureImage* slots[2] = {&textures[0], &textures[1]};
    if (passes.Ready() && !SetPassInputs(options, script, passes, slots))
        return kBuildFailed;
    PovObjectMesh_cls model;
    if (!options.modelPath.empty()) {
        const ModelProblem problem = model.LoadModel(options.modelPath);
        if (problem != ModelProblem::None) {
            Fail(ModelNotOpenedText(options.modelPath, problem, model.LastRead()));
            return kBuildFailed;
        }
    }

    // Each frame steps every buffer pass, then draws the Image pass from what they hold, as
    // the window's frames do: feedback builds up over the frames.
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
        if (!passes.Ready()) {
            renderer.Draw(frame, {&program, {&textures[0], &textures[1]}, &model});
            continue;
        }
        passes.Step(frame.frameInputs, slots);
        const ChannelSet channels = passes.ImageChannels(slots);
        renderer.Draw(frame, {&program, {&textures[0], &textures[1]}, &model, &channels, passes.StandIn()});
        passes.Keyboard().EndFrame();
    }
    warnings.Tell(built.text);
    const std::string rgb = target.ReadRgbTopDown();
    model.Clear();
    passes.Release();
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
    Script script;
    if (!ReadScript(options, script))
        return kBuildFailed;
    // Texture slots read what the window reads; the frame is written as PNG.
    wxInitAllImageHandlers();
    OffscreenContext context;
    std::string why;
    if (!context.Create(why)) {
        Fail("no offscreen OpenGL context: " + wxString(why));
        return kBuildFailed;
    }
    return Render(options, script, context.Lookup());
}
