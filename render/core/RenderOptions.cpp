/*
 * Reads lumora-render's arguments into a RenderCommand. ParseRenderArguments walks the arguments
 * as name and value pairs, TakesValue decides which names are options, and TakeOption stores each
 * value in RenderOptions or returns a one-line refusal. Numbers are read with std::from_chars, so
 * the user's locale never changes their meaning. Checks that join several options (script with
 * stages, channels with a project, model with object, no output) run once, after every pair is
 * read. ScriptKindOf and ScriptStagePaths turn a --script path into its kind or its three stage
 * paths by extension alone.
 */
#include "render/core/RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include <wx/filename.h>

namespace {

// The index of a name here is the objectKind that --object stores, so the order must stay sphere
// 0, cube 1, plane 2, screen 3.
const char* const kObjectNames[] = {"sphere", "cube", "plane", "screen"};
// The index of an option here is the stagePaths index it fills: vertex 0, geometry 1, fragment 2.
const char* const kStageOptions[] = {"--vert", "--geom", "--frag"};

// The whole text as a finite number, in the C locale whatever the user's: a command line in a
// script must not change meaning with the language of the shell.
bool ParseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // from_chars takes no leading '+', so one is skipped here; "+" alone leaves begin equal to end
    // and is refused.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // isfinite refuses "inf" and "nan", which from_chars reads as numbers.
    return error == std::errc() && stop == end && begin != end && std::isfinite(value);
}

// Unlike ParseNumber this skips no '+', so "+5" is refused; a value too large for int is refused
// through from_chars' out-of-range error.
bool ParseWhole(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= low && value <= high;
}

wxString Quoted(const std::string& text)
{
    return "\"" + wxString(text) + "\"";
}

// "X,Y" or "X,Y,CX,CY".
bool ParseMouse(const std::string& text, RenderOptions& options)
{
    double values[4] = {0, 0, 0, 0};
    size_t count = 0, start = 0;
    // count ends as the index of the last number read, one less than how many there were. For
    // "10,20": "10" is read, start moves to 3, "20" is read, no comma is left, and the loop breaks
    // with count 1. Five numbers end the loop at count 4 without a break, which is refused below;
    // a trailing comma leaves an empty piece that ParseNumber refuses.
    for (; count < 4; ++count) {
        const size_t comma = text.find(',', start);
        if (!ParseNumber(text.substr(start, comma - start), values[count]))
            return false;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (count != 1 && count != 3)
        return false;  // two or four numbers, and nothing after them
    options.mouseGiven = true;
    options.mouseDown = count == 3;
    for (int i = 0; i < 4; ++i)
        options.mouse[i] = float(values[count == 3 ? i : i % 2]);
    return true;
}

// "N=FILE", N a channel from 0 to 3 and FILE not empty.
bool ParseChannel(const std::string& text, int& channel, std::string& file)
{
    // The text is split at the first '=', so "2=a=b.png" gives channel 2 and file "a=b.png"; "=x"
    // leaves an empty channel number, which ParseWhole refuses.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals + 1 == text.size() ||
        !ParseWhole(text.substr(0, equals), 0, kChannelCount - 1, channel))
        return false;
    file = text.substr(equals + 1);
    return true;
}

