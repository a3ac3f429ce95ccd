/*
 * Checks the command-line parsing of the renderer: ParseRenderArguments turning an argument list
 * into a RenderCommand, ParseRenderSize reading WIDTHxHEIGHT, and the parsed mouse pointer
 * reaching the frame uniforms. Good inputs are listed in a table and compared field by field
 * against a default RenderOptions with only the expected changes applied. Refused inputs are
 * compared against the exact error text. The last test feeds the parsed options through Pointer()
 * into a FrameInputs and reads the value back with ValueOf for the gallery and plain mouse
 * quantities.
 */
#include "render/core/RenderOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Builds a failure label by putting each argument followed by a space, so a failing case prints
// its own command line; an empty list gives an empty label.
std::string Joined(const Args& args)
{
    std::ostringstream out;
    for (const std::string& arg : args)
        out << arg << ' ';
    return out.str();
}

// Every case here must parse to Render, and every option field must match the expected value.
TEST(RenderArguments, GoodFormsGiveTheirValues)
{
    struct Case {
        Args args;
        RenderOptions want;  // compared field by field below
    };
    // Each case passes -o out.png, so the baseline carries that output path and leaves every other
    // field at its default.
    RenderOptions defaults;
    defaults.outputPath = "out.png";
    // Copies the baseline and applies the given edit, so each expectation names only the fields
    // its arguments change.
    auto with = [&defaults](auto change) {
        RenderOptions options = defaults;
        change(options);
        return options;
    };
    const Case cases[] = {
        {{"-o", "out.png"}, defaults},
        {{"--vert", "a.vert", "--frag", "b.frag", "-o", "out.png"}, with([](RenderOptions& o) {
             // --vert fills slot 0 and --frag fills slot 2, leaving the geometry slot 1 empty.
             o.stagePaths[0] = "a.vert";
             o.stagePaths[2] = "b.frag";
         })},
        {{"--geom", "g.geom", "-o", "out.png"}, with([](RenderOptions& o) { o.stagePaths[1] = "g.geom"; })},
        {{"--script", "GL/Wave", "-o", "out.png"}, with([](RenderOptions& o) {
             // A bare base name gets .vert, .geom and .frag appended for the three slots, and
             // fromScript is set; scriptKind and scriptPath stay at their defaults.
             o.stagePaths[0] = "GL/Wave.vert";
             o.stagePaths[1] = "GL/Wave.geom";
             o.stagePaths[2] = "GL/Wave.frag";
             o.fromScript = true;
         })},
        // A stage file picked as the base, as File > Open takes it.
        {{"--script", "GL/Wave.frag", "-o", "out.png"}, with([](RenderOptions& o) {
             // The .frag extension is dropped before the three extensions are appended, so this
             // case gives the same paths as the bare base name.
             o.stagePaths[0] = "GL/Wave.vert";
             o.stagePaths[1] = "GL/Wave.geom";
             o.stagePaths[2] = "GL/Wave.frag";
             o.fromScript = true;
         })},
        // A project file and a gallery export are told by their extension, in any case; their
        // texts come from the file, not from stage files of the base name.
        {{"--script", "shaders/wave.lumora", "-o", "out.png"}, with([](RenderOptions& o) {
             // For a project, stagePaths stay empty and fromScript stays false; only the kind and
             // the path are set.
             o.scriptKind = ScriptKind::Project;
             o.scriptPath = "shaders/wave.lumora";
         })},
        {{"--script", "Export.JSON", "-o", "out.png"}, with([](RenderOptions& o) {
             // The upper-case ".JSON" is still matched as a gallery export.
             o.scriptKind = ScriptKind::GalleryExport;
             o.scriptPath = "Export.JSON";
         })},
        {{"--script", "wave.lumora.d/wave", "-o", "out.png"}, with([](RenderOptions& o) {
             // A directory named wave.lumora.d does not make this a project, because only the
             // final component's extension is looked at.
             o.stagePaths[0] = "wave.lumora.d/wave.vert";
             o.stagePaths[1] = "wave.lumora.d/wave.geom";
             o.stagePaths[2] = "wave.lumora.d/wave.frag";
             o.fromScript = true;
         })},
        // --channel once for each channel, in any order; only the first "=" parts N from FILE.
        {{"--channel", "3=b=c.png", "--frag", "f.frag", "--channel", "0=a.png", "-o", "out.png"},
         with([](RenderOptions& o) {
             o.stagePaths[2] = "f.frag";
             o.channelPaths[0] = "a.png";
             // "3=b=c.png" splits at the first "=", so channel 3 gets "b=c.png".
             o.channelPaths[3] = "b=c.png";
         })},
        {{"--script", "GL/Wave", "--channel", "1=noise.png", "-o", "out.png"}, with([](RenderOptions& o) {
             o.stagePaths[0] = "GL/Wave.vert";
             o.stagePaths[1] = "GL/Wave.geom";
             o.stagePaths[2] = "GL/Wave.frag";
             o.fromScript = true;
             // Channels combine with a stage-file script, unlike with a project or export (see the
             // refusals below).
             o.channelPaths[1] = "noise.png";
         })},
        {{"--model", "m.obj", "-o", "out.png"}, with([](RenderOptions& o) { o.modelPath = "m.obj"; })},
        {{"--object", "cube", "-o", "out.png"}, with([](RenderOptions& o) { o.objectKind = 1; })},
        {{"--object", "screen", "-o", "out.png"}, with([](RenderOptions& o) { o.objectKind = 3; })},
        {{"--texture0", "a.png", "--texture1", "b.jpg", "-o", "out.png"}, with([](RenderOptions& o) {
             o.texturePaths[0] = "a.png";
             o.texturePaths[1] = "b.jpg";
         })},
        {{"--param0", "0.25", "--param1", "-3e2", "-o", "out.png"}, with([](RenderOptions& o) {
             o.parameters[0] = 0.25f;
             // "-3e2" is read with its exponent as -300; both expected values are exact in float,
             // so the comparison can be exact.
             o.parameters[1] = -300.0f;
         })},
        {{"--size", "640x360", "-o", "out.png"}, with([](RenderOptions& o) {
             o.width = 640;
             o.height = 360;
         })},
        {{"--size", "1X16384", "-o", "out.png"}, with([](RenderOptions& o) {
             // Upper-case X is accepted, and 16384 is the largest allowed side.
             o.width = 1;
             o.height = 16384;
         })},
        {{"--time", "+2.5", "--frames", "30", "-o", "out.png"}, with([](RenderOptions& o) {
             // A leading "+" is accepted for the time.
             o.time = 2.5;
             o.frames = 30;
         })},
        // The pointer, and the pointer with the left button down since a click elsewhere.
        {{"--mouse", "12,34.5", "-o", "out.png"}, with([](RenderOptions& o) {
             // With two values the click pair copies the position and mouseDown stays false.
             o.mouseGiven = true;
             o.mouse[0] = o.mouse[2] = 12;
             o.mouse[1] = o.mouse[3] = 34.5f;
         })},
        {{"--mouse", "1,2,3,4", "-o", "out.png"}, with([](RenderOptions& o) {
             // With four values the last two are the click, and mouseDown is set.
             o.mouseGiven = o.mouseDown = true;
             o.mouse[0] = 1, o.mouse[1] = 2, o.mouse[2] = 3, o.mouse[3] = 4;
         })},
        // The output may come first; a path may start with a dash only as a value.
        {{"-o", "-x.png", "--object", "plane"}, with([](RenderOptions& o) {
             // "-x.png" is taken as the value of -o and not as an option.
             o.outputPath = "-x.png";
             o.objectKind = 2;
         })},
    };
    for (const Case& c : cases) {
        const RenderCommand command = ParseRenderArguments(c.args);
        const std::string label = Joined(c.args);
        // ASSERT ends the loop at the first case that does not render, and prints the parser's
        // error.
        ASSERT_EQ(command.action, RenderCommand::Action::Render) << label << command.error;
        const RenderOptions& got = command.options;
        for (int stage = 0; stage < 3; ++stage)
            EXPECT_EQ(got.stagePaths[stage], c.want.stagePaths[stage]) << label;
        EXPECT_EQ(got.fromScript, c.want.fromScript) << label;
        EXPECT_EQ(got.scriptKind, c.want.scriptKind) << label;
        EXPECT_EQ(got.scriptPath, c.want.scriptPath) << label;
        for (int channel = 0; channel < kChannelCount; ++channel)
            EXPECT_EQ(got.channelPaths[channel], c.want.channelPaths[channel]) << label << channel;
        // The derived HasChannels and DefaultShaders results are compared too, so a stray field
        // that changes them is caught.
        EXPECT_EQ(got.HasChannels(), c.want.HasChannels()) << label;
        EXPECT_EQ(got.DefaultShaders(), c.want.DefaultShaders()) << label;
        EXPECT_EQ(got.modelPath, c.want.modelPath) << label;
        EXPECT_EQ(got.objectKind, c.want.objectKind) << label;
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(got.texturePaths[slot], c.want.texturePaths[slot]) << label;
            EXPECT_EQ(got.parameters[slot], c.want.parameters[slot]) << label;
        }
        EXPECT_EQ(got.width, c.want.width) << label;
        EXPECT_EQ(got.height, c.want.height) << label;
        EXPECT_EQ(got.time, c.want.time) << label;
        EXPECT_EQ(got.frames, c.want.frames) << label;
        EXPECT_EQ(got.outputPath, c.want.outputPath) << label;
        EXPECT_EQ(got.mouseGiven, c.want.mouseGiven) << label;
        EXPECT_EQ(got.mouseDown, c.want.mouseDown) << label;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got.mouse[i], c.want.mouse[i]) << label;
    }
}

