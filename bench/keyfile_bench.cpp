// ScanKeyFile and RewriteKeyFile on generated key files, each measured in the same run against
// the plain file operation it rests on: the scan against a plain read of the file, the rewrite
// (replacing one entry line) against a plain copy flushed to the disk and renamed into place.
// Goals: scan within 1.5 x read, rewrite within 1.5 x copy, and a peak memory that does not grow
// with the file (the model streams).
//
// The files go to $KEYEDIT_BENCH_DIR (a fresh temporary directory when it is not set); a
// temporary directory on a memory file system makes the flush free and the ratios optimistic.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_directory.h"
#include "model/key_file.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 64 * 1024;
const std::vector<int64_t> kSizes = {1'000, 5'000, 100'000, 1'000'000};

using bench::BenchDirectory;

std::string KeyName(int64_t lines) { return std::to_string(lines).insert(0, 1, 'K'); }
fs::path KeyFile(int64_t lines) { return BenchDirectory() / (KeyName(lines) + ".KEY"); }

// A key file of flag line, code lines and groups of 40 entries, written in chunks so that the
// generator does not hold the file either.
void Generate(int64_t lines) {
    const fs::path file = KeyFile(lines);
    if (fs::exists(file) &&
        fs::file_size(file) == static_cast<uintmax_t>(lines) * (model::kKeyLineLength + 2))
        return;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    int group = 0, entry = 0;
    for (int64_t i = 0; i < lines; ++i) {
        std::string line;
        if (i == 0) {
            line = model::FlagLine();
        } else if (i < 4) {
            line = model::CodeLine(std::string(" ") + static_cast<char>('A' + i), "code line");
        } else if (entry == 0) {
            line = model::SeparatorLine();
            entry = 1;
        } else if (entry == 1) {
            group = group % 99 + 1;
            std::string digits = std::to_string(group);
            if (group < 10) digits.insert(0, 1, '0');
            line = model::GroupLine(digits);
            entry = 2;
        } else {
            line = model::EntryLine('C', model::kSeparator, "01", "FREE", "LOGO",
                                    "entry " + std::to_string(i), "second text");
            entry = entry == 41 ? 0 : entry + 1;
        }
        line += "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) std::abort();
    }
    if (std::fclose(out) != 0) std::abort();
}

model::KeyFilePaths PathsFor(int64_t lines) {
    return model::PathsOf(BenchDirectory().string() + "/", KeyName(lines));
}

long PeakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Finish(benchmark::State& state, int64_t lines) {
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(fs::file_size(KeyFile(lines))));
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
}

void PlainRead(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        const int fd = ::open(KeyFile(lines).c_str(), O_RDONLY);
        int64_t lineEnds = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            for (const char *p = buffer.data(), *end = p + n;
                 (p = static_cast<const char*>(
                      std::memchr(p, '\r', static_cast<size_t>(end - p)))) != nullptr;
                 ++p)
                ++lineEnds;
        ::close(fd);
        if (lineEnds != lines) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(lineEnds);
    }
    Finish(state, lines);
}

void Scan(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    const model::KeyFilePaths paths = PathsFor(lines);
    for (auto _ : state) {
        const int64_t seen = bench::ScannedLines(paths.keyFile);
        if (seen != lines) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(seen);
    }
    Finish(state, lines);
}

void PlainCopy(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    const fs::path temp = BenchDirectory() / "COPY.TMP", copy = BenchDirectory() / "COPY.KEY";
    std::vector<char> buffer(kChunk);
    // The rename is flushed to the disk as the rewrite flushes it, by a sync of the directory.
    const int directory = ::open(BenchDirectory().c_str(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state) {
        const int in = ::open(KeyFile(lines).c_str(), O_RDONLY);
        const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n;
        while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(out, buffer.data(), static_cast<size_t>(n)) != n)
                state.SkipWithError("write");
        if (::fsync(out) != 0 || ::close(out) != 0) state.SkipWithError("flush");
        ::close(in);
        if (std::rename(temp.c_str(), copy.c_str()) != 0) state.SkipWithError("rename");
        if (::fsync(directory) != 0) state.SkipWithError("flush");
    }
    ::close(directory);
    fs::remove(copy);
    Finish(state, lines);
}

void Rewrite(benchmark::State& state) {
    const int64_t lines = state.range(0);
    Generate(lines);
    const model::KeyFilePaths paths = PathsFor(lines);
    const int64_t middle = lines / 2;
    const std::string changed = model::EntryLine('C', model::kFirstMark, "02", "CHANGED", "LOGO",
                                                 "a changed entry", "second text");
    std::string original;  // the middle line as generated, written back by every other rewrite
    for (auto _ : state) {
        int64_t number = 0;
        const bool done =
            model::RewriteKeyFile(paths, [&](const std::string& line, model::LineWriter& out) {
                if (number++ != middle) {
                    out.writeLine(line);
                    return;
                }
                if (original.empty()) original = line;
                out.writeLine(line == changed ? original : changed);
            }).done();
        if (!done) state.SkipWithError("the rewrite did not take place");
    }
    Finish(state, lines);
}

// Collects the runs so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                seconds[name] = run.GetAdjustedRealTime();
                peakKb[name] =
                    run.counters.count("peak_rss_kb") ? run.counters.at("peak_rss_kb").value : 0;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds, peakKb;
};

}  // namespace

// The ratios compare medians of repeated runs: the flush to the disk and other processes on the
// machine make single runs noisy.
void Configure(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({kSizes})
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(PlainRead)->Apply(Configure);
BENCHMARK(Scan)->Apply(Configure);
BENCHMARK(PlainCopy)->Apply(Configure);
BENCHMARK(Rewrite)->Apply(Configure);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%10s  %12s  %12s  %14s  %14s\n", "lines", "scan/read", "rewrite/copy",
                "scan peak KB", "rewrite peak KB");
    for (const int64_t lines : kSizes) {
        const std::string n = std::to_string(lines).insert(0, 1, '/');
        const auto ratio = [&](const std::string& a, const std::string& b) {
            const auto x = reporter.seconds.find(a + n), y = reporter.seconds.find(b + n);
            return x == reporter.seconds.end() || y == reporter.seconds.end()
                       ? 0.0
                       : x->second / y->second;
        };
        std::printf("%10lld  %12.2f  %12.2f  %14.0f  %14.0f\n", static_cast<long long>(lines),
                    ratio("Scan", "PlainRead"), ratio("Rewrite", "PlainCopy"),
                    reporter.peakKb["Scan" + n], reporter.peakKb["Rewrite" + n]);
    }
    std::printf(
        "goals: scan/read and rewrite/copy at most 1.50; peak memory flat across the sizes\n");
    benchmark::Shutdown();
    if (std::getenv("KEYEDIT_BENCH_DIR") == nullptr) fs::remove_all(BenchDirectory());
    return 0;
}
