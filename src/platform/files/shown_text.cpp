#include "platform/files/shown_text.h"

namespace platform {
namespace {

// The length of the valid UTF-8 character that starts at bytes[i] (shortest form, no
// surrogate, at most U+10FFFF), or 0 when none does; its value in character.
size_t Utf8CharacterAt(std::string_view bytes, size_t i, char32_t& character) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const size_t length = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || i + length > bytes.size()) return 0;
    character = length == 1 ? b : b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        character = (character << 6) | (c & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string ShownText(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const size_t length = Utf8CharacterAt(text, i, character);
        if (length != 0 && !IsControl(character)) {
            shown.append(text.substr(i, length));
            i += length;
            continue;
        }
        // A control character of two bytes (C1) is shown byte by byte, as is any stray byte.
        for (size_t k = 0; k < (length == 0 ? 1 : length); ++k, ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            shown += "\\x";
            shown += hex[b >> 4];
            shown += hex[b & 15];
        }
    }
    return shown;
}

std::string ShownDosPath(std::string_view dosPath) {
    const bool drive = dosPath.size() >= 2 && dosPath[1] == ':';
    std::string path = drive ? "/" : "";
    for (const char c : dosPath.substr(drive ? 2 : 0)) {
        const char shown = c == '\\' ? '/' : c;
        if (shown != '/' || path.empty() || path.back() != '/') path += shown;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return ShownText(path);
}

}  // namespace platform
