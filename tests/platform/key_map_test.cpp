/*
 * Checks the way from what a terminal sends to the key bytes the program reads. KeySequences turns
 * a terminal description into pairs of text and key, AltKey gives the keys that Alt with a
 * character stands for, and DecodeInput turns the items of one read into bytes. An extended key
 * becomes two bytes, 0 and its scan code; a plain key is one byte. The descriptions are small
 * maps, so the tests need no terminal.
 */
#include "platform/terminal/key_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/terminal/terminal.h"

namespace {

using namespace platform;

// Builds an extended key; the cast lets sums such as scan::F1 + n, which are int, be passed.
PcKey Ext(int scanCode) { return {static_cast<uint8_t>(scanCode), true}; }

// Excerpts of three terminal descriptions.
const std::map<std::string, std::string> kXterm = {{"kf1", "\033OP"},     {"kf11", "\033[23~"},
                                                   {"kf13", "\033[1;2P"}, {"kcuu1", "\033OA"},
                                                   {"kbs", "\177"},       {"kdch1", "\033[3~"}};
// The console counts Shift+F1 to Shift+F10 as kf11 to kf20, while on xterm Shift+F1 is kf13. The
// same text "\033[23~" is therefore Shift+F1 here and F11 there, and the mapping has to tell the
// two kinds of description apart.
const std::map<std::string, std::string> kLinux = {
    {"kf1", "\033[[A"},   {"kf5", "\033[[E"},   {"kf11", "\033[23~"}, {"kf12", "\033[24~"},
    {"kf13", "\033[25~"}, {"kf20", "\033[34~"}, {"kcuu1", "\033[A"}};
// Describes neither shifted function keys nor arrows, so those sequences must come from the
// mapping itself.
const std::map<std::string, std::string> kScreen = {{"kf1", "\033OP"}, {"kf11", "\033[23~"}};

// The key a sequence text stands for among the given ones.
std::optional<PcKey> KeyOfSequence(const std::vector<KeySequence>& sequences,
                                   const std::string& text) {
    // Takes the first match, so a text listed twice would hide its second key;
    // EachTextOnceWithTheDescriptionFirst checks that there is no such text.
    for (const KeySequence& s : sequences)
        if (s.text == text) return s.key;
    return std::nullopt;
}

// A capability missing from the excerpt is given as an empty string, which must not become a
// sequence of its own.
std::vector<KeySequence> SequencesOf(const std::map<std::string, std::string>& description) {
    return KeySequences([&](const std::string& name) {
        const auto found = description.find(name);
        return found == description.end() ? std::string() : found->second;
    });
}

TEST(KeyMap, EveryKeyOfTheProgramHasASequenceOnEachTerminal) {
    for (const auto* description : {&kXterm, &kLinux, &kScreen}) {
        const std::vector<KeySequence> sequences = SequencesOf(*description);
        // Only extended keys are collected, because the code of a plain key is a character and
        // could equal a scan code by chance.
        std::set<int> scans;
        for (const KeySequence& s : sequences)
            if (s.key.extended) scans.insert(s.key.code);
        // Relies on the scan codes of F1 to F10, and of their shifted forms, following one another
        // without a gap.
        for (int n = 0; n < 10; ++n) {
            EXPECT_TRUE(scans.count(scan::F1 + n)) << n;
            EXPECT_TRUE(scans.count(scan::ShiftF1 + n)) << n;
        }
        for (int k : {scan::CtrlF1, scan::CtrlF2, scan::CtrlF3, scan::Up, scan::Down, scan::Left,
                      scan::Right, scan::Insert, scan::Delete, scan::PgUp, scan::PgDn, scan::Home,
                      scan::End})
            EXPECT_TRUE(scans.count(k)) << k;
    }
}

TEST(KeyMap, SequencesByTheirText) {
    struct Case {
        const std::map<std::string, std::string>* description;
        std::string text;
        std::optional<PcKey> key;
    };
    const Case cases[] = {
        {&kXterm, "\033OP", Ext(scan::F1)},
        {&kXterm, "\033[1;2P", Ext(scan::ShiftF1)},
        {&kXterm, "\033[21;2~", Ext(scan::ShiftF10)},
        {&kXterm, "\033[1;5Q", Ext(scan::CtrlF2)},
        {&kXterm, "\033[23~", std::nullopt},  // F11 on xterm: not a key of the program
        {&kXterm, "\177", PcKey{8, false}},
        {&kScreen, "\033[1;2S", Ext(scan::ShiftF1 + 3)},  // passed through, not described
        {&kScreen, "\033[15;2~", Ext(scan::ShiftF1 + 4)},
        {&kLinux, "\033[[A", Ext(scan::F1)},
        {&kLinux, "\033[[E", Ext(scan::F1 + 4)},
        {&kLinux, "\033[23~", Ext(scan::ShiftF1)},  // the console's Shift+F1 is its kf11
        {&kLinux, "\033[34~", Ext(scan::ShiftF10)},
        {&kLinux, "\033[A", Ext(scan::Up)},
        {&kLinux, "\033[6~", Ext(scan::PgDn)},
        // The application keypad (TERM=screen switches it on): the keys' own characters.
        {&kScreen, "\033OM", PcKey{13, false}},
        {&kScreen, "\033Op", PcKey{'0', false}},
        {&kScreen, "\033Oy", PcKey{'9', false}},
        {&kScreen, "\033Ok", PcKey{'+', false}},
        {&kScreen, "\033Om", PcKey{'-', false}},
        {&kScreen, "\033Oj", PcKey{'*', false}},
        {&kScreen, "\033Oo", PcKey{'/', false}},
        {&kScreen, "\033On", PcKey{'.', false}},
    };
    // The label leaves out the leading Esc, so that printing a failure does not send a control
    // sequence to the tester's terminal.
    for (const Case& c : cases)
        EXPECT_EQ(KeyOfSequence(SequencesOf(*c.description), c.text), c.key) << c.text.substr(1);
}

// insert reports false for a text already present. The front element is the excerpt's kcuu1, so
// the entries of the description come before those added to it and win where both have the same
// text.
TEST(KeyMap, EachTextOnceWithTheDescriptionFirst) {
    const std::vector<KeySequence> sequences = SequencesOf(kXterm);
    std::set<std::string> texts;
    for (const KeySequence& s : sequences) EXPECT_TRUE(texts.insert(s.text).second);
    EXPECT_EQ(sequences.front().text, "\033OA");
}

// The digits stand for F1 to F10 with 0 as the tenth, and the letter row from q to p for the
// shifted ones. Letters count in either case, as 'q' and 'P' show.
TEST(KeyMap, AltAlternatives) {
    EXPECT_EQ(AltKey(U'1'), Ext(scan::F1));
    EXPECT_EQ(AltKey(U'0'), Ext(scan::F10));
    EXPECT_EQ(AltKey(U'q'), Ext(scan::ShiftF1));
    EXPECT_EQ(AltKey(U'P'), Ext(scan::ShiftF10));
    EXPECT_EQ(AltKey(U'h'), Ext(scan::CtrlF1));
    EXPECT_EQ(AltKey(U'c'), Ext(scan::CtrlF2));
    EXPECT_EQ(AltKey(U'l'), Ext(scan::CtrlF3));
    EXPECT_EQ(AltKey(U'd'), Ext(scan::CtrlPrtSc));
    EXPECT_FALSE(AltKey(U'x').has_value());
}

std::vector<InputItem> Chars(const std::u32string& text) {
    std::vector<InputItem> items;
    for (char32_t c : text) items.push_back(InputItem::Character(c));
    return items;
}

TEST(KeyMap, DecodingOneRead) {
    using Bytes = std::vector<uint8_t>;
    struct Case {
        std::u32string input;
        Bytes keys;
    };
    // Literals are split after "\x1B" where a hexadecimal digit follows, since the escape would
    // otherwise swallow it: "\x1B1" is one character, 0x1B1. Esc with O depends on what comes
    // after: "\x1BOz" is an unknown sequence and gives nothing, while "\x1BO" at the end of the
    // read is Alt+Shift+O, the ninth shifted key.
    const Case cases[] = {
        {U"\x1B", {27}},
        {U"\x1B\x1B", {27, 27}},
        {U"\x1B"
         U"1",
         {0, scan::F1}},
        {U"\x1B"
         U"Q",
         {0, scan::ShiftF1}},
        {U"\x1Bx", {27, 'x'}},  // no alternative: Esc, then the character
        {U"\x1B\r", {27, 13}},
        {U"\x1B\x1B"
         U"1",
         {27, 0, scan::F1}},
        {U"\x1B[1;5A"
         U"a",
         {'a'}},  // an unregistered sequence is dropped whole
        {U"\x1BOz", {}},
        {U"\x1BO", {0, scan::ShiftF1 + 8}},  // Alt+Shift+O alone
        {U"\r\n\t\x7F\x08", {13, 13, 9, 8, 8}},
        {U"\x1C", {0, scan::CtrlPrtSc}},
        {U"\u00C4\u2502\u00DF", {0x8E, 0xB3, 0xE1}},
        // Not in the code page, a control code's glyph: refused characters; NUL is no key.
        {std::u32string{U'\u20AC', U'\u25D8', 0, U'z'},
         {0, scan::RefusedCharacter, 0, scan::RefusedCharacter, 'z'}},
        {U"\x1B\u20AC", {27, 0, scan::RefusedCharacter}},  // Alt+"€": Esc, then the refusal
        {U"\x01", {1}},
    };
    // Each input is handed over whole, as one read. An Esc with nothing after it is thus the Esc
    // key itself and not the start of a sequence.
    for (const Case& c : cases) {
        std::vector<InputItem> items = Chars(c.input);
        EXPECT_EQ(DecodeInput(items), c.keys) << c.input.size();
    }
    // A registered key after Esc is Esc and then that key; alone it is the key.
    EXPECT_EQ(DecodeInput({InputItem::Character(27), InputItem::Key(Ext(scan::Down))}),
              (Bytes{27, 0, scan::Down}));
    // A key the program has no use for is dropped, but the Esc before it stays.
    EXPECT_EQ(DecodeInput({InputItem::Character(27), InputItem::Key(std::nullopt)}), Bytes{27});
    EXPECT_EQ(DecodeInput({InputItem::Key(Ext(scan::Up)), InputItem::Key(std::nullopt),
                           InputItem::Character('a')}),
              (Bytes{0, scan::Up, 'a'}));
}

}  // namespace
