#pragma once

// Exported callback names follow the JNI rule "Java_<package>_<Class>_<method>". The mangled
// "Java_<package>_<Class>" prefixes come from the build settings PELLAMOR_JNI_PACKAGE,
// PELLAMOR_JNI_ACTIVITY_CLASS and PELLAMOR_JNI_MESSAGING_CLASS (see hosts/jni/CMakeLists.txt).

#define PELLAMOR_JNI_PASTE(prefix, method) prefix##_##method
#define PELLAMOR_JNI_NAME(prefix, method) PELLAMOR_JNI_PASTE(prefix, method)

/// The exported name of a native method of the host activity.
#define PELLAMOR_ACTIVITY_NATIVE(method) PELLAMOR_JNI_NAME(PELLAMOR_JNI_ACTIVITY_SYMBOL, method)

/// The exported name of a native method of the host's messaging service.
#define PELLAMOR_MESSAGING_NATIVE(method) PELLAMOR_JNI_NAME(PELLAMOR_JNI_MESSAGING_SYMBOL, method)
