// Failures of the disk in the middle of a change: every write, sync, close, rename and creation
// of a rewrite, a new key file and a screen dump fails in turn, with the errors a full, broken,
// forbidden or read-only disk gives, and with a short write. The key file keeps its contents, no
// "$TMP$.KEY" stays behind, the user hears the alarm and reads the message with the reason, and
// the program goes on.
#include <fcntl.h>
#include <linux/fs.h>  // RENAME_EXCHANGE
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "key_file_screens_fixture.h"
#include "keyfile/group_operations.h"
#include "keyfile/key_file_choice.h"
#include "keyfile/main_menu.h"
#include "keyfile/undo.h"
#include "model/key_file.h"
#include "platform/files/dos_files.h"
#include "platform/files/file_calls.h"
#include "screen/screen_dump.h"

namespace keyfile::testing {
namespace {

enum class Call { Open, Write, Fsync, Close, Rename };

// The one fault a test puts in: the call that fails, how, and after how many good ones.
struct Fault {
    Call call = Call::Write;
    int error = 0;        // 0: no fault
    bool short_ = false;  // a write that writes half its bytes, then the error
    int goodCalls = 0;
    int made = 0;  // how often the fault struck
};
Fault fault;  // the calls below are plain functions: the fault they put in lives here

bool Strikes(Call call) {
    if (fault.error == 0 || fault.call != call) return false;
    if (fault.goodCalls > 0) {
        --fault.goodCalls;
        return false;
    }
    ++fault.made;
    errno = fault.error;
    return true;
}

const platform::FileCalls kFaultyCalls = {
    [](const char* path, int flags, mode_t mode) {
        return Strikes(Call::Open) ? -1 : platform::SystemFileCalls().open(path, flags, mode);
    },
    [](int fd, const void* data, size_t size) -> ssize_t {
        if (fault.error != 0 && fault.call == Call::Write && fault.short_ && size > 1 &&
            fault.made == 0) {
            ++fault.made;  // the first write stops half way; the next one fails
            fault.short_ = false;
            return platform::SystemFileCalls().write(fd, data, size / 2);
        }
        return Strikes(Call::Write) ? -1 : platform::SystemFileCalls().write(fd, data, size);
    },
    [](int fd) { return Strikes(Call::Fsync) ? -1 : platform::SystemFileCalls().fsync(fd); },
    [](int fd) {
        // The descriptor goes all the same, as with a close that reports a delayed write error.
        const int result = platform::SystemFileCalls().close(fd);
        return Strikes(Call::Close) ? -1 : result;
    },
    [](const char* from, const char* to) {
        return Strikes(Call::Rename) ? -1 : platform::SystemFileCalls().rename(from, to);
    },
    [](int dir, const char* name, int flags, mode_t mode) {
        return Strikes(Call::Open) ? -1
                                   : platform::SystemFileCalls().openat(dir, name, flags, mode);
    },
    [](int dir, const char* from, const char* to, unsigned flags) {
        return Strikes(Call::Rename) ? -1
                                     : platform::SystemFileCalls().renameat(dir, from, to, flags);
    },
    [](int dir, const char* from, const char* to) {
        return Strikes(Call::Rename) ? -1 : platform::SystemFileCalls().linkat(dir, from, to);
    },
};

class FileFaults : public KeyFileScreens {
protected:
    FileFaults() {
        std::map<int, std::string> texts = kTexts;
        texts[463] = "Key file name";
        texts[464] = "(1 to 8)";
        texts[673] = "No dump";
        testsupport::WriteFile(lang() / "UTILS.MSG", MessageFile(texts));
        app.values.installationDirectory = dir.dos();
        app.screen.fileCalls = &kFaultyCalls;
        app.rewriteLockWaitMs = 50;  // a lock held elsewhere is given up on soon
        fault = Fault{};
    }
    ~FileFaults() override { fault = Fault{}; }

    // The message line shows the message and the reason, cut to the line.
    bool showsWithReason(const std::string& message, int error) const {
        const std::string expected = (message + ": " + std::strerror(error)).substr(0, 49);
        return term.rowText(25).substr(1, expected.size()) == expected;
    }

