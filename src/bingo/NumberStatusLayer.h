#pragma once

#include "engine/core/Size.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Label.h"

#include <vector>

/// The round's called-numbers panel: the 75 numbers in five columns B I N G O, each lit up when it
/// is called. It only displays; the round tells it what was called.
class NumberStatusLayer : public engine::ColorLayer {
public:
    /// The panel at this size (positioned at its centre); null when the layer cannot be set up.
    static engine::RefPtr<NumberStatusLayer> create(const engine::Size& size);

    /// Lights up the label of a number from 1 to 75; any other number changes nothing.
    void markCalledNumber(int number);

    /// The label of number n is entry n − 1.
    const std::vector<engine::RefPtr<engine::Label>>& getNumberLabels() const { return labels_; }

protected:
    NumberStatusLayer() = default;

private:
    bool initPanel(const engine::Size& size);

    std::vector<engine::RefPtr<engine::Label>> labels_;
};
