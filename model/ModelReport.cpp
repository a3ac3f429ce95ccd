/*
 * Turns the outcome of reading a model into text for the user. ModelProblemText gives the reason a
 * file could not be used, worded to follow a sentence about the file. ModelReadText sums up a read
 * that succeeded: counts taken from the mesh, then one line for each kind of repair that happened.
 * Every string goes through wx translation, and wxPLURAL picks the singular or plural form from
 * the count.
 */
#include "model/ModelReport.h"

#include <wx/intl.h>

wxString ModelProblemText(ModelProblem problem, const ModelReadResult& result)
{
    switch (problem) {
    case ModelProblem::NotAModel: return _("it is none of the model files Lumora reads (OBJ, POV-Ray mesh2, PLY, STL)");
    case ModelProblem::CannotOpen: return _("it cannot be opened");
    case ModelProblem::OutOfMemory: return _("it is too big for the memory left");
    case ModelProblem::Unreadable:
        // The STL wording is used only when a line number is known; an STL result without one
        // falls through to the general text below.
        if (result.unreadableLine > 0 && result.kind == ModelKind::Stl)
            return wxString::Format(
                _("it holds a word STL does not have, or a coordinate that is no number, at line %zu"),
                result.unreadableLine);
        if (result.unreadableLine > 0)
            return wxString::Format(_("its lists hold something other than plain numbers at line %zu"),
                                    result.unreadableLine);
        return _("it is not a model Lumora can read");
    case ModelProblem::NoFaces: return _("it holds no faces to draw");
    case ModelProblem::Stopped: return _("the open was cancelled");
    // None has no text and falls out of the switch to an empty string, as any value outside the
    // listed ones would.
    case ModelProblem::None: break;
    }
    return wxString();
}

namespace {

// A line that counts what was mended, in the form format (chosen for count) gives; none for
// nothing mended.
void AddCounted(wxString& text, size_t count, const wxString& format)
{
    // Zero counts add nothing, so only repairs that happened are listed. Each line starts with its
    // own line feed, so the text never ends in one. Example: a count of 2 with a plural format
    // adds "\n2 polygons dropped: ...".
    if (count > 0)
        text << "\n" << wxString::Format(format, count);
}

}  // namespace

wxString ModelReadText(const ModelReadResult& result, const MeshModel& mesh)
{
    wxString text =
        wxString::Format(_("Model read: %zu vertices, %zu polygons"), mesh.VertexCount(), mesh.PolygonCount());
    const DrawRepairs& repairs = result.repairs;
    AddCounted(text, repairs.droppedPolygons,
               wxPLURAL("%zu polygon dropped: it names vertices the file does not have",
                        "%zu polygons dropped: they name vertices the file does not have", repairs.droppedPolygons));
    if (result.normalsGenerated)
        text << "\n" << _("Normals generated: the file gives none");
    // This line is added for every STL read, whether or not normals were generated.
    if (result.kind == ModelKind::Stl)
        text << "\n" << _("Each facet has its own normal: View > Smooth normals smooths the surface");
    AddCounted(
        text, repairs.normalsGenerated,
        wxPLURAL("Normals generated for %zu polygon whose normal indices name no normal",
                 "Normals generated for %zu polygons whose normal indices name no normal", repairs.normalsGenerated));
    AddCounted(text, repairs.texCoordsReplaced,
               wxPLURAL("%zu polygon whose texture indices name no texture coordinates takes its vertices' "
                        "coordinates, or (0, 0)",
                        "%zu polygons whose texture indices name no texture coordinates take their vertices' "
                        "coordinates, or (0, 0)",
                        repairs.texCoordsReplaced));
    AddCounted(text, result.unknownMaterials,
               wxPLURAL("%zu material switch names a material no library defines: the first material is used",
                        "%zu material switches name materials no library defines: the first material is used",
                        result.unknownMaterials));
    return text;
}
