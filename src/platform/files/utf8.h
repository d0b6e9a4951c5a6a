#pragma once
// Strict UTF-8, as the text sources of the message and help compilers are written: a text with
// an overlong form, a surrogate, a value beyond U+10FFFF, a stray continuation byte or a
// character cut short is refused, never guessed at.
#include <string>
#include <string_view>

namespace platform {

struct Utf8Decoding {
    std::u32string characters;  // the text up to the fault
    std::string fault;          // empty when the whole text is valid: else what is wrong
    bool valid() const { return fault.empty(); }
};

Utf8Decoding DecodeUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t character);

}  // namespace platform
