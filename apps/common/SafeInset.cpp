/*
 * Reads the edge distances from text and turns them from frame pixels into a rectangle in the
 * game's design points.
 */
#include "SafeInset.h"

#include "compose/GameApp.h"

#include <algorithm>
#include <cstdio>

std::optional<SafeInset> SafeInset::parse(const std::string& text)
{
    SafeInset inset;
    char extra = 0;
    if (std::sscanf(
            text.c_str(), "%f,%f,%f,%f%c", &inset.left, &inset.top, &inset.right, &inset.bottom, &extra)
            != 4
        || inset.left < 0 || inset.top < 0 || inset.right < 0 || inset.bottom < 0) {
        return std::nullopt;
    }
    return inset;
}

engine::Rect SafeInset::safeArea(const engine::Size& frame) const
{
    const engine::Size design = GameApp::designSizeFor(frame);
    // The design size keeps the frame's aspect ratio, so one scale fits both sides.
    const float pointsPerPixel = design.width / frame.width;
    // With a scale of 0.5, a left inset of 88 pixels starts the area at 44 points and takes 44
    // from the width. Insets wider than the frame give 0, not a negative width.
    const float width = std::max(0.0f, design.width - (left + right) * pointsPerPixel);
    const float height = std::max(0.0f, design.height - (top + bottom) * pointsPerPixel);
    return engine::Rect(left * pointsPerPixel, bottom * pointsPerPixel, width, height);
}
