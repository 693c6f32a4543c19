#pragma once

#include "scene/DepthPicture.h"
#include "scene/Mesh.h"
#include "scene/ModelView.h"

namespace miragedots::scene {

// What a model's picture is made at.
struct RenderRequest {
    ModelView view;
    int width = 1024;
    int height = 768;
    // A frame of a turntable: the model, turned by the view, turns a
    // further `turn` degrees about the picture's vertical axis through the
    // middle of its box. Every frame is fitted alike, to the box that holds
    // the model at every turn (a cylinder about that axis), so the model
    // keeps its size and place from frame to frame.
    bool turntable = false;
    double turn = 0;
};

// The model's depth as the camera sees it: its turned bounding box fitted
// into the picture with a margin of 5 % of the shorter side (proportions
// kept, box centred), each pixel the nearest surface. Depth is in pixels
// of the picture, 0 at the back of the fitted box and growing towards the
// viewer (under the perspective camera, pixels at the box's middle); the
// box's front is `fullHigh`. Triangles with non-finite vertices or
// indices past the vertices are left out. Same model and request, same
// floats, on every machine.
DepthPicture RenderModel(const Mesh& mesh, const RenderRequest& request);

// The picture's fullHigh without drawing it: the depth in pixels the
// fitted box spans (0 for a model with no usable triangle).
float FittedDepthSpan(const Mesh& mesh, const RenderRequest& request);

}  // namespace miragedots::scene
