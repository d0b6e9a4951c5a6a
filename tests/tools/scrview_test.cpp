// The dump viewer, run as a program on dumps built here byte by byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/utf8.h"
#include "platform/terminal/pc_colours.h"
#include "support/test_support.h"

namespace {

const std::string kViewer = std::string(KEYEDIT_TOOLS_DIR) + "/scrview";

struct ToolRun {
    int exitCode;
    std::string out;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

ToolRun RunCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

ToolRun Viewer(const std::string& arguments) {
    return RunCommand(Quoted(kViewer) + " " + arguments);
}

// A row of the dump's text as a 256-colour terminal shows it: a glyph painted in its own
// background colour is the blank it looks like.
std::string AsShown(const std::string& row, const std::string& dump, int r) {
    const std::u32string text = platform::DecodeUtf8(row).characters;
    std::string shown;
    for (size_t c = 0; c < text.size(); ++c) {
        const auto attribute =
            static_cast<uint8_t>(dump[(static_cast<size_t>(r) * 80 + c) * 2 + 1]);
        const bool looksBlank =
            c < 80 && platform::StyleOf(attribute, platform::ColourDepth::Vga256).blank;
        platform::AppendUtf8(shown, looksBlank ? U' ' : text[c]);
    }
    return shown;
}

// A dump as the screen memory holds it: cell (c, r) at ((r - 1) * 80 + (c - 1)) * 2.
class Image {
public:
    Image() : bytes_(4000, '\0') {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) put(c, r, ' ', 0x07);
    }
    void put(int column, int row, uint8_t character, uint8_t attribute) {
        const size_t offset = ((row - 1) * 80 + (column - 1)) * 2;
        bytes_[offset] = static_cast<char>(character);
        bytes_[offset + 1] = static_cast<char>(attribute);
    }
    void text(int column, int row, const std::string& text, uint8_t attribute) {
        for (const char c : text) put(column++, row, static_cast<uint8_t>(c), attribute);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string RightTrimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

class ScrviewTest : public ::testing::Test {
protected:
    std::string Write(const Image& image, const std::string& name = "DUMP0001.SCR") {
        testsupport::WriteFile(dir / name, image.bytes());
        return (dir / name).string();
    }
    testsupport::TempDir dir;
};

TEST_F(ScrviewTest, TextShowsEveryCellAsUtf8) {
    Image image;
    const std::vector<std::pair<uint8_t, std::string>> glyphs = {
        {219, "█"}, {223, "▀"}, {220, "▄"}, {196, "─"}, {30, "▲"}, {31, "▼"},
        {16, "►"},  {251, "√"}, {179, "│"}, {1, "☺"},   {3, "♥"},  {127, "⌂"},
        {224, "α"}, {225, "ß"}, {0, " "},   {'A', "A"}};
    std::string want;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        image.put(static_cast<int>(i) + 1, 3, glyphs[i].first, 0x1E);
        want += glyphs[i].second;
    }
    image.text(75, 25, "end.", 0x70);
    const std::string file = Write(image);

    const ToolRun run = Viewer("--text " + Quoted(file));
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], std::string(80, ' '));  // trailing blanks are kept
    EXPECT_EQ(lines[2], want + std::string(80 - glyphs.size(), ' '));
    EXPECT_EQ(lines[24], std::string(74, ' ') + "end.  ");
    EXPECT_EQ(Viewer(Quoted(file)).out, run.out);  // --text is the default
}

TEST_F(ScrviewTest, AnsiSetsColoursWhereTheyChange) {
    Image image;
    image.text(1, 1, "ab", 0x1E);  // yellow on blue
    image.text(3, 1, "c", 0x4F);   // white on red
    image.text(4, 1, "d", 0x9F);   // blink bit: bright blue background
    image.text(5, 1, "e", 0x02);   // green on black
    for (int c = 6; c <= 80; ++c) image.put(c, 1, ' ', 0x02);
    const ToolRun run = Viewer("--ansi " + Quoted(Write(image)));
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "\x1b[0;93;44mab\x1b[0;97;41mc\x1b[0;97;104md\x1b[0;32;40me" +
                            std::string(75, ' ') + "\x1b[0m");
    EXPECT_EQ(lines[1], "\x1b[0;37;40m" + std::string(80, ' ') + "\x1b[0m");
}

