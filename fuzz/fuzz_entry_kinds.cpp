// The entry kinds' load and store on fuzzed entry lines, and the escape form on any bytes: an
// entry loaded and stored again keeps its whole main text field (kind A as far as the form shows
// it), and the escape form decodes to what it encoded.
#include <string>

#include "fuzz_support.h"
#include "keyfile/entry_kinds.h"
#include "model/entry_kind_table.h"
#include "model/entry_values.h"
#include "model/key_file.h"

namespace {

using namespace fuzzing;

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool CanonicalNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 || (text[0] == '0' && text.size() > 1)) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const keyfile::EntryKind& kind =
        keyfile::kEntryKinds[in.ConsumeIntegralInRange<size_t>(0, keyfile::kEntryKinds.size() - 1)];
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    Check(keyfile::DecodeEscapeForm(keyfile::EscapeForm(bytes)) == bytes,
          "the escape form decodes to what it encoded");
    const std::string edited = keyfile::EscapeForm(bytes);
    for (const char c : edited)
        Check(static_cast<unsigned char>(c) > 26, "the escape form shows no control character");

    // An entry line of the kind, as a key file holds it (no CR, no character 26 in a line).
    std::string line = kind.letter + bytes.substr(0, 254);
    for (char& c : line)
        if (c == '\r' || c == '\x1a') c = ' ';
    const fs::path lang = Scratch().fresh("LANG");
    Program program(Scratch().dos() + "LANG\\", Scratch().dos() + "LANG\\");
    keyfile::EntryEditorState state;
    state.entryKind = kind.letter;
    keyfile::LoadMainText(program.app, state, line);
    const std::string stored = keyfile::StoredMainText(state);
    const std::string shown = keyfile::MainText(line);  // columns 24-93
    const std::string name = std::string("kind ") + kind.letter;
    switch (kind.form) {
        case keyfile::MainTextForm::Escaped:
            Check(stored.size() == 80, name + " is stored as its 80 characters");
            Check(stored == keyfile::WholeMainText(line),
                  name + " keeps its text: " + Shown(keyfile::WholeMainText(line)) + " became " +
                      Shown(stored));
            break;
        case keyfile::MainTextForm::ListNumber:
            if (CanonicalNumber(Trimmed(shown)))
                Check(stored == Trimmed(shown), name + " keeps its list number");
            break;
        case keyfile::MainTextForm::TwoParts:
        case keyfile::MainTextForm::AsStored:
            Check(stored == keyfile::WholeMainText(line),
                  name + " keeps its whole main text field");
            break;
    }
    return 0;
}
