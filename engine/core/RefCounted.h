#pragma once

#include <cassert>
#include <cstdint>

namespace engine {

/// Base of every reference-counted engine object (nodes, actions, textures, requests).
/// The count starts at zero; RefPtr takes the first reference. The object deletes itself when the
/// last reference goes. Copying an object never copies its count.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&)
        : refCount_(0)
    {
    }
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    /// Adds one reference.
    void retain() const { ++refCount_; }

    /// Drops one reference and destroys the object when none is left.
    void release() const
    {
        assert(refCount_ > 0 && "release() without a matching retain()");
        if (--refCount_ == 0) {
            delete this;
        }
    }

    /// Number of references currently held (for tests and diagnostics).
    std::uint32_t referenceCount() const { return refCount_; }

private:
    mutable std::uint32_t refCount_ = 0;
};

} // namespace engine
