// scrview: shows a screen dump (DUMPnnnn.SCR: 25 rows of 80 cells, each cell its character byte
// and then its attribute byte) as UTF-8 text, as text with ANSI colours for a terminal, or as a
// standalone HTML page in the VGA colours.
//
//   scrview [--text|--ansi|--html] FILE      (--text when no option is given; "-": standard input)
//
// Every row is written with all its 80 cells, trailing blanks included, so that the output is an
// exact picture of the screen.
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/cp437.h"
#include "platform/files/utf8.h"
#include "tool_options.h"

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr size_t kDumpSize = kColumns * kRows * 2;

// The VGA text palette in the PC's colour order (0 black, 1 blue, 2 green, 3 cyan, 4 red, ...).
constexpr std::array<const char*, 16> kVgaColours = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

struct Cell {
    uint8_t character, attribute;
};

class Dump {
public:
    explicit Dump(std::string bytes) : bytes_(std::move(bytes)) {}
    Cell at(int column, int row) const {  // 1-based
        const size_t offset = (static_cast<size_t>(row - 1) * kColumns + (column - 1)) * 2;
        return {static_cast<uint8_t>(bytes_[offset]), static_cast<uint8_t>(bytes_[offset + 1])};
    }

private:
    std::string bytes_;
};

std::string Glyph(uint8_t character) {
    std::string glyph;
    platform::AppendUtf8(glyph, platform::Cp437ToUnicode(character));
    return glyph;
}

int Foreground(uint8_t attribute) { return attribute & 0x0F; }
// The blink bit is shown as a bright background: a page that blinks helps nobody.
int Background(uint8_t attribute) { return attribute >> 4; }

// The PC's colour order is the ANSI one with bits 0 and 2 swapped (PC blue 1 is ANSI blue 4).
int AnsiIndex(int pcColour) {
    return (pcColour & 2) | ((pcColour & 1) << 2) | ((pcColour & 4) >> 2);
}

std::string AnsiColours(uint8_t attribute) {
    const int fg = Foreground(attribute), bg = Background(attribute);
    return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + AnsiIndex(fg & 7)) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + AnsiIndex(bg & 7)) + "m";
}

void WriteText(const Dump& dump, std::ostream& out) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column)
            out << Glyph(dump.at(column, row).character);
        out << '\n';
    }
}

// Colours are set again only where they change; each row ends with the terminal's colours
// restored, so that a line end never paints a coloured margin.
void WriteAnsi(const Dump& dump, std::ostream& out) {
    for (int row = 1; row <= kRows; ++row) {
        int current = -1;
        for (int column = 1; column <= kColumns; ++column) {
            const Cell cell = dump.at(column, row);
            if (cell.attribute != current) {
                out << AnsiColours(cell.attribute);
                current = cell.attribute;
            }
            out << Glyph(cell.character);
        }
        out << "\x1b[0m\n";
    }
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// One span per run of cells with the same attribute; the colours are classes f0-f15 and b0-b15.
void WriteHtml(const Dump& dump, const std::string& title, std::ostream& out) {
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << HtmlEscaped(title) << "</title>\n<style>\n"
        << "pre { display: inline-block; margin: 0; padding: 0; font-family: monospace; "
           "line-height: 1.15; background: #000000; }\n";
    for (int i = 0; i < 16; ++i)
        out << ".f" << i << " { color: " << kVgaColours[i] << "; } .b" << i
            << " { background: " << kVgaColours[i] << "; }\n";
    out << "</style>\n</head>\n<body>\n<pre>";
    for (int row = 1; row <= kRows; ++row) {
        int column = 1;
        while (column <= kColumns) {
            const uint8_t attribute = dump.at(column, row).attribute;
            out << "<span class=\"f" << Foreground(attribute) << " b" << Background(attribute)
                << "\">";
            for (; column <= kColumns && dump.at(column, row).attribute == attribute; ++column)
                out << HtmlEscaped(Glyph(dump.at(column, row).character));
            out << "</span>";
        }
        out << '\n';
    }
    out << "</pre>\n</body>\n</html>\n";
}

const tools::ToolDescription kTool = {
    "scrview",
    "usage: scrview [--text|--ansi|--html] DUMPnnnn.SCR\n",
    "Shows a screen dump of keyedit (4,000 bytes: character and attribute of each of\n"
    "the 80 x 25 cells) on the standard output; \"-\" reads it from the standard input.\n",
    "  --text         plain UTF-8 text, one line per row (the default)\n"
    "  --ansi         text with ANSI colour sequences\n"
    "  --html         an HTML page\n",
    "Exit status: 0 done, 1 the file is no screen dump, 2 it could not be read, or wrong\n"
    "usage.\n",
    {{"text"}, {"ansi"}, {"html"}}};

int Run(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.size() != 1) return tools::UsageError(kTool);
    // The last of the formats given counts.
    const std::string format =
        "--" +
        (commandLine.options.empty() ? std::string("text") : commandLine.options.back().first);
    const std::string file = tools::InputName(commandLine.operands[0]);

    // A dump is read whole and no more: what is larger is no dump.
    int error = 0;
    std::optional<tools::Input> input = tools::ReadInput(commandLine.operands[0], kDumpSize, error);
    if (!input && error != EFBIG) return tools::CannotRead(kTool, file, error);
    if (!input || input->bytes.size() != kDumpSize) {
        tools::Say(kTool, file + " is no screen dump (" +
                              (input ? std::to_string(input->bytes.size())
                                     : "more than " + std::to_string(kDumpSize)) +
                              " bytes, " + std::to_string(kDumpSize) + " expected)");
        return tools::kExitRefused;
    }

    const Dump dump(std::move(input->bytes));
    std::ostringstream out;
    if (format == "--text")
        WriteText(dump, out);
    else if (format == "--ansi")
        WriteAnsi(dump, out);
    else
        WriteHtml(dump, std::filesystem::path(file).filename().string(), out);
    return tools::WriteStandardOutput(kTool, out.str());
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunTool(kTool, [&] { return Run(argc, argv); });
}
