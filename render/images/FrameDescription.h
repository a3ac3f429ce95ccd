#pragma once
// What one frame draws, as plain values, and the one way the GL view and lumora-render fill
// it in: no window and no GL here.

#include <wx/colour.h>

#include "render/core/FrameUniforms.h"
#include "render/core/Framing.h"
#include "render/core/ViewState.h"

class MaterialSource;

// Object kinds: sphere 0, cube 1, plane 2, and a quad covering the whole view.
enum BuiltInObject { kSphereObject = 0, kCubeObject = 1, kPlaneObject = 2, kScreenObject = 3 };

// Everything a frame reads, as plain values.
struct FrameDescription {
    int width = 0, height = 0;  // the viewport, in pixels
    ViewState view;
    double nearPlane = 0.03, farPlane = 150.0;
    int objectKind = kSphereObject;
    int cullMode = 0;  // 0 none, 1 back faces, 2 front faces
    bool useShader = false;
    bool textureOn = false;
    UpAxis upAxis = UpAxis::Y;  // of the model shown
    wxColour ambient, diffuse, specular;
    float parameter0 = 0, parameter1 = 0;
    FrameInputs frameInputs;
};

// The view's toggles a frame follows: the View menu's object and culling, the shader and
// texture tools.
struct FrameToggles {
    int objectKind = kSphereObject;
    int cullMode = 0;
    bool useShader = false;
    bool textureOn = false;
    UpAxis upAxis = UpAxis::Y;
};

// The shader editor's material as a frame reads it.
struct FrameMaterial {
    wxColour colours[3];  // ambient, diffuse, specular
    float parameters[2] = {0, 0};
};

// What the editor's fields hold: the colours as picked, and each parameter field's leading
// number (0 when its text does not start with one, as the field's warning says).
FrameMaterial MaterialOf(const MaterialSource& fields);

// The frame of a width x height view seen from view, clipped by the depth range of start (the
// camera the object started with, which the view keeps until the next start).
FrameDescription DescribeFrame(int width, int height, const ViewState& view, const StartView& start,
                               const FrameToggles& toggles, const FrameMaterial& material, const FrameInputs& inputs);
