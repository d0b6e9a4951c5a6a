// The frame encoder against a small terminal emulator that understands the strings it is given:
// whatever the frames and whatever the description offers, the terminal shows the picture, and
// erasing makes the frames smaller where it can.
#include "platform/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/files/utf8.h"

namespace {

using platform::Cell;
using platform::CellStyle;
using platform::FrameEncoder;
using platform::TerminalStrings;

// The tests fill this by position, so the order of the fields matters: {false, false, false, true,
// true} is a terminal without any erasing, whose last cell scrolls and which takes single bytes.
struct Offers {
    bool backgroundErase = true, clearToEnd = true, eraseCharacters = true, lastCellScrolls = false;
    bool eightBit = false;  // a Latin-1 locale with xterm's alternate character set
};

// One bit above every Latin-1 byte, so the mark can be joined to a byte and never changes it: a
// drawn 'q' (0x71) becomes 0x10071 and differs from the letter q.
constexpr char32_t kAlternate = 0x10000;  // the emulator's mark of a cell in the alternate set

// Latin-1 has the characters below 256.
std::optional<std::string> Latin1(char32_t c) {
    // No value tells the spelling code that the locale lacks the character, so it has to look for
    // another spelling.
    if (c >= 256) return std::nullopt;
    return std::string(1, static_cast<char>(c));
}

platform::Spellings Latin1Spellings() {
    return platform::EightBitSpellings(Latin1,
                                       "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
}

// What the emulator shows of a glyph: the Latin-1 byte, marked where it is of the alternate set.
char32_t EightBitGlyph(char32_t glyph) {
    // Built once and kept, since this is asked for every cell of every frame. Only the first byte
    // is read, which is enough for a terminal that shows one cell per byte. The cast to unsigned
    // char keeps bytes from 0x80 up from turning negative.
    static const platform::Spellings spellings = Latin1Spellings();
    const platform::Spelling& s = spellings.at(glyph);
    return static_cast<unsigned char>(s.bytes.at(0)) | (s.alternate ? kAlternate : 0);
}

// What is not offered keeps its default in TerminalStrings. Each string written here must be one
// that Emulator::feed and control understand; a new string needs its counterpart there.
TerminalStrings Strings(const Offers& offers) {
    TerminalStrings t;
    t.clear = "\033[H\033[2J";
    t.sgr0 = "\033[0m";
    t.bold = "\033[1m";
    t.underline = "\033[4m";
    t.reverse = "\033[7m";
    if (offers.clearToEnd) t.clearToEnd = "\033[K";
    t.hideCursor = "\033[?25l";
    t.showCursor = "\033[?25h";
    t.backgroundErase = offers.backgroundErase;
    t.lastCellScrolls = offers.lastCellScrolls;
    // The encoder counts rows and columns from 0 and the terminal from 1: (0, 0) is sent as "1;1".
    // The emulator's 'H' takes the 1 off again.
    t.moveTo = [](int row, int column) {
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    // Only for colours from 0 up. With -1 the minus sign would end the parameters in
    // Emulator::feed, and control would fail on it as an unknown final character.
    t.foreground = [](int c) { return "\033[38;5;" + std::to_string(c) + "m"; };
    t.background = [](int c) { return "\033[48;5;" + std::to_string(c) + "m"; };
    if (offers.eraseCharacters)
        t.eraseCharacters = [](int n) { return "\033[" + std::to_string(n) + "X"; };
    // The switches to and from line drawing come together with the spellings, because a spelling
    // marked as alternate means the right glyph only between the two.
    if (offers.eightBit) {
        t.enterAlternate = "\033(0";
        t.exitAlternate = "\033(B";
        t.spellings = Latin1Spellings();
    }
    return t;
}

// Understands exactly the strings above, as xterm does.
class Emulator {
public:
    Emulator(int rows, int columns, bool backgroundErase, bool eightBit)
            : rows_(rows),
              columns_(columns),
              bce_(backgroundErase),
              eightBit_(eightBit),
              cells_(static_cast<size_t>(rows * columns)) {}

    // Cursor, style and character set last from one call to the next, as on a real terminal, but a
    // sequence must be complete within one call. The assertions return from the function they
    // stand in, which therefore has to be void; the caller learns of a failure through HasFailure.
    void feed(const std::string& bytes) {
        std::u32string text;
        if (eightBit_) {
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                // On an 8-bit terminal the bytes 0x80 to 0x9F are control codes, not glyphs, so a
                // spelling that used one would upset the screen.
                ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F) << "a control of an 8-bit terminal";
                text += static_cast<char32_t>(byte);
            }
        } else {
            // The whole output of a frame is decoded at once, so a character cut in half at the
            // end of a frame counts as a fault.
            const platform::Utf8Decoding decoded = platform::DecodeUtf8(bytes);
            ASSERT_TRUE(decoded.valid()) << decoded.fault;
            text = decoded.characters;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != U'\033') {
                // Everything but Esc is stored as a glyph. A newline or a backspace in the output
                // would thus take up a cell and show as a difference from the picture.
                put(alternate_ ? text[i] | kAlternate : text[i]);
                continue;
            }
            ASSERT_LT(i + 1, text.size());
            // Esc, the parenthesis and the set's letter are three characters: two are skipped here
            // and the third by the loop. On a UTF-8 terminal the same sequence fails at the check
            // for '[' below.
            if (eightBit_ && text[i + 1] == U'(') {
                ASSERT_LT(i + 2, text.size());
                alternate_ = text[i + 2] == U'0';
                i += 2;
                continue;
            }
            ASSERT_EQ(text[i + 1], U'[');
            std::string parameters;
            size_t end = i + 2;
            // Collects digits, semicolons and the question mark; the first other character is the
            // final one that names the control. For "\033[9;11H" the parameters are "9;11" and the
            // final character is 'H'.
            while (end < text.size() && (text[end] == U'?' || text[end] == U';' ||
                                         (text[end] >= U'0' && text[end] <= U'9')))
                parameters += static_cast<char>(text[end++]);
            ASSERT_LT(end, text.size());
            control(static_cast<char>(text[end]), parameters);
            i = end;
        }
    }
    const Cell& at(int row, int column) const {
        return cells_[static_cast<size_t>(row * columns_ + column)];
    }
    bool cursorVisible() const { return cursorVisible_; }
    int row() const { return row_; }
    int column() const { return column_; }

private:
    // With background erase the cell takes the current background, and nothing else of the style.
    // Without it the cell is a default one, so a coloured blank has to be written out as a space.
    Cell erased() const {
        Cell c;
        if (bce_) c.style.background = style_.background;
        return c;
    }
    void put(char32_t glyph) {
        // After the last column is written the cursor stays on that row with column_ equal to
        // columns_. Only the next glyph wraps: with 80 columns column_ waits at 80, then the glyph
        // lands in column 0 of the next row. After the last row this fails, as the emulator does
        // not scroll.
        if (column_ >= columns_) {  // the wrap that was waiting
            column_ = 0;
            ++row_;
        }
        ASSERT_LT(row_, rows_) << "wrote past the page";
        cells_[static_cast<size_t>(row_ * columns_ + column_)] = Cell{glyph, style_};
        ++column_;
    }
    void control(char final, const std::string& p) {
        std::vector<int> n;
        size_t at = 0;
        // Runs at least once, so n always has a first element: "" gives {0}, "38;5;16" gives {38,
        // 5, 16} and "?25" gives {25}.
        while (at <= p.size()) {
            const size_t semicolon = std::min(p.find(';', at), p.size());
            const std::string part = p.substr(at, semicolon - at);
            n.push_back(part.empty() || part[0] == '?'
                            ? (part.size() > 1 ? std::stoi(part.substr(1)) : 0)
                            : std::stoi(part));
            at = semicolon + 1;
        }
        switch (final) {
            case 'H':
                // Without parameters the cursor goes home; with them both row and column are
                // expected. A move also ends a waiting wrap, as it sets the column anew.
                row_ = p.empty() ? 0 : n[0] - 1;
                column_ = p.empty() ? 0 : n[1] - 1;
                return;
            case 'J':
                // Erases the whole page whatever the parameter and leaves the cursor alone, which
                // is why the clear string homes it first. With background erase the page takes the
                // background in force at that moment.
                for (Cell& c : cells_) c = erased();
                return;
            case 'K':
                // While a wrap is waiting the column is 80 of 80, and the minimum brings it back
                // to 79. Clearing to the end right after writing the last column therefore erases
                // the glyph just written.
                for (int c = std::min(column_, columns_ - 1); c < columns_; ++c)
                    cells_[static_cast<size_t>(row_ * columns_ + c)] = erased();
                return;
            case 'X':
                // Stops at the end of the row and leaves the cursor where it is, so the encoder
                // has to move past the erased cells itself before writing on.
                for (int c = column_; c < std::min(columns_, column_ + n[0]); ++c)
                    cells_[static_cast<size_t>(row_ * columns_ + c)] = erased();
                return;
            case 'h':
            case 'l': cursorVisible_ = final == 'h'; return;
            case 'm':
                // Only the first number chooses the attribute, as each string of Strings() sets
                // one thing. For colours n[1] is the 5 of the indexed form and n[2] the colour.
                // Attributes add up until 0 resets them all.
                if (n[0] == 0)
                    style_ = CellStyle{};
                else if (n[0] == 1)
                    style_.bold = true;
                else if (n[0] == 4)
                    style_.underline = true;
                else if (n[0] == 7)
                    style_.reverse = true;
                else if (n[0] == 38)
                    style_.foreground = n[2];
                else if (n[0] == 48)
                    style_.background = n[2];
                return;
            default: FAIL() << "unknown control " << final;
        }
    }

