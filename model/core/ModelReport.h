#pragma once
// What the user is told about an open of a model file, in the program's message area and by
// lumora-meshinfo alike: what was read and what was mended or left out, or why nothing was
// read. In the user's language where a catalogue is loaded. No line reads like a compiler's
// log line, so the error-line parser leaves them to be shown as they are.

#include <wx/string.h>

#include "model/core/MeshModel.h"
#include "model/core/ModelFile.h"

// Why the file gave nothing to draw, to follow "The model PATH was not opened: ".
wxString ModelProblemText(ModelProblem problem, const ModelReadResult& result);
// The whole sentence: "The model PATH was not opened: " and why. The window, lumora-meshinfo
// and lumora-render all say it so.
wxString ModelNotOpenedText(const wxString& path, ModelProblem problem, const ModelReadResult& result);

// For a model read: "Model read: N vertices, M polygons", with ", P points" and ", L line
// segments" after it where the model has any, then a line for each repair.
wxString ModelReadText(const ModelReadResult& result, const MeshModel& mesh);
