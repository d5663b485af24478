#pragma once

#include "engine/core/Node.h"
#include "engine/render/PictureSource.h"

#include <string>

namespace engine {

/// A plain container of a given size with an optional background picture centred in it (list rows,
/// panels). As a 9-slice the background stretches to the layout's size.
class Layout : public Node {
public:
    /// An empty layout of this size (anchor at the lower left).
    static RefPtr<Layout> create(const Size& size = Size());

    /// Sets the background picture (empty name: none).
    void setBackgroundPicture(const std::string& name, PictureSource source = PictureSource::File);
    /// Draws the background as a 9-slice with this centre slice, stretched to the size.
    void setBackgroundNineSlice(bool enabled, const Rect& centreSlice = Rect());
    /// The background node, or null.
    Node* getBackground() const { return background_.get(); }

    void setContentSize(const Size& size) override;

protected:
    Layout() = default;

private:
    void rebuildBackground();
    void placeBackground();

    std::string backgroundName_;
    PictureSource source_ = PictureSource::File;
    bool nineSlice_ = false;
    Rect centreSlice_;
    RefPtr<Node> background_;
};

} // namespace engine
