#include "platform/terminal/key_map.h"

#include <array>
#include <unordered_set>

#include "platform/files/cp437.h"
#include "platform/terminal/terminal.h"

namespace platform {

namespace {

constexpr char32_t kEsc = 27;

PcKey Extended(uint8_t scanCode) { return {scanCode, true}; }

struct CapabilityKey {
    const char* name;
    PcKey key;
};

// The keys every description names the same way.
const auto kCapabilityKeys = std::to_array<CapabilityKey>({
    {"kcuu1", Extended(scan::Up)},     {"kcud1", Extended(scan::Down)},
    {"kcub1", Extended(scan::Left)},   {"kcuf1", Extended(scan::Right)},
    {"khome", Extended(scan::Home)},   {"kend", Extended(scan::End)},
    {"kpp", Extended(scan::PgUp)},     {"knp", Extended(scan::PgDn)},
    {"kich1", Extended(scan::Insert)}, {"kdch1", Extended(scan::Delete)},
    {"kbs", PcKey{8, false}},          {"kent", PcKey{13, false}},
    {"kf1", Extended(scan::F1)},       {"kf2", Extended(scan::F1 + 1)},
    {"kf3", Extended(scan::F1 + 2)},   {"kf4", Extended(scan::F1 + 3)},
    {"kf5", Extended(scan::F1 + 4)},   {"kf6", Extended(scan::F1 + 5)},
    {"kf7", Extended(scan::F1 + 6)},   {"kf8", Extended(scan::F1 + 7)},
    {"kf9", Extended(scan::F1 + 8)},   {"kf10", Extended(scan::F10)},
});

struct TextKey {
    const char* text;
    PcKey key;
};

// What terminals send whatever their description says: xterm and its kin (also through
// screen and tmux, whose descriptions lack the shifted keys), the Linux console, rxvt.
const auto kTextKeys = std::to_array<TextKey>({
    {"\033OP", Extended(scan::F1)},
    {"\033OQ", Extended(scan::F1 + 1)},
    {"\033OR", Extended(scan::F1 + 2)},
    {"\033OS", Extended(scan::F1 + 3)},
    {"\033[11~", Extended(scan::F1)},
    {"\033[12~", Extended(scan::F1 + 1)},
    {"\033[13~", Extended(scan::F1 + 2)},
    {"\033[14~", Extended(scan::F1 + 3)},
    {"\033[[A", Extended(scan::F1)},
    {"\033[[B", Extended(scan::F1 + 1)},
    {"\033[[C", Extended(scan::F1 + 2)},
    {"\033[[D", Extended(scan::F1 + 3)},
    {"\033[[E", Extended(scan::F1 + 4)},
    {"\033[15~", Extended(scan::F1 + 4)},
    {"\033[17~", Extended(scan::F1 + 5)},
    {"\033[18~", Extended(scan::F1 + 6)},
    {"\033[19~", Extended(scan::F1 + 7)},
    {"\033[20~", Extended(scan::F1 + 8)},
    {"\033[21~", Extended(scan::F10)},
    {"\033[1;2P", Extended(scan::ShiftF1)},
    {"\033[1;2Q", Extended(scan::ShiftF1 + 1)},
    {"\033[1;2R", Extended(scan::ShiftF1 + 2)},
    {"\033[1;2S", Extended(scan::ShiftF1 + 3)},
    {"\033[15;2~", Extended(scan::ShiftF1 + 4)},
    {"\033[17;2~", Extended(scan::ShiftF1 + 5)},
    {"\033[18;2~", Extended(scan::ShiftF1 + 6)},
    {"\033[19;2~", Extended(scan::ShiftF1 + 7)},
    {"\033[20;2~", Extended(scan::ShiftF1 + 8)},
    {"\033[21;2~", Extended(scan::ShiftF10)},
    {"\033[1;5P", Extended(scan::CtrlF1)},
    {"\033[1;5Q", Extended(scan::CtrlF2)},
    {"\033[1;5R", Extended(scan::CtrlF3)},
    {"\033[11^", Extended(scan::CtrlF1)},
    {"\033[12^", Extended(scan::CtrlF2)},
    {"\033[13^", Extended(scan::CtrlF3)},
    {"\033[A", Extended(scan::Up)},
    {"\033[B", Extended(scan::Down)},
    {"\033[C", Extended(scan::Right)},
    {"\033[D", Extended(scan::Left)},
    {"\033OA", Extended(scan::Up)},
    {"\033OB", Extended(scan::Down)},
    {"\033OC", Extended(scan::Right)},
    {"\033OD", Extended(scan::Left)},
    {"\033[H", Extended(scan::Home)},
    {"\033[1~", Extended(scan::Home)},
    {"\033[F", Extended(scan::End)},
    {"\033[4~", Extended(scan::End)},
    {"\033[2~", Extended(scan::Insert)},
    {"\033[3~", Extended(scan::Delete)},
    {"\033[5~", Extended(scan::PgUp)},
    {"\033[6~", Extended(scan::PgDn)},
    // The application keypad, which some descriptions' keypad mode switches on (TERM=screen):
    // its keys are the characters printed on them.
    {"\033OM", PcKey{13, false}},
    {"\033Oj", PcKey{'*', false}},
    {"\033Ok", PcKey{'+', false}},
    {"\033Ol", PcKey{',', false}},
    {"\033Om", PcKey{'-', false}},
    {"\033On", PcKey{'.', false}},
    {"\033Oo", PcKey{'/', false}},
    {"\033Op", PcKey{'0', false}},
    {"\033Oq", PcKey{'1', false}},
    {"\033Or", PcKey{'2', false}},
    {"\033Os", PcKey{'3', false}},
    {"\033Ot", PcKey{'4', false}},
    {"\033Ou", PcKey{'5', false}},
    {"\033Ov", PcKey{'6', false}},
    {"\033Ow", PcKey{'7', false}},
    {"\033Ox", PcKey{'8', false}},
    {"\033Oy", PcKey{'9', false}},
});

// A description whose kf13 is "\E[25~" follows the VT220 layout (Linux console, rxvt): there
// Shift+F1..F10 send what it calls kf11..kf20.
bool ShiftedKeysAreKf11To20(const CapabilityLookup& capability) {
    return capability("kf13") == "\033[25~";
}

// Alt+character alternatives; letters in either case.
std::optional<PcKey> AltKeyOfLowerCase(char32_t c) {
    static constexpr char kDigits[] = "1234567890";
    static constexpr char kShiftRow[] = "qwertyuiop";
    for (int i = 0; i < 10; ++i) {
        if (c == static_cast<char32_t>(kDigits[i]))
            return Extended(static_cast<uint8_t>(scan::F1 + i));
        if (c == static_cast<char32_t>(kShiftRow[i]))
            return Extended(static_cast<uint8_t>(scan::ShiftF1 + i));
    }
    switch (c) {
        case U'h': return Extended(scan::CtrlF1);
        case U'c': return Extended(scan::CtrlF2);
        case U'l': return Extended(scan::CtrlF3);
        case U'd': return Extended(scan::CtrlPrtSc);
        case U'z': return Extended(scan::AltZ);
        case 8:
        case 127: return Extended(scan::AltBackspace);  // Esc and the terminal's Backspace
        default: return std::nullopt;
    }
}

void Append(std::vector<uint8_t>& out, const PcKey& key) {
    if (key.extended) out.push_back(0);
    out.push_back(key.code);
}

// A plain character typed: control keys by their PC codes, the rest through code page 437.
std::optional<PcKey> TypedKey(char32_t c) {
    switch (c) {
        case U'\r':
        case U'\n': return PcKey{13, false};
        case U'\t': return PcKey{9, false};
        case 8:
        case 127: return PcKey{8, false};
        case 0x1C: return Extended(scan::CtrlPrtSc);  // PrtSc on the Linux console, Ctrl+backslash
        default: break;
    }
    if (c == 0) return std::nullopt;  // would read as the start of an extended key
    if (c < 32) return PcKey{static_cast<uint8_t>(c), false};  // ignored by the screens
    const std::optional<uint8_t> byte = UnicodeToCp437(c);
    // A glyph of a control code would act as that control (8 as Backspace).
    if (!byte || *byte < 32) return Extended(scan::RefusedCharacter);
    return PcKey{*byte, false};
}

bool IsCharacter(const std::vector<InputItem>& items, size_t i) {
    return i < items.size() && items[i].isCharacter;
}

// Skips an unregistered escape sequence after Esc at i: "[" or "O", parameters and
// intermediates, one final character. Returns the index after it.
size_t SkipSequence(const std::vector<InputItem>& items, size_t i) {
    const char32_t introducer = items[i + 1].character;
    size_t j = i + 2;
    if (introducer == U'[') {
        while (IsCharacter(items, j) && items[j].character >= 0x20 && items[j].character <= 0x3F)
            ++j;
    }
    if (IsCharacter(items, j) && items[j].character >= 0x40 && items[j].character <= 0x7E) ++j;
    return j;
}

}  // namespace

std::vector<KeySequence> KeySequences(const CapabilityLookup& capability) {
    constexpr int kShiftedFunctionKeys = 10;  // Shift+F1 to Shift+F10
    std::vector<KeySequence> sequences;
    std::unordered_set<std::string> seen;
    seen.reserve(kCapabilityKeys.size() + kShiftedFunctionKeys + kTextKeys.size());
    const auto add = [&](const std::string& text, PcKey key) {
        if (!text.empty() && seen.insert(text).second) sequences.push_back({text, key});
    };
    for (const CapabilityKey& c : kCapabilityKeys) add(capability(c.name), c.key);
    if (ShiftedKeysAreKf11To20(capability))
        for (int n = 0; n < kShiftedFunctionKeys; ++n)
            add(capability("kf" + std::to_string(11 + n)),
                Extended(static_cast<uint8_t>(scan::ShiftF1 + n)));
    for (const TextKey& t : kTextKeys) add(t.text, t.key);
    return sequences;
}

std::optional<PcKey> AltKey(char32_t character) {
    if (character >= U'A' && character <= U'Z') character += U'a' - U'A';
    return AltKeyOfLowerCase(character);
}

std::vector<uint8_t> DecodeInput(const std::vector<InputItem>& items) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < items.size();) {
        const InputItem& item = items[i];
        if (!item.isCharacter) {
            if (item.key) Append(out, *item.key);
            ++i;
            continue;
        }
        // Esc and the Backspace key (where the terminal's description names it) is Alt+Backspace.
        if (item.character == kEsc && i + 1 < items.size() && !items[i + 1].isCharacter &&
            items[i + 1].key == PcKey{8, false}) {
            Append(out, Extended(scan::AltBackspace));
            i += 2;
            continue;
        }
        if (item.character == kEsc && IsCharacter(items, i + 1)) {
            const char32_t next = items[i + 1].character;
            const bool sequenceFollows =
                (next == U'[' || next == U'O') && IsCharacter(items, i + 2);
            if (sequenceFollows) {
                i = SkipSequence(items, i);
                continue;
            }
            if (const std::optional<PcKey> alt = AltKey(next)) {
                Append(out, *alt);
                i += 2;
                continue;
            }
        }
        if (item.character == kEsc)
            Append(out, PcKey{27, false});
        else if (const std::optional<PcKey> typed = TypedKey(item.character))
            Append(out, *typed);
        ++i;
    }
    return out;
}

}  // namespace platform
