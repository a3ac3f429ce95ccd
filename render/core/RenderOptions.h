#pragma once
// The command line of lumora-render, read into plain values: no GL and no window here, so
// every form and every refusal is tested directly.

#include <string>
#include <vector>

#include <wx/string.h>

#include "render/core/FrameUniforms.h"
#include "render/core/PassProject.h"

// What --script names: the stage files of a base name, a project file (NAME.lumora) or a
// gallery export (NAME.json), told apart by the extension alone, in any case.
enum class ScriptKind { Stages, Project, GalleryExport };

struct RenderOptions {
    // Vertex, geometry, fragment; an empty path leaves the stage out. All three empty (and no
    // script named) means the default shaders the window starts with.
    wxString stagePaths[3];
    bool fromScript = false;  // the paths come from --script: a stage file it lacks is left out
    // A project file or a gallery export: the stage paths stay empty, the file names its texts.
    ScriptKind scriptKind = ScriptKind::Stages;
    wxString scriptPath;
    // --channel N=FILE: the image the Image pass's iChannelN reads; empty where none is given.
    wxString channelPaths[kChannelCount];
    wxString modelPath;
    int objectKind = 0;  // sphere 0, cube 1, plane 2, screen 3, as the view numbers them
    wxString texturePaths[2];
    float parameters[2] = {0, 0};
    int width = 512, height = 512;
    double time = 0;
    int frames = 1;
    // --mouse X,Y[,CX,CY]: the pointer, in the image's pixels from its bottom left. With a
    // click, the left button is down, pressed at (CX, CY); without, it was last down at (X, Y).
    bool mouseGiven = false;
    float mouse[4] = {0, 0, 0, 0};
    bool mouseDown = false;
    wxString outputPath;

    // The pointer the frame's mouse uniforms read.
    PointerState Pointer() const;

    bool DefaultShaders() const
    {
        return scriptKind == ScriptKind::Stages && stagePaths[0].empty() && stagePaths[1].empty() &&
               stagePaths[2].empty();
    }
    bool HasChannels() const;
};

struct RenderCommand {
    enum class Action { Render, Help, Refuse };
    Action action = Action::Render;
    RenderOptions options;
    wxString error;  // why the command line was refused, one line
};

// Reads the arguments after the program's name. --help anywhere asks for the usage; anything
// else wrong refuses the whole line with the first fault found. Every option is given at most
// once, but --channel once for each channel.
RenderCommand ParseRenderArguments(const std::vector<std::string>& arguments);

// "WIDTHxHEIGHT" (also with X), each a whole number from 1 to kMaxRenderSide.
constexpr int kMaxRenderSide = 16384;
bool ParseRenderSize(const std::string& text, int& width, int& height);

// What a --script path names, by its extension: ".lumora" a project, ".json" a gallery export.
ScriptKind ScriptKindOf(const wxString& path);

// The three stage files of the script a path names, as File > Open takes them: the path's
// extension, if any, replaced by each stage's.
void ScriptStagePaths(const wxString& base, wxString (&paths)[3]);

// What --help prints.
const char* RenderUsage();
