/*
 * Converts between UTF-8 bytes and code points. Decoding takes one character at a time: the lead
 * byte gives the length, each following byte adds six bits, and the finished value is checked
 * before it is kept. The first fault ends the walk with a message that names the character's first
 * byte, counted from 1.
 */
#include "platform/files/utf8.h"

#include <cstdint>

namespace platform {
namespace {

// The smallest value each length may carry: anything below it has a shorter form.
constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};

// Tells the count from the lead's high bits; -1 stands for a continuation byte (80 to BF) and for
// F8 to FF.
int ContinuationBytes(uint8_t lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

}  // namespace

Utf8Decoding DecodeUtf8(std::string_view bytes) {
    Utf8Decoding result;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        const int extra = ContinuationBytes(lead);
        const std::string at = " at byte " + std::to_string(i + 1);
        if (extra < 0) {
            result.fault = "a byte that starts no character" + at;
            return result;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size() || (static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) {
                result.fault = "a character cut short" + at;
                return result;
            }
            c = (c << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
        if (c < kSmallest[extra])
            result.fault = "an overlong form" + at;
        else if (c >= 0xD800 && c <= 0xDFFF)
            result.fault = "a surrogate" + at;
        else if (c > 0x10FFFF)
            result.fault = "a value beyond U+10FFFF" + at;
        if (!result.valid()) return result;
        result.characters.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return result;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace platform
