/*
 * Turns a terminal capture with SGR colour sequences into one text row for each captured line, so
 * that two screens can be compared as strings. VisiblePicture decodes a line, passes the
 * parameters of its colour sequences to ApplySgr, and describes the characters between them by the
 * attributes then in force; RowText packs the finished cells. The attributes carry over from one
 * row to the next, so the rows must be read in order from the top.
 */
#include "e2e/visible_picture.h"

#include <sstream>
#include <vector>

#include "platform/files/utf8.h"

namespace e2e {

namespace {

// "d" is the default colour; others are palette numbers as text, so 91 and 38;5;9 both give "9".
struct Attributes {
    std::string foreground = "d", background = "d";
    bool bold = false, underline = false, reverse = false;
};

// Applies one SGR sequence's parameters (38;5;n and 48;5;n colours, the 16 colours, attributes).
void ApplySgr(Attributes& a, const std::string& parameters) {
    std::vector<int> p;
    std::istringstream in(parameters);
    for (std::string part; std::getline(in, part, ';');)
        p.push_back(part.empty() ? 0 : std::stoi(part));
    // An empty list, as in ESC[m, is a reset, the same as a single 0.
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0)
            a = Attributes{};
        else if (n == 1)
            a.bold = true;
        else if (n == 22)
            a.bold = false;
        else if (n == 4)
            a.underline = true;
        else if (n == 24)
            a.underline = false;
        else if (n == 7)
            a.reverse = true;
        else if (n == 27)
            a.reverse = false;
        else if (n >= 30 && n <= 37)
            a.foreground = std::to_string(n - 30);
        else if (n >= 90 && n <= 97)
            a.foreground = std::to_string(n - 90 + 8);
        else if (n == 39)
            a.foreground = "d";
        else if (n >= 40 && n <= 47)
            a.background = std::to_string(n - 40);
        else if (n >= 100 && n <= 107)
            a.background = std::to_string(n - 100 + 8);
        else if (n == 49)
            a.background = "d";
        else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (n == 38 ? a.foreground : a.background) = std::to_string(p[i + 2]);
            // Steps over the 5 and the colour number; otherwise the 4 of 38;5;4 would turn
            // underline on.
            i += 2;
        }
    }
}

// A row's cells, a run of the same cell written once with its length.
std::string RowText(const std::vector<std::string>& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size();) {
        size_t end = i + 1;
        while (end < cells.size() && cells[end] == cells[i]) ++end;
        // Three cells "[x 7/0]" become "[x 7/0]*3"; a single cell has no count.
        text += cells[i] + (end - i > 1 ? "*" + std::to_string(end - i) : "");
        i = end;
    }
    return text;
}

}  // namespace

std::string VisiblePicture(const std::string& capture, bool blankBackgrounds) {
    std::string picture;
    std::istringstream lines(capture);
    Attributes a;
    for (std::string line; std::getline(lines, line);) {
        const std::u32string text = platform::DecodeUtf8(line).characters;
        std::vector<std::string> cells;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == U'\033' && i + 1 < text.size() && text[i + 1] == U'[') {
                size_t end = i + 2;
                std::string parameters;
                while (end < text.size() &&
                       (text[end] == U';' || (text[end] >= U'0' && text[end] <= U'9')))
                    parameters += static_cast<char>(text[end++]);
                if (end < text.size() && text[end] == U'm') ApplySgr(a, parameters);
                // On the final character, which the loop then steps over; sequences that do not
                // end in m are dropped without effect.
                i = end;
                continue;
            }
            const bool plain = !a.underline && !a.reverse;
            // Two "d" colours are not the same colour, and bold may brighten the glyph, so neither
            // case counts as invisible.
            const bool ownBackground =
                a.foreground == a.background && a.foreground != "d" && !a.bold;
            if (plain && (text[i] == U' ' || ownBackground)) {
                cells.push_back(blankBackgrounds && a.background != "d" ? "[ /" + a.background + "]"
                                                                        : " ");
                continue;
            }
            std::string cell = "[";
            platform::AppendUtf8(cell, text[i]);
            // A bold x in colour 15 on 1 gives "[x 15/1b]".
            cells.push_back(cell + " " + a.foreground + "/" + a.background + (a.bold ? "b" : "") +
                            (a.underline ? "u" : "") + (a.reverse ? "r" : "") + "]");
        }
        // Blanks at the end of a row may be left out of the capture.
        while (!cells.empty() && cells.back() == " ") cells.pop_back();
        picture += RowText(cells) + '\n';
    }
    return picture;
}

}  // namespace e2e
