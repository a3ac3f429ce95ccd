/*
 * Turns read results into the texts the user is shown: why a model was not opened, and what a read
 * model holds and what was mended or left out. ModelProblemText gives a phrase that
 * ModelNotOpenedText places after a colon. ModelReadText starts from the counts and adds one line
 * per nonzero repair or note through AddCounted and AddGltfLeftOut. Plural forms are chosen by
 * count through wxPLURAL, and the texts go through translation.
 */
#include "model/core/ModelReport.h"

#include <wx/intl.h>

namespace {

// Names as a list for a sentence: "a, b, c".
wxString NameList(const std::vector<std::string>& names)
{
    // The first name gets no separator because the list is still empty: {"a", "b"} gives "a, b",
    // and no names give an empty string.
    wxString list;
    for (const std::string& name : names)
        list << (list.empty() ? "" : ", ") << wxString::FromUTF8(name);
    return list;
}

}  // namespace

wxString ModelProblemText(ModelProblem problem, const ModelReadResult& result)
{
    // Each phrase starts in lower case and has no full stop, since it is placed after a colon in a
    // sentence; None gives an empty string.
    switch (problem) {
    case ModelProblem::NotAModel:
        return _("it is none of the model files Lumora reads (OBJ, POV-Ray mesh2, PLY, STL, glTF)");
    case ModelProblem::CannotOpen: return _("it cannot be opened");
    case ModelProblem::OutOfMemory: return _("it is too big for the memory left");
    case ModelProblem::Unreadable:
        // The line number is tried before the glTF fields. STL gets its own wording because what
        // stops it there may be a word as well as a number.
        if (result.unreadableLine > 0 && result.kind == ModelKind::Stl)
            return wxString::Format(
                _("it holds a word STL does not have, or a coordinate that is no number, at line %zu"),
                result.unreadableLine);
        if (result.unreadableLine > 0)
            return wxString::Format(_("its lists hold something other than plain numbers at line %zu"),
                                    result.unreadableLine);
        // The singular or plural form is chosen by how many extensions there are, and all of them
        // are named in one list.
        if (!result.gltfUnreadExtensions.empty())
            return wxString::Format(wxPLURAL("it requires the glTF extension %s, which Lumora does not read",
                                             "it requires the glTF extensions %s, which Lumora does not read",
                                             result.gltfUnreadExtensions.size()),
                                    NameList(result.gltfUnreadExtensions));
        if (result.gltfNotJson)
            return wxString::Format(_("it is not JSON: the parse stops at byte %zu of the file"),
                                    result.gltfJsonStopsAt);
        // Only the error's first line is kept; with no newline, find gives npos and substr keeps
        // the whole text.
        if (!result.readerError.empty()) {
            // tinygltf's words, in English: its first line says what it met.
            const std::string& error = result.readerError;
            return wxString::Format(_("it is not a glTF file Lumora can read: %s"),
                                    wxString::FromUTF8(error.substr(0, error.find('\n'))));
        }
        // The fallback when the result gives no detail on why the file could not be read.
        return _("it is not a model Lumora can read");
    case ModelProblem::NoFaces: return _("it holds no faces to draw");
    case ModelProblem::Stopped: return _("the open was cancelled");
    case ModelProblem::None: break;
    }
    return wxString();
}

namespace {

// A line that counts what was mended, in the form format (chosen for count) gives; none for
// nothing mended.
void AddCounted(wxString& text, size_t count, const wxString& format)
{
    // format takes the count once, as its only argument; a count of 0 leaves text as it was.
    if (count > 0)
        text << "\n" << wxString::Format(format, count);
}

// What a glTF file holds that is not drawn.
void AddGltfLeftOut(wxString& text, const GltfLeftOut& leftOut)
{
    // Each kind of left-out content adds its own line in this fixed order, and only when its count
    // is above 0.
    AddCounted(text, leftOut.otherModes,
               wxPLURAL("%zu primitive left out: its mode is none that glTF defines",
                        "%zu primitives left out: their mode is none that glTF defines", leftOut.otherModes));
    AddCounted(text, leftOut.badPrimitives,
               wxPLURAL("%zu primitive left out: its data is missing or lies outside its buffers",
                        "%zu primitives left out: their data is missing or lies outside their buffers",
                        leftOut.badPrimitives));
    AddCounted(text, leftOut.skins,
               wxPLURAL("%zu skinned node drawn in its rest pose: skins are not applied",
                        "%zu skinned nodes drawn in their rest pose: skins are not applied", leftOut.skins));
    AddCounted(text, leftOut.morphTargets,
               wxPLURAL("%zu primitive drawn without its morph targets",
                        "%zu primitives drawn without their morph targets", leftOut.morphTargets));
    AddCounted(text, leftOut.normalsGenerated,
               wxPLURAL("Normals generated for %zu primitive that gives none",
                        "Normals generated for %zu primitives that give none", leftOut.normalsGenerated));
    AddCounted(text, leftOut.images,
               wxPLURAL("%zu base colour texture left out: its image cannot be reached",
                        "%zu base colour textures left out: their images cannot be reached", leftOut.images));
    // Missing images are named rather than counted, so this uses NameList instead of AddCounted.
    if (!leftOut.missingImages.empty())
        text << "\n"
             << wxString::Format(wxPLURAL("Texture image not found, the model is drawn without it: %s",
                                          "Texture images not found, the model is drawn without them: %s",
                                          leftOut.missingImages.size()),
                                 NameList(leftOut.missingImages));
}

}  // namespace

