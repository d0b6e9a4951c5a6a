// Who may use a key file in a language directory that a team shares, through the real program
// run as the team's members and as others: a rewrite keeps the ACL and the attributes, a key file
// brought back by undo gets its access and its link back, and nothing at a key file's name
// (a FIFO, a huge file) keeps keyedit from ending.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/access_facts.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::FileBecomes;
using e2e::Text;
using e2e::TmuxSession;
using testsupport::Access;
using testsupport::AccessOf;
using testsupport::KeyLine;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr int kListRow1 = 7, kGroupListColumn = 52, kFileListRow1 = 6, kFileListColumn = 32;

// Accounts every Debian system has: daemon (1) and bin (2), both in a team group the tests
// make; sys (3) is outside it.
constexpr uid_t kDaemon = 1, kBin = 2, kSys = 3;
constexpr gid_t kTeamGroup = 4242;

const std::string kSeparator = KeyLine('!', '|', "  "), kFlag = KeyLine('R', '|', "  ");
const std::vector<std::string> kOneGroup = {kSeparator, KeyLine('*', '|', "05"),
                                            KeyLine('L', '|', "01")};

class SharedRights : public ::testing::Test {
protected:
    SharedRights() { e2e::CopyDemoInstallation(dir.path()); }
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "running keyedit as other users needs root";
        if (std::system("command -v setfacl >/dev/null") != 0)
            GTEST_SKIP() << "setfacl is not installed (Debian package acl)";
        if (::setxattr(language().c_str(), "user.probe", "x", 1, 0) != 0)
            GTEST_SKIP() << "the file system keeps no extended attributes";
        ::removexattr(language().c_str(), "user.probe");
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(language().c_str(), 0, kTeamGroup), 0);
        ASSERT_EQ(::chmod(language().c_str(), 02775), 0);
        WriteFile(dir / "group", ReadFile("/etc/group") + "team:x:4242:daemon,bin\n");
        ASSERT_EQ(::chmod((dir / "group").c_str(), 0644), 0);
        for (const std::string& why :
             {program.unreachable(), e2e::WhyOthersCannotReach(language())})
            if (!why.empty()) GTEST_SKIP() << "other users cannot run keyedit here: " << why;
    }

    fs::path language() const { return dir / "LANGUAGE"; }
    fs::path keyFile(const std::string& name) const { return language() / (name + ".KEY"); }

    // keyedit run as the user, with the groups the tests' group file gives.
    std::unique_ptr<TmuxSession> start(uid_t user) const {
        e2e::SessionOptions options;
        options.environment = {"KELVOR=" + dir.path().string() + "/"};
        options.shellPrefix = e2e::AsOtherUser(user, dir / "group");
        options.program = program.path();
        auto session = std::make_unique<TmuxSession>(options);
        EXPECT_TRUE(session->waitFor("Leave keyedit")) << session->screenText();
        return session;
    }
    void Give(const fs::path& file, uid_t owner, mode_t mode, const std::string& acl) const {
        ASSERT_EQ(::chown(file.c_str(), owner, kTeamGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_EQ(std::system(("setfacl -m '" + acl + "' '" + file.string() + "'").c_str()), 0);
        ASSERT_EQ(::setxattr(file.c_str(), "user.note", "x", 1, 0), 0);
    }
    static void Leave(TmuxSession& session) {
        e2e::LeaveKeyedit(session);
        EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    }

    testsupport::TempDir dir;
    const e2e::ProgramForOtherUsers program;
};

// A member switches the flag of a file that an ACL opens to sys, outside the group, and then sys
// does: the ACL and the attribute stay, and the group (the directory's, which new files take).
// A file of a group bin is not in, which gives its members less than everybody else, would fall
// to the team, whose members would lose write: refused with the reason, the file as it was.
TEST_F(SharedRights, AChangeKeepsTheAclAndTheAttributesOrIsRefused) {
    ASSERT_EQ(std::system(("setfacl -m u:3:rwx '" + language().string() + "'").c_str()), 0);
    Give(keyFile("ORDERS"), kDaemon, 0664, "u:3:rw");
    const Access before = AccessOf(keyFile("ORDERS"));
    ASSERT_NE(before.acl.find("user:3:rw-"), std::string::npos) << before;
    const std::string orders = ReadFile(keyFile("ORDERS"));

    auto bin = start(kBin);
    e2e::ChooseKeyFile(*bin, "ORDERS");
    bin->sendKeys({"F5"});
    ASSERT_TRUE(Eventually([&] { return ReadFile(keyFile("ORDERS")) != orders; }))
        << bin->screenText();
    Access expected = before;
    expected.owner = kBin;  // only root may give a file away; daemon keeps rw through the team
    EXPECT_EQ(AccessOf(keyFile("ORDERS")), expected);
    Leave(*bin);

    const std::string switched = ReadFile(keyFile("ORDERS"));
    auto sys = start(kSys);
    e2e::ChooseKeyFile(*sys, "ORDERS");
    sys->sendKeys({"F5"});
    ASSERT_TRUE(Eventually([&] { return ReadFile(keyFile("ORDERS")) != switched; }))
        << sys->screenText();
    expected.owner = kSys;
    EXPECT_EQ(AccessOf(keyFile("ORDERS")), expected);
    Leave(*sys);

    constexpr gid_t kSysGroup = 3;
    ASSERT_EQ(::chown(keyFile("CUSTOMER").c_str(), kDaemon, kSysGroup), 0);
    ASSERT_EQ(::chmod(keyFile("CUSTOMER").c_str(), 0646), 0);
    const std::string customer = ReadFile(keyFile("CUSTOMER"));
    const Access customerAccess = AccessOf(keyFile("CUSTOMER"));
    bin = start(kBin);
    e2e::ChooseKeyFile(*bin, "CUSTOMER");
    bin->sendKeys({"F5"});
    EXPECT_TRUE(bin->waitFor("Key file not changed: Operation not permitted")) << bin->screenText();
    EXPECT_EQ(ReadFile(keyFile("CUSTOMER")), customer);
    EXPECT_EQ(AccessOf(keyFile("CUSTOMER")), customerAccess);
    Leave(*bin);
}

// bin deletes the only group of VIA.KEY, a link to daemon's REAL.KEY, and undoes it: REAL.KEY
// comes back with its bytes, group, mode, ACL and attribute, and VIA.KEY as a link to it.
TEST_F(SharedRights, AKeyFileBroughtBackByUndoGetsItsAccessAndItsLink) {
    WriteFile(keyFile("REAL"), Text(kOneGroup));
    Give(keyFile("REAL"), kDaemon, 0664, "u:65534:r");
    fs::create_symlink("REAL.KEY", keyFile("VIA"));
    Access expected = AccessOf(keyFile("REAL"));
    expected.owner = kBin;  // only root may give a file away; daemon keeps rw through the team

    auto bin = start(kBin);
    e2e::ChooseKeyFile(*bin, "VIA");
    bin->sendKeys({"F3"});
    ASSERT_TRUE(bin->waitFor("Back to the main menu")) << bin->screenText();
    bin->sendKeys({"F1"});
    ASSERT_TRUE(bin->waitFor("Groups")) << bin->screenText();
    e2e::PickListLine(*bin, "05", kGroupListColumn, kListRow1);
    ASSERT_TRUE(bin->waitFor("Group [05]")) << bin->screenText();
    bin->sendKeys({"F3"});
    ASSERT_TRUE(e2e::FileIsGone(keyFile("REAL"))) << bin->screenText();
    EXPECT_FALSE(fs::exists(fs::symlink_status(keyFile("VIA"))));
    bin->sendKeys({"M-z"});
    ASSERT_TRUE(bin->waitFor("Undone: the group deleted")) << bin->screenText();
    EXPECT_TRUE(FileBecomes(keyFile("REAL"), Text(kOneGroup)));
    EXPECT_TRUE(fs::is_symlink(keyFile("VIA")));
    EXPECT_EQ(fs::read_symlink(keyFile("VIA")), "REAL.KEY");
    EXPECT_EQ(AccessOf(keyFile("REAL")), expected);
    EXPECT_FALSE(fs::exists(language() / "$TMP$.KEY"));
    bin->sendKeys({"F6"});
    Leave(*bin);
}

// A FIFO at a key file's name is never opened (it would wait for a writer for ever): the new
// name is refused and keyedit goes on.
TEST_F(SharedRights, AFifoAtAKeyFilesNameIsRefused) {
    ASSERT_EQ(::mkfifo(keyFile("PIPE").c_str(), 0666), 0);
    auto bin = start(kBin);
    bin->sendKeys({"F1"});
    ASSERT_TRUE(bin->waitFor("<Type a name>")) << bin->screenText();
    bin->sendKeys({"Enter"});
    ASSERT_TRUE(bin->waitFor("Name of the key file")) << bin->screenText();
    bin->sendText("PIPE");
    bin->sendKeys({"Enter"});
    EXPECT_TRUE(bin->waitFor("Cannot make that key file: File exists")) << bin->screenText();
    Leave(*bin);
}

// Choosing a sparse key file of a terabyte keeps keyedit reading it for minutes; Ctrl+C ends it
// all the same, whatever is left to read.
TEST_F(SharedRights, CtrlCEndsKeyeditWhileItReadsAHugeKeyFile) {
    WriteFile(keyFile("HUGE"), Text({kFlag}));
    ASSERT_EQ(::truncate(keyFile("HUGE").c_str(), off_t{1} << 40), 0);
    auto bin = start(kBin);
    bin->sendKeys({"F1"});
    ASSERT_TRUE(bin->waitFor("<Type a name>")) << bin->screenText();
    e2e::PickListLine(*bin, "HUGE ", kFileListColumn, kFileListRow1);
    bin->sendKeys({"C-c"});
    EXPECT_EQ(bin->waitForExit(std::chrono::seconds(60)), 128 + SIGINT) << bin->screenText();
}

}  // namespace
