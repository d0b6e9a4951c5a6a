// Text files by the DOS line rules.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/dos_files.h"
#include "platform/files/dos_io.h"
#include "platform/files/fatal.h"
#include "platform/files/termination.h"
#include "platform/terminal/signals.h"  // TerminationRequest

namespace platform {
namespace {
constexpr size_t kMaxLineLength = 255;
constexpr char kCarriageReturn = '\r', kLineFeed = '\n', kEndOfFile = 26;
// The first CR or LF, or nullptr.
const char* FirstLineEnd(const char* start, size_t size) {
    for (const char* p = start; p != start + size; ++p)
        if (*p == kCarriageReturn || *p == kLineFeed) return p;
    return nullptr;
}

}  // namespace

// ---- TextReader ----

struct TextReader::Impl {
    io::Fd fd;
    std::string hostPath;  // for messages; empty: the path the open file has now
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(io::kBufferSize);
    size_t pos = 0, length = 0;
    bool lineFeedEndsLine = false;
    std::string spanning;      // a line read by the general rules, which a view then shows
    bool ended = false;        // nothing more is read: the physical end or character 26 was reached
    bool lost = false;         // a line was cut, or something follows a character 26
    LineShape shape;           // of the line read last
    int64_t bufferOffset = 0;  // where the buffer's first byte stands in the file
    size_t bytesRead = 0;      // into the buffer by its last fill, a character 26 and more included
    std::optional<int64_t> endMark;
    // The first LF in the buffer at or after the place last asked about (length: none), so that
    // a file without line feeds is searched for them once per buffer, not once per line.
    size_t nextLineFeed = 0;
    bool nextLineFeedKnown = false;
    bool digesting = false;  // of every byte read, in whole blocks
    uint64_t digest = 0;

    // Where the first LF of buffer[from, to) stands, counted from from; -1 when there is none.
    int64_t lineFeedIn(size_t from, size_t to) {
        if (!nextLineFeedKnown || nextLineFeed < from) {
            const auto* found = static_cast<const char*>(
                std::memchr(buffer.get() + from, kLineFeed, length - from));
            nextLineFeed = found != nullptr ? static_cast<size_t>(found - buffer.get()) : length;
            nextLineFeedKnown = true;
        }
        return nextLineFeed < to ? static_cast<int64_t>(nextLineFeed - from) : -1;
    }

