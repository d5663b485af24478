/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and uses those conversions to
 * create and read Java strings. Both directions replace malformed input with U+FFFD and carry on,
 * so a conversion does not fail.
 */
#include "hosts/jni/JniString.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte starts, its payload bits and the smallest code point such
// a sequence may encode (anything smaller is an overlong form); no extra bytes for a byte that
// cannot lead.
struct Lead {
    int extra;
    char32_t bits;
    char32_t minimum;
};

Lead leadOf(unsigned char byte)
{
    if ((byte & 0xE0) == 0xC0) {
        return { 1, byte & 0x1Fu, 0x80 };
    }
    if ((byte & 0xF0) == 0xE0) {
        return { 2, byte & 0x0Fu, 0x800 };
    }
    if ((byte & 0xF8) == 0xF0) {
        return { 3, byte & 0x07u, 0x10000 };
    }
    return { 0, 0, 0 };
}

// Decodes one code point at text[pos], advancing pos; malformed sequences give U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto byte = static_cast<unsigned char>(text[pos++]);
    if (byte < 0x80) {
        return byte;
    }
    const Lead lead = leadOf(byte);
    if (lead.extra == 0) {
        return kReplacement;
    }
    // Each following byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
    // 0x20AC.
    char32_t point = lead.bits;
    for (int k = 0; k < lead.extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded afresh: E2 41 gives
        // U+FFFD and then "A".
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        point = (point << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // Sequences of the right shape can still be invalid: C0 80 encodes 0 in two bytes, below the
    // minimum 0x80, and ED A0 80 gives the surrogate 0xD800. Each becomes a single U+FFFD, as its
    // bytes are already consumed.
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return (point < lead.minimum || point > 0x10FFFF || surrogate) ? kReplacement : point;
}

// Expects a valid code point; toUtf8 has replaced lone surrogates before it calls this. U+00E9
// takes the two-byte branch and gives C3 A9.
void appendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

std::u16string JniString::toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes: four
    // bytes become two units.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t point = decodeUtf8(utf8, pos);
        if (point >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair: for 0x1F600 the offset is 0xF600,
            // its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(point);
        }
    }
    return out;
}

std::string JniString::toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t k = 0; k < utf16.size(); ++k) {
        char32_t point = utf16[k];
        if (point >= 0xD800 && point <= 0xDBFF && k + 1 < utf16.size() && utf16[k + 1] >= 0xDC00
            && utf16[k + 1] <= 0xDFFF) {
            // Joins a pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. A half without its partner falls to the next branch.
            point = 0x10000 + ((point - 0xD800) << 10) + (utf16[++k] - 0xDC00);
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = kReplacement;
        }
        appendUtf8(out, point);
    }
    return out;
}

jstring JniString::newString(JNIEnv* env, std::string_view utf8)
{
    const std::u16string utf16 = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The result is a local reference that the caller must release; JniHostBridge hands it to a
    // JniLocalRef.
    jstring text
        = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!text) {
        env->ExceptionClear();
    }
    return text;
}

std::string JniString::read(JNIEnv* env, jstring text)
{
    if (!text) {
        return {};
    }
    // The length counts UTF-16 units, not characters, and copying a region into our own buffer
    // leaves nothing to release in the JVM.
    std::u16string utf16(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
    return toUtf8(utf16);
}