    int rows_, columns_;
    bool bce_, eightBit_;
    bool alternate_ = false;
    std::vector<Cell> cells_;
    CellStyle style_;
    int row_ = 0, column_ = 0;
    bool cursorVisible_ = true;
};

// What a viewer sees: a blank (not underlined nor reversed) shows only its background.
bool LooksAlike(const Cell& a, const Cell& b) {
    if (a.glyph != b.glyph || a.style.background != b.style.background ||
        a.style.underline != b.style.underline || a.style.reverse != b.style.reverse)
        return false;
    // A plain blank shows neither foreground nor boldness, so the encoder may erase it instead of
    // writing it. An underlined or reversed blank does show its foreground and goes on to the full
    // comparison.
    if (a.glyph == U' ' && !a.style.underline && !a.style.reverse) return true;
    return a.style.foreground == b.style.foreground && a.style.bold == b.style.bold;
}

constexpr int kColumns = 80, kRows = 25;

CellStyle Style(int foreground, int background, bool bold = false) {
    CellStyle s;
    s.foreground = foreground;
    s.background = background;
    s.bold = bold;
    return s;
}

// A picture of kColumns-wide rows, as the encoder asks for it.
FrameEncoder::PictureRows Rows(const std::vector<Cell>& picture) {
    // Holds the picture by reference and hands out pointers into it, so the picture must outlive
    // the call to frame and keep its size meanwhile.
    return [&picture](int row) { return picture.data() + static_cast<size_t>(row) * kColumns; };
}

