// Damaged installations, one table: the real program (start-up and the real main menu) on the
// scripted terminal, each case with its documented behaviour: the exit code and console line,
// what the key file list shows, and what becomes of the key file when the user switches its flag
// line. Never a crash, a hang (the script would run out) or a key file changed that must not be.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app.h"
#include "platform/files/file_calls.h"
#include "platform/terminal/scripted_terminal.h"
#include "startup/startup.h"
#include "support/key_lines.h"
#include "support/swapping_calls.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MessageFile;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Enter and Esc are plain characters and are scripted with key(). The others are PC scan codes and
// must go through extended(), which makes the program read two bytes for one key press.
constexpr uint8_t kEnter = 13, kEsc = 27, kF1 = 59, kF5 = 63, kDown = 80, kPgDn = 81;

std::string Fixed(char kind, const std::string& code) {
    return testsupport::KeyLine(kind, '|', code);
}
// kFlag is the exact line that switching the flag puts at the front of a key file. The FlagAdded
// check compares against it byte for byte.
const std::string kFlag = Fixed('R', "  "), kSeparator = Fixed('!', "  ");

// The last line gets its line end too, so a flag line plus CR LF can be put in front of the text
// without touching the rest. Another `end` builds the files with bare LF or bare CR.
std::string Dos(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}
// It has no flag line, so one press of F5 adds one. It must stay below kSeparator: constants at
// namespace level are initialised in the order they are written.
const std::string kGoodKeyFile = Dos({kSeparator, Fixed('*', "05"), Fixed('L', "01")});

// A terminal that keeps the screen as it was when the key list's first key was read.
class ListCapture : public platform::ScriptedTerminal {
public:
    // listKeyRead counts calls of readKey() from 1, not key presses: an extended key takes two
    // reads.
    explicit ListCapture(int listKeyRead) : listKeyRead_(listKeyRead) {}
    // The screen is copied before the key is handed over, so the copy shows what the user would be
    // looking at while pressing it. If the program ends before that read, listScreen stays empty,
    // every `listed` name fails and every `notListed` name passes.
    uint8_t readKey() override {
        if (++reads_ == listKeyRead_) listScreen = screenText();
        return ScriptedTerminal::readKey();
    }
    // The line end after each row keeps a search from matching text that runs over from one row to
    // the next.
    std::string screenText() const {
        std::string text;
        for (int row = 1; row <= platform::kScreenRows; ++row) text += rowText(row) + "\n";
        return text;
    }
    std::string listScreen;

private:
    int listKeyRead_;
    int reads_ = 0;
};

