#include "model/ModelReport.h"

#include <wx/intl.h>

wxString ModelProblemText(ModelProblem problem, const ModelReadResult& result)
{
    switch (problem) {
    case ModelProblem::NotAModel: return _("it is neither an OBJ file nor a POV-Ray mesh2 file");
    case ModelProblem::CannotOpen: return _("it cannot be opened");
    case ModelProblem::OutOfMemory: return _("it is too big for the memory left");
    case ModelProblem::Unreadable:
        if (result.unreadableLine > 0)
            return wxString::Format(_("its lists hold something other than plain numbers at line %zu"),
                                    result.unreadableLine);
        return _("it is not a model Lumora can read");
    case ModelProblem::NoFaces: return _("it holds no faces to draw");
    case ModelProblem::Stopped: return _("the open was cancelled");
    case ModelProblem::None: break;
    }
    return wxString();
}

wxString ModelReadText(const ModelReadResult& result, const MeshModel& mesh)
{
    wxString text =
        wxString::Format(_("Model read: %zu vertices, %zu polygons"), mesh.VertexCount(), mesh.PolygonCount());
    const DrawRepairs& repairs = result.repairs;
    if (repairs.droppedPolygons > 0)
        text << "\n"
             << wxString::Format(wxPLURAL("%zu polygon dropped: it names vertices the file does not have",
                                          "%zu polygons dropped: they name vertices the file does not have",
                                          repairs.droppedPolygons),
                                 repairs.droppedPolygons);
    if (result.normalsGenerated)
        text << "\n" << _("Normals generated: the file gives none");
    if (repairs.normalsGenerated > 0)
        text << "\n"
             << wxString::Format(wxPLURAL("Normals generated for %zu polygon whose normal indices name no normal",
                                          "Normals generated for %zu polygons whose normal indices name no normal",
                                          repairs.normalsGenerated),
                                 repairs.normalsGenerated);
    if (repairs.texCoordsReplaced > 0)
        text << "\n"
             << wxString::Format(wxPLURAL("%zu polygon whose texture indices name no texture coordinates takes its "
                                          "vertices' coordinates, or (0, 0)",
                                          "%zu polygons whose texture indices name no texture coordinates take their "
                                          "vertices' coordinates, or (0, 0)",
                                          repairs.texCoordsReplaced),
                                 repairs.texCoordsReplaced);
    if (result.unknownMaterials > 0)
        text << "\n"
             << wxString::Format(wxPLURAL("%zu material switch names a material no library defines: the first "
                                          "material is used",
                                          "%zu material switches name materials no library defines: the first "
                                          "material is used",
                                          result.unknownMaterials),
                                 result.unknownMaterials);
    return text;
}