// Pictures of runs, as screens are: runs of blanks and of text in a few colours.
std::vector<Cell> RandomPicture(std::mt19937& random) {
    // Reversed ones that differ in their foreground or boldness only, which a reversed blank shows.
    const auto reversed = [](CellStyle style) {
        style.reverse = true;
        return style;
    };
    // Several styles share the background 248 and differ in the foreground only. Their plain
    // blanks look alike, so an encoder may join them into one erase, while their text must keep
    // its own colour.
    const CellStyle styles[] = {Style(16, 248),
                                Style(231, 19),
                                Style(16, 37, true),
                                Style(-1, -1),
                                Style(124, 248),
                                Style(-1, 248),
                                reversed(Style(16, 248)),
                                reversed(Style(124, 248)),
                                reversed(Style(16, 248, true))};
    // ASCII, Latin-1 letters, line drawing and blocks.
    const char32_t glyphs[] = {U'a', U'b', U'\u00e9', U'\u00c4', U'\u2500', U'\u2588', U'\u2554'};
    std::vector<Cell> picture(kColumns * kRows);
    // The inner loop advances i, and a run is at least one cell long, so this ends. Runs go on
    // across the ends of rows, and the last one is cut at the end of the picture.
    for (size_t i = 0; i < picture.size();) {
        const size_t run = std::uniform_int_distribution<size_t>(1, 30)(random);
        const CellStyle style = styles[random() % std::size(styles)];
        const bool blank = random() % 2 == 0;
        for (size_t k = 0; k < run && i < picture.size(); ++k, ++i)
            picture[i] = Cell{blank ? U' ' : glyphs[random() % std::size(glyphs)], style};
    }
    return picture;
}

