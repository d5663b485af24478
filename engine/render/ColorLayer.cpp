/*
 * Builds a node that paints its own content rectangle in one colour. The creation colour is split
 * into the node's colour and opacity, and draw joins the effective values passed to it again, so
 * later changes to the node take effect without touching the layer.
 */
#include "engine/render/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Rgba color)
{
    const Size& size = Director::getInstance().getWindowSize();
    return create(color, size.width, size.height);
}

RefPtr<ColorLayer> ColorLayer::create(Rgba color, float width, float height)
{
    RefPtr<ColorLayer> layer(new ColorLayer());
    if (!layer->init()) {
        return nullptr;
    }
    layer->setContentSize(Size(width, height));
    layer->setColor(Rgb(color.r, color.g, color.b));
    layer->setOpacity(color.a);
    return layer;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
    const Rgb& effectiveColor)
{
    // A fully transparent layer submits no rectangle. Otherwise the rectangle starts at the node's
    // own origin, and nodeToWorld places it.
    if (effectiveOpacity > 0) {
        renderer.fillRect(
            nodeToWorld, Rect(Vec2(), getContentSize()), Rgba(effectiveColor, effectiveOpacity));
    }
}

} // namespace engine
