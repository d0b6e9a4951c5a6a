// One installation shared by several users and the suite's other programs, as a team uses it:
// who may change a key file after a change, two users at the same change, writers that do not
// take turns, limits, links, and names; after every step the file's bytes, owner, group and mode.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::FileBecomes;
using e2e::Lines;
using e2e::Text;
using e2e::TmuxSession;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr int kMainItemRow1 = 8;
constexpr int kListRow1 = 7, kGroupListColumn = 52, kEntryListColumn = 52;

// Accounts every Debian system has: daemon (1) and bin (2). The tests give them a team group
// of their own, and make bin a member of sys (3), which daemon is not.
constexpr uid_t kDaemon = 1, kBin = 2;
constexpr gid_t kSysGroup = 3, kTeamGroup = 4242;

std::string FixedLine(char kind, const std::string& code, const std::string& free = "") {
    std::string padded = free;
    padded.resize(8, ' ');
    return std::string(1, kind) + "|" + code + "|" + padded + "|" + std::string(8, ' ') + "|" +
           std::string(80, ' ') + "|" + std::string(80, ' ') + "|";
}
const std::string kFlagLine = FixedLine('R', "  ");
const std::string kSeparatorLine = FixedLine('!', "  ");
std::string GroupLine(const std::string& digits) { return FixedLine('*', digits); }

// What a key file is to the users who share it.
struct FileFacts {
    std::string bytes;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const FileFacts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FileFacts& f) {
    return out << f.bytes.size() << " bytes, " << f.owner << ":" << f.group << " mode 0" << std::oct
               << f.mode << std::dec;
}
FileFacts FactsOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return {ReadFile(file), st.st_uid, st.st_gid, st.st_mode & 07777};
}
void SetOwner(const fs::path& file, uid_t owner, gid_t group, mode_t mode) {
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0) << file;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
}

// How many lines of the file begin with the prefix.
size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : Lines(text)) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Holds the language directory's turn for rewrites, as a rewrite of another user's keyedit
// does, so that two users' changes meet there.
class DirectoryTurn {
public:
    explicit DirectoryTurn(const fs::path& directory)
            : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~DirectoryTurn() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A copy of the demo installation that several users' keyedits can be started on.
class SharedInstallation : public ::testing::Test {
protected:
    SharedInstallation() { e2e::CopyDemoInstallation(dir.path()); }

    fs::path language() const { return dir / "LANGUAGE"; }
    fs::path keyFile(const std::string& name) const { return language() / (name + ".KEY"); }

    std::unique_ptr<TmuxSession> start(const std::string& shellPrefix = "",
                                       const std::string& program = KEYEDIT_BINARY) const {
        e2e::SessionOptions options;
        options.environment = {"KELVOR=" + dir.path().string() + "/"};
        options.shellPrefix = shellPrefix;
        options.program = program;
        auto session = std::make_unique<TmuxSession>(options);
        EXPECT_TRUE(session->waitFor("Leave keyedit")) << session->screenText();
        return session;
    }
    // Lets other users into the installation: the language directory belongs to root and the
    // team group, whose members may create and remove files there.
    void shareWithTeam() const {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        SetOwner(language(), 0, kTeamGroup, 02775);
        std::string groups = ReadFile("/etc/group");
        size_t sys = groups.find("\nsys:x:3:");
        ASSERT_NE(sys, std::string::npos);
        const size_t end = groups.find('\n', sys + 1);
        groups =
            groups.substr(0, end) + (groups[end - 1] == ':' ? "bin" : ",bin") + groups.substr(end);
        WriteFile(dir / "group", groups + "team:x:4242:daemon,bin\n");
        ASSERT_EQ(::chmod((dir / "group").c_str(), 0644), 0);
    }
    std::string AsUser(uid_t user) const { return e2e::AsOtherUser(user, dir / "group"); }

