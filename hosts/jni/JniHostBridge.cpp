/*
 * Turns host calls given as a method name, a JNI signature and a list of arguments into static
 * Java calls. The three public calls share invoke, which checks the arguments, finds the thread's
 * environment and the method, converts the arguments, and runs a small lambda holding the one JNI
 * call that differs by result type. Java exceptions are cleared here and come back as a status.
 */
#include "hosts/jni/JniHostBridge.h"

#include "engine/core/Log.h"
#include "host/HostSignature.h"
#include "hosts/jni/JniLocalRef.h"
#include "hosts/jni/JniString.h"

// The Java side of one call: its arguments as jvalues and the strings made for them.
struct JniHostBridge::Call {
    std::vector<jvalue> values;
    std::vector<JniLocalRef<jstring>> strings;

    // False when a string could not be made.
    bool prepare(JNIEnv* env, const std::vector<HostArgument>& arguments)
    {
        // Reserving first means that adding a reference never reallocates the vector while a new
        // Java string is waiting for its owner.
        strings.reserve(arguments.size());
        for (const HostArgument& argument : arguments) {
            jvalue value {};
            if (const auto* number = std::get_if<std::int32_t>(&argument)) {
                value.i = *number;
            } else if (const auto* wide = std::get_if<std::int64_t>(&argument)) {
                value.j = *wide;
            } else {
                strings.emplace_back(env, JniString::newString(env, std::get<std::string>(argument)));
                if (!strings.back().get()) {
                    return false;
                }
                // The jvalue holds a bare copy of the handle while strings keeps ownership, so the
                // Call must live until the Java method has returned.
                value.l = strings.back().get();
            }
            values.push_back(value);
        }
        return true;
    }
};

// The class passed in may be a local reference, valid only in its own thread and native call; the
// global one can be used from later calls and other threads. It is null if the JVM could not make
// it, which invoke and the destructor check.
JniHostBridge::JniHostBridge(JavaVM* vm, JNIEnv* env, jclass activityClass)
    : vm_(vm)
    , class_(static_cast<jclass>(env->NewGlobalRef(activityClass)))
{
}

JniHostBridge::~JniHostBridge()
{
    if (JNIEnv* env = environment(); env && class_) {
        env->DeleteGlobalRef(class_);
    }
}

// A JNIEnv belongs to one thread, so it is looked up for each call and must not be stored. Null
// means that the JVM refused to give one or to attach the thread.
JNIEnv* JniHostBridge::environment() const
{
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        // The engine's thread stays attached from its first host call on, as Android's GL thread does.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            return nullptr;
        }
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return env;
}

// Runs one call from check to status; run receives the environment, the method id and the
// converted arguments. The signature is compared with the arguments first because JNI does not
// check a jvalue array itself: a wrong type or count would make Java read garbage.
template <typename Invoke>
HostCallStatus JniHostBridge::invoke(const std::string& method, const std::string& signature,
    const std::vector<HostArgument>& arguments, HostSignature::ResultType result, Invoke&& run)
{
    if (!HostSignature::fits(signature, arguments, result)) {
        engine::Log::print("Host method %s: arguments do not fit %s", method.c_str(), signature.c_str());
        return HostCallStatus::Failed;
    }
    JNIEnv* env = environment();
    if (!env || !class_) {
        return HostCallStatus::Failed;
    }
    const jmethodID id = env->GetStaticMethodID(class_, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear(); // NoSuchMethodError
        return HostCallStatus::MethodMissing;
    }
    Call call;
    if (!call.prepare(env, arguments)) {
        return HostCallStatus::Failed;
    }
    run(env, id, call.values.data());
    // A pending exception must be cleared before control returns to code that makes further JNI
    // calls, most of which are not allowed while one is pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return HostCallStatus::Failed;
    }
    return HostCallStatus::Done;
}

HostCallStatus JniHostBridge::callVoid(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    return invoke(method, signature, arguments, HostSignature::ResultType::Void,
        [this](JNIEnv* env, jmethodID id, const jvalue* values) {
            env->CallStaticVoidMethodA(class_, id, values);
        });
}

HostBridge::Result<std::string> JniHostBridge::callString(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    Result<std::string> result;
    result.status = invoke(method, signature, arguments, HostSignature::ResultType::String,
        [&](JNIEnv* env, jmethodID id, const jvalue* values) {
            const JniLocalRef<jstring> text(
                env, static_cast<jstring>(env->CallStaticObjectMethodA(class_, id, values)));
            // Reading the string calls JNI again, so it is skipped while an exception is pending;
            // invoke then sees that exception and reports Failed. A Java method that returns null
            // ends as Done with an empty text.
            if (!env->ExceptionCheck()) {
                result.value = JniString::read(env, text.get());
            }
        });
    if (result.status != HostCallStatus::Done) {
        result.value.clear();
    }
    return result;
}

HostBridge::Result<bool> JniHostBridge::callBool(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    Result<bool> result;
    result.status = invoke(method, signature, arguments, HostSignature::ResultType::Boolean,
        [&](JNIEnv* env, jmethodID id, const jvalue* values) {
            result.value = env->CallStaticBooleanMethodA(class_, id, values) == JNI_TRUE;
        });
    // After an exception the returned value means nothing, so any status but Done answers false.
    if (result.status != HostCallStatus::Done) {
        result.value = false;
    }
    return result;
}
