#pragma once

#include "Manifest.h"

#include <functional>
#include <string>

// Signed distances of the manifest's shapes: negative inside, positive outside, in pixels.
namespace assetgen::shapes {

/// A distance sample: `distance` to the outline, `shade` 0..1 down the shape (for gradients).
struct Sample {
    float distance = 1.0f;
    float shade = 0.0f;
};

/// A shape's distance function over points relative to the centre of its rectangle.
using Field = std::function<Sample(float x, float y)>;

/// The distance function of a layer's shape in a rectangle of w x h pixels; empty for an unknown shape.
Field fieldFor(const Layer& layer, float w, float h);

/// True when `name` is a shape `fieldFor` knows, or one drawn another way ("text", "none", "spinner").
bool isKnownShape(const std::string& name);

} // namespace assetgen::shapes
