// The native side of the host activity and the messaging service: the library's JNI entry point and
// the callbacks the host calls. Callbacks may arrive on any Java thread; each one copies its
// arguments and posts the work to the main thread, where NativeHelper runs it at the next frame.

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "host/NativeHelper.h"
#include "hosts/jni/JniExportName.h"
#include "hosts/jni/JniHostBridge.h"
#include "hosts/jni/JniString.h"

#include <jni.h>

#include <memory>

namespace {

std::unique_ptr<JniHostBridge>& bridge()
{
    static std::unique_ptr<JniHostBridge> installed;
    return installed;
}

void post(engine::MainThreadQueue::Task task)
{
    NativeHelper::mainThreadQueue().post(std::move(task));
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    // Found here, with the class loader of the code that loads the library; later calls from the
    // engine's own thread could not find an application class by name.
    jclass activity = env->FindClass(PELLAMOR_JNI_ACTIVITY_CLASS_PATH);
    if (!activity) {
        env->ExceptionClear();
        engine::Log::print("Host activity class %s not found", PELLAMOR_JNI_ACTIVITY_CLASS_PATH);
        return JNI_VERSION_1_6;
    }
    auto installed = std::make_unique<JniHostBridge>(vm, env, activity);
    env->DeleteLocalRef(activity);
    NativeHelper::setHost(installed.get());
    bridge() = std::move(installed);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*)
{
    NativeHelper::setHost(nullptr);
    bridge().reset();
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onPurchaseProduct)(
    JNIEnv* env, jobject, jstring purchaseJson, jstring signature, jint userId)
{
    post([json = JniString::read(env, purchaseJson), sign = JniString::read(env, signature), userId] {
        NativeHelper::onPurchaseProduct(json, sign, userId);
    });
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onPurchaseFailed)(JNIEnv*, jobject, jint code)
{
    post([code] { NativeHelper::onPurchaseFailed(code); });
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onUpdateProductDetail)(
    JNIEnv* env, jobject, jstring first, jstring second)
{
    post([a = JniString::read(env, first), b = JniString::read(env, second)] {
        NativeHelper::onUpdateProductDetail(a, b);
    });
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onNotificationPermissionGranted)(JNIEnv*, jobject)
{
    post([] { NativeHelper::onNotificationPermissionGranted(); });
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onOrientationChanged)(JNIEnv*, jobject)
{
    post([] { NativeHelper::onOrientationChanged(); });
}

JNIEXPORT void JNICALL PELLAMOR_ACTIVITY_NATIVE(onLoginFacebook)(JNIEnv* env, jobject, jstring token)
{
    post([token = JniString::read(env, token)] { NativeHelper::onLoginFacebook(token); });
}

JNIEXPORT void JNICALL PELLAMOR_MESSAGING_NATIVE(onChangeToken)(JNIEnv*, jobject)
{
    post([] { NativeHelper::onChangeToken(); });
}

} // extern "C"