TEST_F(ScrviewTest, HtmlIsAStandalonePageInVgaColours) {
    Image image;
    image.text(1, 1, "<a & b>", 0x1E);
    image.put(8, 1, 219, 0x7F);
    const std::string file = Write(image, "x&y.SCR");
    const ToolRun run = Viewer("--html " + Quoted(file));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(run.out.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(run.out.find("x&amp;y.SCR</title>"), std::string::npos);
    EXPECT_NE(run.out.find(".f14 { color: #FFFF55; }"), std::string::npos);
    EXPECT_NE(run.out.find(".b1 { background: #0000AA; }"), std::string::npos);
    EXPECT_NE(run.out.find("<pre><span class=\"f14 b1\">&lt;a &amp; b&gt;</span>"
                           "<span class=\"f15 b7\">█</span><span class=\"f7 b0\">"),
              std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 16), "</body>\n</html>\n");
    // 25 rows, each closing its last span.
    size_t rows = 0;
    for (size_t at = 0; (at = run.out.find("</span>\n", at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, 25u);
}

TEST_F(ScrviewTest, RefusesWhatIsNoDump) {
    testsupport::WriteFile(dir / "short.SCR", std::string(3999, ' '));
    EXPECT_EQ(Viewer(Quoted((dir / "short.SCR").string())).exitCode, 1);
    const std::string file = Write(Image());
    EXPECT_EQ(Viewer("--pdf " + Quoted(file)).exitCode, 2);
    EXPECT_EQ(Viewer("").exitCode, 2);
    EXPECT_EQ(Viewer("--html").exitCode, 2);
    EXPECT_EQ(Viewer("--text " + Quoted(file) + " more").exitCode, 2);
}

// The ANSI rendering shown in a real terminal reads back as the text rendering.
TEST_F(ScrviewTest, AnsiInATerminalShowsTheTextRendering) {
    if (RunCommand("command -v tmux").exitCode != 0) GTEST_SKIP() << "no tmux";
    Image image;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            image.put(c, r, static_cast<uint8_t>(32 + (r * 80 + c) % 224),
                      static_cast<uint8_t>(r * 16 + c));
    image.text(1, 1, "Key files V5.11", 0x1F);
    for (int c = 30; c <= 80; ++c) image.put(c, 1, ' ', 0x1F);  // trailing blanks, as tmux trims
    const std::string file = Write(image);
    const std::string ansi = (dir / "dump.ansi").string();
    ASSERT_EQ(
        RunCommand(Quoted(kViewer) + " --ansi " + Quoted(file) + " > " + Quoted(ansi)).exitCode, 0);
    const std::vector<std::string> want = Lines(Viewer("--text " + Quoted(file)).out);

    const std::string tmux =
        "LC_ALL=C.UTF-8 tmux -S " + Quoted((dir / "tmux.sock").string()) + " -f /dev/null ";
    // One row more than the dump, so that the last line end does not scroll the first row away.
    ASSERT_EQ(
        RunCommand(tmux + "new-session -d -x 80 -y 26 " + Quoted("cat " + ansi + "; sleep 60"))
            .exitCode,
        0);
    // The pane is read until it shows the rendering (the text's last row is drawn last), or
    // for five seconds at most; the comparison then says what differs.
    std::vector<std::string> got;
    const auto shown = [&] {
        got = Lines(RunCommand(tmux + "capture-pane -p").out);
        return got.size() >= 25 && RightTrimmed(got[24]) == RightTrimmed(want[24]);
    };
    for (int i = 0; i < 100 && !shown(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RunCommand(tmux + "kill-server");
    ASSERT_GE(got.size(), 25u);
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(RightTrimmed(got[r]), RightTrimmed(want[r])) << "row " << r + 1;
}

// A dump taken by the user in the running program renders back to what the terminal shows.
TEST_F(ScrviewTest, DumpOfTheRunningProgramMatchesTheTerminal) {
    if (RunCommand("command -v tmux").exitCode != 0) GTEST_SKIP() << "no tmux";
    const std::filesystem::path installation = dir / "KELVOR";
    std::filesystem::copy(KEYEDIT_DEMO_DIR, installation, std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = installation / "DUMP0001.SCR";
    const std::string tmux =
        "LC_ALL=C.UTF-8 tmux -S " + Quoted((dir / "tmux.sock").string()) + " -f /dev/null ";
    ASSERT_EQ(RunCommand(tmux + "new-session -d -x 80 -y 25 " +
                         Quoted("TERM=xterm-256color KELVOR=" + installation.string() + " " +
                                KEYEDIT_BINARY + "; sleep 60"))
                  .exitCode,
              0);
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return done();
    };
    // The title screen's bottom bar carries the maker's notice once the program is up.
    const bool started = waitFor([&] {
        return RunCommand(tmux + "capture-pane -p").out.find("keyedit:") != std::string::npos;
    });
    // Alt+D stands for Ctrl+PrtSc, the dump key of menus and forms.
    if (started) RunCommand(tmux + "send-keys M-d");
    // The dump leaves the screen as it was: once the file is whole, the pane shows what it holds.
    const bool dumped = started && waitFor([&] {
                            std::error_code error;
                            return std::filesystem::file_size(dump, error) == 4000;
                        });
    const ToolRun captured = RunCommand(tmux + "capture-pane -p");
    RunCommand(tmux + "kill-server");
    ASSERT_TRUE(started) << "the program did not show its title screen";
    ASSERT_TRUE(dumped) << "no dump was written\n" << captured.out;
    ASSERT_EQ(captured.exitCode, 0);

    const std::vector<std::string> want = Lines(Viewer("--text " + Quoted(dump.string())).out);
    const std::vector<std::string> got = Lines(captured.out);
    ASSERT_EQ(want.size(), 25u);
    ASSERT_GE(got.size(), 25u);
    // The dump leaves the screen as it was, the message line included.
    const std::string image = testsupport::ReadFile(dump);
    ASSERT_EQ(image.size(), 4000u);
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(RightTrimmed(got[r]), RightTrimmed(AsShown(want[r], image, r)))
            << "row " << r + 1;
}

}  // namespace
