/*
 * Compiles one script line into a Step: an ordered list of line transforms, each with the refusal
 * to give when it abandons the rewrite. CompileChange chooses by the first word, a Words cursor
 * hands out the words that follow, and the chosen function checks the values before it adds
 * transforms. Faults in the words end in reason at once. What depends on the key file, such as
 * whether a group exists, is left to transforms that watch the lines go by, so an expectation is
 * added ahead of the change that relies on it.
 */
#include "keyset_changes.h"

#include <functional>
#include <map>
#include <optional>

#include "model/entry_kind_table.h"
#include "model/entry_rules.h"
#include "model/entry_values.h"
#include "model/key_file.h"

namespace keyset {
namespace {

using namespace model;

constexpr int kLastListNumber = 999;                // the three characters of an L list line
constexpr size_t kLogoItem = 4, kMainTextItem = 7;  // items 5 and 8 of the entry form
constexpr unsigned char kFirstTypedCharacter = 32;  // a prompt takes no control character

// ---- the values

// A text as a prompt of the width would take it: printable characters (32 and above), at most
// width of them.
bool TextFits(const std::string& name, const std::string& value, int width, std::string& reason) {
    // Compared as unsigned, because where char is signed the bytes from 128 up would be negative
    // and be refused as control characters.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < kFirstTypedCharacter) {
            reason = name + ": the text holds a character a key file cannot keep";
            return false;
        }
    if (value.size() > static_cast<size_t>(width)) {
        reason = name + ": longer than " + std::to_string(width) + " characters";
        return false;
    }
    return true;
}

std::optional<int> NumberIn(const std::string& name, const std::string& value, int first, int last,
                            std::string& reason) {
    const std::optional<int> number = DecimalValue(value);
    // Both bounds are allowed, and text that is no number gets the same message as a number out of
    // range: a list number of 1000 is refused with "(0 to 999)".
    if (!number || *number < first || *number > last) {
        reason = name + " " + value + ": that is not a valid number (" + std::to_string(first) +
                 " to " + std::to_string(last) + ")";
        return std::nullopt;
    }
    return number;
}

// A code as the code line screen takes it: one typed character (a letter in upper case) after a
// blank, or the two characters of a listed code line.
std::optional<std::string> CodeOf(const std::string& value, std::string& reason) {
    if (value.empty() || value.size() > 2) {
        reason = "code \"" + value + "\": one character, or the two of a code line";
        return std::nullopt;
    }
    if (!TextFits("code", value, 2, reason)) return std::nullopt;
    if (value.size() == 1) {
        if (value == " ") {
            reason = "code \" \": a blank is no code";
            return std::nullopt;
        }
        return NewCode(value[0]);
    }
    // Two characters are taken as they stand, without a change to upper case, so a code from a
    // listing must be given just as its line holds it.
    return value;
}

// The fields of an entry as FIELD=VALUE words.
struct EntryFields {
    // An empty optional means that the field was not given, which is not the same as a text given
    // empty: on a change, "free=" blanks the free field, while leaving it out keeps what was
    // loaded.
    std::optional<char> kind;
    std::optional<std::string> code, free, logo, main, second, firstPart, secondPart, mark;
};

bool ReadFields(const std::vector<std::string>& words, size_t from, EntryFields& fields,
                std::string& reason) {
    // Maps each word to the member it fills, so a new text field needs a member, a line here and a
    // place in the message below. kind stays out because it is checked and stored as a single
    // character.
    const std::map<std::string, std::optional<std::string> EntryFields::*> named = {
        {"code", &EntryFields::code},
        {"free", &EntryFields::free},
        {"logo", &EntryFields::logo},
        {"main", &EntryFields::main},
        {"second", &EntryFields::second},
        {"first-part", &EntryFields::firstPart},
        {"second-part", &EntryFields::secondPart},
        {"mark", &EntryFields::mark}};
    std::optional<std::string> kind;
    for (size_t i = from; i < words.size(); ++i) {
        // Only the first "=" parts the word, so "main=A=B" gives the text "A=B". Without any "=",
        // substr takes the whole word as the name, and a bare "code" is known by name but still
        // refused below.
        const size_t equals = words[i].find('=');
        const std::string name = words[i].substr(0, equals);
        std::optional<std::string>* field = nullptr;
        if (name == "kind")
            field = &kind;
        else if (const auto known = named.find(name); known != named.end())
            field = &(fields.*(known->second));
        if (equals == std::string::npos || field == nullptr) {
            reason = "\"" + words[i] +
                     "\" is no field: kind=, code=, free=, logo=, main=, "
                     "second=, first-part=, second-part= or mark=";
            return false;
        }
        // Tests whether the field was given, not whether it holds text, so "code= code=1" is
        // refused as well.
        if (*field) {
            reason = name + " is given twice";
            return false;
        }
        *field = words[i].substr(equals + 1);
    }
    if (kind) {
        if (kind->size() != 1 || !IsEntryKind((*kind)[0])) {
            // The letters are gathered from kEntryKinds, so the message follows the table when a
            // kind is added.
            std::string letters;
            for (const EntryKind& k : kEntryKinds)
                letters += std::string(letters.empty() ? "" : " ") + k.letter;
            reason = "kind \"" + *kind + "\" is no entry kind (" + letters + ")";
            return false;
        }
        fields.kind = (*kind)[0];
    }
    return true;
}

// Kind A: a text in the escape form that decodes to one a key file can read back.
bool EscapeFormFits(const std::string& value, std::string& reason) {
    if (!TextFits("main", value, kTextWidth, reason)) return false;
    // TextFits has seen only the typed characters. An escape written in printable ones can still
    // stand for a character that the file could not hold, so the decoded text is tested too.
    if (KeepsTheFileReadable(DecodeEscapeForm(value))) return true;
    reason = "main: the text holds a character a key file cannot keep";
    return false;
}

// The main text in its stored form (not yet padded), by what item 8 does for the kind.
std::optional<std::string> StoredMainTextOf(const EntryKind& kind, const EntryFields& fields,
                                            std::string& reason) {
    const std::string letter(1, kind.letter);
    const bool parts = fields.firstPart || fields.secondPart;
    // Parts given for another kind are refused before anything else; otherwise they would be
    // dropped without a word.
    if (parts && kind.edit != MainTextEdit::PartPrompts) {
        reason = "kind " + letter + " has no parts: first-part= and second-part= are kind P's";
        return std::nullopt;
    }
    if (kind.edit == MainTextEdit::PartPrompts) {
        if (fields.main) {
            reason = "kind P takes its main text as first-part= and second-part=";
            return std::nullopt;
        }
        const std::string first = fields.firstPart.value_or(""),
                          second = fields.secondPart.value_or("");
        if (!TextFits("first-part", first, kFirstPartWidth, reason) ||
            !TextFits("second-part", second, kSecondPartWidth, reason))
            return std::nullopt;
        if (!FirstPartIsKept(first)) {
            reason = "first-part: a \",\" would part the text elsewhere when it is read back";
            return std::nullopt;
        }
        // With neither part given the main text is left empty, rather than stored as two empty
        // parts joined.
        return parts ? JoinedParts(first, second) : std::string();
    }
    // A missing main= is no fault for any kind, not even one that chooses a group or a list line.
    // Escaped kinds still go through StoredEscapedText, so that even an empty text gets their
    // stored form.
    if (!fields.main) return kind.form == MainTextForm::Escaped ? StoredEscapedText("") : "";
    const std::string& value = *fields.main;
    switch (kind.edit) {
        case MainTextEdit::NoEdit:
            reason = "kind " + letter + " has no main text";
            return std::nullopt;
        case MainTextEdit::KeyFileChoice:
            if (!TextFits("main", value, kNameWidth, reason)) return std::nullopt;
            return value;
        case MainTextEdit::CharacterPrompt:
            if (!TextFits("main", value, kCharacterWidth, reason)) return std::nullopt;
            return value;
        case MainTextEdit::GroupChoice: {
            const std::optional<int> group = NumberIn("main", value, 1, kLastGroupNumber, reason);
            if (!group) return std::nullopt;
            // The number is written anew instead of being copied from the word, so the stored form
            // does not depend on how it was typed: group 3 is stored with two digits, whereas a
            // list number gets no leading zeros.
            return TwoDigits(*group);
        }
        case MainTextEdit::ListLineChoice: {
            const std::optional<int> number = NumberIn("main", value, 0, kLastListNumber, reason);
            if (!number) return std::nullopt;
            return std::to_string(*number);
        }
        case MainTextEdit::TextPrompt:
            // The width is tested on the text as typed, before it is turned into its stored form.
            if (kind.form == MainTextForm::Escaped) {
                if (!EscapeFormFits(value, reason)) return std::nullopt;
                return StoredEscapedText(value);
            }
            if (!TextFits("main", value, kTextWidth, reason)) return std::nullopt;
            return value;
        // PartPrompts has returned before the switch, so it does not get here.
        case MainTextEdit::PartPrompts:
        case MainTextEdit::Count: break;
    }
    return std::nullopt;
}

std::optional<char> MarkerOfField(const std::optional<std::string>& mark, std::string& reason) {
    // Not given and "none" both mean no mark. An empty "mark=" matches none of the words and is
    // refused, unlike "code=" below, where empty stands for none.
    if (!mark || *mark == "none") return MarkerOf(false, false);
    if (*mark == "first") return MarkerOf(true, false);
    if (*mark == "second") return MarkerOf(false, true);
    reason = "mark \"" + *mark + "\": first, second or none";
    return std::nullopt;
}

std::optional<std::string> EntryCodeOf(const std::optional<std::string>& code,
                                       std::string& reason) {
    // No code is stored as two blanks, so "expect entry" with code=none compares the code field
    // with blanks and matches an entry without a code.
    if (!code || code->empty() || *code == "none") return std::string("  ");
    const std::optional<int> n = NumberIn("code", *code, 1, kEntryCodeCount, reason);
    if (!n) return std::nullopt;
    return TwoDigits(*n);
}

// The main text of a loaded entry as the entry editor stores it back untouched: kind L its list
// number (a blank text stays blank), every other kind the whole field as it stands.
std::string LoadedMainText(const EntryKind& kind, const std::string& line) {
    if (kind.form != MainTextForm::ListNumber) return WholeMainText(line);
    // The blank field has to be caught before NumberOf, or an entry without a list line would be
    // stored back with a number.
    const std::string number = WithoutTrailingBlanks(MainText(line));
    return number.empty() ? number : std::to_string(NumberOf(number));
}

// The entry line the entry editor stores for these values: only the items that the kind's form
// enables are given. A new entry (loaded: none) needs its kind and has every other field blank;
// a loaded one (mode 3) keeps each field not given as it was loaded, except that a kind chosen
// anew empties the main text, the second text and the logo field, as the kind list does.
std::optional<std::string> EntryLineOf(const EntryFields& fields,
                                       const std::optional<std::string>& loaded,
                                       std::string& reason) {
    if (!fields.kind && !loaded) {
        reason = "an entry needs its kind=";
        return std::nullopt;
    }
    // The kind given goes before the loaded one. The blank is never used, since the test above has
    // returned where both are missing.
    const char letter = fields.kind.value_or(loaded ? LineKind(*loaded) : ' ');
    const EntryKind& kind = EntryKindOf(letter);
    // Naming the kind that the entry already has counts as no change of kind, so its texts and
    // logo stay.
    const bool keeps = loaded && letter == LineKind(*loaded);  // the kind's fields stay
    // Takes the value given, else the loaded field, else nothing. kindField marks a field that
    // belongs to the kind: a change of kind drops the logo and the second text, while the free
    // field is carried over.
    const auto kept = [&](const std::optional<std::string>& given, bool kindField,
                          std::string (*read)(std::string_view)) {
        if (given) return *given;
        return loaded && (keeps || !kindField) ? read(*loaded) : std::string();
    };
    // The mask is indexed from 0, so 4 is item 5 of the form. Only a logo given in the script is
    // refused here; one carried over from the loaded line is not tested against the mask.
    if (fields.logo && kind.enableMask[kLogoItem] == '0') {
        reason = std::string("kind ") + letter + " has no logo field";
        return std::nullopt;
    }
    std::optional<char> marker;
    // A loaded marker goes through MarkerOf rather than being copied, so a character in column 2
    // that is neither mark is stored as no mark.
    if (fields.mark || !loaded)
        marker = MarkerOfField(fields.mark, reason);
    else
        marker = MarkerOf((*loaded)[1] == kFirstMark, (*loaded)[1] == kSecondMark);
    std::optional<std::string> code;
    // After a refused mark, code is left empty, so reason keeps that first fault and the test
    // below returns. The marker is therefore known to have a value when the line is built.
    if (marker)
        code = fields.code || !loaded ? EntryCodeOf(fields.code, reason) : CodeField(*loaded);
    const std::string free = kept(fields.free, false, FreeField),
                      logo = kept(fields.logo, true, LogoField),
                      second = kept(fields.second, true, WholeSecondText);
    // A second text that is given must fit the prompt, but one kept from the file may fill the
    // whole field; otherwise a change of some other field would be refused for a text that nobody
    // touched.
    if (!code || !TextFits("free", free, kFreeField.width, reason) ||
        !TextFits("logo", logo, kLogoField.width, reason) ||
        !TextFits("second", second, fields.second || !loaded ? kTextWidth : kSecondTextField.width,
                  reason))
        return std::nullopt;
    std::optional<std::string> main;
    const bool parts = fields.firstPart || fields.secondPart;
    // An untouched main text skips the checks of StoredMainTextOf, so an entry whose stored text
    // would not pass them can still have its other fields changed.
    if (keeps && !fields.main && !parts)
        main = LoadedMainText(kind, *loaded);
    else
        main = StoredMainTextOf(kind, fields, reason);
    if (!main) return std::nullopt;
    // Kind P loaded: a part not given is the loaded one; parts that are still the loaded ones
    // leave the text as it stands.
    if (keeps && parts && kind.edit == MainTextEdit::PartPrompts) {
        // StoredMainTextOf has already checked the parts given and refused a main= beside them;
        // only its result is replaced here. With loaded parts "A" and "B", first-part=C alone
        // gives "C" and "B", where StoredMainTextOf had taken the second part as empty.
        const std::string whole = WholeMainText(*loaded);
        const std::pair<std::string, std::string> loadedParts = MainTextParts(whole);
        const std::pair<std::string, std::string> now{
            fields.firstPart.value_or(loadedParts.first),
            fields.secondPart.value_or(loadedParts.second)};
        // Parts equal to the loaded ones bring back the field byte for byte, because joining them
        // again might lay it out differently.
        main = now == loadedParts ? whole : JoinedParts(now.first, now.second);
    }
    return EntryLine(letter, *marker, *code, free, logo, *main, second);
}

// Mode 3 of the entry form as a transform: the entry at the number loaded, the fields given
// changed, the line stored over it. Abandons where there is no such entry, or where a value does
// not suit the entry's kind (reason then says why).
class ChangeEntryTransform final : public LineTransform {
public:
    ChangeEntryTransform(int group, int number, EntryFields fields, std::string& reason)
            : walk_(group), number_(number), fields_(std::move(fields)), reason_(reason) {}
    void eachLine(const std::string& line, LineWriter& out) override {
        // visit comes first in the test because the walk must see each line to keep its count; the
        // number is compared only for a line that is an entry.
        if (walk_.visit(line) != GroupWalk::Step::Entry || walk_.entryCounter() != number_)
            return out.writeLine(line);
        walk_.leave();
        changed_ = true;
        // On a refusal EntryLineOf overwrites reason_, so the message tells what is wrong with the
        // value instead of saying that there is no such entry.
        const std::optional<std::string> changed = EntryLineOf(fields_, line, reason_);
        if (!changed) return out.abandon();
        out.writeLine(*changed);
    }
    // If the entry never came, reason_ still holds the text it was given at the start, which says
    // that the group has no such entry.
    void atEnd(LineWriter& out) override {
        if (!changed_) out.abandon();
    }

private:
    GroupWalk walk_;
    int number_;
    EntryFields fields_;
    // Refers to the refusal text kept with the check in the Step, which must live as long as this
    // transform does.
    std::string& reason_;
    bool changed_ = false;
};

// ---- what a script expects to find

// Copies every line; abandons at the end unless what it looks for was found (or, expected
// absent, was not).
class Expectation : public LineTransform {
public:
    // This is final so that a derived class can look at lines but not alter them: an expectation
    // that is met passes the file on unchanged.
    void eachLine(const std::string& line, LineWriter& out) final {
        look(line);
        out.writeLine(line);
    }
    // The verdict waits for the end even when the thing was found early, since absence can be
    // known only after the last line.
    void atEnd(LineWriter& out) final {
        if (!met()) out.abandon();
    }

protected:
    virtual void look(const std::string& line) = 0;
    virtual bool met() const = 0;
};

// The flag state as the main menu reads it: a line that begins with "R" anywhere.
class FlagExpectation final : public Expectation {
public:
    explicit FlagExpectation(bool on) : on_(on) {}

private:
    void look(const std::string& line) override { found_ = found_ || LineKind(line) == kFlagLine; }
    bool met() const override { return found_ == on_; }
    bool on_, found_ = false;
};

class GroupExpectation final : public Expectation {
public:
    GroupExpectation(int number, bool present) : number_(number), present_(present) {}

private:
    void look(const std::string& line) override {
        // Once found, it stays found; the line kind is tested first, so the group number is read
        // only from a group line.
        found_ = found_ || (LineKind(line) == kGroupLine && GroupNumberOf(line) == number_);
    }
    bool met() const override { return found_ == present_; }
    int number_;
    bool present_, found_ = false;
};

// The entry at the number of the group, by the group walk; matches: what it must be like.
class EntryExpectation final : public Expectation {
public:
    EntryExpectation(int group, int number, bool present,
                     std::function<bool(const std::string&)> matches)
            : walk_(group), number_(number), present_(present), matches_(std::move(matches)) {}

private:
    void look(const std::string& line) override {
        if (walk_.visit(line) != GroupWalk::Step::Entry || walk_.entryCounter() != number_) return;
        // Only a copy is kept here, as met() compares the entry after the last line has gone by.
        entry_ = line;
        walk_.leave();
    }
    // When the entry is expected to be absent, matches_ is not asked: an entry at that number
    // fails the expectation whatever it holds.
    bool met() const override { return present_ ? entry_ && matches_(*entry_) : !entry_; }
    GroupWalk walk_;
    int number_;
    bool present_;
    std::function<bool(const std::string&)> matches_;
    std::optional<std::string> entry_;
};

class CodeExpectation final : public Expectation {
public:
    CodeExpectation(std::string code, bool present, std::optional<std::string> text)
            : code_(std::move(code)), present_(present), text_(std::move(text)) {}

private:
    void look(const std::string& line) override {
        if (LineKind(line) != kCodeLine || CodeField(line) != code_) return;
        // Without a text the code alone is enough. With one, a single matching line suffices even
        // if others have the same code, and trailing blanks count on neither side, so the padding
        // of the field makes no difference.
        found_ = found_ || !text_ ||
                 WithoutTrailingBlanks(MainText(line)) == WithoutTrailingBlanks(*text_);
    }
    bool met() const override { return found_ == present_; }
    std::string code_;
    bool present_;
    std::optional<std::string> text_;
    bool found_ = false;
};

// What `expect entry` compares: each field given, in the form the line stores it.
std::optional<std::function<bool(const std::string&)>> EntryMatch(const EntryFields& fields,
                                                                  std::string& reason) {
    // Values are brought into their stored form now, so that a wrong one is refused before the key
    // file is run through. A position is a first column and a width: {2, 1} is the marker column
    // alone.
    std::vector<std::pair<FieldPosition, std::string>> columns;  // each field's stored columns
    if (fields.kind) columns.push_back({{1, 1}, std::string(1, *fields.kind)});
    if (fields.mark) {
        const std::optional<char> marker = MarkerOfField(fields.mark, reason);
        if (!marker) return std::nullopt;
        columns.push_back({{2, 1}, std::string(1, *marker)});
    }
    if (fields.code) {
        const std::optional<std::string> code = EntryCodeOf(fields.code, reason);
        if (!code) return std::nullopt;
        columns.push_back({kCodeField, *code});
    }
    const auto text = [&](const std::optional<std::string>& value, FieldPosition field) {
        if (value) columns.push_back({field, *value});
    };
    text(fields.free, kFreeField);
    text(fields.logo, kLogoField);
    text(fields.second, kSecondTextField);
    if (fields.main || fields.firstPart || fields.secondPart) {
        // The same word is stored differently from kind to kind: main=3 becomes two digits for a
        // group choice but "3" for a list line, so without the kind there is nothing definite to
        // compare.
        if (!fields.kind) {
            reason = "the main text is compared in the form of its kind: give kind= too";
            return std::nullopt;
        }
        const std::optional<std::string> main =
            StoredMainTextOf(EntryKindOf(*fields.kind), fields, reason);
        if (!main) return std::nullopt;
        columns.push_back({kMainTextField, *main});
    }
    // columns is captured by value because the function outlives this call, held by an
    // EntryExpectation. With no field given the loop has nothing to test, and any entry at the
    // number matches.
    return [columns](const std::string& line) {
        for (const auto& [field, value] : columns) {
            // Columns gives the full width of the field with its blanks, so the value is padded to
            // that width before they are compared.
            std::string padded = value;
            padded.resize(static_cast<size_t>(field.width), ' ');
            if (Columns(line, field.first, field.last()) != padded) return false;
        }
        return true;
    };
}

// ---- the changes

template <typename T, typename... Args>
void Add(Step& step, std::string refusal, Args&&... args) {
    // The refusal is held by a shared pointer because a transform may share it and rewrite it
    // during the run, as ChangeEntryTransform does; those added here are not given access to it.
    step.checks.push_back({std::make_unique<T>(std::forward<Args>(args)...),
                           std::make_shared<std::string>(std::move(refusal))});
}

std::string GroupName(int group) { return "group " + TwoDigits(group); }
std::string EntryName(int group, int entry) {
    return GroupName(group) + " has no entry " + TwoDigits(entry);
}
std::string CodeName(const std::string& code) { return "code [" + code + "]"; }

// The words after the change's own: how many, each a number or a code.
class Words {
public:
    // Keeps references to the words and to reason, so both must outlive it. from is 1 for a
    // compiled line, which leaves out the word that names the change.
    Words(const std::vector<std::string>& words, size_t from, std::string& reason)
            : words_(words), at_(from), reason_(reason) {}
    std::optional<int> group() { return number("group", 1, kLastGroupNumber); }
    std::optional<int> entry() { return number("entry number", 1, kLastEntryNumber); }
    std::optional<std::string> word(const char* what) {
        if (at_ < words_.size()) return words_[at_++];
        reason_ = std::string("the ") + what + " is missing";
        return std::nullopt;
    }
    bool rest(size_t allowed) {
        // at_ moves only while there is a word to hand out, so the subtraction cannot wrap. In
        // "group create 3 x" it stands at 3 of 4 words, and with none allowed the message names
        // "x".
        if (words_.size() - at_ <= allowed) return true;
        reason_ = "\"" + words_[at_ + allowed] + "\" is one word too many";
        return false;
    }
    size_t at() const { return at_; }

private:
    std::optional<int> number(const char* what, int first, int last) {
        const std::optional<std::string> w = word(what);
        // A missing word and a bad number both give an empty result, but word() or NumberIn has
        // set a reason of its own by then.
        return w ? NumberIn(what, *w, first, last, reason_) : std::nullopt;
    }
    const std::vector<std::string>& words_;
    size_t at_;
    std::string& reason_;
};

bool OnOrOff(Words& words, bool& on, std::string& reason) {
    const std::optional<std::string> state = words.word("flag state (on or off)");
    if (!state || !words.rest(0)) return false;
    if (*state != "on" && *state != "off") {
        reason = "flag \"" + *state + "\": on or off";
        return false;
    }
    on = *state == "on";
    return true;
}

bool CompileFlag(Words& words, Step& step, std::string& reason) {
    bool on = false;
    if (!OnOrOff(words, on, reason)) return false;
    Add<SwitchFlagLineTransform>(
        step, on ? "the flag line is on already" : "the flag line is off already", on);
    return true;
}

bool CompileGroup(Words& words, Step& step, std::string& reason) {
    const std::optional<std::string> verb = words.word("group change (create or delete)");
    if (!verb) return false;
    // The number is read before the verb is judged, so an unknown verb without a number is
    // reported as a missing group. CompileEntry does it the other way round.
    const std::optional<int> group = words.group();
    if (!group || !words.rest(0)) return false;
    if (*verb == "create") {
        Add<AppendGroupTransform>(step, GroupName(*group) + ": this group already exists", *group);
    } else if (*verb == "delete") {
        Add<GroupExpectation>(step, GroupName(*group) + " does not exist", *group, true);
        // The refusal can be empty because the expectation added before it already answers for a
        // group that does not exist.
        Add<DeleteGroupTransform>(step, "", *group);
        step.deletesGroup = true;
    } else {
        reason = "group \"" + *verb + "\": create or delete";
        return false;
    }
    return true;
}

bool CompileEntry(Words& words, const std::vector<std::string>& all, Step& step,
                  std::string& reason) {
    const std::optional<std::string> verb =
        words.word("entry change (insert, store, change or delete)");
    if (!verb) return false;
    if (*verb != "insert" && *verb != "store" && *verb != "change" && *verb != "delete") {
        reason = "entry \"" + *verb + "\": insert, store, change or delete";
        return false;
    }
    const std::optional<int> group = words.group();
    // The entry number is read only after a good group; otherwise its own fault would overwrite
    // the reason set for the group.
    const std::optional<int> entry = group ? words.entry() : std::nullopt;
    if (!entry) return false;
    // Added first for all four verbs, so that a missing group is named as such and not reported as
    // a group without that entry.
    Add<GroupExpectation>(step, GroupName(*group) + " does not exist", *group, true);
    if (*verb == "delete") {
        if (!words.rest(0)) return false;
        Add<DeleteEntryTransform>(step, EntryName(*group, *entry), *group, *entry, std::nullopt);
        return true;
    }
    EntryFields fields;
    // Takes every word from here to the end as a field, so no call of rest() is needed: a stray
    // word is refused as no field.
    if (!ReadFields(all, words.at(), fields, reason)) return false;
    if (*verb == "change") {
        // With a kind, the values are checked now as for a new entry of it; without one, against
        // the loaded entry's kind in the rewrite's turn.
        if (fields.kind && !EntryLineOf(fields, std::nullopt, reason)) return false;
        // Made by hand instead of through Add, because the transform needs a reference to the very
        // string that the step holds. It starts as the "no entry" text and is overwritten if a
        // value does not suit the loaded kind.
        auto refusal = std::make_shared<std::string>(EntryName(*group, *entry));
        step.checks.push_back(
            {std::make_unique<ChangeEntryTransform>(*group, *entry, fields, *refusal), refusal});
        return true;
    }
    // Nothing is loaded for either verb, so even a store over an existing entry needs kind= and
    // blanks the fields that are not given; only change keeps them.
    std::optional<std::string> line = EntryLineOf(fields, std::nullopt, reason);
    if (!line) return false;
    const EntryStore how = *verb == "insert" ? EntryStore::Insert : EntryStore::Replace;
    // A store replaces the entry that stands at the number; an insert puts the line before it,
    // or after the group's last entry.
    if (how == EntryStore::Replace)
        Add<EntryExpectation>(step, EntryName(*group, *entry), *group, *entry, true,
                              [](const std::string&) { return true; });
    Add<StoreEntryTransform>(step, "", *group, *entry, how, std::move(*line), std::nullopt);
    return true;
}

bool CompileCode(Words& words, Step& step, std::string& reason) {
    const std::optional<std::string> verb = words.word("code change (store or delete)");
    if (!verb) return false;
    const std::optional<std::string> typed = words.word("code");
    // CodeOf is called only for a word that was there, so a missing code keeps its own reason.
    const std::optional<std::string> code = typed ? CodeOf(*typed, reason) : std::nullopt;
    if (!code) return false;
    if (*verb == "delete") {
        if (!words.rest(0)) return false;
        // The expectation carries the message for a code that is not there, which leaves the
        // delete after it without a refusal text of its own.
        Add<CodeExpectation>(step, "the key file has no " + CodeName(*code), *code, true,
                             std::nullopt);
        Add<DeleteCodeLineTransform>(step, "", *code, std::nullopt);
        return true;
    }
    if (*verb != "store") {
        reason = "code \"" + *verb + "\": store or delete";
        return false;
    }
    const std::optional<std::string> text = words.word("code text");
    if (!text || !words.rest(0) || !TextFits("text", *text, kTextWidth, reason)) return false;
    // As the code line screen: an empty text stores nothing.
    if (WithoutTrailingBlanks(*text).empty()) {
        reason = "an empty text is not stored (code delete removes the code line)";
        return false;
    }
    Add<StoreCodeLineTransform>(step, "", *code, CodeLine(*code, *text), std::nullopt,
                                CodeGiven::Named);
    return true;
}

bool CompileExpectation(Words& words, const std::vector<std::string>& all, Step& step,
                        std::string& reason) {
    std::optional<std::string> what = words.word("thing expected (flag, group, entry or code)");
    if (!what) return false;
    const bool present = *what != "no";
    // After "no" the next word takes the place of what, so the branches below see the thing
    // itself: "expect no group 3" reaches the group branch with present false.
    if (!present && !(what = words.word("thing expected absent (group, entry or code)")))
        return false;
    // "no flag" is not taken here and falls through to the refusal at the end; the absence of the
    // flag line is written as "flag off".
    if (*what == "flag" && present) {
        bool on = false;
        if (!OnOrOff(words, on, reason)) return false;
        // The refusal describes the state found, so it is the opposite of the one expected.
        Add<FlagExpectation>(step, on ? "the flag line is off" : "the flag line is on", on);
    } else if (*what == "group") {
        const std::optional<int> group = words.group();
        if (!group || !words.rest(0)) return false;
        Add<GroupExpectation>(step, GroupName(*group) + (present ? " does not exist" : " exists"),
                              *group, present);
    } else if (*what == "entry") {
        const std::optional<int> group = words.group();
        const std::optional<int> entry = group ? words.entry() : std::nullopt;
        if (!entry) return false;
        EntryFields fields;
        // An absent entry is given by its number alone. ReadFields then finds no words, and the
        // matcher built from the empty fields is passed on but not used.
        if (!present && !words.rest(0)) return false;
        if (!ReadFields(all, words.at(), fields, reason)) return false;
        auto matches = EntryMatch(fields, reason);
        if (!matches) return false;
        const std::string refusal =
            present ? GroupName(*group) + " holds no such entry " + TwoDigits(*entry)
                    : GroupName(*group) + " has an entry " + TwoDigits(*entry);
        Add<EntryExpectation>(step, refusal, *group, *entry, present, std::move(*matches));
    } else if (*what == "code") {
        const std::optional<std::string> typed = words.word("code");
        const std::optional<std::string> code = typed ? CodeOf(*typed, reason) : std::nullopt;
        if (!code || !words.rest(present ? 1 : 0)) return false;
        std::optional<std::string> text;
        // Read by its index and not through word(), because the text may be left out and word()
        // would set a reason for it. rest() has already limited it to one word.
        if (words.at() < all.size()) text = all[words.at()];
        const std::string refusal =
            present ? "the key file has no " + CodeName(*code) + (text ? " with that text" : "")
                    : "the key file has a " + CodeName(*code);
        Add<CodeExpectation>(step, refusal, *code, present, std::move(text));
    } else {
        reason = "expect \"" + *what + "\": flag, group, entry or code";
        return false;
    }
    return true;
}

}  // namespace

bool CompileChange(const ScriptLine& line, Step& step, std::string& reason) {
    // Starts from a fresh step, so checks left from an earlier use cannot stay in it. On a false
    // result it may be partly filled and must not be run.
    step = Step{line.origin, {}, false};
    const std::vector<std::string>& all = line.words;
    Words words(all, 1, reason);
    // The line must hold at least one word: at() throws std::out_of_range on an empty list.
    const std::string& change = all.at(0);
    if (change == "flag") return CompileFlag(words, step, reason);
    if (change == "group") return CompileGroup(words, step, reason);
    if (change == "entry") return CompileEntry(words, all, step, reason);
    if (change == "code") return CompileCode(words, step, reason);
    if (change == "expect") return CompileExpectation(words, all, step, reason);
    reason = "\"" + change + "\" is no change: flag, group, entry, code or expect";
    return false;
}

}  // namespace keyset