// Reads one option and its value into options; an empty result means it was taken.
wxString TakeOption(const std::string& name, const std::string& value, RenderOptions& options)
{
    for (int stage = 0; stage < 3; ++stage) {
        if (name == kStageOptions[stage]) {
            options.stagePaths[stage] = value;
            return {};
        }
    }
    if (name == "--script") {
        // A base name fills all three stage paths, each keeping its extension's file; a project or
        // gallery export keeps only scriptPath and leaves the stage paths empty.
        options.scriptKind = ScriptKindOf(value);
        if (options.scriptKind == ScriptKind::Stages) {
            ScriptStagePaths(value, options.stagePaths);
            options.fromScript = true;
        } else {
            options.scriptPath = value;
        }
    } else if (name == "--channel") {
        int channel = 0;
        std::string file;
        if (!ParseChannel(value, channel, file))
            return "--channel takes N=FILE, N from 0 to 3, not " + Quoted(value);
        // An empty path means the channel has not been set yet, which is how a repeated channel is
        // caught; ParseRenderArguments leaves --channel out of its own repeat check.
        if (!options.channelPaths[channel].empty())
            return wxString::Format("--channel %d is given twice", channel);
        options.channelPaths[channel] = file;
    } else if (name == "--model") {
        options.modelPath = value;
    } else if (name == "--object") {
        const auto* found = std::find_if(std::begin(kObjectNames), std::end(kObjectNames),
                                         [&value](const char* object) { return value == object; });
        if (found == std::end(kObjectNames))
            return "--object takes sphere, cube, plane or screen, not " + Quoted(value);
        options.objectKind = static_cast<int>(found - std::begin(kObjectNames));
    } else if (name == "--texture0" || name == "--texture1") {
        // The name's last character is the slot: "--texture1" gives index 1.
        options.texturePaths[name.back() - '0'] = value;
    } else if (name == "--param0" || name == "--param1") {
        double number = 0;
        if (!ParseNumber(value, number))
            return wxString(name) + " takes a number, not " + Quoted(value);
        options.parameters[name.back() - '0'] = static_cast<float>(number);
    } else if (name == "--size") {
        if (!ParseRenderSize(value, options.width, options.height))
            return wxString::Format("--size takes WIDTHxHEIGHT, each from 1 to %d, not ", kMaxRenderSide) +
                   Quoted(value);
    } else if (name == "--time") {
        if (!ParseNumber(value, options.time))
            return "--time takes a number of seconds, not " + Quoted(value);
    } else if (name == "--frames") {
        if (!ParseWhole(value, 1, 1000000, options.frames))
            return "--frames takes a whole number from 1 to 1000000, not " + Quoted(value);
    } else if (name == "--mouse") {
        if (!ParseMouse(value, options))
            return "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not " + Quoted(value);
    } else if (name == "-o") {
        options.outputPath = value;
    }
    return {};
}

// Every option listed here takes a value; --help is handled before any of them are read. A name
// listed here that TakeOption does not handle is accepted and its value dropped.
bool TakesValue(const std::string& name)
{
    static const char* const kNames[] = {"--vert",   "--geom",     "--frag",     "--script", "--channel", "--model",
                                         "--object", "--texture0", "--texture1", "--param0", "--param1",  "--size",
                                         "--time",   "--frames",   "--mouse",    "-o"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&name](const char* known) { return name == known; });
}

}  // namespace

