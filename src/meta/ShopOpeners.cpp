/*
 * Hands the status panel and the round their ways into the shop.
 */
#include "meta/ShopOpeners.h"

#include "bingo/GameScene.h"
#include "meta/ShopLayer.h"

#include <utility>

void ShopOpeners::install()
{
    ShopLayer::installStatusPanelOpener();
    // Works on a copy of the current links, so replacing openShop alone leaves the others as they
    // were.
    GameSceneLinks links = GameScene::links();
    links.openShop = [](GameScene& round, int tab, std::function<void()> onClose) {
        ShopLayer::open(
            round, static_cast<ShopTab>(tab),
            [onClose = std::move(onClose)](engine::Node*) {
                if (onClose) {
                    onClose();
                }
            },
            Common::kPopupZOrder);
    };
    GameScene::setLinks(std::move(links));
}
