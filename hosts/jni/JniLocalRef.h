#pragma once

#include <jni.h>

/// Owns one JNI local reference and deletes it when it goes, so no call leaves references behind.
template <typename T> class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref)
        : env_(env)
        , ref_(ref)
    {
    }
    ~JniLocalRef()
    {
        if (ref_) {
            env_->DeleteLocalRef(ref_);
        }
    }
    JniLocalRef(JniLocalRef&& other) noexcept
        : env_(other.env_)
        , ref_(other.ref_)
    {
        other.ref_ = nullptr;
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef& operator=(JniLocalRef&&) = delete;

    /// The reference (still owned).
    T get() const { return ref_; }

private:
    JNIEnv* env_;
    T ref_;
};
