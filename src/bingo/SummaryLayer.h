#pragma once

#include "engine/render/ColorLayer.h"

#include <functional>
#include <string>

/// The round summary: a dim window-sized layer (it lets touches through) with a panel showing the
/// bingos won as yellow stars and a number, the best place reached with its suffix, and "Continue",
/// which calls the completion callback and removes the layer. Shown by the round when the player won
/// at least one bingo.
class SummaryLayer : public engine::ColorLayer {
public:
    /// Builds the summary; `flag` is not used. Null when the layer cannot be set up.
    static engine::RefPtr<SummaryLayer> create(
        std::function<void()> callback, int place, int count, bool flag);

    /// The suffix of a place by its last decimal digit: "ST", "ND", "RD", else "TH".
    static std::string placeSuffix(int place);

    /// The place shown on the badge.
    int getPlace() const { return place_; }

private:
    SummaryLayer() = default;
    bool init(std::function<void()> callback, int place, int count, bool flag);
    void addStars(engine::Node& panel, int count);
    void addPlaceBadge(engine::Node& panel);
    void addContinue(engine::Node& panel);

    std::function<void()> callback_;
    int place_ = 0;
};
