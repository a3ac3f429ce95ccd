/*
 * Builds the error window's text from a BuildReport and joins it with the latest file message,
 * giving each message lines of its own.
 */
#include "render/core/BuildReport.h"

namespace {

// Keeps each message on lines of its own, whether or not the driver ended its log with one.
void AppendBlock(wxString& text, const wxString& block)
{
    // An empty text gets no leading line feed; "a" then "b" gives "a\nb", and so does "a\n" then
    // "b".
    if (!text.empty() && !text.EndsWith("\n"))
        text += "\n";
    text += block;
}

}  // namespace

wxString CompileErrorMessage(const wxString& stageName, const wxString& log)
{
    return "Compile error in " + stageName + "\n" + log;
}

wxString BuildReport::Text() const
{
    wxString text;
    for (const wxString& message : compileErrors)
        AppendBlock(text, message);
    if (!linked)
        AppendBlock(text, "Linking error in Link\n" + linkLog);
    else if (compileErrors.empty())
        text = kBuildSucceeded;
    for (const wxString& warning : warnings)
        AppendBlock(text, warning);
    return text;
}

wxString BuildReport::LinkBoxText() const
{
    wxString text = "Linking error in Link\n";
    if (!compileErrors.empty())
        AppendBlock(text, compileErrors.front());
    return text;
}

wxString ErrorWindowText(const wxString& buildPart, const wxString& messagePart)
{
    if (messagePart.empty())
        return buildPart;
    wxString text = buildPart;
    // Trailing line feeds are stripped so that exactly one blank line separates the two parts:
    // "Linked\n\n" and "Saved" give "Linked\n\nSaved".
    while (text.EndsWith("\n"))
        text.RemoveLast();
    return text + "\n\n" + messagePart;
}
