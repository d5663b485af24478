/*
 * Lays out pages of the view's size in a row or a column inside the scroll container and ends a
 * drag with a glide to one whole page. Layout and glides both take their positions from
 * containerPositionOfPage. current_ changes as a glide starts, so it names the page being headed
 * for.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTurnShare = 1.0f / 6.0f;
constexpr float kSettleSeconds = 0.3f;

} // namespace

RefPtr<PageView> PageView::create(const Size& viewSize, Direction direction)
{
    RefPtr<PageView> view(new PageView());
    // Pages run along one axis, so Both falls back to Vertical.
    if (!view->initScrollView(
            viewSize, direction == Direction::Horizontal ? direction : Direction::Vertical)) {
        return nullptr;
    }
    return view;
}

void PageView::appendPage(const RefPtr<Node>& page)
{
    if (!page || page->getParent()) {
        return;
    }
    pages_.push_back(page);
    addContent(page);
    relayoutPages();
}

void PageView::clearPages()
{
    for (auto& page : pages_) {
        page->removeFromParent();
    }
    pages_.clear();
    current_ = 0;
    relayoutPages();
}

Vec2 PageView::containerPositionOfPage(std::size_t index) const
{
    Size view = getContentSize();
    float n = static_cast<float>(pages_.size());
    float i = static_cast<float>(index);
    if (getDirection() == Direction::Horizontal) {
        return { -i * view.width, 0 };
    }
    // Page 0 is at the top while y grows upwards: with 3 pages 100 high, page 0 needs y -200 and
    // page 2 needs y 0.
    return { 0, -(n - 1 - i) * view.height };
}

void PageView::relayoutPages()
{
    Size view = getContentSize();
    float n = static_cast<float>(std::max<std::size_t>(1, pages_.size()));
    bool horizontal = getDirection() == Direction::Horizontal;
    setContainerSize(horizontal ? Size(view.width * n, view.height) : Size(view.width, view.height * n));
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Vec2 corner = -containerPositionOfPage(i);
        pages_[i]->setPosition(corner + pages_[i]->getAnchorInPoints());
    }
    // Resizing the container has moved it to its top-left, so the current page must be shown
    // again. With no pages the vertical formula gives one view height, which the clamp brings back
    // to 0.
    showPosition(containerPositionOfPage(current_));
}

void PageView::glideToPage(std::size_t index, float seconds)
{
    if (pages_.empty()) {
        return;
    }
    current_ = std::min(index, pages_.size() - 1);
    glideToPosition(containerPositionOfPage(current_), seconds);
}

std::size_t PageView::nearestPage() const
{
    Size view = getContentSize();
    Vec2 at = getContainerPosition();
    float n = static_cast<float>(pages_.size());
    // The inverse of containerPositionOfPage: with 3 pages 100 high, y -130 gives 2 - 1.3 = 0.7,
    // which rounds to page 1.
    float page = getDirection() == Direction::Horizontal ? -at.x / view.width : n - 1 + at.y / view.height;
    return static_cast<std::size_t>(std::clamp(std::lround(page), 0L, static_cast<long>(pages_.size()) - 1));
}

void PageView::onDragEnded(const Vec2& totalDrag)
{
    // nearestPage needs at least one page, or its clamp would have an upper bound of -1.
    if (pages_.empty()) {
        return;
    }
    bool horizontal = getDirection() == Direction::Horizontal;
    Size view = getContentSize();
    // A finger moving up (or left) brings the next page in.
    float drag = horizontal ? -totalDrag.x : totalDrag.y;
    float pageLength = horizontal ? view.width : view.height;
    std::size_t target = nearestPage();
    // Counted from current_, so even a long swipe turns one page; at the first or last page an
    // outward swipe settles back.
    if (std::fabs(drag) > pageLength * kTurnShare) {
        if (drag > 0 && current_ + 1 < pages_.size()) {
            target = current_ + 1;
        } else if (drag < 0 && current_ > 0) {
            target = current_ - 1;
        } else {
            target = current_;
        }
    }
    bool turned = target != current_;
    glideToPage(target, kSettleSeconds);
    if (turned && onPageTurn_) {
        // The callback may drop the last other reference to this view.
        RefPtr<Node> keepAlive(this);
        onPageTurn_(*this);
    }
}

} // namespace engine