// Help is returned even when an argument before it would be refused, such as a bad size or an
// unknown option.
TEST(RenderArguments, HelpWinsOverEverythingElse)
{
    for (const Args& args : {Args{"--help"}, Args{"--size", "bad", "--help"}, Args{"--bogus", "--help"}})
        EXPECT_EQ(ParseRenderArguments(args).action, RenderCommand::Action::Help) << Joined(args);
}

TEST(RenderArguments, FaultsAreRefusedWithTheirReason)
{
    struct Case {
        Args args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no output file: give -o OUT.png"},
        {{"--object", "cube"}, "no output file: give -o OUT.png"},
        {{"-o"}, "-o needs a value"},
        {{"-o", "a.png", "--frag"}, "--frag needs a value"},
        {{"-o", "a.png", "--bogus", "x"}, "unknown option \"--bogus\""},
        {{"-o", "a.png", "stray.frag"}, "unexpected argument \"stray.frag\""},
        {{"-o", "a.png", "-o", "b.png"}, "-o is given twice"},
        {{"-o", "a.png", "--object", "torus"}, "--object takes sphere, cube, plane or screen, not \"torus\""},
        {{"-o", "a.png", "--model", "m.obj", "--object", "cube"},
         "--model and --object both name what is drawn; give one"},
        {{"-o", "a.png", "--script", "s", "--frag", "f.frag"},
         "--script names all three stages; give it without --vert, --geom or --frag"},
        {{"-o", "a.png", "--param0", "1,5"}, "--param0 takes a number, not \"1,5\""},
        {{"-o", "a.png", "--param1", "nan"}, "--param1 takes a number, not \"nan\""},
        {{"-o", "a.png", "--param1", ""}, "--param1 takes a number, not \"\""},
        {{"-o", "a.png", "--time", "1s"}, "--time takes a number of seconds, not \"1s\""},
        {{"-o", "a.png", "--frames", "0"}, "--frames takes a whole number from 1 to 1000000, not \"0\""},
        {{"-o", "a.png", "--frames", "2.5"}, "--frames takes a whole number from 1 to 1000000, not \"2.5\""},
        {{"-o", "a.png", "--mouse", "5"}, "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not \"5\""},
        {{"-o", "a.png", "--mouse", "1,2,3"}, "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not \"1,2,3\""},
        {{"-o", "a.png", "--mouse", "1,2,3,4,5"},
         "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not \"1,2,3,4,5\""},
        {{"-o", "a.png", "--mouse", "1,,2"}, "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not \"1,,2\""},
        {{"-o", "a.png", "--mouse", "1,2,"}, "--mouse takes X,Y or X,Y,CX,CY, numbers of pixels, not \"1,2,\""},
        {{"-o", "a.png", "--channel", "4=a.png"}, "--channel takes N=FILE, N from 0 to 3, not \"4=a.png\""},
        {{"-o", "a.png", "--channel", "-1=a.png"}, "--channel takes N=FILE, N from 0 to 3, not \"-1=a.png\""},
        {{"-o", "a.png", "--channel", "0"}, "--channel takes N=FILE, N from 0 to 3, not \"0\""},
        {{"-o", "a.png", "--channel", "0="}, "--channel takes N=FILE, N from 0 to 3, not \"0=\""},
        {{"-o", "a.png", "--channel", "=a.png"}, "--channel takes N=FILE, N from 0 to 3, not \"=a.png\""},
        {{"-o", "a.png", "--channel", "c=a.png"}, "--channel takes N=FILE, N from 0 to 3, not \"c=a.png\""},
        {{"-o", "a.png", "--channel", "1=a.png", "--channel", "2=b.png", "--channel", "1=c.png"},
         "--channel 1 is given twice"},
        {{"-o", "a.png", "--channel"}, "--channel needs a value"},
        {{"-o", "a.png", "--script", "w.lumora", "--channel", "0=a.png"},
         "--channel feeds a text of stage files; a project or a gallery export names its own inputs"},
        {{"-o", "a.png", "--channel", "0=a.png", "--script", "export.json"},
         "--channel feeds a text of stage files; a project or a gallery export names its own inputs"},
        {{"-o", "a.png", "--script", "w.lumora", "--frag", "f.frag"},
         "--script names all three stages; give it without --vert, --geom or --frag"},
        {{"-o", "a.png", "--script", "w.lumora", "--script", "w.json"}, "--script is given twice"},
    };
    for (const Case& c : cases) {
        const RenderCommand command = ParseRenderArguments(c.args);
        EXPECT_EQ(command.action, RenderCommand::Action::Refuse) << Joined(c.args);
        EXPECT_EQ(command.error, c.error) << Joined(c.args);
    }
}