wxString ModelNotOpenedText(const wxString& path, ModelProblem problem, const ModelReadResult& result)
{
    // The path goes in as given, and the problem phrase completes the sentence before its full
    // stop.
    return wxString::Format(_("The model %s was not opened: %s."), path, ModelProblemText(problem, result));
}

wxString ModelReadText(const ModelReadResult& result, const MeshModel& mesh)
{
    // The first line always names vertices and polygons; everything after it is added only when
    // present.
    const size_t vertices = mesh.VertexCount(), polygons = mesh.PolygonCount();
    wxString text = wxString::Format(_("Model read: %s, %s"),
                                     wxString::Format(wxPLURAL("%zu vertex", "%zu vertices", vertices), vertices),
                                     wxString::Format(wxPLURAL("%zu polygon", "%zu polygons", polygons), polygons));
    // Named only where the file has them, so a model of polygons is told as it always was.
    const size_t points = mesh.PointCount(), lines = mesh.LineSegmentCount();
    // TRANSLATORS: a count added to the list of what a model holds
    const auto addCount = [&text](const wxString& count) { text = wxString::Format(_("%s, %s"), text, count); };
    if (points > 0)
        addCount(wxString::Format(wxPLURAL("%zu point", "%zu points", points), points));
    if (lines > 0)
        addCount(wxString::Format(wxPLURAL("%zu line segment", "%zu line segments", lines), lines));
    const DrawRepairs& repairs = result.repairs;
    AddCounted(text, repairs.droppedPolygons,
               wxPLURAL("%zu polygon dropped: it names vertices the file does not have",
                        "%zu polygons dropped: they name vertices the file does not have", repairs.droppedPolygons));
    AddCounted(text, repairs.droppedPoints,
               wxPLURAL("%zu point dropped: it names a vertex the file does not have",
                        "%zu points dropped: they name vertices the file does not have", repairs.droppedPoints));
    AddCounted(text, repairs.droppedLines,
               wxPLURAL("%zu line segment dropped: it names vertices the file does not have",
                        "%zu line segments dropped: they name vertices the file does not have", repairs.droppedLines));
    // This is the file-wide flag, set when the reader made normals for the whole model; the
    // per-polygon count from the repairs follows below.
    if (result.normalsGenerated)
        text << "\n" << _("Normals generated: the file gives none");
    // Added for every STL model, whatever it holds.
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
    // Two numbers go into this format, the count and the first line, so AddCounted, which passes
    // only one, cannot be used here.
    if (result.unknownHeaderLines > 0)
        text << "\n"
             << wxString::Format(wxPLURAL("%zu header line passed over: no PLY keyword starts it (line %zu)",
                                          "%zu header lines passed over: no PLY keyword starts them (the first at "
                                          "line %zu)",
                                          result.unknownHeaderLines),
                                 result.unknownHeaderLines, result.firstUnknownHeaderLine);
    // The line says the first material is used for such switches.
    AddCounted(text, result.unknownMaterials,
               wxPLURAL("%zu material switch names a material no library defines: the first material is used",
                        "%zu material switches name materials no library defines: the first material is used",
                        result.unknownMaterials));
    // The glTF lines come last and add only the counts that are above 0.
    AddGltfLeftOut(text, result.gltfLeftOut);
    return text;
}
