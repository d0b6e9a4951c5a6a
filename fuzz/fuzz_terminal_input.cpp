// The terminal's key and mouse decoding on fuzzed input: key sequences from fuzzed terminal
// descriptions (each text once, none empty), what one read delivers turned into PC key bytes (an
// extended key is always 0 and a known scan code; a typed character never reads as 0 or as a
// control code it only looks like), and the mouse states a report leads through.
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/mouse_events.h"

namespace {

using namespace fuzzing;
using platform::InputItem;
using platform::PcKey;

// Built on the first call from a lookup that answers every question with an empty text, so the
// list is the same for every input. It is kept for the life of the process, and the reference
// stays valid between inputs.
const std::vector<platform::KeySequence>& DefaultSequences() {
    static const std::vector<platform::KeySequence> sequences =
        platform::KeySequences([](const std::string&) { return std::string(); });
    return sequences;
}

// Every scan code an extended key may carry: the registered keys' and the alternatives'.
const std::set<uint8_t>& KnownScanCodes() {
    static const std::set<uint8_t> codes = [] {
        std::set<uint8_t> known;
        for (const platform::KeySequence& s : DefaultSequences())
            if (s.key.extended) known.insert(s.key.code);
        // AltKey answers for some characters with a key that is not extended, or with none. Only
        // the extended ones put a scan code after a 0 byte, so only those belong in the set.
        for (char32_t c = 0; c < 128; ++c)
            if (const auto alt = platform::AltKey(c); alt && alt->extended) known.insert(alt->code);
        known.insert(platform::scan::CtrlPrtSc);
        known.insert(platform::scan::RefusedCharacter);  // a character outside code page 437
        return known;
    }();
    return codes;
}

// Eight fuzzed answers are dealt out in turn, so the ninth question gets the first answer again.
// Several keys can then be offered the same text, which is what puts the check for duplicates to
// work.
void CheckSequences(FuzzInput& in) {
    std::vector<std::string> answers;
    for (int i = 0; i < 8; ++i) answers.push_back(in.ConsumeRandomLengthString(8));
    size_t asked = 0;
    const auto sequences = platform::KeySequences(
        [&](const std::string&) { return answers[asked++ % answers.size()]; });
    std::set<std::string> texts;
    for (const platform::KeySequence& s : sequences) {
        Check(!s.text.empty(), "no empty key sequence");
        Check(texts.insert(s.text).second, "each key sequence once: " + Shown(s.text));
    }
}

// Builds up to 24 items and checks the shape of the bytes they decode to, not which key each item
// gives.
void CheckDecoding(FuzzInput& in) {
    static constexpr char32_t kCharacters[] = {
        27, '[', 'O', '1', ';', '2', '~', 'A',    'P',    'h',  'q',      'd',   'C',
        0,  8,   9,   10,  13,  28,  127, 0x263A, 0x2502, 0xE9, 0x110000, 0xFFFD};
    std::vector<InputItem> items;
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        const uint8_t choice = in.ConsumeIntegral<uint8_t>();
        // The table holds 25 characters, so the 200 byte values below this limit pick each of them
        // equally often, eight values apiece. Values 200 to 239 take any 32-bit number, valid as a
        // character or not.
        if (choice < 200) {
            items.push_back(InputItem::Character(kCharacters[choice % std::size(kCharacters)]));
        } else if (choice < 240) {
            items.push_back(InputItem::Character(in.ConsumeIntegral<char32_t>()));
        } else if (choice < 250 && !DefaultSequences().empty()) {
            const auto& s =
                DefaultSequences()[in.ConsumeIntegral<uint8_t>() % DefaultSequences().size()];
            items.push_back(InputItem::Key(s.key));
        } else {
            items.push_back(InputItem::Key(std::nullopt));
        }
    }
    const std::vector<uint8_t> bytes = platform::DecodeInput(items);
    size_t keys = 0;
    // Each turn of the loop passes one key: a single byte other than 0, or a 0 with the scan code
    // after it. The bytes 0, 59, 13 count as two keys. Several items may merge into one key, so
    // the count is only bounded by the items.
    for (size_t i = 0; i < bytes.size(); ++i, ++keys) {
        if (bytes[i] != 0) continue;
        Check(i + 1 < bytes.size(), "an extended key has its scan code");
        ++i;
        Check(KnownScanCodes().count(bytes[i]) == 1,
              "an extended key carries a known scan code: " + std::to_string(bytes[i]));
    }
    Check(keys <= items.size(), "no more keys than items");
}

void CheckMouse(FuzzInput& in) {
    platform::MouseTracking tracking;
    tracking.now.buttons = static_cast<uint16_t>(in.ConsumeIntegral<uint8_t>() & 7);
    tracking.now.column = in.ConsumeIntegralInRange(0, platform::kScreenColumns - 1);
    tracking.now.screenRow = in.ConsumeIntegralInRange(1, platform::kScreenRows);
    // A button starts either held or in offScreen, never in both: with buttons 5 and a fuzzed 7,
    // only 2 is left here.
    tracking.offScreen =
        static_cast<uint16_t>(in.ConsumeIntegral<uint8_t>() & 7 & ~tracking.now.buttons);
    while (in.remaining_bytes() > 0) {
        // Taken before TrackMouse moves the tracking on, because the check for a report outside
        // the screen compares against the buttons held until then.
        const uint16_t held = tracking.now.buttons;
        platform::MouseReport report;
        report.pressed = static_cast<uint16_t>(in.ConsumeIntegral<uint8_t>() & 7);
        report.released = static_cast<uint16_t>(in.ConsumeIntegral<uint8_t>() & 7);
        report.column = in.ConsumeIntegralInRange(0, 300);
        report.screenRow = in.ConsumeIntegralInRange(1, 100);
        const bool onScreen = platform::OnScreen(report.column, report.screenRow);
        const auto states = platform::TrackMouse(tracking, report);
        // Must come first: the checks below call back(), which is undefined on an empty vector.
        Check(!states.empty() && states.size() <= 2, "one or two states");
        Check(tracking.now.buttons == states.back().buttons, "the tracking keeps the last state");
        for (const platform::MouseSnapshot& state : states) {
            Check(platform::OnScreen(state.column, state.screenRow),
                  "every state lies on the screen");
            Check((state.buttons & ~7) == 0, "only the three buttons");
            if (onScreen)
                Check(state.column == report.column && state.screenRow == report.screenRow,
                      "on the screen every state is where the report says");
        }
        Check((states.back().buttons & report.released) == 0, "a released button is up afterwards");
        if (onScreen) {
            // A button that the same report also releases, or that offScreen holds after the call,
            // is exempt. With pressed 3, released 1 and offScreen 0, only button bit 2 must be
            // held.
            Check(
                (states.back().buttons & report.pressed & ~report.released & ~tracking.offScreen) ==
                    (report.pressed & ~report.released & ~tracking.offScreen),
                "a button pressed on the screen is held");
        } else {
            // Buttons may go up here but none may go down: with 1 held and 2 pressed, the last
            // state may be 1 or 0, never 3.
            Check((states.back().buttons & ~held) == 0, "a press outside the screen is not seen");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    // The input itself picks one check, which then uses up what remains of the bytes.
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: CheckSequences(in); break;
        case 1: CheckDecoding(in); break;
        default: CheckMouse(in); break;
    }
    return 0;
}
