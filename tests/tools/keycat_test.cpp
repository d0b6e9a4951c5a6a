#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/key_file.h"
#include "support/test_support.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Outcome;
using testsupport::Quote;
using testsupport::Shell;

const std::string kKeycat = std::string(KEYEDIT_TOOLS_DIR) + "/keycat";

Outcome Keycat(const std::string& arguments) { return Shell(Quote(kKeycat) + " " + arguments + " 2>&1"); }

// A key file of random groups and entries of every kind, fields of random length and bytes
// (blanks and "|" among them, so that the listing's field boundaries are put to the test).
std::string RandomKeyFile(std::mt19937& random) {
    const std::string kinds = "CDEGKLMPUIA";
    const std::string alphabet = "AZaz09 |#,\\\x01\x7F\xE9";
    const auto text = [&](int longest) {
        std::string t(std::uniform_int_distribution<int>(0, longest)(random), ' ');
        for (char& c : t) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        return t;
    };
    std::string bytes;
    const auto add = [&](const std::string& line) { bytes += line + "\r\n"; };
    if (random() % 2) add(keyfile::FlagLine());
    add(keyfile::CodeLine(" A", text(20)));
    for (int group = 1; group <= 3; ++group) {
        add(keyfile::SeparatorLine());
        add(keyfile::GroupLine("0" + std::to_string(group)));
        for (int entry = 0; entry < 4; ++entry) {
            const char marker = "|*$"[random() % 3];
            add(keyfile::EntryLine(kinds[random() % kinds.size()], marker, random() % 2 ? "0" + std::to_string(random() % 10) : "  ",
                                   text(8), text(8), text(80), text(80)));
        }
    }
    return bytes;
}

TEST(KeycatTest, KeyFilesThatDifferInOneByteGiveDifferentListings) {
    std::mt19937 random(20240613);
    testsupport::TempDir dir;
    const std::string file = (dir / "PAIR.KEY").string();
    for (int pair = 0; pair < 150; ++pair) {
        const std::string original = RandomKeyFile(random);
        testsupport::WriteFile(file, original);
        const Outcome before = Keycat(Quote(file));
        ASSERT_EQ(before.status, 0) << before.out;
        std::string changed = original;
        const size_t at = std::uniform_int_distribution<size_t>(0, changed.size() - 1)(random);
        changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) +
                                        std::uniform_int_distribution<int>(1, 255)(random));
        testsupport::WriteFile(file, changed);
        const Outcome after = Keycat(Quote(file));
        ASSERT_EQ(after.status, 0) << after.out;
        EXPECT_NE(before.out, after.out) << "byte " << at << " of\n" << before.out;
    }
}

TEST(KeycatTest, TheListingDecodesEachKindWithTheInstallationsTexts) {
    const std::string demo = KEYEDIT_DEMO_DIR;
    const Outcome listing = Keycat("--installation " + Quote(demo) + " " + Quote(demo + "/LANGUAGE/CUSTOMER.KEY"));
    ASSERT_EQ(listing.status, 0) << listing.out;
    for (const char* expected : {
             "flag line: on\ncode [ A] Addresses of customers\n",
             "\ngroup 01\n  01 C  Catalogue: another key file | code 11 ",
             "| logo GLOBE | main 1 = 001 Countries |",   // L with its list text
             "| main 03 = group 03 |",                     // G with its group
             "| main Dear customer,#i#iThank you |",       // A in the escape form
             "  03 M  Macro | second mark $ | main REMIND |"}) {
        EXPECT_NE(listing.out.find(expected), std::string::npos) << expected << "\n" << listing.out;
    }
    // Without an installation no message text is shown, whatever lies beside the file.
    const Outcome plain = Keycat(Quote(demo + "/LANGUAGE/CUSTOMER.KEY"));
    EXPECT_NE(plain.out.find("\n  01 C | code 11 | free ORDERS |"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("Countries"), std::string::npos) << plain.out;
}

// The textconv set-up as the README gives it, in a repository of its own.
TEST(KeycatTest, GitDiffOfAChangedEntryShowsTheDecodedLine) {
    testsupport::TempDir repo;
    const std::string git = "cd " + Quote(repo.path().string()) + " && git -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(Shell(git + "init -q 2>&1").status, 0);
    testsupport::WriteFile(repo / ".gitattributes", "*.KEY diff=keyfile\n");
    ASSERT_EQ(Shell(git + "config diff.keyfile.textconv " + Quote(kKeycat)).status, 0);
    std::string lines = keyfile::SeparatorLine() + "\r\n" + keyfile::GroupLine("07") + "\r\n";
    const auto entry = [](const std::string& second) {
        return keyfile::EntryLine('K', keyfile::kSeparator, "03", "HOTKEY", "", "H", second) + "\r\n";
    };
    testsupport::WriteFile(repo / "SAMPLE.KEY", lines + entry("before"));
    ASSERT_EQ(Shell(git + "add . && " + git + "commit -qm one 2>&1").status, 0);
    testsupport::WriteFile(repo / "SAMPLE.KEY", lines + entry("after"));
    const Outcome diff = Shell(git + "diff");
    ASSERT_EQ(diff.status, 0);
    EXPECT_NE(diff.out.find("\n-  01 K | code 03 | free HOTKEY | main H | second before\n"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find("\n+  01 K | code 03 | free HOTKEY | main H | second after\n"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find(" group 07\n"), std::string::npos) << diff.out;  // context
}

TEST(KeycatTest, WhatTheReaderHidesIsNotedAfterTheListing) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "ENDS.KEY", keyfile::SeparatorLine() + "\r" + keyfile::GroupLine("01") + "\r\n\x1A" + "rest");
    const Outcome listing = Keycat(Quote((dir / "ENDS.KEY").string()));
    EXPECT_EQ(listing.status, 0);
    EXPECT_NE(listing.out.find("note: line 1, column 186: a carriage return without a line feed"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("note: line 3, column 1: character 26 ends the file here for every reader; the 4 bytes"), std::string::npos) << listing.out;
    EXPECT_EQ(Keycat(Quote((dir / "MISSING.KEY").string())).status, 2);
}

}  // namespace
