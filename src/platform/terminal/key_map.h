#pragma once
// PC key codes from what a terminal sends. Pure tables and a pure decoder: the real terminal
// registers the sequences with the curses library and feeds the decoder what it reads.
//
// Keys that terminals may not deliver have alternatives that every terminal passes: Alt+key,
// which arrives as Esc followed by the key in one read. Only these keys make Esc and a key one
// key; Esc followed by any other key is Esc and then that key.
//   Alt+1 .. Alt+9, Alt+0        F1 .. F10
//   Alt+Q W E R T Y U I O P      Shift+F1 .. Shift+F10
//   Alt+H                        Ctrl+F1 (help)
//   Alt+C                        Ctrl+F2 (code width)
//   Alt+L                        Ctrl+F3 (screen dump in a list)
//   Alt+D, Ctrl+\ (PrtSc on the Linux console)   Ctrl+PrtSc (screen dump in a menu or form)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PcKey {
    uint8_t code = 0;       // the character, or the scan code of an extended key
    bool extended = false;  // read as 0 followed by code
    bool operator==(const PcKey&) const = default;
};

struct KeySequence {
    std::string text;  // the bytes the terminal sends
    PcKey key;
};

// A terminal description's string capability by its name ("kf1"); empty when it has none.
using CapabilityLookup = std::function<std::string(const std::string& name)>;

// Every sequence the program understands on this terminal, its description's first, each text
// once (the first meaning wins).
std::vector<KeySequence> KeySequences(const CapabilityLookup& capability);

// The key of Alt+character (Esc and the character in one read), if it is an alternative.
std::optional<PcKey> AltKey(char32_t character);

// One item of what the terminal delivered: a character, or a key the curses library recognised
// from a registered sequence (nullopt for a key the program does not use).
struct InputItem {
    bool isCharacter = true;
    char32_t character = 0;
    std::optional<PcKey> key;

    static InputItem Character(char32_t c) { return {true, c, std::nullopt}; }
    static InputItem Key(std::optional<PcKey> k) { return {false, 0, k}; }
};

// Turns one read's worth of input into PC key bytes (an extended key as 0 and its scan code).
// Typed characters come in as their code page 437 byte, others as the extended key
// scan::RefusedCharacter; Enter 13, Tab 9, Backspace 8 (also the terminal's 127); Esc
// followed by an alternative's character is that key; any other Esc is 27, and what follows
// it is read on its own; an escape sequence nobody registered ("[" or "O" after Esc) is
// dropped whole.
//
// Esc typed ahead and then an alternative's character cannot be told from Alt+character once
// both wait in the input; the terminal therefore reads keys as they come, also while the
// program pauses (the alarm), so that only keys typed within the Esc delay run together.
std::vector<uint8_t> DecodeInput(const std::vector<InputItem>& items);

}  // namespace platform
