#pragma once
// The entry kinds, one row each: the kind letter, its description message, the items of the entry
// form it enables, and how its main text is loaded and stored, edited (item 8), checked
// (keycheck) and listed (keycat). The editor, the tools and the fuzz targets take a kind's rules
// from here only; a new kind is a new row, its message and, if it needs one, a new edit action.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/key_file.h"

namespace model {

// How the main text is loaded into the form and stored back from it.
enum class MainTextForm {
    AsStored,    // the whole field as it stands
    ListNumber,  // a list number, shown as the text of its L list line
    Escaped,     // in the escape form (EscapeForm, entry_values.h)
    TwoParts,    // the parts either side of the first "," as well
};

// What item 8 of the entry form does. The entry editor binds each action to its screen.
enum class MainTextEdit {
    NoEdit,           // item 8 is disabled: a loaded text is stored back as it stands
    KeyFileChoice,    // a key file of the language directory, or a typed name
    CharacterPrompt,  // a prompt for one character
    GroupChoice,      // a group of the key file, or a typed number 1 to 99
    ListLineChoice,   // a line of the L list
    PartPrompts,      // a prompt for each of the two parts
    TextPrompt,       // a prompt for 70 characters, in the edited form
    Count
};

// What keycheck finds wrong in a main text.
enum class MainTextCheck {
    NoCheck,
    NamesKeyFile,   // a key file of the language directory
    NamesGroup,     // a group 1 to 99 of the same file
    OneCharacter,   // one character
    NamesListLine,  // a list number that has its line in the L list
    HasComma,       // a "," between the two parts
};

// How keycat lists a main text.
// Every one shows the bytes the file holds (a control character as "\xHH"), never the entry
// form's escape form, whose escapes a reader would take for bytes of the file.
enum class MainTextListing {
    AsStored,
    WithGroup,     // and whether the file has the group it names
    WithListLine,  // and the L list line of its number
};

struct EntryKind {
    char letter;
    int16_t message;              // the kind description; 0 for none
    std::string_view enableMask;  // the entry form's items once an entry of the kind is chosen
    MainTextForm form;
    MainTextEdit edit;
    MainTextCheck check;
    MainTextListing listing;
};

// The kinds in the order of the entry form's kind list: line n of the list shows the message of
// row n, and the first character of the chosen one is the kind letter.
inline constexpr auto kEntryKinds = [] {
    using enum MainTextForm;
    using enum MainTextEdit;
    using enum MainTextCheck;
    // MainTextListing shares AsStored with MainTextForm: it is spelt out.
    using L = MainTextListing;
    // clang-format off
    return std::to_array<EntryKind>({
    //   kind  message  mask           load/store   item 8           keycheck       keycat
        {'C',  500,     "123456789AB", AsStored,    KeyFileChoice,   NamesKeyFile,  L::AsStored},
        {'D',  501,     "123456709AB", AsStored,    NoEdit,          NoCheck,       L::AsStored},
        {'E',  502,     "123406709AB", AsStored,    NoEdit,          NoCheck,       L::AsStored},
        {'G',  503,     "123456789AB", AsStored,    GroupChoice,     NamesGroup,    L::WithGroup},
        {'K',  504,     "123456789AB", AsStored,    CharacterPrompt, OneCharacter,  L::AsStored},
        {'L',  505,     "123456789AB", ListNumber,  ListLineChoice,  NamesListLine, L::WithListLine},
        {'M',  506,     "123406709AB", AsStored,    NoEdit,          NoCheck,       L::AsStored},
        {'P',  507,     "123456789AB", TwoParts,    PartPrompts,     HasComma,      L::AsStored},
        {'U',  508,     "123406709AB", AsStored,    NoEdit,          NoCheck,       L::AsStored},
        {'I',  509,     "123456709AB", AsStored,    NoEdit,          NoCheck,       L::AsStored},
        {'A',  510,     "123456789AB", Escaped,     TextPrompt,      NoCheck,       L::AsStored},
    });
    // clang-format on
}();
inline constexpr int kEntryKindCount = static_cast<int>(kEntryKinds.size());

// The description messages of the kinds, in the order of the rows: the lines of the kind list.
inline constexpr auto kEntryKindMessages = [] {
    std::array<int16_t, kEntryKinds.size()> messages{};
    for (size_t i = 0; i < kEntryKinds.size(); ++i) messages[i] = kEntryKinds[i].message;
    return messages;
}();

// No kind chosen yet (a blank): the kind-dependent items wait for one.
inline constexpr EntryKind kNoKindChosen{' ',
                                         0,
                                         "1234000090B",
                                         MainTextForm::AsStored,
                                         MainTextEdit::NoEdit,
                                         MainTextCheck::NoCheck,
                                         MainTextListing::AsStored};
// Any other letter (a line the system did not write): every item, the text as typed.
inline constexpr EntryKind kOtherKind{'\0',
                                      0,
                                      "123456789AB",
                                      MainTextForm::AsStored,
                                      MainTextEdit::TextPrompt,
                                      MainTextCheck::NoCheck,
                                      MainTextListing::AsStored};

// The row of a kind letter: kNoKindChosen for a blank, kOtherKind for a letter that is no kind.
constexpr const EntryKind& EntryKindOf(char letter) {
    for (const EntryKind& kind : kEntryKinds)
        if (kind.letter == letter) return kind;
    return letter == ' ' ? kNoKindChosen : kOtherKind;
}
// Whether the letter is one of the kinds.
constexpr bool IsEntryKind(char letter) { return EntryKindOf(letter).message != 0; }

namespace kind_table_checks {

inline constexpr std::string_view kEveryItem = "123456789AB";
constexpr size_t kMainTextItem = 7;  // item 8

// A mask of the entry form: each of its 11 items enabled (its own character) or not ("0").
constexpr bool IsFormMask(std::string_view mask) {
    if (mask.size() != kEveryItem.size()) return false;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != '0' && mask[i] != kEveryItem[i]) return false;
    return true;
}

// Item 8 is enabled exactly when the kind has an edit action for it.
constexpr bool EditMatchesMask(const EntryKind& kind) {
    return (kind.enableMask[kMainTextItem] != '0') == (kind.edit != MainTextEdit::NoEdit);
}

constexpr bool RowsAreWhole() {
    for (int i = 0; i < kEntryKindCount; ++i) {
        const EntryKind& kind = kEntryKinds[static_cast<size_t>(i)];
        if (kind.message <= 0 || !IsFormMask(kind.enableMask) || !EditMatchesMask(kind))
            return false;
        // The letter is no other line kind's, and only one row has it.
        if (kind.letter == ' ' || kind.letter == kGroupLine || kind.letter == kSeparatorLine ||
            kind.letter == kFlagLine || kind.letter == kCodeLine)
            return false;
        // Only one row has the letter, or the description.
        for (int j = 0; j < i; ++j)
            if (kEntryKinds[static_cast<size_t>(j)].letter == kind.letter ||
                kEntryKinds[static_cast<size_t>(j)].message == kind.message)
                return false;
    }
    return IsFormMask(kNoKindChosen.enableMask) && EditMatchesMask(kNoKindChosen) &&
           IsFormMask(kOtherKind.enableMask) && EditMatchesMask(kOtherKind);
}

}  // namespace kind_table_checks

static_assert(kind_table_checks::RowsAreWhole(),
              "every kind has a description message and a letter of its own that makes an entry "
              "line, and a form mask that enables item 8 exactly when it has an edit action");

}  // namespace model