    static void TypeKeyFileName(TmuxSession& session, const std::string& typed) {
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitFor("Name of the key file")) << session.screenText();
        session.sendText(typed);
        session.sendKeys({"Enter"});
    }
    // The key file, main menu item 4, the group, the group screen's item (F2 insert, F4 change)
    // whose entry form shows the label, and the form's entry list.
    static void OpenEntryList(TmuxSession& session, const std::string& file,
                              const std::string& group, const std::string& groupItemKey,
                              const std::string& label) {
        e2e::ChooseKeyFile(session, file);
        session.sendKeys({"F4"});
        ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("Groups")) << session.screenText();
        e2e::PickListLine(session, group, kGroupListColumn, kListRow1);
        ASSERT_TRUE(session.waitFor("Group [" + group + "]")) << session.screenText();
        session.sendKeys({groupItemKey});
        ASSERT_TRUE(session.waitFor(label)) << session.screenText();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("Entries")) << session.screenText();
    }
    // F5 and the message that refuses it.
    static void SwitchIsRefused(TmuxSession& session, const std::string& message) {
        session.sendKeys({"F5"});
        EXPECT_TRUE(session.waitFor(message)) << session.screenText();
        EXPECT_TRUE(session.bellRang());
    }
    // Both programs hold the language directory open: each waits for its turn there.
    bool BothWaitForTheTurn(TmuxSession& first, TmuxSession& second) const {
        return Eventually([&] {
            return e2e::HasOpen(first.programPid(), language()) &&
                   e2e::HasOpen(second.programPid(), language());
        });
    }
    static bool FlagMarkShown(TmuxSession& session) {
        return session.rowText(kMainItemRow1 + 4).find("\u221a") != std::string::npos;
    }

    testsupport::TempDir dir;
};

// A member of the key file's group changes it: the file keeps its group and mode, and its owner
// can still change it. Where the new file could not keep a right that someone had (an owner who
// is not in the group), or the file cannot be read, nothing changes and the reason is shown.
TEST_F(SharedInstallation, AChangeKeepsWhoMayChangeTheFileOrIsRefusedWithTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "running keyedit as other users needs root";
    shareWithTeam();
    const e2e::ProgramForOtherUsers program;
    for (const std::string& why : {program.unreachable(), e2e::WhyOthersCannotReach(language())})
        if (!why.empty()) GTEST_SKIP() << "other users cannot run keyedit here: " << why;
    SetOwner(keyFile("CUSTOMER"), kDaemon, kTeamGroup, 0664);
    SetOwner(keyFile("ORDERS"), kDaemon, kSysGroup, 0664);  // daemon is not in group sys
    SetOwner(keyFile("PRODUCTS"), kBin, kBin, 0220);        // its user may write it, not read it
    const FileFacts orders = FactsOf(keyFile("ORDERS")), products = FactsOf(keyFile("PRODUCTS"));
    const std::string customer = ReadFile(keyFile("CUSTOMER"));

    auto bin = start(AsUser(kBin), program.path());
    e2e::ChooseKeyFile(*bin, "CUSTOMER");
    ASSERT_TRUE(FlagMarkShown(*bin));
    bin->sendKeys({"F5"});
    std::string withoutFlag;
    for (const std::string& line : Lines(customer))
        if (line[0] != 'R') withoutFlag += line + "\r\n";
    ASSERT_TRUE(FileBecomes(keyFile("CUSTOMER"), withoutFlag)) << bin->screenText();
    EXPECT_EQ(FactsOf(keyFile("CUSTOMER")), (FileFacts{withoutFlag, kBin, kTeamGroup, 0664}));

    e2e::ChooseKeyFile(*bin, "ORDERS");
    SwitchIsRefused(*bin, "Key file not changed: Operation not permitted");
    EXPECT_EQ(FactsOf(keyFile("ORDERS")), orders);
    e2e::ChooseKeyFile(*bin, "PRODUCTS");
    SwitchIsRefused(*bin, "Key file not changed: Permission denied");
    EXPECT_EQ(FactsOf(keyFile("PRODUCTS")), products);
    e2e::LeaveKeyedit(*bin);
    EXPECT_EQ(bin->waitForExit(), 0);

    // The file's first owner changes it again after the other user.
    auto daemon = start(AsUser(kDaemon), program.path());
    e2e::ChooseKeyFile(*daemon, "CUSTOMER");
    daemon->sendKeys({"F5"});
    const std::string flagged = Text({kFlagLine}) + withoutFlag;
    ASSERT_TRUE(FileBecomes(keyFile("CUSTOMER"), flagged)) << daemon->screenText();
    EXPECT_EQ(FactsOf(keyFile("CUSTOMER")), (FileFacts{flagged, kDaemon, kTeamGroup, 0664}));
    // The old file stays at the temporary name a moment after the exchange, until the check
    // for late appends has been made.
    EXPECT_TRUE(e2e::FileIsGone(language() / "$TMP$.KEY"));
}

