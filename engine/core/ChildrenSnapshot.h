#pragma once

#include "engine/core/RefPtr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

/// A node's children as they were when a walk over them began. A child's stage hook may add or remove
/// children, so the walk must not run over the live list. Up to 16 are held in place, so entering or
/// leaving a small subtree (a list row added in the middle of a round) allocates nothing.
template <class Child> class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<RefPtr<Child>>& children)
        : count_(children.size())
    {
        if (count_ <= kInPlace) {
            std::copy(children.begin(), children.end(), inPlace_.begin());
        } else {
            spilled_ = children;
        }
    }

    const RefPtr<Child>* begin() const { return count_ <= kInPlace ? inPlace_.data() : spilled_.data(); }
    const RefPtr<Child>* end() const { return begin() + count_; }

private:
    static constexpr std::size_t kInPlace = 16;
    std::size_t count_;
    std::array<RefPtr<Child>, kInPlace> inPlace_;
    std::vector<RefPtr<Child>> spilled_;
};

} // namespace engine