// The terminal shows each picture; returns the bytes all frames took.
size_t ShowFrames(const Offers& offers, int terminalColumns, int frames, unsigned seed) {
    // The random numbers do not depend on the offers, so an equal seed gives equal pictures and
    // cursors to any two terminals.
    std::mt19937 random(seed);
    FrameEncoder encoder(Strings(offers));
    encoder.resize(kRows, terminalColumns);
    Emulator terminal(kRows, terminalColumns, offers.backgroundErase, offers.eightBit);
    size_t bytes = 0;
    for (int f = 0; f < frames; ++f) {
        std::vector<Cell> picture = RandomPicture(random);
        // Happens at frames 2, 5, 8 and 11 of 12. The emulator keeps its cells, cursor and style,
        // so the encoder must repaint correctly without relying on what it had sent before.
        if (f % 3 == 2) encoder.forget();  // as after a suspension
        const int cursorRow = static_cast<int>(random() % kRows),
                  cursorColumn = static_cast<int>(random() % kColumns);
        const int visibility = static_cast<int>(random() % 2);
        std::string out;
        encoder.frame(out, Rows(picture), kColumns, kRows, cursorRow, cursorColumn, visibility);
        bytes += out.size();
        terminal.feed(out);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < terminalColumns; ++c) {
                // On a terminal of 100 columns the cells from column 80 on lie beside the picture
                // and must stay in the default style, so an erase to the end of the row must not
                // leave colour there.
                Cell want = c < kColumns ? picture[static_cast<size_t>(r * kColumns + c)] : Cell{};
                if (offers.eightBit) want.glyph = EightBitGlyph(want.glyph);
                // Writing this cell would scroll such a terminal, so its content is not demanded.
                if (offers.lastCellScrolls && r == kRows - 1 && c == terminalColumns - 1) continue;
                EXPECT_TRUE(LooksAlike(terminal.at(r, c), want))
                    << "frame " << f << " cell " << r << "," << c << " seed " << seed;
            }
        }
        EXPECT_EQ(terminal.cursorVisible(), visibility != 0);
        // A hidden cursor may be left anywhere. A visible one must be exactly in place, and since
        // cursorColumn is below 80, a wrap still waiting after the last of 80 columns would show
        // as a wrong column.
        if (visibility != 0) {
            EXPECT_EQ(terminal.row(), cursorRow);
            EXPECT_EQ(terminal.column(), cursorColumn);
            // Under the cursor even a blank's colours count.
            const Cell& under = terminal.at(cursorRow, cursorColumn);
            // LooksAlike ignores the foreground of a plain blank, so it is compared here by
            // itself. An erased cell takes over only a background: a blank of colours 16 on 248
            // under the cursor has to be written with its foreground.
            EXPECT_EQ(
                under.style.foreground,
                picture[static_cast<size_t>(cursorRow * kColumns + cursorColumn)].style.foreground)
                << "frame " << f << " seed " << seed << " eight-bit " << offers.eightBit
                << " erase " << offers.eraseCharacters << offers.clearToEnd
                << offers.backgroundErase << offers.lastCellScrolls;
        }
        // Later frames build on this one and would repeat the same differences. HasFailure looks
        // at the whole test, so after a failure the remaining calls in it stop after their first
        // frame.
        if (testing::Test::HasFailure()) return bytes;
    }
    return bytes;
}

TEST(FrameEncoder, TheTerminalShowsEveryPictureWhateverItsDescriptionOffers) {
    const Offers offers[] = {
        {true, true, true, false},       {false, true, true, false},
        {true, false, true, false},      {true, true, false, false},
        {false, false, false, false},    {true, true, true, true},
        {true, true, true, false, true}, {false, false, false, true, true},
    };
    // The seed is 80 * 7 + 2 + 1 = 563 for 80 columns with both kinds of erasing and 560 with
    // neither. Offers that differ only in the other fields see the same pictures.
    for (const Offers& o : offers)
        for (const int columns : {kColumns, 100})
            ShowFrames(o, columns, 12,
                       static_cast<unsigned>(columns * 7 + o.backgroundErase * 2 + o.clearToEnd));
}

// Both runs use seed 5 and so draw the same pictures, cursors and visibility; the difference in
// bytes comes from the offers alone.
TEST(FrameEncoder, ErasingInTheBackgroundTakesFewerBytes) {
    const size_t withErase = ShowFrames({true, true, true, false}, kColumns, 12, 5);
    const size_t without = ShowFrames({false, false, false, false}, kColumns, 12, 5);
    EXPECT_LT(withErase, without) << withErase << " against " << without;
}

TEST(FrameEncoder, AnUnchangedPictureSendsNothingAndABarMoveLittle) {
    FrameEncoder encoder(Strings({}));
    encoder.resize(kRows, kColumns);
    std::vector<Cell> picture(kColumns * kRows, Cell{U' ', Style(16, 248)});
    // A bar of 30 cells in row 8, in other colours than the page.
    for (int c = 10; c < 40; ++c) picture[8 * kColumns + c] = Cell{U'x', Style(231, 19)};
    std::string first, again, moved;
    encoder.frame(first, Rows(picture), kColumns, kRows, 0, 0, 0);
    // A page of one colour is the clear, one colour and an erase per row at most.
    EXPECT_LT(first.size(), 25u * 12 + 200) << first.size();
    // The cursor, its visibility and the picture are all as before, so not even a cursor move or a
    // style reset may be sent.
    encoder.frame(again, Rows(picture), kColumns, kRows, 0, 0, 0);
    EXPECT_EQ(again, "");
    // Only the colours change; the glyphs stay. The move takes 7 bytes, the two colours 10 and 11
    // and the glyphs 30, together 58, so the limit of 60 leaves no room for repainting the rest of
    // the row.
    for (int c = 10; c < 40; ++c) picture[8 * kColumns + c].style = Style(16, 248);
    encoder.frame(moved, Rows(picture), kColumns, kRows, 0, 0, 0);
    EXPECT_LT(moved.size(), 60u) << moved;
}

}  // namespace
