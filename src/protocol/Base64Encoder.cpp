/*
 * Converts bytes to Base64 text and back, for raw buffers and for strings. The encoders share
 * encodeInto, which writes into space sized beforehand by encodedLength. The decoders share
 * decodeEach, which hands over one byte at a time, so each caller decides where bytes go and when
 * to stop. Decoding relies on a reverse table built from the same alphabet and skips characters
 * outside it instead of failing.
 */
#include "protocol/Base64Encoder.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace {

// Entries stay -1 for characters outside the alphabet, which is how decodeEach recognises them.
// The cast keeps the index from going negative where char is signed.
constexpr std::array<std::int32_t, 256> makeDecodeTable()
{
    std::array<std::int32_t, 256> table {};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(Base64Encoder::MimeBase64[i])] = i;
    }
    return table;
}

// Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters, and 0 bytes give 0.
std::size_t encodedLength(std::size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}

// Writes the Base64 text of `length` bytes to `out` (encodedLength(length) characters, no zero).
void encodeInto(const std::uint8_t* data, std::size_t length, char* out)
{
    const char* alphabet = Base64Encoder::MimeBase64;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t group
            = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        *out++ = alphabet[(group >> 18) & 63];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = alphabet[(group >> 6) & 63];
        *out++ = alphabet[group & 63];
    }
    // One or two bytes are left over here. A single byte 0x4D gives the indices 19 and 16, then
    // two padding characters.
    const std::size_t rest = length - i;
    if (rest == 0) {
        return;
    }
    const std::uint32_t group
        = (std::uint32_t(data[i]) << 16) | (rest == 2 ? std::uint32_t(data[i + 1]) << 8 : 0);
    *out++ = alphabet[(group >> 18) & 63];
    *out++ = alphabet[(group >> 12) & 63];
    *out++ = rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    *out = '=';
}

// Feeds the decoded bytes of `length` characters to `emit`, which returns false to stop.
template <typename Emit> void decodeEach(const char* text, std::size_t length, Emit emit)
{
    std::uint32_t group = 0;
    int digits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t value = Base64Encoder::DecodeMimeBase64[static_cast<unsigned char>(text[i])];
        // Skipped characters don't count towards a group, so line breaks inside the text do no
        // harm.
        if (value < 0) {
            continue;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++digits == 4) {
            // The short-circuit stops at the first refusal, so no byte is offered to a full
            // buffer.
            if (!emit(std::uint8_t(group >> 16)) || !emit(std::uint8_t(group >> 8))
                || !emit(std::uint8_t(group))) {
                return;
            }
            group = 0;
            digits = 0;
        }
    }
    // A trailing group of two or three characters carries one or two bytes; a lone character none.
    if (digits == 2) {
        // Two characters hold 12 bits, of which the low 4 are filler: indices 19 and 16 make 1232,
        // and 1232 >> 4 is 77, or 0x4D.
        emit(std::uint8_t(group >> 4));
    } else if (digits == 3) {
        if (emit(std::uint8_t(group >> 10))) {
            emit(std::uint8_t(group >> 2));
        }
    }
}

} // namespace

const std::array<std::int32_t, 256> Base64Encoder::DecodeMimeBase64 = makeDecodeTable();

// Returns the size including the closing zero, and the caller must release `out` with delete[].
// Null data or a negative length yields an empty string and a size of 1.
int Base64Encoder::base64_encode(const std::uint8_t* data, int length, char*& out)
{
    const std::size_t bytes = (data == nullptr || length < 0) ? 0 : static_cast<std::size_t>(length);
    const std::size_t size = encodedLength(bytes) + 1;
    // The size must fit the int return value; otherwise the result is 0 with a null `out`.
    if (size > static_cast<std::size_t>(INT_MAX)) {
        out = nullptr;
        return 0;
    }
    out = new char[size];
    encodeInto(data, bytes, out);
    out[size - 1] = '\0';
    return static_cast<int>(size);
}

int Base64Encoder::base64_encode(const std::uint8_t* data, int length, std::unique_ptr<char[]>& out)
{
    char* raw = nullptr;
    const int size = base64_encode(data, length, raw);
    // Takes ownership of the new array and frees what `out` held before, also when encoding
    // returned null.
    out.reset(raw);
    return size;
}

// Returns the number of bytes written and adds no closing zero. Text that decodes to more than
// `capacity` is cut off there, with no sign of it in the result beyond a full buffer.
int Base64Encoder::base64_decode(const char* text, std::uint8_t* out, int capacity)
{
    if (text == nullptr || out == nullptr || capacity <= 0) {
        return 0;
    }
    int written = 0;
    decodeEach(text, std::strlen(text), [&](std::uint8_t byte) {
        out[written++] = byte;
        // Checked after the store, which is sound only because a capacity below 1 was rejected
        // above.
        return written < capacity;
    });
    return written;
}

std::string Base64Encoder::encodeToString(std::string_view data)
{
    std::string text(encodedLength(data.size()), '\0');
    encodeInto(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), text.data());
    return text;
}

std::string Base64Encoder::decodeToString(std::string_view text)
{
    std::string bytes;
    // An upper bound that avoids regrowth: 7 characters reserve 1 * 3 + 2 = 5 bytes, exactly what
    // they can carry.
    bytes.reserve(text.size() / 4 * 3 + 2);
    decodeEach(text.data(), text.size(), [&](std::uint8_t byte) {
        bytes.push_back(static_cast<char>(byte));
        return true;
    });
    return bytes;
}
