#pragma once
// What the error window says about one build of the shader program, and how the window's
// two parts (the latest build, the latest file message) are put together. No GL here.

#include <vector>

#include <wx/string.h>

// The success text, as the error window has always shown it.
inline const char* const kBuildSucceeded = "Error would be shown here.";

// The warning of a program whose geometry stage takes triangles, once a frame has drawn a
// model's points or lines through the fixed pipeline instead.
inline const char* const kPointsAndLinesWithoutProgram =
    "Warning: the model's points and lines are drawn without the program: its geometry stage takes triangles.";

// The remarks on a build from a gallery text (one with mainImage and no main).
inline const char* const kGalleryTextLeavesStagesOut =
    "Note: a mainImage text draws the whole view; the vertex and geometry editors are left out.";
inline const char* const kGalleryTextWithoutEs =
    "Note: this driver has no GLSL ES 3.00; the mainImage text is compiled as GLSL 1.50.";

struct BuildReport {
    // One "Compile error in <stage>\n<log>" per failing stage, in stage order.
    std::vector<wxString> compileErrors;
    bool linked = false;
    wxString linkLog;  // the driver's program log; read only when the link failed
    // Lumora's own remarks on a program that linked, one line each.
    std::vector<wxString> warnings;

    // Every failing stage's message in stage order, then "Linking error in Link" with the
    // link log when linking failed; the success text when everything compiled and linked.
    // The warnings follow, each on a line of its own.
    wxString Text() const;
    // The link-failure box's text: "Linking error in Link", then, when a stage failed to
    // compile (which is what a link after it fails on), that first stage's message, so the box
    // points at the fault and not at the link.
    wxString LinkBoxText() const;
};

// "Compile error in Vertex Shader\n" followed by the log.
wxString CompileErrorMessage(const wxString& stageName, const wxString& log);

// The error window's whole text: the latest build report, then, after a blank line, the
// latest message about opening or saving a file (if any).
wxString ErrorWindowText(const wxString& buildPart, const wxString& messagePart);
