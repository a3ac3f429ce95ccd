#pragma once
// Fragment texts in the gallery convention: a full-screen shader that defines
// `void mainImage(out vec4 fragColor, in vec2 fragCoord)` and no `main`, and reads the
// uniforms iTime, iTimeDelta, iFrame, iDate, iResolution and iMouse without declaring them.
// Such a text is compiled inside a small prologue and epilogue; the driver's messages are
// then mapped back to the lines of the text itself. No GL and no window here.
//
// Line numbers: the compiled source carries no #line directive, so the driver numbers the
// compiled lines, and every message of a wrapped text goes through MapToUserLines once. On
// Mesa the compiler reads `#line N` as "the next line is N+1" for desktop GLSL before 3.30
// and as "the next line is N" from 3.30 and in GLSL ES, while Mesa's preprocessor reads it
// as "the next line is N" in every version; in the default `#version 150 compatibility` no
// N puts both kinds of message on the user's lines, and other drivers have their own
// readings. Counting the lines we insert depends on the text alone.

#include <vector>

#include <wx/string.h>

#include "render/core/ShaderLog.h"

// True when the text defines (with a body) a function `mainImage` and defines no `main`, both
// at file scope. Comments and preprocessor lines are skipped; prototypes and calls are not
// definitions. Conditional compilation is not evaluated: a `main` inside `#if 0` counts.
bool IsGalleryShader(const wxString& fragmentText);

// A fragment text as it is compiled, and where its lines went. The compiled source is, in
// order: our own `#version 150 compatibility` line (`#version 300 es` where the options ask
// for it) when the text does not start with a #version (versionLines = 1); the text's first headLines lines (its
// #version and the #extension lines that must precede all code, with the comments and directives among them);
// prologueLines lines of declarations; Common's text; the rest of the text; a line ending if the text lacks a final
// one; and `main`, which calls mainImage with gl_FragCoord.xy.
//
// The prologue declares precision highp float and int for GLSL ES, then each gallery
// uniform the text does not declare at file scope itself, then the colour output
// `out vec4 lumoraFragColor;` where the language has user-declared outputs (desktop GLSL
// 1.30 and later, GLSL ES 3.00 and later, compatibility profiles included: one rule for
// every version rather than the deprecated gl_FragColor, which core and ES 3 profiles lack).
// Desktop GLSL 1.10 and 1.20 and GLSL ES 1.00 have no such outputs; main passes
// gl_FragColor there.
//
// The prologue also declares the inputs every pass has, as the text does not:
// `uniform sampler2D iChannel0;` ... iChannel3, `uniform vec3 iChannelResolution[4];` and
// `uniform float iChannelTime[4];`. A Common text, when there is one, follows the prologue,
// its lines counted apart (commonLines), so a message in it names Common's own line.
struct GallerySource {
    wxString source;        // the text handed to the compiler
    bool wrapped = false;   // false: source is the text unchanged, lines map to themselves
    bool es = false;        // compiled as GLSL ES (its own #version says so, or ours does)
    int versionLines = 0;   // compiled lines before the text's first line
    int headLines = 0;      // the text's lines kept ahead of the prologue
    int prologueLines = 0;  // compiled lines between those and Common (or the rest of the text)
    int commonLines = 0;    // Common's lines, between the prologue and the rest of the text
    int userLines = 0;      // lines of the text; a final line ending starts no new line
};

struct GalleryOptions {
    // A text without its own #version is compiled as GLSL ES 3.00, as the gallery compiles
    // it; false (a driver without ES 3.00) keeps `#version 150 compatibility`.
    bool es3 = false;
    // Put in front of the text, after the prologue: the Common pass's text.
    wxString common;
};

// The text wrapped as above when IsGalleryShader holds; otherwise the text unchanged, so a
// caller may hand any fragment text through it.
GallerySource WrapGalleryShader(const wxString& fragmentText, const GalleryOptions& options = {});

// The vertex stage that draws a wrapped text over the whole view, in its language: it passes
// generic attribute 0, which the caller binds to the name `lumoraCorner` before linking, on as
// the position.
wxString GalleryVertexStage(const GallerySource& fragment);

// The line of the text that compiled line compiledLine (1-based, as the driver counts in
// source) came from; 0 for a line of the prologue, of Common or of main, and for 0 itself.
int UserLine(const GallerySource& source, int compiledLine);
// The line of Common that compiled line compiledLine came from; 0 for any other line.
int CommonLine(const GallerySource& source, int compiledLine);

// The messages of a compile log of source.source with their lines given as UserLine gives
// them; a message whose line maps to 0 loses its column too, as a LogMessage without a line
// has none. Apply once, to the driver's own numbers.
std::vector<LogMessage> MapToUserLines(const GallerySource& source, std::vector<LogMessage> messages);

// The compile log of source.source with each message's line number rewritten as UserLine
// gives it (0 for a line of the prologue or of main), so the error window shows, and its
// line jump follows, the text's own lines. Lines that name no place are kept as they are.
wxString MapLogToUserLines(const GallerySource& source, const wxString& log);

// The same log cut in two: the lines of messages in Common, with Common's line numbers, and
// every other line, as MapLogToUserLines gives them.
struct SplitLog {
    wxString text;
    wxString common;
};
SplitLog SplitLogByText(const GallerySource& source, const wxString& log);
