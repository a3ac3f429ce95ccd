/*
 * Builds a frame's plain values from the shader editor's fields and the view's state. MaterialOf
 * copies three colours and turns two parameter texts into numbers, and DescribeFrame copies
 * everything into one FrameDescription.
 */
#include "render/images/FrameDescription.h"

#include "render/core/ShaderText.h"
#include "render/images/MaterialSource.h"

// Asks the source only for colours 0 to 2 and texts 0 and 1, the indices it answers for;
// ParameterValue turns each text into its number.
FrameMaterial MaterialOf(const MaterialSource& fields)
{
    FrameMaterial material;
    for (int i = 0; i < 3; ++i)
        material.colours[i] = fields.GetParameterColour(i);
    for (int i = 0; i < 2; ++i)
        material.parameters[i] = ParameterValue(fields.GetParameterText(i));
    return material;
}

FrameDescription DescribeFrame(int width, int height, const ViewState& view, const StartView& start,
                               const FrameToggles& toggles, const FrameMaterial& material, const FrameInputs& inputs)
{
    FrameDescription frame;
    frame.width = width;
    frame.height = height;
    frame.view = view;
    // Only the depth range comes from start; the camera comes from view, which may have moved
    // since.
    frame.nearPlane = start.nearPlane;
    frame.farPlane = start.farPlane;
    frame.objectKind = toggles.objectKind;
    frame.cullMode = toggles.cullMode;
    frame.useShader = toggles.useShader;
    frame.textureOn = toggles.textureOn;
    frame.upAxis = toggles.upAxis;
    // Colours 0, 1 and 2 map to ambient, diffuse and specular in that order.
    frame.ambient = material.colours[0];
    frame.diffuse = material.colours[1];
    frame.specular = material.colours[2];
    frame.parameter0 = material.parameters[0];
    frame.parameter1 = material.parameters[1];
    frame.frameInputs = inputs;
    return frame;
}