    const std::vector<std::string> kLines = {FlagLine(), SeparatorLine(), GroupLine("07")};
};

const char* ErrorName(int error) {
    switch (error) {
        case ENOSPC: return "ENOSPC";
        case EIO: return "EIO";
        case EACCES: return "EACCES";
        case EFBIG: return "EFBIG";
        default: return "EROFS";
    }
}

// Each step of a rewrite, in the order it makes them.
struct Step {
    const char* name;
    Call call;
    int goodCalls;  // calls of that kind that succeed before the one that fails
    bool shortWrite;
};
const Step kRewriteSteps[] = {
    {"opening the key file", Call::Open, 0, false},
    {"creating the temporary file", Call::Open, 1, false},
    {"writing the new contents", Call::Write, 0, false},
    {"writing the new contents, after a short write", Call::Write, 0, true},
    {"flushing the new contents to the disk", Call::Fsync, 0, false},
    {"closing the temporary file", Call::Close, 0, false},
    {"renaming it over the key file", Call::Rename, 0, false},
};

TEST_F(FileFaults, ARewriteThatTheDiskFailsLeavesTheKeyFileAsItWas) {
    const std::string before = Dos(kLines);
    for (const Step& step : kRewriteSteps) {
        // A write past the file-size limit fails too (the limit's signal is ignored).
        std::vector<int> errors = {ENOSPC, EIO, EACCES, EROFS};
        if (step.call == Call::Write) errors.push_back(EFBIG);
        for (const int error : errors) {
            writeKeyFile("AB", kLines);
            app.values.currentKeyFileName = "AB";
            term.tones.clear();
            fault = Fault{step.call, error, step.shortWrite, step.goodCalls};
            bool flagState = true;
            SwitchFlagLine(app, flagState);
            const std::string what = std::string(ErrorName(error)) + " " + step.name;
            EXPECT_GT(fault.made, 0) << what;
            EXPECT_EQ(keyFileText("AB"), before) << what;
            EXPECT_EQ(directoryNames(), (std::vector<std::string>{"AB.KEY", "UTILS.MSG"})) << what;
            EXPECT_TRUE(flagState) << what;
            EXPECT_TRUE(alarmed()) << what;
            EXPECT_TRUE(showsWithReason(message(670), error)) << what << ": " << term.rowText(25);

            // The program goes on: without the fault the same change takes place.
            fault = Fault{};
            SwitchFlagLine(app, flagState);
            EXPECT_FALSE(flagState) << what;
            EXPECT_EQ(keyFileText("AB"), Dos({SeparatorLine(), GroupLine("07")})) << what;
        }
    }
}

// The last step, flushing the directory, comes after the rename: the key file holds its new
// contents whatever that flush says, so the change has taken place and nothing is refused.
TEST_F(FileFaults, AFailedFlushOfTheDirectoryComesAfterTheChange) {
    writeKeyFile("AB", kLines);
    app.values.currentKeyFileName = "AB";
    fault = Fault{Call::Fsync, EIO, false, 1};
    bool flagState = true;
    SwitchFlagLine(app, flagState);
    EXPECT_EQ(fault.made, 1);
    EXPECT_FALSE(flagState);
    EXPECT_EQ(keyFileText("AB"), Dos({SeparatorLine(), GroupLine("07")}));
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"AB.KEY", "UTILS.MSG"}));
    EXPECT_FALSE(alarmed());
}

TEST_F(FileFaults, ANewKeyFileThatCannotBeMadeIsNotChosenAndNotLeftBehind) {
    for (const Call call : {Call::Open, Call::Close}) {
        for (const int error : {ENOSPC, EIO, EACCES, EROFS}) {
            app.values.currentKeyFileName = "OLD";
            term.tones.clear();
            fault = Fault{call, error};
            term.key(kEnter).type("NEW").key(kEnter);
            FileList keyFiles;
            bool flagState = false;
            ChooseKeyFile(app, keyFiles, flagState);
            EXPECT_GT(fault.made, 0) << ErrorName(error);
            EXPECT_EQ(app.values.currentKeyFileName, "OLD");
            EXPECT_FALSE(fs::exists(keyFile("NEW"))) << ErrorName(error);
            EXPECT_TRUE(showsWithReason(message(671), error)) << term.rowText(25);
            EXPECT_TRUE(alarmed());
        }
    }
}