// Two users create the same group at the same moment: both pass the prompt before either
// writes, the first to get the directory's turn appends the group, the second is refused.
TEST_F(SharedInstallation, TwoUsersCreatingTheSameGroupGetOneGroupLine) {
    const auto first = start(), second = start();
    for (TmuxSession* session : {first.get(), second.get()}) {
        e2e::ChooseKeyFile(*session, "PRODUCTS");
        session->sendKeys({"F2"});
        ASSERT_TRUE(session->waitFor("Back to the main menu")) << session->screenText();
        session->sendKeys({"F1"});
        ASSERT_TRUE(session->waitFor("Groups")) << session->screenText();
        e2e::PickListLine(*session, "<New>", kGroupListColumn, kListRow1);
        ASSERT_TRUE(session->waitFor("Group number")) << session->screenText();
        session->sendText("77");
    }
    DirectoryTurn turn(language());
    first->sendKeys({"Enter"});
    second->sendKeys({"Enter"});
    // Both reach the directory's turn and wait for it; the order in which they get it is the
    // system's.
    ASSERT_TRUE(BothWaitForTheTurn(*first, *second));
    turn.release();
    ASSERT_TRUE(Eventually([&] {
        return first->screenText().find("already exists") != std::string::npos ||
               second->screenText().find("already exists") != std::string::npos;
    })) << first->screenText()
        << second->screenText();
    const std::string text = ReadFile(keyFile("PRODUCTS"));
    EXPECT_EQ(CountLines(text, "*|77|"), 1u) << text;
    EXPECT_EQ(Lines(text).back(), GroupLine("77"));
    const bool firstRefused = first->screenText().find("already exists") != std::string::npos;
    TmuxSession& created = firstRefused ? *second : *first;
    TmuxSession& refused = firstRefused ? *first : *second;
    EXPECT_TRUE(refused.bellRang());
    EXPECT_TRUE(refused.waitFor("Group []")) << refused.screenText();
    EXPECT_TRUE(created.waitFor("Group [77]")) << created.screenText();
}

// Two users switch the flag line of a file that has none at the same moment: one flag line is
// written, the other switch is refused, and both marks then show the file as it is.
TEST_F(SharedInstallation, TwoUsersSwitchingTheFlagWriteOneFlagLine) {
    const std::string products = ReadFile(keyFile("PRODUCTS"));
    ASSERT_EQ(CountLines(products, "R"), 0u);
    const auto first = start(), second = start();
    for (TmuxSession* session : {first.get(), second.get()})
        e2e::ChooseKeyFile(*session, "PRODUCTS");
    DirectoryTurn turn(language());
    first->sendKeys({"F5"});
    second->sendKeys({"F5"});
    ASSERT_TRUE(BothWaitForTheTurn(*first, *second));
    turn.release();
    ASSERT_TRUE(Eventually([&] {
        return first->screenText().find("File changed meanwhile") != std::string::npos ||
               second->screenText().find("File changed meanwhile") != std::string::npos;
    })) << first->screenText()
        << second->screenText();
    EXPECT_EQ(ReadFile(keyFile("PRODUCTS")), Text({kFlagLine}) + products);
    for (TmuxSession* session : {first.get(), second.get()})
        EXPECT_TRUE(Eventually([&] { return FlagMarkShown(*session); })) << session->screenText();
}

