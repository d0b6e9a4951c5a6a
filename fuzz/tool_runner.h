#pragma once
// Calls a tool's main (compiled in with its name changed) on files of the scratch directory, its
// standard output and error output silenced.
#include <iostream>

#include <string>
#include <vector>
#include "fuzz_support.h"

namespace fuzzing {

// Takes whatever is written and keeps nothing; the stream stays good, as a tool expects of its
// output.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

template <typename Main>
int RunTool(Main toolMain, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    Discard discard;
    std::streambuf* const out = std::cout.rdbuf(&discard);
    std::streambuf* const err = std::cerr.rdbuf(&discard);
    const int exitCode = toolMain(static_cast<int>(arguments.size()), argv.data());
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return exitCode;
}

// A compiler (msgc, hlpc) on raw input, taken both as a compiled file and as a source: it answers
// with 0 or 1 and never crashes; a file it decompiles compiles again, and from then on compile
// and decompile give the same source (the first decompile may note what it left out).
template <typename Main>
void CheckCompilerOnRawInput(Main toolMain, const std::string& tool, const std::string& extension,
                             const std::string& bytes) {
    const fs::path dir = Scratch().fresh(tool);
    const std::string raw = (dir / "raw").string(), source = (dir / "source.txt").string(),
                      compiled = (dir / ("again" + extension)).string(),
                      again = (dir / "again.txt").string(),
                      twice = (dir / ("twice" + extension)).string(),
                      thrice = (dir / "thrice.txt").string();
    WriteBytes(raw, bytes);
    const int asSource =
        RunTool(toolMain, {tool, "compile", raw, (dir / ("out" + extension)).string()});
    Check(asSource == 0 || asSource == 1, "compile ends with 0 or 1");
    if (RunTool(toolMain, {tool, "decompile", raw, source}) != 0) return;
    Check(RunTool(toolMain, {tool, "compile", source, compiled}) == 0,
          "a decompiled source compiles");
    Check(RunTool(toolMain, {tool, "decompile", compiled, again}) == 0,
          "a compiled file decompiles");
    Check(RunTool(toolMain, {tool, "compile", again, twice}) == 0 &&
              RunTool(toolMain, {tool, "decompile", twice, thrice}) == 0,
          "the canonical source compiles and decompiles");
    Check(ReadBytes(thrice) == ReadBytes(again),
          "the canonical source survives compile and decompile:\n" + Shown(ReadBytes(again)) +
              "\nbecame\n" + Shown(ReadBytes(thrice)));
}

}  // namespace fuzzing