TEST(RenderArguments, SizesOutsideTheRangeOrFormAreRefused)
{
    // The refused forms are a missing side, a zero or negative side, a side above 16384, a third
    // part, spaces, letters and a number too large for an int.
    for (const char* text :
         {"512", "x512", "512x", "0x10", "10x0", "-5x10", "16385x1", "10x10x10", "10 x 10", "axb", "99999999999x1"}) {
        // The outputs start at odd values so that any write by a refused parse would show.
        int width = 7, height = 9;
        EXPECT_FALSE(ParseRenderSize(text, width, height)) << text;
        EXPECT_EQ(width, 7) << text;  // a refused size changes nothing
        EXPECT_EQ(height, 9) << text;
        const RenderCommand command = ParseRenderArguments({"-o", "a.png", "--size", text});
        // The same text also makes ParseRenderArguments refuse with the full message.
        EXPECT_EQ(command.error, wxString("--size takes WIDTHxHEIGHT, each from 1 to 16384, not \"") + text + "\"")
            << text;
    }
}

}  // namespace

namespace {

// A pointer given on the command line reads as the view's pointer would: iMouse has the
// click in z and w, positive while the button is down, negative once it is up.
TEST(RenderArguments, TheMousePointerReachesTheGalleryUniformAsAClickWould)
{
    const struct {
        const char* value;
        float iMouse[4];
    } cases[] = {{"10,20", {10, 20, -10, -20}}, {"10,20,3,4", {10, 20, 3, 4}}};
    for (const auto& c : cases) {
        const RenderCommand command = ParseRenderArguments({"--mouse", c.value, "-o", "out.png"});
        ASSERT_EQ(command.action, RenderCommand::Action::Render) << command.error;
        FrameInputs inputs;
        // A 64 by 64 frame is given; the expected values show the pointer passes through unchanged
        // at this size.
        inputs.width = inputs.height = 64;
        inputs.pointer = command.options.Pointer();
        const FrameUniformValue value = ValueOf(FrameQuantity::GalleryMouse, inputs);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value.f[i], c.iMouse[i]) << c.value << ", component " << i;
        // The plain mouse quantity's first component is the pointer X, 10, whether or not a click
        // was given.
        EXPECT_EQ(ValueOf(FrameQuantity::Mouse, inputs).f[0], 10.0f) << c.value;
    }
}

}  // namespace
