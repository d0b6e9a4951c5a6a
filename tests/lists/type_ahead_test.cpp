/*
 * Tests finding a list line by typing and placing the page around the line found. Each search case
 * replays characters with their times against one fixed list. A TypeAhead carries the sought text
 * from character to character while the test moves the current line itself, so the order of the
 * characters matters. The page cases stand alone: each gives a line, the page's top line and the
 * bar's row, and expects a new top line or none.
 */
#include "lists/type_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using lists::LineList;
using lists::TypeAhead;

// --- The search itself ------------------------------------------------------------------------

struct Typed {
    uint8_t character;
    int64_t atMs;
    std::optional<int> line;  // where the bar goes
};

TEST(TypeAheadLine, WhichLineTheBarGoesTo) {
    // "\x8E" is the capital A with diaeresis of code page 437, "\x84" its small letter.
    const std::vector<std::string> texts = {"<New>",    "  alpha",  "Beta",
                                            "ALPHONSE", "beta two", "\x8Erger"};
    struct Case {
        const char* name;
        int currentLine;
        std::vector<Typed> typed;
    };
    const std::vector<Case> cases = {
        {"leading blanks and case are ignored; the search wraps", 4, {{'a', 0, 2}}},
        {"characters within a second extend what is sought, from the current line on",
         1,
         {{'a', 0, 2}, {'l', 500, 2}, {'P', 1400, 2}, {'h', 2400, 2}, {'o', 3000, 4}}},
        {"after a longer pause a new search begins after the current line",
         1,
         {{'b', 0, 3}, {'b', 1001, 5}, {'b', 2002, 3}}},
        {"the current line is the last candidate of a new search",
         3,
         {{'b', 0, 5}, {'b', 5000, 3}}},
        {"the same letter twice in a second seeks two of them",
         1,
         {{'b', 0, 3}, {'b', 10, std::nullopt}}},
        {"a character that matches nothing moves nothing", 2, {{'z', 0, std::nullopt}}},
        {"a longer sought text than a line",
         3,
         {{'b', 0, 5},
          {'e', 1, 5},
          {'t', 2, 5},
          {'a', 3, 5},
          {' ', 4, 5},
          {'t', 5, 5},
          {'w', 6, 5},
          {'o', 7, 5},
          {'o', 8, std::nullopt}}},
        {"capitals with accents match their small letters", 1, {{0x84, 0, 6}}},
        {"a blank first seeks nothing", 1, {{' ', 0, std::nullopt}, {'b', 100, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineList lines;
        for (const std::string& text : texts) lines.add(text, 8);
        // A new one for each case, or the text sought by one case would run on into the next,
        // whose times start at 0 again.
        TypeAhead t;
        int current = c.currentLine;
        for (const Typed& typed : c.typed) {
            SCOPED_TRACE(typed.atMs);
            const std::optional<int> line =
                TypeAheadLine(t, typed.character, typed.atMs, lines, current);
            EXPECT_EQ(line, typed.line);
            // A miss leaves the current line alone, so the next character is sought from where the
            // bar still stands.
            if (line) current = *line;
        }
    }
}

TEST(TypeAheadLine, AnEmptyListHasNoLine) {
    LineList lines;
    TypeAhead t;
    EXPECT_EQ(TypeAheadLine(t, 'a', 0, lines, 1), std::nullopt);
}

// --- Where the page goes ---------------------------------------------------------------------

// A list of 12 lines in 4 rows. The line found goes to the bar's row wherever the list has lines
// to fill the page around it; a line the page shows moves the bar only.
TEST(TopLineFor, TheLineFoundTakesTheBarsRowWhereThePageCanBeFilled) {
    constexpr int kCount = 12, kRows = 4;
    struct Case {
        const char* name;
        int n, topLine, barRow;
        std::optional<int> top;
    };
    const std::vector<Case> cases = {
        {"the first line of the page", 1, 1, 3, std::nullopt},
        {"the last line of the page", 4, 1, 1, std::nullopt},
        {"just below the page, the bar in the last row", 5, 1, 4, 2},
        {"just below the page, the bar in the first row", 5, 1, 1, 5},
        {"just below the page, the bar in the second row", 5, 1, 2, 4},
        {"just above the page, the bar in the first row", 4, 5, 1, 4},
        {"just above the page, the bar in the third row", 4, 5, 3, 2},
        {"far below: the last page stays full", 11, 1, 1, 9},
        {"just below the last page but one: the last page", 12, 8, 2, 9},
        {"far above: the first page", 2, 5, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lists::TopLineFor(c.n, c.topLine, c.barRow, kCount, kRows), c.top);
    }
}

// For 3 lines in 4 rows, kCount - kRows + 1 would be 0, which is no line; every line is already
// shown, so no top line may come back.
TEST(TopLineFor, AListShorterThanThePageNeverScrolls) {
    for (int n = 1; n <= 3; ++n)
        for (int barRow = 1; barRow <= 3; ++barRow)
            EXPECT_EQ(lists::TopLineFor(n, 1, barRow, 3, 4), std::nullopt) << n << " " << barRow;
}

}  // namespace
