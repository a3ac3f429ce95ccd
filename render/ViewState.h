#pragma once
// The camera frame. forward, up and side stay orthonormal, with side = forward x up.

#include "render/ShapeGeometry.h"

struct ViewState {
    Vec3d eye{0, 0, 5};
    Vec3d forward{0, 0, -1};
    Vec3d up{0, 1, 0};
    Vec3d side{1, 0, 0};
    Vec3d target{0, 0, 0};
};
