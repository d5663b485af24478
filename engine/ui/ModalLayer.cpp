/*
 * Covers the visible area with a node whose listener accepts each touch, a listener that makeModal
 * can also attach to another node.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<ModalLayer> ModalLayer::create()
{
    RefPtr<ModalLayer> layer(new ModalLayer());
    return layer->init() ? layer : nullptr;
}

bool ModalLayer::init()
{
    if (!Node::init()) {
        return false;
    }
    Director& director = Director::getInstance();
    setContentSize(director.getVisibleSize());
    setPosition(director.getVisibleOrigin());
    makeModal(this);
    return true;
}

RefPtr<TouchListener> ModalLayer::makeModal(Node* node)
{
    if (!node) {
        return nullptr;
    }
    auto listener = TouchListener::create();
    listener->setSwallowing(true);
    listener->setClaimsEverywhere(true);
    // Returning true claims the touch, and swallowing then keeps it from the listeners that come
    // later.
    listener->onTouchBegan = [](Touch&) {
        return true;
    };
    node->addTouchListener(listener);
    return listener;
}

} // namespace engine