    // Refills the buffer; false at the end of the file. Character 26 is looked for once per
    // buffer: the buffer ends before it and nothing after it is ever read.
    bool fill() {
        if (ended) return false;
        // A request to end the program is seen here too: a huge file read at one go would
        // otherwise keep it from ending until the end of the file.
        if (const int signalNumber = TerminationSignal()) throw TerminationRequest(signalNumber);
        const ssize_t n = readBlock();
        if (n < 0) readFailed();
        if (digesting) digest = io::Digest(digest, buffer.get(), static_cast<size_t>(n));
        pos = 0;
        nextLineFeedKnown = false;
        bufferOffset += static_cast<int64_t>(bytesRead);
        bytesRead = length = static_cast<size_t>(n);
        if (const auto* eof =
                static_cast<const char*>(std::memchr(buffer.get(), kEndOfFile, length))) {
            length = static_cast<size_t>(eof - buffer.get());
            endMark = bufferOffset + static_cast<int64_t>(length);
            ended = true;
            lost = length + 1 < static_cast<size_t>(n) || somethingFollows();
        }
        ended = ended || n == 0;
        return length > 0;
    }
    bool available() { return pos < length || fill(); }
    std::string name() const { return hostPath.empty() ? io::PathOfOpenFile(fd.get()) : hostPath; }
    // Ends the program with the failed read's reason, taken before the file's name is looked up
    // (which makes system calls of its own).
    [[noreturn]] void readFailed() const {
        const int reason = errno;
        Fatal(reason, "cannot read " + name());
    }
    // A whole buffer unless the file ends first, so that the blocks a digest is taken by are
    // where they would be in any other read of the file.
    ssize_t readBlock() {
        size_t got = 0;
        while (got < io::kBufferSize) {
            const ssize_t n = io::ReadSome(fd.get(), buffer.get() + got, io::kBufferSize - got);
            if (n < 0) return n;
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(got);
    }
    // Whether the file goes on after what was read last.
    bool somethingFollows() {
        char probe = 0;
        const ssize_t n = io::ReadSome(fd.get(), &probe, 1);
        if (n < 0) readFailed();
        return n > 0;
    }
};

TextReader::TextReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextReader::TextReader(TextReader&&) noexcept = default;
TextReader& TextReader::operator=(TextReader&&) noexcept = default;
TextReader::~TextReader() = default;

std::optional<TextReader> TextReader::open(const std::string& dosPath, LineEnds ends) {
    int error = 0;
    return open(dosPath, error, ends);
}

std::optional<TextReader> TextReader::open(const std::string& dosPath, int& error, LineEnds ends) {
    auto impl = std::make_unique<Impl>();
    impl->lineFeedEndsLine = ends == LineEnds::DosOrUnix;
    bool regular = false;
    impl->hostPath = io::HostPathOfFile(dosPath, regular);
    impl->fd = io::OpenRegularFile(impl->hostPath, O_RDONLY, 0, regular);
    error = impl->fd ? 0 : errno;
    if (!impl->fd) return std::nullopt;
    return TextReader(std::move(impl));
}

std::optional<TextReader> TextReader::ofBytes(const std::string& bytes, int& error) {
    auto impl = std::make_unique<Impl>();
    impl->hostPath = "the bytes in memory";
    // A file in memory, so that the bytes are read as any file is.
    impl->fd = io::Fd(::memfd_create("text", MFD_CLOEXEC));
    const bool ready = impl->fd && io::WriteAll(impl->fd.get(), bytes.data(), bytes.size()) &&
                       ::lseek(impl->fd.get(), 0, SEEK_SET) == 0;
    error = ready ? 0 : errno;
    if (!ready) return std::nullopt;
    return TextReader(std::move(impl));
}

std::optional<TextReader> TextReader::ofDescriptor(int fd, LineEnds ends, Digest digest) {
    auto impl = std::make_unique<Impl>();
    impl->lineFeedEndsLine = ends == LineEnds::DosOrUnix;
    impl->fd = io::Fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    impl->digesting = digest == Digest::Kept;
    if (!impl->fd || ::lseek(impl->fd.get(), 0, SEEK_SET) != 0) return std::nullopt;
    return TextReader(std::move(impl));
}

bool TextReader::atEnd() { return !impl_->available(); }

bool TextReader::readWhole() const { return !impl_->lost; }

TextReader::LineShape TextReader::lastLineShape() const { return impl_->shape; }

std::optional<int64_t> TextReader::endMarkOffset() const { return impl_->endMark; }

std::optional<ReadState> TextReader::stateReadToEnd() const {
    const Impl& r = *impl_;
    struct stat st {};
    if (!r.ended || r.lost || ::fstat(r.fd.get(), &st) != 0) return std::nullopt;
    const int64_t read = r.bufferOffset + static_cast<int64_t>(r.bytesRead);
    if (st.st_size != read) return std::nullopt;
    return ReadState{io::StateOf(st), r.digest};
}

bool TextReader::readLine(std::string_view& line) {
    Impl& r = *impl_;
    // The common case first: a whole line of at most 255 characters and its line end in the
    // buffer, with the byte after the CR there too. The view then points into the buffer.
    if (!r.lineFeedEndsLine && r.pos < r.length) {
        const char* start = r.buffer.get() + r.pos;
        const auto* cr =
            static_cast<const char*>(std::memchr(start, kCarriageReturn, r.length - r.pos));
        const size_t take = cr ? static_cast<size_t>(cr - start) : 0;
        if (cr && take <= kMaxLineLength && r.pos + take + 1 < r.length) {
            line = std::string_view(start, take);
            const int64_t firstLineFeed = r.lineFeedIn(r.pos, r.pos + take);
            r.pos += take + 1;
            const bool lineFeed = r.buffer[r.pos] == kLineFeed;
            if (lineFeed) ++r.pos;
            r.shape = {static_cast<int64_t>(take),
                       lineFeed ? LineShape::End::CrLf : LineShape::End::Cr, firstLineFeed};
            return true;
        }
    }
    const bool read = readLine(r.spanning);
    line = r.spanning;
    return read;
}

bool TextReader::readLine(std::string& line) {
    Impl& r = *impl_;
    line.clear();
    if (!r.available()) return false;
    r.shape = {};
    while (r.available()) {
        const char* start = r.buffer.get() + r.pos;
        const size_t rest = r.length - r.pos;
        const char* cr = r.lineFeedEndsLine
                             ? FirstLineEnd(start, rest)
                             : static_cast<const char*>(std::memchr(start, kCarriageReturn, rest));
        const size_t take = cr ? static_cast<size_t>(cr - start) : rest;
        // Appended whole and cut afterwards rather than appended cut: a copy whose length has no
        // small known bound goes to the library's memcpy instead of a slow inline copy loop.
        if (line.size() + take > kMaxLineLength) r.lost = true;
        if (line.size() < kMaxLineLength) {
            line.append(start, take);
            if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
        }
        if (r.shape.firstLineFeed < 0)
            if (const int64_t at = r.lineFeedIn(r.pos, r.pos + take); at >= 0)
                r.shape.firstLineFeed = r.shape.length + at;
        r.pos += take;
        r.shape.length += static_cast<int64_t>(take);
        if (cr) {
            ++r.pos;
            // Taken before a refill, which overwrites the buffer that cr points into.
            const bool endedByLineFeed = *cr == kLineFeed;
            const bool lineFeed =
                endedByLineFeed || ((r.pos < r.length || r.fill()) && r.buffer[r.pos] == kLineFeed);
            if (!endedByLineFeed && lineFeed) ++r.pos;
            r.shape.end = endedByLineFeed ? LineShape::End::Lf
                          : lineFeed      ? LineShape::End::CrLf
                                          : LineShape::End::Cr;
            return true;
        }
    }
    r.shape.end = LineShape::End::None;
    return true;  // the last line, without a line end
}

}  // namespace platform
