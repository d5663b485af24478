#pragma once

#include "engine/core/RefCounted.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

/// Owning smart pointer for RefCounted objects: copying adds a reference, destruction drops one.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) { }
    /// Takes a new reference to a raw object (which may already be owned elsewhere).
    explicit RefPtr(T* object)
        : ptr_(object)
    {
        retain();
    }
    RefPtr(const RefPtr& other)
        : ptr_(other.ptr_)
    {
        retain();
    }
    RefPtr(RefPtr&& other) noexcept
        : ptr_(std::exchange(other.ptr_, nullptr))
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other)
        : ptr_(other.get())
    {
        retain();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& other) noexcept
        : ptr_(other.leak())
    {
    }
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    /// Drops the reference held (if any).
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

    /// Gives up ownership without releasing; the caller now holds the reference.
    T* leak() { return std::exchange(ptr_, nullptr); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.ptr_ == nullptr; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.ptr_ == b; }

private:
    void retain() const
    {
        if (ptr_) {
            ptr_->retain();
        }
    }
    void releasePtr()
    {
        if (ptr_) {
            std::exchange(ptr_, nullptr)->release();
        }
    }

    T* ptr_ = nullptr;
};

/// Creates a T and returns the first reference to it.
template <typename T, typename... Args> RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

/// Downcast that keeps a reference; null when the object is not a U.
template <typename U, typename T> RefPtr<U> refCast(const RefPtr<T>& p)
{
    return RefPtr<U>(dynamic_cast<U*>(p.get()));
}

} // namespace engine

template <typename T> struct std::hash<engine::RefPtr<T>> {
    std::size_t operator()(const engine::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