// The installation every case starts from: a configuration, message files, a help file, one good
// key file AB.KEY, and the logo and macros directories.
class Installation {
public:
    // The three directory settings are relative, so they follow KELVOR when a case reaches the
    // installation by another path. Each case damages its own fresh copy.
    Installation() {
        WriteFile(root() / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\nPATHLOGO=LOGO\r\n");
        WriteFile(lang() / "UTILS.MSG", MessageFile({{450, "keyedit "},
                                                     {453, "<new key file>"},
                                                     {455, "Key file "},
                                                     {461, "Key files"},
                                                     {462, "*.KEY"},
                                                     {465, "No key file found"},
                                                     {674, "Lines not kept"},
                                                     {670, "Not changed"}}));
        // Messages 29 and 30 belong to the colour settings: after the leading word, 29 gives ten
        // numbers and 30 gives nine, which fills the 19 colour positions.
        WriteFile(lang() / "STANDARD.MSG",
                  MessageFile({{7, "No help for "},
                               {29, "C 112 112 112 113 30 116 27 112 31 112 "},
                               {30, "112 112 112 113 113 78 113 48 49"}}));
        WriteFile(lang() / "AB.KEY", kGoodKeyFile);
        fs::create_directories(root() / "MAC");
        fs::create_directories(root() / "LOGO");
    }
    fs::path root() const { return dir.path(); }
    fs::path lang() const { return dir / "LANG"; }
    // Must be declared before kelvor, whose initial value is taken from this directory's path.
    testsupport::TempDir dir;
    testsupport::TempDir outside;  // a place beyond the installation
    // What the program gets as KELVOR. A case may point it at a link or at a place that does not
    // exist, while root() still names the real directory for the checks.
    std::string kelvor = root().string();
};

// Help asked for on the main menu first (Ctrl+F1): the viewer shows the topic and is closed with
// Esc, or the topic cannot be shown and the alarm sounds.
enum class Help { NotAsked, Shown, Refused };

// What becomes of AB.KEY (or of the file named in `watched`) when its flag line is switched on.
enum class KeyFileAfter { Unchanged, FlagAdded, AnyWholeFile };

// The table fills this by position, so the order of the fields is part of every row: a new field
// belongs at the end, with a default. A row of just a name and a damage function expects exit code
// 0, AB in the list and the flag line added.
struct Case {
    std::string name;
    std::function<void(Installation&)> damage;
    int exitCode = 0;
    // Compared only when exitCode is not 0; a run that ends with 0 must leave the console empty.
    std::string consoleLine = "";
    std::vector<std::string> listed = {"AB"};
    std::vector<std::string> notListed = {};
    KeyFileAfter after = KeyFileAfter::FlagAdded;
    // Relative to the real root, whatever KELVOR says. Where AB.KEY is a link inside the
    // directory, this names the file at its end, because that is where the bytes must change or
    // stay.
    std::string watched = "LANG/AB.KEY";
    Help help = Help::NotAsked;
    // Esc keys at the end of the script: one leaves the main menu. Without the program's texts
    // the key file list offers only the line for typing a name, whose prompt takes one more.
    int escapesToLeave = 1;
    // What else the case checks at the end, and the file calls that act for another user or
    // program while the flag is switched.
    std::function<void(Installation&)> check = {};
    // Not owned: the object must live until the run has ended.
    const platform::FileCalls* calls = &platform::SystemFileCalls();
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of a
// dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// One help record of 53 bytes: a length byte, the text, then blanks. "text" gives the byte 4, four
// letters and 48 blanks. The text must not exceed 52 characters, or the record grows and shifts
// all that follow it.
std::string HelpRecord(const std::string& text) {
    std::string record(53, ' ');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    return record;
}

// These cases set their fields by name because they need late ones such as `check` and `calls`,
// which a row of the table could reach only by spelling out everything before them.
std::vector<Case> AccessAndSwapCases() {
    Case acl{
        "a key file with an ACL and an attribute, which the change keeps", [](Installation& i) {
            const fs::path file = i.lang() / "AB.KEY";
            ASSERT_EQ(::setxattr(file.c_str(), "user.note", "x", 1, 0), 0);
            ASSERT_EQ(std::system(("setfacl -m u:65534:r '" + file.string() + "'").c_str()), 0);
        }};
    acl.check = [](Installation& i) {
        char note[4] = {};
        // getxattr returns the size of the value, so 1 means that the one-byte note "x" is still
        // there.
        EXPECT_EQ(::getxattr((i.lang() / "AB.KEY").c_str(), "user.note", note, sizeof note), 1);
        // With a size of 0 getxattr copies nothing and returns the length of the attribute. A
        // result above 0 shows that the file still has its access list.
        EXPECT_GT(::getxattr((i.lang() / "AB.KEY").c_str(), "system.posix_acl_access", nullptr, 0),
                  0);
    };
    // AB.KEY leads to NEXT.DAT and that to REAL.DAT. A single link within the directory is
    // followed and its target changed; with two in a row the file must stay as it is.
    Case chain{"a link to a link of the directory", [](Installation& i) {
                   fs::remove(i.lang() / "AB.KEY");
                   WriteFile(i.lang() / "REAL.DAT", kGoodKeyFile);
                   fs::create_symlink("REAL.DAT", i.lang() / "NEXT.DAT");
                   fs::create_symlink("NEXT.DAT", i.lang() / "AB.KEY");
               }};
    chain.after = KeyFileAfter::Unchanged;
    chain.watched = "LANG/REAL.DAT";
    Case swap{"the key file swapped for a link to a private file right before the rename",
              [](Installation& i) {
                  WriteFile(i.root() / "SECRET.TXT", "secret\r\n");
                  // The path is known only once the installation exists, so it is handed over
                  // here, before the run. SwapTo() is shared state that the swapping file calls
                  // work with.
                  testsupport::SwapTo() = (i.root() / "SECRET.TXT").string();
              }};
    swap.after = KeyFileAfter::Unchanged;
    // The private file is the one watched: a change written through the planted link would show up
    // in it. The path is outside LANG, so the general check that the link stays does not apply and
    // this case has its own.
    swap.watched = "SECRET.TXT";
    swap.calls = &testsupport::SwappingBeforeTheRename();  // puts the link there
    swap.check = [](Installation& i) {
        EXPECT_TRUE(fs::is_symlink(i.lang() / "AB.KEY")) << "the other user's link stays";
    };
    std::vector<Case> cases;
    // Without root rights or the setfacl command the case is left out of the table altogether, so
    // it does not appear as skipped.
    if (::geteuid() == 0 && std::system("command -v setfacl >/dev/null") == 0) cases.push_back(acl);
    cases.push_back(chain);
    cases.push_back(swap);
    return cases;
}

std::vector<Case> Cases() {
    // The inner function keeps its own copy of the bytes, since it runs long after this call has
    // returned.
    const auto keyFile = [](std::string bytes) {
        return [bytes](Installation& i) { WriteFile(i.lang() / "AB.KEY", bytes); };
    };
    const auto helpFile = [](std::string bytes) {
        return [bytes](Installation& i) { WriteFile(i.lang() / "ANWENDER.hlp", bytes); };
    };
    std::vector<Case> cases = {
        {"a good key file", [](Installation&) {}},
        {"a line of 100,000 characters",
         keyFile(Dos({kSeparator, std::string(100000, 'L')})),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"NUL bytes in a line", keyFile(Dos({kSeparator, "L|01|" + std::string(5, '\0') + "x"}))},
        {"bare LF line ends: one long line",
         keyFile(Dos({kSeparator, Fixed('*', "05"), Fixed('L', "01")}, "\n")),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"bare CR line ends",
         keyFile(Dos({kSeparator, Fixed('*', "05")}, "\r")),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::AnyWholeFile},
        {"a character 26 in the middle",
         keyFile(Dos({kSeparator}) + "\x1a" + Dos({Fixed('*', "05")})),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"random bytes",
         keyFile(RandomBytes(5000, 14)),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"60,000 groups",
         [](Installation& i) {
             std::string bytes;
             // 60,000 groups of two lines make 120,000 lines, and the whole file is compared after
             // the flag line is added.
             for (int g = 0; g < 60000; ++g) bytes += Dos({kSeparator, Fixed('*', "05")});
             WriteFile(i.lang() / "AB.KEY", bytes);
         }},
        {"a FIFO named like a key file",
         [](Installation& i) { ASSERT_EQ(mkfifo((i.lang() / "FIFO.KEY").c_str(), 0644), 0); },
         0,
         "",
         {"AB"},
         {"FIFO"}},
        {"a directory named like a key file",
         [](Installation& i) { fs::create_directories(i.lang() / "DIR.KEY"); },
         0,
         "",
         {"AB"},
         {"DIR"}},
        {"a link to another file of the directory",
         [](Installation& i) {
             // The old file has to go first, because create_symlink fails on a name that exists.
             // REAL.DAT does not match *.KEY, so the list shows the link alone.
             fs::remove(i.lang() / "AB.KEY");
             WriteFile(i.lang() / "REAL.DAT", kGoodKeyFile);
             fs::create_symlink("REAL.DAT", i.lang() / "AB.KEY");
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/REAL.DAT"},
        // A common setup: /opt/suite -> /srv/suite-5. The link's directory is its target's once
        // both are resolved.
        {"an installation reached through a link, its key file a link in its own directory",
         [](Installation& i) {
             fs::remove(i.lang() / "AB.KEY");
             WriteFile(i.lang() / "REAL.DAT", kGoodKeyFile);
             fs::create_symlink("REAL.DAT", i.lang() / "AB.KEY");
             // The program sees paths through outside/suite while the test watches the file under
             // the real root. A comparison of unresolved paths would take the two for different
             // directories.
             fs::create_symlink(i.root(), i.outside / "suite");
             i.kelvor = (i.outside / "suite").string();
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/REAL.DAT"},
        {"a language directory that is a link, its key file a link to the same directory's file",
         [](Installation& i) {
             fs::rename(i.lang(), i.root() / "LANG-5");
             fs::create_symlink("LANG-5", i.lang());
             fs::remove(i.root() / "LANG-5" / "AB.KEY");
             WriteFile(i.root() / "LANG-5" / "REAL.DAT", kGoodKeyFile);
             // The link spells out LANG-5 while the program arrives through LANG. Only when both
             // are resolved do they turn out to be the same directory.
             fs::create_symlink(i.root() / "LANG-5" / "REAL.DAT", i.lang() / "AB.KEY");
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/REAL.DAT"},
        {"a link to a file outside the directory",
         [](Installation& i) {
             fs::remove(i.lang() / "AB.KEY");
             WriteFile(i.outside / "OUT.KEY", kGoodKeyFile);
             // AB.KEY is still the watched path, but reading it follows the link, so the
             // comparison covers the contents of OUT.KEY.
             fs::create_symlink(i.outside / "OUT.KEY", i.lang() / "AB.KEY");
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"a key file its owner may not write, in a directory without write permission",
         [](Installation& i) {
             fs::permissions(i.lang() / "AB.KEY", fs::perms::owner_read | fs::perms::group_read);
             // Read and search permission still let the program list the directory and open its
             // files, but not create or rename one there.
             fs::permissions(i.lang(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::Unchanged},
        {"a message file of 0 bytes",
         [](Installation& i) { WriteFile(i.lang() / "UTILS.MSG", ""); },
         0,
         "",
         {},
         {"AB"},
         KeyFileAfter::Unchanged,
         "LANG/AB.KEY",
         Help::NotAsked,
         2},
        {"a message file of 1 byte",
         [](Installation& i) { WriteFile(i.lang() / "UTILS.MSG", "\x01"); },
         0,
         "",
         {},
         {"AB"},
         KeyFileAfter::Unchanged,
         "LANG/AB.KEY",
         Help::NotAsked,
         2},
        {"a message file of 61 bytes",
         [](Installation& i) { WriteFile(i.lang() / "UTILS.MSG", std::string(61, '\x01')); },
         0,
         "",
         {},
         {"AB"},
         KeyFileAfter::Unchanged,
         "LANG/AB.KEY",
         Help::NotAsked,
         2},
        {"message texts with control characters",
         [](Installation& i) {
             WriteFile(i.lang() / "UTILS.MSG", MessageFile({{450, "\x07\x08\x1b[2J\r\n"},
                                                            {453, "\x1b]0;x\x07"},
                                                            {462, "*.KEY"},
                                                            {455, "\t\x7f"}}));
         }},
        {"colour settings with words, negative numbers and values above 255",
         [](Installation& i) {
             WriteFile(
                 i.lang() / "STANDARD.MSG",
                 MessageFile({{29, "C red -1 300 99999999999 1x 112 - "}, {30, "256 -255 x"}}));
         }},
        {"a help file without a marker",
         helpFile(HelpRecord("ANWENDER1.1 2 ") + HelpRecord("text")),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/AB.KEY",
         Help::Refused},
        {"a help topic whose range runs past the end",
         helpFile(HelpRecord("ANWENDER1.1 3 ") + HelpRecord("@#@ 900 ") + HelpRecord("text")),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/AB.KEY",
         Help::Refused},
        {"an empty help topic",
         helpFile(HelpRecord("ANWENDER1.1 3 ") + HelpRecord("@#@ 4 ") + HelpRecord("")),
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/AB.KEY",
         Help::Refused},
        {"a help topic of 200,000 lines",
         [](Installation& i) {
             std::string bytes = HelpRecord("ANWENDER1.1 3 ") + HelpRecord("@#@ 200004 ");
             for (int r = 0; r < 200001; ++r) bytes += HelpRecord("line " + std::to_string(r));
             WriteFile(i.lang() / "ANWENDER.hlp", bytes);
         },
         0,
         "",
         {"AB"},
         {},
         KeyFileAfter::FlagAdded,
         "LANG/AB.KEY",
         Help::Shown},
        {"a configuration of 10,000-character lines",
         [](Installation& i) {
             const std::string junk(10000, 'j');
             // Read up to column 120: the blanks after MAC are cut and then removed.
             WriteFile(i.root() / "MORV.CFG", junk + "\r\nPATHLANGUAGE=LANG\r\nPATHMACROS=MAC" +
                                                  std::string(10000, ' ') +
                                                  "\r\nPATHLOGO=LOGO\r\n" + junk);
         }},
        {"a configuration that is a FIFO",
         [](Installation& i) {
             // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
             // The case passes only if the program treats it like a missing configuration instead
             // of waiting.
             fs::remove(i.root() / "MORV.CFG");
             ASSERT_EQ(mkfifo((i.root() / "MORV.CFG").c_str(), 0644), 0);
         },
         1,
         "PATHLANGUAGE in morv.cfg ?",
         {},
         {},
         KeyFileAfter::Unchanged},
        {"KELVOR naming a missing directory",
         [](Installation& i) { i.kelvor = "/nonexistent/keyedit"; },
         1,
         "PATHLANGUAGE in morv.cfg ?",
         {},
         {},
         KeyFileAfter::Unchanged},
        {"KELVOR of 4,000 characters",
         [](Installation& i) { i.kelvor = "/" + std::string(3999, 'k'); },
         1,
         "PATHLANGUAGE in morv.cfg ?",
         {},
         {},
         KeyFileAfter::Unchanged},
    };
    for (Case& c : AccessAndSwapCases()) cases.push_back(std::move(c));
    return cases;
}

class HostileInstallation : public ::testing::TestWithParam<Case> {};

// Damages a fresh installation, notes the watched file's bytes, runs the whole program on scripted
// keys, then compares exit code, console, key list and file with what the case expects.
TEST_P(HostileInstallation, BehavesAsDocumented) {
    const Case& c = GetParam();
    Installation installation;
    c.damage(installation);
    const fs::path watched = installation.root() / c.watched;
    std::error_code error;
    // Read after the damage and before the run, so the damaged bytes are the ones that must
    // survive.
    const std::string before = fs::exists(watched, error) ? ReadFile(watched) : std::string();

    const bool helpShown = c.help == Help::Shown;
    // The read at which the list gets its first key, the Down arrow. Without help, F1 takes reads
    // 1 and 2, so it is 3. A refused topic adds the two of Ctrl+F1: 5. A shown topic also adds two
    // PgDn and one Esc, five reads more: 10. Any change to the script before Down must change
    // these numbers.
    ListCapture term(c.help == Help::NotAsked ? 3 : helpShown ? 10 : 5);
    if (c.help != Help::NotAsked) term.extended(94);  // Ctrl+F1
    // These keys belong to the viewer. A refused topic gets none, so its alarm must not wait for a
    // key.
    if (helpShown) term.extended(kPgDn).extended(kPgDn).key(kEsc);
    // Choose the first key file of the list, switch its flag line, leave.
    term.extended(kF1).extended(kDown).key(kEnter).extended(kF5);
    for (int i = 0; i < c.escapesToLeave; ++i) term.key(kEsc);
    App app(term);
    // Must be set before the run, so that the swapping calls are in place when the key file is
    // written.
    app.screen.fileCalls = c.calls;
    platform::ProgramHost host;
    host.environment["KELVOR"] = installation.kelvor;
    int exitCode = -1;
    std::string stopReason;
    // exitCode starts at -1, which no case expects, so a run that never sets it cannot pass.
    ASSERT_NO_THROW(exitCode = startup::RunProgram(app, host, stopReason))
        << "the program must never hang, nor want more keys than it was given";
    fs::permissions(installation.lang(), fs::perms::owner_all, error);  // for the clean-up

    EXPECT_EQ(exitCode, c.exitCode);
    if (c.exitCode != 0) {
        EXPECT_EQ(term.consoleLines, std::vector<std::string>{c.consoleLine});
        EXPECT_NE(stopReason.find("keyedit: "), std::string::npos)
            << "the plain-words line for stderr";
    } else {
        // Together with the check for exceptions above, this pins the number of keys exactly:
        // neither one too few nor one left over.
        EXPECT_TRUE(term.scriptDone()) << "every key was read";
        EXPECT_TRUE(term.consoleLines.empty());
    }
    // The blanks around the name keep AB from matching inside a longer word. The check for names
    // not listed searches without them, so that FIFO would also be found in FIFO.KEY.
    for (const std::string& name : c.listed)
        EXPECT_NE(term.listScreen.find(" " + name + " "), std::string::npos)
            << name << " is listed:\n"
            << term.listScreen;
    for (const std::string& name : c.notListed)
        EXPECT_EQ(term.listScreen.find(name), std::string::npos) << name << " is not listed:\n"
                                                                 << term.listScreen;

    if (c.help == Help::Refused) {
        EXPECT_FALSE(term.tones.empty()) << "the alarm";
    }
    // Holds for every case, including those where the change is refused or the program never
    // starts.
    EXPECT_FALSE(fs::exists(installation.lang() / "$TMP$.KEY"));
    const std::string after = ReadFile(watched);
    switch (c.after) {
        case KeyFileAfter::Unchanged: EXPECT_EQ(after, before); break;
        case KeyFileAfter::FlagAdded: EXPECT_EQ(after, kFlag + "\r\n" + before); break;
        case KeyFileAfter::AnyWholeFile:
            // The 2 is for CR LF. Only the flag line and the absence of a character 26 are
            // checked; how the old text's bare CRs come out is left open.
            EXPECT_EQ(after.substr(0, kFlag.size() + 2), kFlag + "\r\n");
            EXPECT_EQ(after.find('\x1a'), std::string::npos);
            break;
    }
    if (c.check) c.check(installation);
    // A watched file in LANG other than AB.KEY means that AB.KEY is a link in this case. It must
    // still be one: a change that replaced the link with a regular file would fail here even if
    // the bytes were right.
    if (c.watched.rfind("LANG/", 0) == 0 && c.watched != "LANG/AB.KEY") {
        EXPECT_TRUE(fs::is_symlink(installation.lang() / "AB.KEY")) << "the link stays";
    }
}

// GoogleTest accepts only letters, digits and underscores here, and each name once: "a line of
// 100,000 characters" becomes a_line_of_100_000_characters. Two cases must therefore differ in
// more than punctuation.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Cases() runs when the tests are registered, before any installation exists. Whatever touches
// files must therefore stay inside the damage and check functions.
INSTANTIATE_TEST_SUITE_P(Table, HostileInstallation, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
