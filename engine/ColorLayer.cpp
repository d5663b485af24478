/*
 * Fills a node's content rectangle with one colour. The RGBA given at creation is split into the
 * node's colour and opacity, so later tints, fades and parent cascades reach the fill through the
 * displayed values passed to draw.
 */
#include "engine/ColorLayer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Color4B color)
{
    const Size& size = Director::getInstance().getWinSize();
    return create(color, size.width, size.height);
}

RefPtr<ColorLayer> ColorLayer::create(Color4B color, float width, float height)
{
    RefPtr<ColorLayer> layer(new ColorLayer());
    if (!layer->init()) {
        return nullptr;
    }
    layer->setContentSize(Size(width, height));
    layer->setColor(Color3B(color.r, color.g, color.b));
    layer->setOpacity(color.a);
    return layer;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity,
    const Color3B& displayedColor)
{
    // A fully transparent layer sends nothing to the renderer.
    if (displayedOpacity > 0) {
        renderer.fillRect(
            nodeToWorld, Rect(Vec2(), getContentSize()), Color4B(displayedColor, displayedOpacity));
    }
}

} // namespace engine
