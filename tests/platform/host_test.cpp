/*
 * Checks that a process's parameters arrive without the program name, and that a missing variable
 * is told from a set one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/host.h"

namespace {

TEST(ProgramHost, TakesTheParametersWithoutTheProgramNameAndTheWholeEnvironment) {
    // The value has an equals sign of its own, so only the first may divide name from value.
    setenv("KEYEDIT_HOST_TEST", "a=b c", 1);
    char program[] = "keyedit", first[] = "-m", second[] = "x y";
    char* argv[] = {program, first, second, nullptr};
    const auto host = platform::ProgramHost::FromProcess(3, argv);
    EXPECT_EQ(host.arguments, (std::vector<std::string>{"-m", "x y"}));
    EXPECT_EQ(host.getEnv("KEYEDIT_HOST_TEST"), "a=b c");
    EXPECT_EQ(host.getEnv("KEYEDIT_NO_SUCH_VARIABLE"), std::nullopt);
    unsetenv("KEYEDIT_HOST_TEST");
}

}  // namespace