// The same for one user and another program: the flag line added behind the user's back is
// seen after the new-name prompt however it ends, and F5 then removes it.
TEST_F(SharedInstallation, TheFlagStateIsReadAgainAfterTheNewNamePrompt) {
    const std::string products = ReadFile(keyFile("PRODUCTS"));
    const auto session = start();
    e2e::ChooseKeyFile(*session, "PRODUCTS");
    ASSERT_FALSE(FlagMarkShown(*session));
    WriteFile(keyFile("PRODUCTS"), Text({kFlagLine}) + products);
    session->sendKeys({"F1"});
    ASSERT_TRUE(session->waitFor("<Type a name>")) << session->screenText();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor("Name of the key file")) << session->screenText();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(Eventually([&] { return FlagMarkShown(*session); })) << session->screenText();
    session->sendKeys({"F5"});
    EXPECT_TRUE(FileBecomes(keyFile("PRODUCTS"), products)) << ReadFile(keyFile("PRODUCTS"));
}

// A write past the file-size limit fails like a full disk: the message says why, the key file
// and its rights are as they were, no temporary file is left, and the program goes on.
TEST_F(SharedInstallation, AFileSizeLimitRefusesTheChangeAndTheProgramGoesOn) {
    const FileFacts before = FactsOf(keyFile("CUSTOMER"));
    ASSERT_GT(before.bytes.size(), 2048u);
    const auto session = start("ulimit -f 4;");  // blocks of 512 bytes
    e2e::ChooseKeyFile(*session, "CUSTOMER");
    SwitchIsRefused(*session, "Key file not changed: File too large");
    EXPECT_EQ(FactsOf(keyFile("CUSTOMER")), before);
    EXPECT_FALSE(fs::exists(language() / "$TMP$.KEY"));
    e2e::LeaveKeyedit(*session);
    EXPECT_EQ(session->waitForExit(), 0) << session->screenText();
    EXPECT_NE(session->screenText().find(" icanon"), std::string::npos) << session->screenText();
}

std::string EntryLineWithFree(const std::string& free, int n) {
    std::string main = "main text " + std::to_string(n), second = "second text";
    main.resize(80, ' ');
    second.resize(80, ' ');
    std::string padded = free;
    padded.resize(8, ' ');
    return "E|01|" + padded + "|        |" + main + "|" + second + "|";
}