bool ParseRenderSize(const std::string& text, int& width, int& height)
{
    // The split is at the first 'x' or 'X', so "512x512x3" leaves "512x3" as the height, which
    // ParseWhole refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    // width and height are written only once both sides have been read, so a refused text leaves
    // them as they were.
    if (!ParseWhole(text.substr(0, x), 1, kMaxRenderSide, w) || !ParseWhole(text.substr(x + 1), 1, kMaxRenderSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

ScriptKind ScriptKindOf(const wxString& path)
{
    // The extension is lowered, so "A.LUMORA" is a project too; a path without an extension is
    // read as a base name of stage files.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "lumora")
        return ScriptKind::Project;
    if (extension == "json")
        return ScriptKind::GalleryExport;
    return ScriptKind::Stages;
}

void ScriptStagePaths(const wxString& base, wxString (&paths)[3])
{
    static const char* const kExtensions[] = {"vert", "geom", "frag"};
    wxFileName file(base);
    for (int stage = 0; stage < 3; ++stage) {
        // SetExt replaces any extension the path has, so "wave.frag" gives wave.vert, wave.geom
        // and wave.frag, and "wave" gains each extension in turn.
        file.SetExt(kExtensions[stage]);
        paths[stage] = file.GetFullPath();
    }
}

bool RenderOptions::HasChannels() const
{
    return std::any_of(std::begin(channelPaths), std::end(channelPaths),
                       [](const wxString& path) { return !path.empty(); });
}

PointerState RenderOptions::Pointer() const
{
    PointerState pointer;
    // The pointer and the last drag point are both (X, Y); the click point is mouse[2] and
    // mouse[3], which ParseMouse sets to X and Y when no click is given.
    pointer.x = pointer.dragX = mouse[0];
    pointer.y = pointer.dragY = mouse[1];
    pointer.clickX = mouse[2];
    pointer.clickY = mouse[3];
    pointer.leftDown = mouseDown;
    return pointer;
}

RenderCommand ParseRenderArguments(const std::vector<std::string>& arguments)
{
    RenderCommand command;
    // --help anywhere wins before anything is read, even where it stands as another option's value
    // or the rest of the line would be refused.
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        command.action = RenderCommand::Action::Help;
        return command;
    }
    // Each refusal sets the action and message and returns a copy of the command, ending the parse
    // at the first fault.
    const auto refuse = [&command](const wxString& why) {
        command.action = RenderCommand::Action::Refuse;
        command.error = why;
        return command;
    };
    std::vector<std::string> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // rfind('-', 0) == 0 tests whether the argument starts with '-', which tells a misspelt
        // option from a stray word.
        if (!TakesValue(name))
            return refuse(name.rfind('-', 0) == 0 ? "unknown option " + Quoted(name)
                                                  : "unexpected argument " + Quoted(name));
        if (i + 1 >= arguments.size())
            return refuse(wxString(name) + " needs a value");
        // Each channel at most once, which TakeOption checks.
        if (name != "--channel" && std::find(seen.begin(), seen.end(), name) != seen.end())
            return refuse(wxString(name) + " is given twice");
        seen.push_back(name);
        // ++i consumes the value, so a value that starts with '-' (as in "--time -1") is read as a
        // value and never as an option.
        const wxString error = TakeOption(name, arguments[++i], command.options);
        if (!error.empty())
            return refuse(error);
    }
    const auto given = [&seen](const char* name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
    // These run after the loop, so the order in which the options were given never changes the
    // outcome.
    if (given("--script") && (given("--vert") || given("--geom") || given("--frag")))
        return refuse("--script names all three stages; give it without --vert, --geom or --frag");
    // A --channel given before the --script it conflicts with is still refused, since scriptKind
    // is final by this point.
    if (command.options.HasChannels() && command.options.scriptKind != ScriptKind::Stages)
        return refuse("--channel feeds a text of stage files; a project or a gallery export names its own inputs");
    if (given("--model") && given("--object"))
        return refuse("--model and --object both name what is drawn; give one");
    // The output file is checked last, so any other fault in the line is reported first.
    if (command.options.outputPath.empty())
        return refuse("no output file: give -o OUT.png");
    return command;
}

const char* RenderUsage()
{
    return "Usage: lumora-render [--vert FILE] [--geom FILE] [--frag FILE] | [--script BASE]\n"
           "                     [--channel N=IMAGE]... [--model FILE | --object sphere|cube|plane|screen]\n"
           "                     [--texture0 IMAGE] [--texture1 IMAGE] [--param0 X] [--param1 X]\n"
           "                     [--size WxH] [--time T] [--frames N] [--mouse X,Y[,CX,CY]] -o OUT.png\n"
           "\n"
           "Draws one frame of a shader program as the Lumora window draws it, without a window,\n"
           "and writes it as a PNG image.\n"
           "\n"
           "  --vert, --geom, --frag FILE  a stage of the program; a stage not given is left out\n"
           "  --script BASE       BASE.vert, BASE.geom and BASE.frag, those that exist\n"
           "                      (without any stage, the default shaders GL/GouraudBasic.*)\n"
           "  --script NAME.lumora  a project file: its stage files and passes, named relative\n"
           "                      to its folder, and what each pass's channels read\n"
           "  --script NAME.json  a shader exported from the gallery: its passes and their code;\n"
           "                      its images are looked for by their file names beside it\n"
           "  --channel N=IMAGE   the image iChannelN (N from 0 to 3) reads, read as the gallery\n"
           "                      reads its textures: mipmapped, repeated, flipped so that the\n"
           "                      image's top row is at the top; channels not given read\n"
           "                      nothing. Without any, iChannel0 and iChannel1 read the\n"
           "                      texture slots, as in the window. Not with a project or export\n"
           "  --model FILE        a model file (OBJ, mesh2, PLY, STL, glTF) instead of a built-in object\n"
           "  --object NAME       the built-in object drawn (default sphere)\n"
           "  --texture0, --texture1 IMAGE  the images of texture slots 0 and 1 (texturing on)\n"
           "  --param0, --param1 X  the values of the uniforms parameter0 and parameter1 (default 0)\n"
           "  --size WxH          the image size in pixels (default 512x512)\n"
           "  --time T            the time uniforms' value in seconds (default 0)\n"
           "  --frames N          draws N frames, time advancing 1/60 s a frame, every buffer pass\n"
           "                      drawn in each, so that feedback builds up; writes the last\n"
           "  --mouse X,Y[,CX,CY] the pointer at (X, Y) pixels from the bottom left, for the mouse\n"
           "                      uniforms; with CX,CY the left button is down, pressed at (CX, CY)\n"
           "  -o OUT.png          the image written\n"
           "  --help              prints this text\n"
           "\n"
           "A build error is printed to standard error as the error window shows it, and the\n"
           "exit status is 1, as it is for a file that cannot be read (a project or export the\n"
           "reader refuses, a stage or pass file, an image given on the command line); a command\n"
           "line that cannot be read gives status 2. The warnings of a program that builds, and\n"
           "what a project or export has that reads nothing, are printed to standard error too.\n"
           "The keyboard reads every key up.\n";
}
