#pragma once

#include <jni.h>

#include <string>
#include <string_view>

/// Texts across the JNI boundary. The game's texts are standard UTF-8 (notification titles carry
/// emoji), which is not the "modified UTF-8" of NewStringUTF/GetStringUTFChars, so strings cross as
/// UTF-16 and are converted here; malformed input becomes U+FFFD instead of corrupting the text.
class JniString {
public:
    /// UTF-8 to UTF-16.
    static std::u16string toUtf16(std::string_view utf8);

    /// UTF-16 to UTF-8.
    static std::string toUtf8(std::u16string_view utf16);

    /// A new local Java string; null (with the pending exception cleared) when the JVM is out of memory.
    static jstring newString(JNIEnv* env, std::string_view utf8);

    /// The text of a Java string; "" for a null one.
    static std::string read(JNIEnv* env, jstring text);
};
