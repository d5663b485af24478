#pragma once

#include "host/HostBridge.h"
#include "host/HostSignature.h"

#include <jni.h>

#include <string>
#include <vector>

/// The Android host: calls static methods of the host activity's Java class over JNI. Every local
/// reference a call makes is released before it returns; a method the class lacks (or has with
/// another signature) is reported as missing and its NoSuchMethodError cleared; a method that throws
/// is reported as failed and its exception cleared.
class JniHostBridge : public HostBridge {
public:
    /// Calls static methods of this class (a global reference is kept) in this JVM.
    JniHostBridge(JavaVM* vm, JNIEnv* env, jclass activityClass);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    HostCallStatus callVoid(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;
    Result<std::string> callString(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;
    Result<bool> callBool(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;

private:
    struct Call;
    template <typename Invoke>
    HostCallStatus invoke(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments, HostSignature::ResultType result, Invoke&& run);
    JNIEnv* environment() const;

    JavaVM* vm_;
    jclass class_;
};