// Another program of the suite appends lines to a large key file, a line every millisecond, while
// the user stores an entry: not one of its lines is lost. A store that would lose them is refused
// as a change made meanwhile, and goes through once the other program is done.
TEST_F(SharedInstallation, LinesAnotherProgramAppendsDuringAStoreAreNeverLost) {
    std::vector<std::string> lines = {kSeparatorLine, GroupLine("01")};
    for (int i = 0; i < 150000; ++i) lines.push_back(EntryLineWithFree("ENTRY", i));  // 29 MB
    WriteFile(keyFile("BIG"), Text(lines));
    const auto session = start();
    OpenEntryList(*session, "BIG", "01", "F4", "Entry []");
    e2e::PickListLine(*session, "01  E|", kEntryListColumn, kListRow1);
    ASSERT_TRUE(session->waitFor("Entry [01]")) << session->screenText();
    session->sendKeys({"F4"});
    ASSERT_TRUE(session->waitFor("(up to 8 characters)")) << session->screenText();
    session->sendKeys({"C-u"});
    session->sendText("CHANGED");
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor("[CHANGED ]")) << session->screenText();

    std::vector<std::string> appended;
    std::thread writer([&] {
        for (int i = 0; i < 400; ++i) {
            appended.push_back(" appended by another program " + std::to_string(i));
            const int fd = ::open(keyFile("BIG").c_str(), O_WRONLY | O_APPEND);
            const std::string bytes = appended.back() + "\r\n";
            EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    session->sendKeys({"F10"});
    writer.join();
    std::vector<std::string> expected = lines;
    expected.insert(expected.end(), appended.begin(), appended.end());
    std::vector<std::string> stored = expected;
    stored[2] = EntryLineWithFree("CHANGED", 0);
    ASSERT_TRUE(Eventually(
        [&] {
            const std::string text = ReadFile(keyFile("BIG"));
            return text == Text(stored) ||
                   (text == Text(expected) &&
                    session->screenText().find("File changed meanwhile") != std::string::npos);
        },
        std::chrono::seconds(20)))
        << session->screenText();
    if (ReadFile(keyFile("BIG")) == Text(expected)) {
        session->sendKeys({"F10"});  // the other program is done: the store goes through
        EXPECT_TRUE(FileBecomes(keyFile("BIG"), Text(stored))) << session->screenText();
    }
    EXPECT_TRUE(e2e::FileIsGone(language() / "$TMP$.KEY"));
}

// Bytes the user never touched stay: a character 26 that ends the file.
TEST_F(SharedInstallation, ACharacter26ThatEndsTheFileIsKept) {
    const std::string products = ReadFile(keyFile("PRODUCTS"));
    WriteFile(keyFile("PRODUCTS"), products + "\x1a");
    const auto session = start();
    e2e::ChooseKeyFile(*session, "PRODUCTS");
    session->sendKeys({"F5"});
    EXPECT_TRUE(FileBecomes(keyFile("PRODUCTS"), Text({kFlagLine}) + products + "\x1a"))
        << ReadFile(keyFile("PRODUCTS"));
}

// A typed name leads to exactly that name in the case of new names, never to another spelling;
// a name of characters outside the plain set is refused and creates nothing.
TEST_F(SharedInstallation, ATypedNameLeadsToItsOwnFileAndOnlyPlainNamesAreCreated) {
    const std::string orders = ReadFile(keyFile("ORDERS"));
    WriteFile(language() / "Orders.KEY", orders);
    const auto session = start();
    TypeKeyFileName(*session, "orders");
    ASSERT_TRUE(session->waitFor("Key file [ORDERS]")) << session->screenText();
    ASSERT_TRUE(FlagMarkShown(*session));
    session->sendKeys({"F5"});
    ASSERT_TRUE(Eventually([&] { return !FlagMarkShown(*session); })) << session->screenText();
    EXPECT_EQ(CountLines(ReadFile(keyFile("ORDERS")), "R"), 0u);
    EXPECT_EQ(ReadFile(language() / "Orders.KEY"), orders);

    const auto names = e2e::DirectoryContents(language());
    TypeKeyFileName(*session, "A\u00c4B");  // A, A with diaeresis, B
    EXPECT_TRUE(session->waitFor("Cannot make that key file")) << session->screenText();
    EXPECT_TRUE(session->bellRang());
    EXPECT_TRUE(session->waitFor("Key file [ORDERS]")) << session->screenText();
    EXPECT_EQ(e2e::DifferingFiles(e2e::DirectoryContents(language()), names), "");
}

// A new entry beyond a group's last entry goes before the next group's line also where no
// separator line stands between the two groups.
TEST_F(SharedInstallation, AnEntryIsAppendedToAGroupFollowedDirectlyByTheNextGroup) {
    const std::vector<std::string> before = {kSeparatorLine, GroupLine("07"),
                                             EntryLineWithFree("ONE", 1), GroupLine("08"),
                                             EntryLineWithFree("TWO", 2)};
    WriteFile(keyFile("PACKED"), Text(before));
    const auto session = start();
    OpenEntryList(*session, "PACKED", "07", "F2", "Insert as entry []");
    e2e::PickListLine(*session, "<New>", kEntryListColumn, kListRow1);
    ASSERT_TRUE(session->waitFor("Entry number")) << session->screenText();
    session->sendText("10");
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor("Insert as entry [10]")) << session->screenText();
    session->sendKeys({"F2"});
    ASSERT_TRUE(session->waitFor("Entry kinds")) << session->screenText();
    session->sendKeys({"Down", "Down", "Enter"});  // the third kind, E
    ASSERT_TRUE(session->waitFor("Kind [E")) << session->screenText();
    session->sendKeys({"F10"});
    const std::string newEntry =
        "E|  |        |        |" + std::string(80, ' ') + "|" + std::string(80, ' ') + "|";
    std::vector<std::string> after = before;
    after.insert(after.begin() + 3, newEntry);
    EXPECT_TRUE(FileBecomes(keyFile("PACKED"), Text(after))) << session->screenText();
    EXPECT_FALSE(session->bellRang(std::chrono::milliseconds(0)));
}

// A key file with two names is never split into two files: the change is refused with the
// reason, and both names keep the one file.
TEST_F(SharedInstallation, AKeyFileWithTwoNamesIsRefusedAndStaysOneFile) {
    fs::create_hard_link(keyFile("CUSTOMER"), keyFile("ALIAS"));
    const FileFacts before = FactsOf(keyFile("CUSTOMER"));
    const auto session = start();
    e2e::ChooseKeyFile(*session, "CUSTOMER");
    SwitchIsRefused(*session, "Key file not changed: Too many links");
    EXPECT_EQ(FactsOf(keyFile("CUSTOMER")), before);
    EXPECT_EQ(FactsOf(keyFile("ALIAS")), before);
    EXPECT_EQ(fs::hard_link_count(keyFile("CUSTOMER")), 2u);
}

// A link to the temporary file is refused, its lines kept; deleting the last group of a file
// reached through a link removes the emptied file and the link alike.
TEST_F(SharedInstallation, LinksNeverLoseLinesOrLeadNowhere) {
    const std::string customer = ReadFile(keyFile("CUSTOMER"));
    WriteFile(language() / "$TMP$.KEY", customer);
    fs::create_symlink("$TMP$.KEY", keyFile("TEMPLINK"));
    WriteFile(language() / "REAL.DAT", Text({kSeparatorLine, GroupLine("07")}));
    fs::create_symlink("REAL.DAT", keyFile("LINKED"));
    const auto session = start();
    e2e::ChooseKeyFile(*session, "TEMPLINK");
    SwitchIsRefused(*session, "Key file not changed: Operation not permitted");
    EXPECT_EQ(ReadFile(language() / "$TMP$.KEY"), customer);
    EXPECT_TRUE(fs::is_symlink(keyFile("TEMPLINK")));

    e2e::ChooseKeyFile(*session, "LINKED");
    session->sendKeys({"F3"});
    ASSERT_TRUE(session->waitFor("Delete this group and its entries")) << session->screenText();
    session->sendKeys({"F1"});
    ASSERT_TRUE(session->waitFor("Groups")) << session->screenText();
    e2e::PickListLine(*session, "07", kGroupListColumn, kListRow1);
    ASSERT_TRUE(session->waitFor("Group [07]")) << session->screenText();
    session->sendKeys({"F3"});
    EXPECT_TRUE(Eventually([&] {
        return !fs::exists(fs::symlink_status(keyFile("LINKED"))) &&
               !fs::exists(language() / "REAL.DAT");
    })) << session->screenText();
    session->sendKeys({"F6"});
    EXPECT_TRUE(session->waitFor("Key file []")) << session->screenText();
}

}  // namespace
