#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<ListView> ListView::create(const Size& viewSize)
{
    RefPtr<ListView> list(new ListView());
    return list->initScrollView(viewSize, Direction::Vertical) ? list : nullptr;
}

void ListView::appendItem(const RefPtr<Node>& item)
{
    if (!item || item->getParent()) {
        return;
    }
    items_.push_back(item);
    addContent(item);
    relayoutItems();
}

void ListView::reserveItems(std::size_t count)
{
    items_.reserve(count);
    // The container may hold content beside the rows.
    getContainer()->reserveChildren(getContainer()->getChildCount() - items_.size() + count);
}

void ListView::removeItem(std::size_t index)
{
    if (index >= items_.size()) {
        return;
    }
    items_[index]->removeFromParent();
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    relayoutItems();
}

void ListView::clearItems()
{
    for (auto& item : items_) {
        item->removeFromParent();
    }
    items_.clear();
    relayoutItems();
}

void ListView::setItemSpacing(float margin)
{
    margin_ = margin;
    relayoutItems();
}

void ListView::setItemAlignment(ItemAlignment alignment)
{
    itemAlignment_ = alignment;
    relayoutItems();
}

void ListView::relayoutItems()
{
    float total = 0;
    for (const auto& item : items_) {
        total += std::fabs(item->getContentSize().height * item->getScaleY());
    }
    total += margin_ * static_cast<float>(items_.empty() ? 0 : items_.size() - 1);

    // Keep the same content at the top of the view while the container grows or shrinks.
    Size view = getContentSize();
    float oldHeight = getContainerSize().height;
    Vec2 oldPosition = getContainerPosition();
    setContainerSize(Size(view.width, std::max(view.height, total)));
    float newHeight = getContainerSize().height;
    setContainerPosition(clampPosition(oldPosition - Vec2(0, newHeight - oldHeight)));

    // Only the list's own sized rows, in their order, may be searched by halving: content added
    // beside them, or a row without a size (a holder that may draw anywhere), is tested one by one.
    bool stacked = getContainer()->getChildren().size() == items_.size();
    float top = newHeight;
    for (const auto& item : items_) {
        Size size = item->getContentSize();
        float w = std::fabs(size.width * item->getScaleX());
        float h = std::fabs(size.height * item->getScaleY());
        float left = itemAlignment_ == ItemAlignment::Left ? 0
            : itemAlignment_ == ItemAlignment::Center      ? (view.width - w) / 2
                                                           : view.width - w;
        const Vec2& anchor = item->getAnchor();
        item->setPosition(left + anchor.x * w, top - h + anchor.y * h);
        top -= h + margin_;
        stacked = stacked && w > 0 && h > 0;
    }
    setContentStackedDown(stacked && margin_ >= 0);
}

} // namespace engine
