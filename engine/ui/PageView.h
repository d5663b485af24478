#pragma once

#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine {

/// A scroll view that rests on whole pages, each the size of the view: vertical pages run from the top
/// down, horizontal ones from left to right. A swipe of more than a sixth of a page turns one page that
/// way; a shorter one settles on the nearest page. A swipe that changes the page calls the page-turn
/// callback; glideToPage does not.
class PageView : public ScrollView {
public:
    /// An empty page view of this size.
    static RefPtr<PageView> create(const Size& viewSize, Direction direction = Direction::Vertical);

    /// Appends a page (its lower-left corner goes to the page's corner).
    void appendPage(const RefPtr<Node>& page);
    /// Removes every page.
    void clearPages();
    std::size_t getPageCount() const { return pages_.size(); }
    Node* pageAt(std::size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    /// The page at rest now, or the one being scrolled to.
    std::size_t getCurrentPage() const { return current_; }
    /// Scrolls to a page over `seconds` (0: at once); out-of-range indexes go to the last page.
    void glideToPage(std::size_t index, float seconds = 0.3f);
    /// Shows a page at once.
    void showPage(std::size_t index) { glideToPage(index, 0); }
    /// Called when a swipe has turned the page.
    void setPageTurnCallback(std::function<void(PageView&)> callback) { onPageTurn_ = std::move(callback); }
    /// The container position that shows a page.
    Vec2 containerPositionOfPage(std::size_t index) const;

protected:
    PageView() = default;
    void onDragEnded(const Vec2& totalDrag) override;

private:
    void relayoutPages();
    std::size_t nearestPage() const;

    std::vector<RefPtr<Node>> pages_;
    std::size_t current_ = 0;
    std::function<void(PageView&)> onPageTurn_;
};

} // namespace engine
