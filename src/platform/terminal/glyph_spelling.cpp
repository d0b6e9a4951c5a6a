#include "platform/terminal/glyph_spelling.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string_view>

#include "platform/files/cp437.h"

namespace platform {

namespace {

// For the bytes 0x00-0x1F, 0x7F and 0x80-0xFF of the code page: the VT100 line-drawing
// character that stands for the glyph (a blank: none), double lines drawn single, the upper and
// lower half blocks (the window frames' edges) as the top and bottom scan lines.
constexpr std::string_view kLineDrawingLow = "    `  ~        +,      -.+,  -.";
// Row n starts at byte 0x80 + 16n: 0xC4 is index 0x44, row 4, column 4, hence 'q', the horizontal
// line.
constexpr std::string_view kLineDrawingHigh =
    "                "
    "            }   "
    "                "
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl0sxxo"
    "   {            "
    " gzy    f~~     ";
// And the plain stand-in of each.
constexpr std::string_view kStandInLow = " oo******oo*****><|!PS_|^v><L-^v";
constexpr char kStandInDelete = '^';
constexpr std::string_view kStandInHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ":##|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "asGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
constexpr int kHigh = 0x80, kDelete = 0x7F;
static_assert(kLineDrawingLow.size() == 0x20 && kStandInLow.size() == 0x20);
static_assert(kLineDrawingHigh.size() == 0x80 && kStandInHigh.size() == 0x80);

bool ReadAsControl(const std::string& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte <= 0x9F;
    });
}

char LineDrawingOf(int byte) {
    if (byte < 0x20) return kLineDrawingLow[static_cast<size_t>(byte)];
    return byte >= kHigh ? kLineDrawingHigh[static_cast<size_t>(byte - kHigh)] : ' ';
}

// Not for 0x20 to 0x7E, where the last index would go negative and wrap; the caller spells those
// as ASCII first.
char StandInOf(int byte) {
    if (byte < 0x20) return kStandInLow[static_cast<size_t>(byte)];
    if (byte == kDelete) return kStandInDelete;
    return kStandInHigh[static_cast<size_t>(byte - kHigh)];
}

}  // namespace

Spellings EightBitSpellings(const LocaleBytes& locale, const std::string& acsc) {
    std::unordered_map<char, char> alternate;
    // The first pair wins when a character repeats, and an odd last character is ignored.
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) alternate.emplace(acsc[i], acsc[i + 1]);
    Spellings spellings;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
        Spelling& spelling = spellings[glyph];
        if (glyph < kHigh) {
            spelling.bytes = std::string(1, static_cast<char>(glyph));
            continue;
        }
        if (const std::optional<std::string> own = locale(glyph); own && !ReadAsControl(*own)) {
            spelling.bytes = *own;
            continue;
        }
        const auto drawn = alternate.find(LineDrawingOf(byte));
        // A blank entry means no line-drawing character, so it must not match even if acsc has a
        // pair for it.
        if (drawn != alternate.end() && LineDrawingOf(byte) != ' ') {
            spelling = Spelling{std::string(1, drawn->second), true};
            continue;
        }
        spelling.bytes = std::string(1, StandInOf(byte));
    }
    return spellings;
}

std::optional<std::string> CurrentLocaleBytes(char32_t character) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
    // wcrtomb adds no terminating null here, so the length has to go along.
    if (length == static_cast<size_t>(-1) || length == 0) return std::nullopt;
    return std::string(bytes, length);
}

}  // namespace platform
