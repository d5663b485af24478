#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

/// A vertical scroll view that stacks its items from the top down, oldest first (winner rows, inbox
/// entries). The container grows with the items; the part in view stays where it was when items come.
class ListView : public ScrollView {
public:
    /// Horizontal placement of the items.
    enum class ItemAlignment { Left, Center, Right };

    /// An empty list of this view size.
    static RefPtr<ListView> create(const Size& viewSize);

    /// Appends an item under the others.
    void appendItem(const RefPtr<Node>& item);
    /// Removes the item at `index` (nothing when out of range).
    void removeItem(std::size_t index);
    /// Removes every item.
    void clearItems();
    /// Number of items.
    std::size_t getItemCount() const { return items_.size(); }
    /// Makes room for `count` rows, so that appending them up to that count allocates nothing.
    void reserveItems(std::size_t count);
    /// The item at `index`, or null.
    Node* itemAt(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    /// Space between items in points.
    void setItemSpacing(float margin);
    float getItemSpacing() const { return margin_; }
    void setItemAlignment(ItemAlignment alignment);

    /// Lays the items out again (after an item changed its size).
    void relayoutItems();

protected:
    ListView() = default;

private:
    std::vector<RefPtr<Node>> items_;
    float margin_ = 0;
    ItemAlignment itemAlignment_ = ItemAlignment::Left;
};

} // namespace engine