TEST_F(FileFaults, AScreenDumpThatCannotBeWrittenSaysWhyAndTheNextOneIsWritten) {
    for (const Call call : {Call::Open, Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
        for (const int error : {ENOSPC, EIO, EACCES, EROFS}) {
            term.tones.clear();
            fault = Fault{call, error};
            screen::DumpScreen(app.screen);
            EXPECT_GT(fault.made, 0) << ErrorName(error);
            EXPECT_TRUE(alarmed());
            EXPECT_TRUE(showsWithReason("No dump", error)) << term.rowText(25);
            for (const auto& entry : fs::directory_iterator(dir.path()))  // nothing left behind
                EXPECT_NE(entry.path().filename().string().substr(0, 4), "DUMP") << entry.path();
        }
    }
    fault = Fault{};
    screen::DumpScreen(app.screen);
    EXPECT_EQ(fs::file_size(dir / "DUMP0021.SCR"), 4000u);
    EXPECT_EQ(app.screen.dumpsWritten, std::vector<int16_t>{21});
}

// The steps of a rewrite, in the order that keeps the key file whole through a power loss: the
// new contents written and flushed to the disk before the rename, the directory flushed after it.
std::vector<std::string> steps;
const platform::FileCalls kRecordingCalls = {
    [](const char* path, int flags, mode_t mode) {
        steps.push_back(std::string("open ") + fs::path(path).filename().string());
        return platform::SystemFileCalls().open(path, flags, mode);
    },
    [](int fd, const void* data, size_t size) {
        if (steps.empty() || steps.back() != "write") steps.push_back("write");
        return platform::SystemFileCalls().write(fd, data, size);
    },
    [](int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        steps.push_back(S_ISDIR(st.st_mode) ? "fsync directory" : "fsync file");
        return platform::SystemFileCalls().fsync(fd);
    },
    [](int fd) {
        steps.push_back("close");
        return platform::SystemFileCalls().close(fd);
    },
    [](const char* from, const char* to) {
        steps.push_back("rename " + fs::path(from).filename().string() + " " +
                        fs::path(to).filename().string());
        return platform::SystemFileCalls().rename(from, to);
    },
    [](int dir, const char* name, int flags, mode_t mode) {
        steps.push_back(std::string("open ") + name);
        return platform::SystemFileCalls().openat(dir, name, flags, mode);
    },
    [](int dir, const char* from, const char* to, unsigned flags) {
        steps.push_back(std::string(flags == RENAME_EXCHANGE ? "exchange " : "rename ") + from +
                        " " + to);
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    },
    [](int dir, const char* from, const char* to) {
        steps.push_back(std::string("link ") + from + " " + to);
        return platform::SystemFileCalls().linkat(dir, from, to);
    },
};

TEST_F(FileFaults, ARewriteFlushesTheNewContentsBeforeTheRenameAndTheDirectoryAfterIt) {
    writeKeyFile("AB", kLines);
    app.values.currentKeyFileName = "AB";
    app.screen.fileCalls = &kRecordingCalls;
    steps.clear();
    bool flagState = true;
    SwitchFlagLine(app, flagState);
    EXPECT_FALSE(flagState);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"open AB.KEY", "open $TMP$.KEY", "write", "fsync file",
                                        "close", "exchange $TMP$.KEY AB.KEY", "fsync directory"}));
}

// Another process holds the language directory (its rewrite in progress) for longer than a
// rewrite waits: the change does not take place and the user is told so.
TEST_F(FileFaults, ALockHeldElsewherePastTheWaitLeavesTheKeyFileAsItWas) {
    writeKeyFile("AB", kLines);
    app.values.currentKeyFileName = "AB";
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);  // so that the parent's close ends the wait below
        const int dirFd = ::open(lang().c_str(), O_RDONLY | O_DIRECTORY);
        const bool locked = dirFd >= 0 && ::flock(dirFd, LOCK_EX) == 0;
        const char answer = locked ? 'y' : 'n';
        if (::write(fromChild[1], &answer, 1) != 1) ::_exit(1);
        char ignored;
        (void)!::read(toChild[0], &ignored, 1);  // until the parent is done
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    char answer = 0;
    ASSERT_EQ(::read(fromChild[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    bool flagState = true;
    SwitchFlagLine(app, flagState);
    ::close(toChild[1]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(keyFileText("AB"), Dos(kLines));
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"AB.KEY", "UTILS.MSG"}));
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(showsWithReason(message(670), EBUSY)) << term.rowText(25);
}

// While the undo of a deletion makes the file anew, another user writes a file of its name: that
// file is kept, the message says a file of that name exists, and the change stays undoable.
const platform::FileCalls kCreatingBeforeTheRename = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        if (flags == RENAME_NOREPLACE) {
            const int out = ::openat(dir, to, O_WRONLY | O_CREAT | O_EXCL, 0644);
            EXPECT_EQ(::write(out, "theirs\r\n", 8), 8);
            ::close(out);
        }
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

TEST_F(FileFaults, AnUndoHeldBackByAFileMadeMeanwhileSaysSoAndStaysUndoable) {
    writeKeyFile("AB", {SeparatorLine(), GroupLine("07")});
    app.values.currentKeyFileName = "AB";
    app.group.currentGroupNumber = 7;
    DeleteGroup(app);
    ASSERT_FALSE(fs::exists(keyFile("AB")));
    app.screen.fileCalls = &kCreatingBeforeTheRename;
    term.tones.clear();
    EXPECT_FALSE(UndoLastChange(app));
    EXPECT_EQ(keyFileText("AB"), "theirs\r\n");
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(showsWithReason(message(670), EEXIST)) << term.rowText(25);
    app.screen.fileCalls = &platform::SystemFileCalls();
    fs::remove(keyFile("AB"));
    EXPECT_TRUE(UndoLastChange(app));
    EXPECT_EQ(keyFileText("AB"), Dos({SeparatorLine(), GroupLine("07")}));
}

}  // namespace
}  // namespace keyfile::testing
