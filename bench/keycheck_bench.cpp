// keycheck on a clean key file against ScanKeyFile on the same file, in the same run. Goal: the
// check takes about the time the scan takes to read the file (it reads the file through the
// same reader, then its bytes once more for the line ends).
//
// A clean file cannot hold more than 99 groups of 40 entries, so the generated file is a flag
// line, code lines up to the size, and then 99 groups of 40 entries of every kind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_directory.h"
#include "keycheck_findings.h"
#include "keycheck_places.h"
#include "model/key_file.h"

namespace {

namespace fs = std::filesystem;
using bench::BenchDirectory;

// Each size must exceed the 4158 lines that the groups take (99 x 42), or the file comes out
// longer than its name says. The vector has to stay above the BENCHMARK lines, whose Configure
// reads it during static initialisation.
const std::vector<int64_t> kSizes = {100'000, 1'000'000};
constexpr int kGroups = 99, kEntries = 40;

// The "C" keeps these files apart from the "K" files of keyfile_bench when both use one directory:
// Generate recognises a file by name and size alone.
std::string KeyName(int64_t lines) { return "C" + std::to_string(lines); }
fs::path KeyFile(int64_t lines) { return BenchDirectory() / (KeyName(lines) + ".KEY"); }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string EntryOfKind(int i, const std::string& self) {
    const std::string kinds = "CDEGKLMPUIA";
    const char kind = kinds[static_cast<size_t>(i) % kinds.size()];
    const std::string main = kind == 'C'   ? self
                             : kind == 'G' ? "01"
                             : kind == 'K' ? "k"
                             : kind == 'L' ? "1"
                             : kind == 'P' ? "first,second"
                             : kind == 'A' ? "text#i"
                                           : "";
    return model::EntryLine(kind, model::kSeparator, TwoDigits(i % 20 + 1), "FREE", "", main,
                            "second text");
}

void Generate(int64_t lines) {
    const fs::path file = KeyFile(lines);
    // A file of the expected size, CR LF included, is reused without a look at its content. After
    // a change to the generated lines, empty a kept directory. The return also skips UTILS.MSG,
    // which is written before the key file.
    if (fs::exists(file) &&
        fs::file_size(file) == static_cast<uintmax_t>(lines) * (model::kKeyLineLength + 2))
        return;
    // The L entries' list number 1 has its line.
    std::string messages(62 * 551, '\x01');
    // The nine characters replace nine, so the size stays 62 * 551; they start one byte into the
    // last 62-byte stretch.
    messages.replace(62 * 550 + 1, 9, "001 one\x01\x01");
    std::FILE* out = std::fopen((BenchDirectory() / "UTILS.MSG").c_str(), "wb");
    if (out == nullptr || std::fwrite(messages.data(), 1, messages.size(), out) != messages.size())
        std::abort();
    std::fclose(out);

    out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    // Each group adds a separator line and a group line to its entries: 99 * 42 = 4158.
    const int64_t groupLines = kGroups * (2 + kEntries);
    const auto write = [&](std::string line) {
        line += "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) std::abort();
    };
    write(model::FlagLine());
    // Starts at 1 because the flag line is already written: for 100,000 lines, 1 + 95,841 + 4158
    // gives the exact total that Scan checks.
    for (int64_t i = 1; i < lines - groupLines; ++i)
        write(model::CodeLine(" C", "code line " + std::to_string(i)));
    for (int group = 1; group <= kGroups; ++group) {
        write(model::SeparatorLine());
        write(model::GroupLine(TwoDigits(group)));
        for (int entry = 0; entry < kEntries; ++entry) write(EntryOfKind(entry, KeyName(lines)));
    }
    // Buffered bytes may reach the disk only here, so a full disk can first show at the close.
    if (std::fclose(out) != 0) std::abort();
}

void Scan(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    const std::string keyFilePath =
        model::KeyFilePath(BenchDirectory().string() + "/", KeyName(lines));
    for (auto _ : state) {
        const int64_t seen = bench::ScannedLines(keyFilePath);
        if (seen != lines) state.SkipWithError("wrong line count");
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void Check(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    const std::string file = KeyFile(lines).string();
    // Looked up once outside the loop, so that only the check itself is timed.
    const keytools::Places places = keytools::PlacesBeside(file);
    for (auto _ : state) {
        std::vector<keytools::Finding> findings;
        if (!keytools::CheckKeyFile(file, places, findings)) state.SkipWithError("not read");
        // A single finding fails the run, with its text as the message: the ratio is meant for a
        // clean file.
        if (!findings.empty()) state.SkipWithError(keytools::CompilerForm(findings[0]).c_str());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

// Keeps the median of each benchmark under a key such as "Check/100000", which main looks up after
// the runs. Failed runs leave no entry.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                seconds[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
    // The values are in the unit Configure sets, milliseconds; it cancels out in the ratio.
    std::map<std::string, double> seconds;
};

// The repetitions are what produce the "median" aggregate that RatioReporter picks out.
void Configure(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({kSizes})
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(Scan)->Apply(Configure);
BENCHMARK(Check)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%10s  %12s\n", "lines", "check/scan");
    for (const int64_t lines : kSizes) {
        const std::string n = "/" + std::to_string(lines);
        const auto check = reporter.seconds.find("Check" + n),
                   scan = reporter.seconds.find("Scan" + n);
        // Either median may be missing, after an error or when a filter left the benchmark out;
        // that size then gets no row.
        if (check != reporter.seconds.end() && scan != reporter.seconds.end())
            std::printf("%10lld  %12.2f\n", static_cast<long long>(lines),
                        check->second / scan->second);
    }
    std::printf("goal: check/scan about 1\n");
    benchmark::Shutdown();
    if (std::getenv("KEYEDIT_BENCH_DIR") == nullptr) fs::remove_all(BenchDirectory());
    return 0;
}
